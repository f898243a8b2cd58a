/*
 * Builds PNG, TIFF and JPEG files and EXIF blocks in memory with libpng, libtiff, libjpeg and
 * libexif. For PNG, the rows are passed as pointers, and a write callback appends libpng's output
 * to a Bytes buffer. A libpng error jumps back into WritePng, and PngBytes throws only after
 * freeing the libpng structures. For TIFF, libtiff writes a temporary file that is read back and
 * removed, and the interleaved samples are laid out again into strips or tiles, plane by plane
 * when the planes are separate. JPEG is compressed from an Image into a libjpeg memory buffer.
 * ExifBlock serialises a libexif data set whose bytes can become a JPEG APP1 payload.
 */
#include "PictureFixtures.h"

#include <png.h>
#include <tiffio.h>
#include <unistd.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <libexif/exif-data.h>

#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace varno::testing {
namespace {

// The write callback: the io pointer is the Bytes given to png_set_write_fn, and each call appends
// its chunk after the previous ones, so the buffer ends up holding the whole file in order.
void AppendPng(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Nothing to flush, since the output only lives in the Bytes buffer.
void FlushPng(png_structp /*png*/) {}

// libpng's error handler longjmps back to this setjmp, and the call then returns false. No C++
// object is built in this frame, so the jump skips no destructor. The vectors belong to the caller
// and stay valid while libpng reads them.
bool WritePng(png_structp png, png_infop info, const PngSpec& spec,
              std::vector<png_bytep>& rowPointers, std::vector<png_color>& palette,
              png_color_16& colour) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    // A palette alpha list takes precedence, so a spec that has both writes only the palette one.
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()),
                     nullptr);
    } else if (spec.transparentColour) {
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // The rows are given at full resolution; with Adam7 set, png_write_image runs the interlace
    // passes itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    return true;
}

}  // namespace

// rows must hold spec.height rows, each as long as the packed row. The const_cast only satisfies
// libpng's non-const row type, since writing only reads the rows.
Bytes PngBytes(const PngSpec& spec, const std::vector<Bytes>& rows) {
    Bytes out;
    std::vector<png_bytep> rowPointers;
    rowPointers.reserve(rows.size());
    for (const Bytes& row : rows) {
        rowPointers.push_back(const_cast<png_bytep>(row.data()));
    }
    std::vector<png_color> palette;
    for (const auto& entry : spec.palette) {
        palette.push_back({entry[0], entry[1], entry[2]});
    }
    png_color_16 colour{};
    if (spec.transparentColour) {
        // The grey entry and the red entry both take the first component. For {5, 6, 7}, gray is 5
        // and red, green and blue are 5, 6 and 7; libpng uses gray for grey pictures and the three
        // for RGB ones.
        colour.gray = (*spec.transparentColour)[0];
        colour.red = (*spec.transparentColour)[0];
        colour.green = (*spec.transparentColour)[1];
        colour.blue = (*spec.transparentColour)[2];
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPng, FlushPng);
    const bool written = WritePng(png, info, spec, rowPointers, palette, colour);
    // The structures are destroyed before the failure is thrown, so they are released whether or
    // not the writing succeeded.
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error("libpng could not write the test picture");
    }
    return out;
}

