// The JPEG reader and writer. libjpeg reports errors through error_exit, which here jumps back
// to the function that set the jump buffer; those functions hold only plain data and call
// nothing that throws, so the jump skips no destructor.
#include "platform/JpegFile.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "Unit2/Failure.h"
#include "platform/ExifFacts.h"
#include "platform/PictureChecks.h"
#include "platform/PictureDepth.h"

namespace varno {
namespace {

// A progressive file may hold any number of scans, each of which makes the decoder pass over
// the whole picture: a file built of many tiny scans would keep it busy for hours. Encoders
// write about ten.
constexpr int kMaxScans = 1000;
// More corrupt-data warnings than this and the file is taken as damaged.
constexpr long kMaxWarnings = 1000;
// The decoder's own memory for a 100-megapixel progressive picture is about 600 MB.
constexpr long kMaxDecoderMemory = 1L << 30;
constexpr std::size_t kOutputChunk = std::size_t{1} << 16;

// What libjpeg's callbacks reach.
struct JpegSession {
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    jpeg_destination_mgr destination;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int code;  // libjpeg's message code of the failure, or -1 for the program's own
    std::string* output;
    JOCTET chunk[kOutputChunk];
};

JpegSession* SessionOf(j_common_ptr cinfo) {
    return static_cast<JpegSession*>(cinfo->client_data);
}

[[noreturn]] void Fail(j_common_ptr cinfo, const char* reason) {
    JpegSession* session = SessionOf(cinfo);
    std::snprintf(session->message, sizeof(session->message), "%s", reason);
    session->code = -1;
    std::longjmp(session->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo) {
    JpegSession* session = SessionOf(cinfo);
    (*cinfo->err->format_message)(cinfo, session->message);
    session->code = cinfo->err->msg_code;
    std::longjmp(session->jump, 1);
}

// Warnings are corrupt data the decoder works round. A file that ends early, or whose coded
// data runs out before the picture is complete, is no picture: the decoder would make up the
// rest, and a file of a few bytes would stand for 100 megapixels of grey.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) {
        return;  // trace messages
    }
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
        Fail(cinfo, "the file ends early");
    }
    if (cinfo->err->msg_code == JWRN_HIT_MARKER) {
        Fail(cinfo, "its coded data ends before the picture is complete");
    }
    if (++cinfo->err->num_warnings > kMaxWarnings) {
        Fail(cinfo, "its data is corrupt");
    }
}

void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor != 0 &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        Fail(cinfo, "it holds more than 1000 scans");
    }
}

void InitDestination(j_compress_ptr cinfo) {
    JpegSession* session = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    session->destination.next_output_byte = session->chunk;
    session->destination.free_in_buffer = kOutputChunk;
}

// Appends the filled part of the chunk to the output; no exception may cross libjpeg.
void FlushChunk(j_compress_ptr cinfo, std::size_t count) {
    JpegSession* session = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    bool failed = false;
    try {
        session->output->append(reinterpret_cast<const char*>(session->chunk), count);
    } catch (...) {
        failed = true;
    }
    if (failed) {
        Fail(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
    }
    InitDestination(cinfo);
}

boolean EmptyOutput(j_compress_ptr cinfo) {
    FlushChunk(cinfo, kOutputChunk);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    FlushChunk(cinfo, kOutputChunk - cinfo->dest->free_in_buffer);
}

void InstallHandlers(JpegSession& s, j_common_ptr cinfo) {
    cinfo->err = jpeg_std_error(&s.errors);
    s.errors.error_exit = OnError;
    s.errors.emit_message = OnMessage;
    cinfo->client_data = &s;
}

struct JpegHeader {
    JDIMENSION width;
    JDIMENSION height;
    int components;
    J_COLOR_SPACE colourSpace;
    const JOCTET* exif;  // the EXIF block, in the decoder's memory
    unsigned int exifSize;
};

struct DecompressGuard {
    jpeg_decompress_struct* cinfo;
    ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

bool ReadHeader(JpegSession& s, jpeg_decompress_struct& cinfo,
                std::span<const std::uint8_t> bytes, JpegHeader& h) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    InstallHandlers(s, reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_create_decompress(&cinfo);
    cinfo.client_data = &s;
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    s.progress.progress_monitor = OnProgress;
    cinfo.progress = &s.progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    h.width = cinfo.image_width;
    h.height = cinfo.image_height;
    h.components = cinfo.num_components;
    h.colourSpace = cinfo.jpeg_color_space;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            h.exif = m->data;
            h.exifSize = m->data_length;
            break;
        }
    }
    return true;
}