Bytes TiffBytes(const TiffSpec& spec, const Bytes& samples) {
    // mkstemps replaces the six X's and keeps the 4-character ".tif" suffix. The descriptor is
    // closed straight away because TIFFOpen opens the file again by its name.
    char name[] = "/tmp/varno-test-XXXXXX.tif";
    const int descriptor = ::mkstemps(name, 4);
    if (descriptor < 0) {
        throw std::runtime_error("no temporary file");
    }
    ::close(descriptor);
    TIFF* tif = TIFFOpen(name, "w");
    // Only whole-byte sample sizes are handled: 16 bits gives 2 bytes, 32 gives 4.
    const int bytesPerSample = spec.bitsPerSample / 8;
    const std::size_t pixelBytes = static_cast<std::size_t>(spec.samplesPerPixel) * bytesPerSample;
    for (int page = 0; page < spec.pages; ++page) {
        // Page 0 holds the caller's samples, and every later page holds a buffer of the same size
        // with all bits set.
        const Bytes other(samples.size(), 0xFF);
        const Bytes& data = page == 0 ? samples : other;
        // The tags are set again on each pass because TIFFWriteDirectory closes the page, and the
        // next page starts with a fresh directory.
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(spec.width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(spec.height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, spec.bitsPerSample);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spec.samplesPerPixel);
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, spec.sampleFormat);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, spec.photometric);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, spec.compression);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                     spec.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
        if (!spec.extraSamples.empty()) {
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(spec.extraSamples.size()),
                         spec.extraSamples.data());
        }
        // With separate planes, three samples per pixel become 3 planes of 1 sample each;
        // interleaved data is 1 plane carrying all the samples of a pixel.
        const int planes = spec.separatePlanes ? spec.samplesPerPixel : 1;
        const int perPixel = spec.separatePlanes ? 1 : spec.samplesPerPixel;
        // The samples of plane p (all of a pixel's when interleaved) at (x, y), or zeros outside.
        const auto copyPixel = [&](std::uint8_t* out, int x, int y, int plane) {
            // Offset of the pixel in the interleaved input. For width 4, 3 one-byte samples and
            // pixel (1, 2): (2 * 4 + 1) * 3 = 27, and plane 2 reads byte 29.
            const std::size_t pixel = (static_cast<std::size_t>(y) * spec.width + x) * pixelBytes;
            if (spec.separatePlanes) {
                std::memcpy(out, data.data() + pixel + static_cast<std::size_t>(plane) * bytesPerSample,
                            bytesPerSample);
            } else {
                std::memcpy(out, data.data() + pixel, pixelBytes);
            }
        };
        const std::size_t outPixel = static_cast<std::size_t>(perPixel) * bytesPerSample;
        // Tiles cover the picture in steps of tileSize, so 20 x 17 in 16-pixel tiles needs origins
        // 0 and 16 on each axis. Clearing each tile first leaves zeros, not the previous tile's
        // data, where an edge tile reaches past the picture.
        if (spec.tileSize > 0) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, spec.tileSize);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, spec.tileSize);
            Bytes tile(static_cast<std::size_t>(spec.tileSize) * spec.tileSize * outPixel);
            for (int plane = 0; plane < planes; ++plane) {
                for (int ty = 0; ty < spec.height; ty += spec.tileSize) {
                    for (int tx = 0; tx < spec.width; tx += spec.tileSize) {
                        std::fill(tile.begin(), tile.end(), 0);
                        for (int y = ty; y < std::min(spec.height, ty + spec.tileSize); ++y) {
                            for (int x = tx; x < std::min(spec.width, tx + spec.tileSize); ++x) {
                                copyPixel(tile.data() + (static_cast<std::size_t>(y - ty) * spec.tileSize +
                                                         (x - tx)) * outPixel,
                                          x, y, plane);
                            }
                        }
                        // Each tile is written for its plane; all tiles of plane 0 come before any
                        // of plane 1.
                        TIFFWriteTile(tif, tile.data(), static_cast<std::uint32_t>(tx),
                                      static_cast<std::uint32_t>(ty), 0,
                                      static_cast<std::uint16_t>(plane));
                    }
                }
            }
        } else {
            // The strip height must be fixed before the first scanline. With 0,
            // TIFFDefaultStripSize picks a size from the tags already set.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                         spec.rowsPerStrip > 0 ? static_cast<std::uint32_t>(spec.rowsPerStrip)
                                               : TIFFDefaultStripSize(tif, 0));
            Bytes row(static_cast<std::size_t>(spec.width) * outPixel);
            for (int plane = 0; plane < planes; ++plane) {
                for (int y = 0; y < spec.height; ++y) {
                    for (int x = 0; x < spec.width; ++x) {
                        copyPixel(row.data() + static_cast<std::size_t>(x) * outPixel, x, y, plane);
                    }
                    // Scanlines go in rising y, one whole plane after another, which is the order
                    // libtiff needs for sequential writing of separate planes.
                    TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y),
                                      static_cast<std::uint16_t>(plane));
                }
            }
        }
        TIFFWriteDirectory(tif);
    }
    // Closing flushes the last directory to disk before the file is read back as a whole and
    // removed.
    TIFFClose(tif);
    std::ifstream file(name, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(name);
    return bytes;
}