// Decodes straight into the picture's rows as red, green, blue and a filler byte: the packed
// colour with its top byte set.
bool ReadRows(JpegSession& s, jpeg_decompress_struct& cinfo, PackedColour* store) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        Fail(reinterpret_cast<j_common_ptr>(&cinfo), "its colours cannot be decoded");
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        auto row = reinterpret_cast<JSAMPROW>(
            store + static_cast<std::size_t>(cinfo.output_scanline) * cinfo.output_width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            Fail(reinterpret_cast<j_common_ptr>(&cinfo), "the file ends early");
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

std::string FailureText(const std::string& name, const JpegSession& s) {
    switch (s.code) {
        case JERR_BAD_PRECISION:
            return name + " is a JPEG of more than 8 bits per sample, which is not supported";
        case JERR_SOF_UNSUPPORTED:
        case JERR_NOT_COMPILED:
            return name + " uses a kind of JPEG coding that is not supported";
        case JERR_OUT_OF_MEMORY:
            return name + " needs more memory to decode than is available";
        default:
            return name + " is damaged: " + s.message;
    }
}

struct CompressGuard {
    jpeg_compress_struct* cinfo;
    ~CompressGuard() { jpeg_destroy_compress(cinfo); }
};

std::uint8_t* GreyRow(std::span<const PackedColour> row, std::uint8_t* out) {
    for (std::size_t x = 0; x < row.size(); ++x) {
        out[x] = static_cast<std::uint8_t>(RedOf(row[x]));
    }
    return out;
}

bool WriteJpeg(JpegSession& s, jpeg_compress_struct& cinfo, const Image& picture, bool grey,
               int quality, std::uint8_t* greyRow, const std::string& exif) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    InstallHandlers(s, reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_create_compress(&cinfo);
    cinfo.client_data = &s;
    s.destination.init_destination = InitDestination;
    s.destination.empty_output_buffer = EmptyOutput;
    s.destination.term_destination = TermDestination;
    cinfo.dest = &s.destination;
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = grey ? 1 : 4;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (!grey) {  // no chroma subsampling: thin coloured lines and texts stay sharp
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (!exif.empty()) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned int>(exif.size()));
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto y = static_cast<int>(cinfo.next_scanline);
        // libjpeg reads the row but its interface is not const.
        auto* row = grey ? GreyRow(picture.row(y), greyRow)
                         : reinterpret_cast<std::uint8_t*>(
                               const_cast<PackedColour*>(picture.row(y).data()));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

Picture ReadJpeg(std::span<const std::uint8_t> bytes, const std::string& name) {
    JpegSession session{};
    jpeg_decompress_struct cinfo{};
    const DecompressGuard guard{&cinfo};
    JpegHeader header{};
    if (!ReadHeader(session, cinfo, bytes, header)) {
        throw Failure(FailureText(name, session));
    }
    CheckPictureSize(name, header.width, header.height);
    const bool grey = header.colourSpace == JCS_GRAYSCALE;
    if (!grey && header.colourSpace != JCS_YCbCr && header.colourSpace != JCS_RGB) {
        throw Failure(name + " is a " +
                      (header.colourSpace == JCS_CMYK || header.colourSpace == JCS_YCCK
                           ? std::string("CMYK")
                           : std::to_string(header.components) + "-channel") +
                      " JPEG, which is not supported");
    }
    const ExifFacts exif = header.exif != nullptr
                               ? ReadExifFacts({header.exif, header.exifSize})
                               : ExifFacts{};

    Image decoded = Image::Uninitialised(static_cast<int>(header.width),
                                         static_cast<int>(header.height));
    std::span<PackedColour> store = decoded.mutablePixels();
    if (!ReadRows(session, cinfo, store.data())) {
        throw Failure(FailureText(name, session));
    }
    for (PackedColour& pixel : store) {
        pixel &= 0xFFFFFF;  // the filler byte
    }
    Picture picture;
    picture.pixels = Oriented(decoded, exif.orientation);
    picture.source = {"JPEG", 8, grey ? 1 : 3, false};
    picture.facts.exifDateTime = exif.dateTime;
    picture.facts.exifTimeOffset = exif.timeOffset;
    return picture;
}

std::string EncodeJpeg(const Image& picture, const SaveOptions& options) {
    std::string output;
    auto session = std::make_unique<JpegSession>();  // its output chunk is large
    session->output = &output;
    jpeg_compress_struct cinfo{};
    const CompressGuard guard{&cinfo};
    const bool grey = IsGreyPicture(picture);
    std::vector<std::uint8_t> greyRow(static_cast<std::size_t>(picture.width()));
    std::string exif;
    if (options.observationTimeUtc) {
        if (const auto dateTime = ExifDateTime(*options.observationTimeUtc)) {
            exif = ExifTimeBlock(*dateTime, "+00:00");
        }
    }
    const int quality = std::clamp(options.jpegQuality, 1, 100);
    if (!WriteJpeg(*session, cinfo, picture, grey, quality, greyRow.data(), exif)) {
        throw Failure(std::string("The JPEG encoder failed: ") + session->message);
    }
    return output;
}

}  // namespace varno