Bytes JpegBytes(const Image& picture, const JpegSpec& spec) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);  // a test picture that fails ends the test program
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer; buffer and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = spec.grey ? 1 : spec.cmyk ? 4 : 3;
    // grey takes precedence over cmyk in both the component count and the colour space.
    cinfo.in_color_space = spec.grey ? JCS_GRAYSCALE : spec.cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are chosen from in_color_space, so they must follow it. The quality, the
    // sampling factors and the progression must come after the defaults, or the defaults would
    // overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    cinfo.comp_info[0].h_samp_factor = 1;  // full colour resolution: flat blocks stay flat
    cinfo.comp_info[0].v_samp_factor = 1;
    if (spec.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    // A marker can only be written after jpeg_start_compress and before the first scanline. APP0 +
    // 1 is APP1.
    if (!spec.app1.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, spec.app1.data(),
                          static_cast<unsigned int>(spec.app1.size()));
    }
    // Four bytes per pixel fit the widest layout, CMYK. A grey row only uses its first width
    // bytes, taken from red.
    Bytes row(static_cast<std::size_t>(picture.width()) * 4);
    for (int y = 0; y < picture.height(); ++y) {
        std::size_t i = 0;
        for (const PackedColour c : picture.row(y)) {
            row[i++] = static_cast<std::uint8_t>(RedOf(c));
            if (!spec.grey) {
                row[i++] = static_cast<std::uint8_t>(GreenOf(c));
                row[i++] = static_cast<std::uint8_t>(BlueOf(c));
            }
            if (spec.cmyk) {
                row[i++] = 0;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // libjpeg allocated the buffer with malloc, so it is released with std::free once the bytes
    // have been copied out.
    const std::unique_ptr<unsigned char, void (*)(void*)> owned(buffer, std::free);
    return Bytes(buffer, buffer + size);
}

Bytes ExifBlock(int orientation, const std::string& dateTimeOriginal,
                const std::string& offsetTimeOriginal) {
    ExifMem* mem = exif_mem_new_default();
    ExifData* data = exif_data_new_mem(mem);
    // Big-endian (Motorola) order, used both for the block and for the value written into the
    // orientation entry.
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_MOTOROLA);  // the other order than ours
    ExifEntry* entry = exif_entry_new();
    // The entry goes into IFD 0 before exif_entry_initialize, because the initialisation takes the
    // byte order from the entry's parent data and does nothing for an entry without one.
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_MOTOROLA, static_cast<ExifShort>(orientation));
    // Dropping this reference leaves the IFD's own reference, so the entry lives until the data is
    // released.
    exif_entry_unref(entry);
    const auto addText = [&](ExifTag tag, const std::string& text) {
        ExifEntry* e = exif_entry_new_mem(mem);
        e->tag = tag;
        e->format = EXIF_FORMAT_ASCII;
        // An ASCII value counts its terminating NUL, so a text of n characters stores n + 1 bytes.
        e->components = text.size() + 1;
        e->size = static_cast<unsigned int>(text.size() + 1);
        // The data comes from the same ExifMem, so it is freed along with the entry when the data
        // is released.
        e->data = static_cast<unsigned char*>(exif_mem_alloc(mem, e->size));
        std::memcpy(e->data, text.c_str(), e->size);
        exif_content_add_entry(data->ifd[EXIF_IFD_EXIF], e);
        exif_entry_unref(e);
    };
    if (!dateTimeOriginal.empty()) {
        addText(EXIF_TAG_DATE_TIME_ORIGINAL, dateTimeOriginal);
    }
    if (!offsetTimeOriginal.empty()) {
        addText(EXIF_TAG_OFFSET_TIME_ORIGINAL, offsetTimeOriginal);
    }
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    // The serialised block starts with the Exif header and is allocated from the data's memory
    // manager, so it is copied out and then freed through mem before mem itself is released.
    exif_data_save_data(data, &bytes, &size);
    exif_data_unref(data);
    Bytes block(bytes, bytes + size);
    exif_mem_free(mem, bytes);
    exif_mem_unref(mem);
    return block;
}

}  // namespace varno::testing
