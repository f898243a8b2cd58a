// The TIFF reader and writer: libtiff on the file's bytes in memory, its messages caught
// per file and never printed.
#include "platform/TiffFile.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "Unit2/Failure.h"
#include "Unit2/ParallelRows.h"
#include "platform/ExifFacts.h"
#include "platform/PictureChecks.h"
#include "platform/PictureDepth.h"

namespace varno {
namespace {

// The largest single allocation libtiff may make for one file, and the largest tile read.
constexpr tmsize_t kMaxLibraryAllocation = tmsize_t{1} << 30;
// A tile over 256 MiB is refused as damaged. A strip over 64 MiB is not refused: it is read row by
// row instead.
constexpr std::uint64_t kMaxTileBytes = std::uint64_t{256} << 20;
constexpr std::uint64_t kMaxStripBytes = std::uint64_t{64} << 20;

// The file in memory, and what libtiff said about it.
struct TiffStream {
    // Reading uses either data or descriptor, both bounded by size. Writing uses output, whose own
    // size takes the place of size. Every callback advances position, the one cursor.
    const std::uint8_t* data = nullptr;  // reading from memory
    int descriptor = -1;                 // ... or from an open file
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::string* output = nullptr;  // writing
    // OnError fills this only while its first character is zero, so the first message is kept.
    // ThrowUnreadable, Decode and the encoders put it into their Failure texts.
    std::array<char, 240> error{};  // the first error libtiff reported
};

// user is the TiffStream given to OpenStream, so each file's messages land in its own stream, even
// with several handles open on several threads.
int OnError(TIFF* /*tif*/, void* user, const char* /*module*/, const char* format,
            va_list args) {
    auto* stream = static_cast<TiffStream*>(user);
    if (stream->error[0] == '\0') {
        std::vsnprintf(stream->error.data(), stream->error.size(), format, args);
    }
    return 1;  // handled: libtiff prints nothing
}

int OnWarning(TIFF* /*tif*/, void* /*user*/, const char* /*module*/, const char* /*format*/,
              va_list /*args*/) {
    return 1;
}

// Messages libtiff gives outside any file go nowhere either.
void SilenceLibraryMessages() {
    // call_once runs this only once, even when band threads open their own handles at the same
    // moment.
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* s = static_cast<TiffStream*>(handle);
    // While writing, libtiff may read back what it has already written. Such reads come from the
    // output string and are clipped at its end, so a read past the end returns 0 bytes.
    if (s->output != nullptr) {
        const std::uint64_t end = std::min<std::uint64_t>(s->output->size(), s->position + size);
        const std::uint64_t count = end > s->position ? end - s->position : 0;
        std::memcpy(buffer, s->output->data() + s->position, count);
        s->position += count;
        return static_cast<tmsize_t>(count);
    }
    // left is zero when a seek has put position past the end. The read then returns 0 and copies
    // nothing.
    const std::uint64_t left = s->position < s->size ? s->size - s->position : 0;
    const std::uint64_t count = std::min<std::uint64_t>(left, static_cast<std::uint64_t>(size));
    if (s->descriptor >= 0) {
        std::uint64_t done = 0;
        // pread takes its offset explicitly, so the band threads, each with its own stream on the
        // same descriptor, share no file offset. The loop goes on after partial reads and EINTR.
        // It stops at end of file or on an error and then returns a short count.
        while (done < count) {
            const ssize_t got = ::pread(s->descriptor, static_cast<char*>(buffer) + done,
                                        count - done, static_cast<off_t>(s->position + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::uint64_t>(got);
        }
        s->position += done;
        return static_cast<tmsize_t>(done);
    }
    std::memcpy(buffer, s->data + s->position, count);
    s->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* s = static_cast<TiffStream*>(handle);
    // A stream opened for reading has no output. Writes to it, and writes with a negative size,
    // return 0, which libtiff counts as a failed write.
    if (s->output == nullptr || size < 0) {
        return 0;
    }
    try {  // no exception may cross libtiff
        const auto count = static_cast<std::size_t>(size);
        // After a seek a write may land anywhere. The string grows to cover it, and resize fills
        // any gap with zero bytes.
        if (s->output->size() < s->position + count) {
            s->output->resize(s->position + count);
        }
        std::memcpy(s->output->data() + s->position, buffer, count);
        s->position += count;
        return size;
    } catch (...) {
        return 0;
    }
}

// Positions are not checked against the end. A seek past it only makes later reads return nothing.
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<TiffStream*>(handle);
    const std::uint64_t end = s->output != nullptr ? s->output->size() : s->size;
    // Offsets relative to the position or the end arrive as unsigned: the sum wraps as signed
    // arithmetic would.
    switch (whence) {
        case SEEK_SET:
            s->position = offset;
            break;
        case SEEK_CUR:
            // A backward step of 8 arrives as 2^64 - 8; added to position 100 it wraps to 92.
            s->position += offset;
            break;
        case SEEK_END:
            s->position = end + offset;
            break;
        default:
            return static_cast<toff_t>(-1);
    }
    return s->position;
}

// The descriptor and the bytes belong to the caller, so closing a handle releases neither.
int CloseProc(thandle_t /*handle*/) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    auto* s = static_cast<TiffStream*>(handle);
    return s->output != nullptr ? s->output->size() : s->size;
}

// Reading lets libtiff take strips straight from the bytes in memory.
int MapProc(thandle_t handle, void** base, toff_t* size) {
    auto* s = static_cast<TiffStream*>(handle);
    // Only an in-memory read is mapped. Returning 0 for a descriptor or for writing makes libtiff
    // fall back to ReadProc.
    if (s->output != nullptr || s->descriptor >= 0) {
        return 0;
    }
    *base = const_cast<std::uint8_t*>(s->data);
    *size = s->size;
    return 1;
}

void UnmapProc(thandle_t /*handle*/, void* /*base*/, toff_t /*size*/) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Each handle gets its own options: the allocation cap, and handlers bound to this stream. The
// stream is the handle's client data and must outlive it. A failed open returns null, with
// libtiff's reason, if it gave one, in stream.error.
TiffHandle OpenStream(TiffStream& stream, const char* mode) {
    SilenceLibraryMessages();
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    // Failing to allocate the options is reported as an ordinary allocation failure, not as a
    // damaged file.
    if (options == nullptr) {
        throw std::bad_alloc();
    }
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxLibraryAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &stream);
    return TiffHandle(TIFFClientOpenExt("picture", mode, &stream, ReadProc, WriteProc, SeekProc,
                                        CloseProc, SizeProc, MapProc, UnmapProc, options.get()));
}

// What the first directory says about the picture.
struct TiffLayout {
    // Only width and height must be present in the file. ReadLayout fills the other fields from
    // the file or from libtiff's defaults.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    bool grey = true;
    // ReadLayout sets alpha only for exactly one extra unsigned sample of at most 16 bits that is
    // declared as alpha.
    bool alpha = false;             // the last sample is an alpha channel
    bool associatedAlpha = false;   // ... already multiplied into the colours
};

// "a 16-bit", "a 32-bit floating-point", "an 8-bit signed": the kind of samples, as a user
// reads it.
std::string SampleKind(const TiffLayout& l) {
    // bitsPerSample 8 gives "an 8-bit", 11 "an 11-bit", 16 "a 16-bit", and 80 "an 80-bit" through
    // starts_with. Floating-point 32 gives "a 32-bit floating-point", and signed 8 gives "an 8-bit
    // signed".
    const std::string bits = std::to_string(l.bitsPerSample);
    const bool vowel = bits == "8" || bits == "11" || bits == "18" || bits.starts_with("8");
    std::string kind = (vowel ? "an " : "a ") + bits + "-bit";
    if (l.sampleFormat == SAMPLEFORMAT_IEEEFP) {
        kind += " floating-point";
    } else if (l.sampleFormat == SAMPLEFORMAT_INT) {
        kind += " signed";
    }
    return kind;
}

// Worded to fit into "is a TIFF in ... colour model". RGB and the two grey models never reach it,
// because ReadLayout accepts them.
std::string ColourModelName(std::uint16_t photometric) {
    switch (photometric) {
        case PHOTOMETRIC_PALETTE:
            return "a palette";
        case PHOTOMETRIC_SEPARATED:
            return "CMYK";
        case PHOTOMETRIC_YCBCR:
            return "YCbCr";
        case PHOTOMETRIC_CIELAB:
        case PHOTOMETRIC_ICCLAB:
        case PHOTOMETRIC_ITULAB:
            return "CIE Lab";
        case PHOTOMETRIC_MASK:
            return "a transparency mask";
        default:
            return "an unknown (" + std::to_string(photometric) + ")";
    }
}

TiffLayout ReadLayout(TIFF* tif, const std::string& name) {
    TiffLayout l;
    // Both size tags are required. The size is checked before any other field, so an oversized
    // picture is refused with CheckPictureSize's message.
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width) != 1 ||
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height) != 1) {
        throw Failure(name + " is damaged: it does not say the picture's size");
    }
    CheckPictureSize(name, l.width, l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    // Without a photometric tag, 3 or more samples are taken as RGB and fewer as grey with black
    // at zero.
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric) != 1) {
        l.photometric = l.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    }
    // Samples of unspecified format are read as unsigned integers.
    if (l.sampleFormat == SAMPLEFORMAT_VOID) {
        l.sampleFormat = SAMPLEFORMAT_UINT;
    }

    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // The compression is checked before any pixel is read. The message names libtiff's codec when
    // it knows one, and otherwise gives the number.
    if (TIFFIsCODECConfigured(compression) == 0) {
        const TIFFCodec* codec = TIFFFindCODEC(compression);
        throw Failure(name + " is compressed with " +
                      (codec != nullptr ? std::string(codec->name)
                                        : "an unknown method (" + std::to_string(compression) +
                                              ")") +
                      ", which is not supported");
    }

    // Accepted: signed or unsigned integers of 8, 16 or 32 bits, and floats of 32 or 64 bits. A
    // 12-bit unsigned file, for example, fails as "is a 12-bit TIFF, which is not supported".
    const bool integer = l.sampleFormat == SAMPLEFORMAT_UINT || l.sampleFormat == SAMPLEFORMAT_INT;
    const bool knownSamples =
        (integer && (l.bitsPerSample == 8 || l.bitsPerSample == 16 || l.bitsPerSample == 32)) ||
        (l.sampleFormat == SAMPLEFORMAT_IEEEFP && (l.bitsPerSample == 32 || l.bitsPerSample == 64));
    if (!knownSamples) {
        throw Failure(name + " is " + SampleKind(l) + " TIFF, which is not supported");
    }
    // Only RGB, black-is-zero grey and white-is-zero grey remain. Every other colour model is
    // refused by name.
    if (l.photometric == PHOTOMETRIC_RGB) {
        l.grey = false;
    } else if (l.photometric != PHOTOMETRIC_MINISBLACK &&
               l.photometric != PHOTOMETRIC_MINISWHITE) {
        throw Failure(name + " is a TIFF in " + ColourModelName(l.photometric) +
                      " colour model, which is not supported");
    }

    // One more sample than the colours need is accepted when it is an alpha channel of
    // 8- or 16-bit unsigned samples.
    const int colours = l.grey ? 1 : 3;
    // Four samples of RGB, or two of grey, count as colour plus alpha only when ExtraSamples names
    // exactly one alpha sample. Otherwise alpha stays false and the count check below refuses the
    // file.
    if (l.samplesPerPixel == colours + 1 && l.sampleFormat == SAMPLEFORMAT_UINT &&
        l.bitsPerSample <= 16) {
        std::uint16_t extraCount = 0;
        std::uint16_t* extras = nullptr;
        if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extras) == 1 &&
            extraCount == 1 && extras != nullptr &&
            (extras[0] == EXTRASAMPLE_ASSOCALPHA || extras[0] == EXTRASAMPLE_UNASSALPHA)) {
            l.alpha = true;
            l.associatedAlpha = extras[0] == EXTRASAMPLE_ASSOCALPHA;
        }
    }
    // For example, RGB with 4 unsigned 8-bit samples but no alpha declared has 4 samples where 3
    // are expected, and is refused.
    if (l.samplesPerPixel != colours + (l.alpha ? 1 : 0)) {
        throw Failure(name + " is " + SampleKind(l) + " TIFF with " +
                      std::to_string(l.samplesPerPixel) +
                      " samples per pixel, which is not supported");
    }
    // Both accepted configurations are handled by ForEachBlock: one plane of interleaved samples,
    // or one plane per sample.
    if (l.planar != PLANARCONFIG_CONTIG && l.planar != PLANARCONFIG_SEPARATE) {
        throw Failure(name + " is damaged: its planar configuration is unknown");
    }
    return l;
}

// libtiff's first reported error is used when there is one, and otherwise the generic "read
// error".
[[noreturn]] void ThrowUnreadable(const std::string& name, const TiffStream& stream) {
    const std::string reason = stream.error.front() != '\0' ? stream.error.data() : "read error";
    throw Failure(name + " is damaged: its pixels cannot be read (" + reason + ")");
}

// One decoded piece of the picture: `rows` rows of `columns` pixels from (x0, y0), rows
// `stride` bytes apart, holding every sample of a pixel (plane < 0) or those of one plane.
struct Block {
    // data points into a buffer that is reused for the next block, so a visit must copy out
    // everything it needs before returning.
    const std::uint8_t* data;
    std::uint32_t x0;
    std::uint32_t y0;
    std::uint32_t columns;
    std::uint32_t rows;
    std::size_t stride;
    int plane;
};

// How a file's strips may be visited: in order, or in bands of rows on several threads at
// once, for visits that write only the rows of their block.
enum class Visiting { InOrder, InBands };

// planes is samplesPerPixel for separate planes and 1 otherwise. stripBytes is the buffer size
// libtiff's full strips need.
struct StripShape {
    int planes;
    bool separate;
    std::uint32_t rowsPerStrip;
    std::uint64_t rowBytes;
    std::uint64_t stripBytes;
};

// Strips of the rows [first, last) of every plane, plane by plane, so that a pixel's first
// plane is stored before the others add to it. `first` starts a strip.
template <typename Visit>
void ReadStrips(TIFF* tif, const TiffLayout& l, TiffStream& stream, const std::string& name,
                const StripShape& s, std::uint32_t first, std::uint32_t last, Visit& visit) {
    // One buffer per call, so each band thread decodes into its own. The last strip may be short:
    // with a height of 100 and 16 rows per strip, the strip at y = 96 has 4 rows.
    std::vector<std::uint8_t> buffer(s.stripBytes);
    for (int plane = 0; plane < s.planes; ++plane) {
        for (std::uint32_t y = first; y < last; y += s.rowsPerStrip) {
            const std::uint32_t rows = std::min(s.rowsPerStrip, l.height - y);
            const tmsize_t read = TIFFReadEncodedStrip(
                tif, TIFFComputeStrip(tif, y, static_cast<std::uint16_t>(plane)), buffer.data(),
                static_cast<tmsize_t>(-1));
            // A strip that decodes to fewer bytes than its rows need counts as damaged, with
            // libtiff's reason if it gave one.
            if (read < 0 || static_cast<std::uint64_t>(read) < rows * s.rowBytes) {
                ThrowUnreadable(name, stream);
            }
            visit(Block{buffer.data(), 0, y, l.width, rows, s.rowBytes, s.separate ? plane : -1});
        }
    }
}

// Inflating is most of the time of opening a compressed TIFF, and each strip inflates on its
// own: the bands of strips are shared among `workers` threads, each reading the file through
// a handle of its own (libtiff's handles are not shared between threads).
template <typename Visit>
void ReadStripsInBands(TIFF* tif, const TiffLayout& l, TiffStream& stream,
                       const std::string& name, const StripShape& s, int workers, Visit& visit) {
    // Bands split the strips evenly and start on strip boundaries. For example, 10 strips of 16
    // rows over 3 workers start at strips 0, 3 and 6, which is rows 0, 48 and 96, and the last
    // band ends at min(height, 160).
    const std::uint32_t strips = (l.height + s.rowsPerStrip - 1) / s.rowsPerStrip;
    const auto bandStart = [&](int band) {
        return static_cast<std::uint32_t>(std::uint64_t{strips} * static_cast<std::uint64_t>(band) /
                                          static_cast<std::uint64_t>(workers)) *
               s.rowsPerStrip;
    };
    // One slot per band, so each thread writes only its own slot. The slots are read only after
    // the scope below has joined every thread.
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
    {
        std::vector<std::jthread> others;
        for (int band = 1; band < workers; ++band) {
            const auto start = [&, band] {
                try {
                    // The copy takes the reading fields but a fresh position and error, so this
                    // handle's reads and messages are its own.
                    TiffStream own;
                    own.data = stream.data;
                    own.descriptor = stream.descriptor;
                    own.size = stream.size;
                    const TiffHandle handle = OpenStream(own, "r");
                    if (handle == nullptr) {
                        ThrowUnreadable(name, own);
                    }
                    ReadStrips(handle.get(), l, own, name, s, bandStart(band),
                               std::min(l.height, bandStart(band + 1)), visit);
                } catch (...) {
                    failures[static_cast<std::size_t>(band)] = std::current_exception();
                }
            };
            try {
                // jthreads join when the vector leaves scope, which is before failures is looked
                // at and before visit's captured state goes out of use.
                others.emplace_back(start);
            } catch (const std::system_error&) {
                // Run inline, the band is finished before the next thread is tried, and its
                // failure still goes into its own slot.
                start();  // no thread to be had: this one reads the band itself
            }
        }
        try {
            // Band 0 runs on the calling thread with the caller's handle and stream.
            ReadStrips(tif, l, stream, name, s, 0, std::min(l.height, bandStart(1)), visit);
        } catch (...) {
            failures[0] = std::current_exception();
        }
    }
    // The failure of the lowest band is rethrown, and any others are dropped.
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

template <typename Visit>
void ForEachBlock(TIFF* tif, const TiffLayout& l, TiffStream& stream, const std::string& name,
                  Visiting kind, Visit&& visit) {
    const int planes = l.planar == PLANARCONFIG_SEPARATE ? l.samplesPerPixel : 1;
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    // Bytes of one pixel within one plane: interleaved RGB of 16 bits gives 6, and separate planes
    // give 2 per plane. This is the least a row of width pixels needs.
    const std::size_t pixelBytes =
        static_cast<std::size_t>(separate ? 1 : l.samplesPerPixel) * (l.bitsPerSample / 8);
    if (TIFFIsTiled(tif) != 0) {
        std::uint32_t tileWidth = 0;
        std::uint32_t tileHeight = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
        // The tile size and row size come from libtiff, and they must hold tileHeight rows of
        // tileWidth pixels each.
        const std::uint64_t tileBytes = TIFFTileSize64(tif);
        const std::uint64_t tileRowBytes = TIFFTileRowSize64(tif);
        if (tileWidth == 0 || tileHeight == 0 || tileBytes > kMaxTileBytes ||
            tileRowBytes < tileWidth * pixelBytes ||
            tileBytes < tileRowBytes * tileHeight) {
            throw Failure(name + " is damaged: its tiles of " + std::to_string(tileWidth) + " x " +
                          std::to_string(tileHeight) + " pixels cannot be read");
        }
        // Tiles go plane by plane, left to right, top to bottom. Edge tiles are clipped to the
        // picture: with a width of 1000 and 256-pixel tiles, the tile at x = 768 gives 232
        // columns, though its rows stay tileRowBytes apart.
        std::vector<std::uint8_t> buffer(tileBytes);
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < l.height; y += tileHeight) {
                for (std::uint32_t x = 0; x < l.width; x += tileWidth) {
                    const auto p = static_cast<std::uint16_t>(plane);
                    if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, p), buffer.data(),
                                            static_cast<tmsize_t>(tileBytes)) < 0) {
                        ThrowUnreadable(name, stream);
                    }
                    visit(Block{buffer.data(), x, y, std::min(tileWidth, l.width - x),
                                std::min(tileHeight, l.height - y), tileRowBytes,
                                separate ? plane : -1});
                }
            }
        }
        return;
    }
    // Rows shorter than the width needs are refused before anything is read.
    const std::uint64_t rowBytes = TIFFScanlineSize64(tif);
    if (rowBytes < l.width * pixelBytes) {
        throw Failure(name + " is damaged: its rows are shorter than its width says");
    }
    // Whole strips where they are of a sensible size: libtiff then inflates each in one call,
    // through libdeflate where it has it, about twice as fast as row by row.
    std::uint32_t rowsPerStrip = l.height;
    // A missing tag defaults, and the clamp turns 0 into 1 and any larger value into the height,
    // so the strip count below is at least 1.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, l.height);
    const std::uint64_t stripBytes = TIFFStripSize64(tif);
    // Whole strips are read only when they fit the cap and hold their rows. Otherwise rows are
    // read one at a time through TIFFReadScanline.
    if (stripBytes <= kMaxStripBytes && stripBytes >= rowsPerStrip * rowBytes) {
        const StripShape shape{planes, separate, rowsPerStrip, rowBytes, stripBytes};
        const std::uint32_t strips = (l.height + rowsPerStrip - 1) / rowsPerStrip;
        // InOrder always uses one worker, so its visit runs on the calling thread only, strip
        // after strip. InBands uses no more workers than there are strips.
        const int workers = kind == Visiting::InBands
                                ? std::min<int>(RowBandWorkers(std::size_t{l.width} * l.height),
                                                static_cast<int>(strips))
                                : 1;
        ReadStripsInBands(tif, l, stream, name, shape, workers, visit);
        return;
    }
    // Row by row, plane by plane, with one row-sized buffer.
    std::vector<std::uint8_t> buffer(rowBytes);
    for (int plane = 0; plane < planes; ++plane) {
        for (std::uint32_t y = 0; y < l.height; ++y) {
            if (TIFFReadScanline(tif, buffer.data(), y, static_cast<std::uint16_t>(plane)) < 0) {
                ThrowUnreadable(name, stream);
            }
            visit(Block{buffer.data(), 0, y, l.width, 1, rowBytes, separate ? plane : -1});
        }
    }
}

// memcpy reads the sample at any alignment from the decoded bytes.
template <typename Sample>
Sample SampleAt(const std::uint8_t* row, std::size_t index) {
    Sample value;
    std::memcpy(&value, row + index * sizeof(Sample), sizeof(Sample));
    return value;
}

// Where sample `channel` of a pixel goes: red, green, blue in slots 0 to 2, alpha in slot 3
// (the unused top byte or word); grey goes to red and is copied to the others at the end.
int SlotOf(const TiffLayout& l, int channel) {
    // RGBA puts channel 3 in slot 3. Grey with alpha puts channel 1 in slot 3, so grey stays in
    // slot 0 until FinishPixels copies it.
    if (l.alpha && channel == l.samplesPerPixel - 1) {
        return 3;
    }
    return channel;
}

// Writes every block's samples into the picture's slots, each sample turned into a channel
// value by `level`. Every pixel is set by the blocks of the first plane (or the only one);
// the blocks of further planes add their slot to it.
template <typename Sample, typename Pixel, typename Level>
void StoreSamples(TIFF* tif, const TiffLayout& l, TiffStream& stream, const std::string& name,
                  BasicImage<Pixel>& picture, Level level) {
    using Word = std::make_unsigned_t<Pixel>;
    // 4-byte packed pixels have 8-bit slots and 8-byte deep pixels have 16-bit slots, with red in
    // the lowest.
    constexpr int kSlotBits = sizeof(Pixel) * 2;  // 8 for packed colours, 16 for deep ones
    std::span<Pixel> store = picture.mutablePixels();
    // Bands are allowed here because each block writes only the picture rows it covers.
    ForEachBlock(tif, l, stream, name, Visiting::InBands, [&](const Block& b) {
        const int samples = b.plane < 0 ? l.samplesPerPixel : 1;
        // For separate planes the one sample goes to its plane's slot. For interleaved samples
        // each goes to its channel's slot.
        std::array<int, 4> shifts{};
        for (int s = 0; s < samples; ++s) {
            shifts[static_cast<std::size_t>(s)] =
                SlotOf(l, b.plane < 0 ? s : b.plane) * kSlotBits;
        }
        // Interleaved colour without alpha, the common case, in one plain loop.
        const bool plainColour = b.plane < 0 && samples == 3 && !l.alpha;
        for (std::uint32_t r = 0; r < b.rows; ++r) {
            const std::uint8_t* row = b.data + r * b.stride;
            // The block's rows land at its own place in the picture, so tiles and bands write
            // disjoint regions.
            Pixel* out = store.data() + static_cast<std::size_t>(b.y0 + r) * l.width + b.x0;
            if (plainColour) {
                for (std::uint32_t x = 0; x < b.columns; ++x) {
                    const std::size_t at = 3 * static_cast<std::size_t>(x);
                    out[x] = static_cast<Pixel>(
                        static_cast<Word>(level(SampleAt<Sample>(row, at))) |
                        (static_cast<Word>(level(SampleAt<Sample>(row, at + 1))) << kSlotBits) |
                        (static_cast<Word>(level(SampleAt<Sample>(row, at + 2))) << (2 * kSlotBits)));
                }
                continue;
            }
            std::size_t index = 0;
            for (std::uint32_t x = 0; x < b.columns; ++x) {
                // The first plane (plane -1 or 0) starts from zero, which overwrites the
                // uninitialised store. Later planes OR their slot into what is there. For example,
                // separate 8-bit RGB writes red to bits 0 to 7, then green to bits 8 to 15.
                auto pixel = b.plane > 0 ? static_cast<Word>(out[x]) : Word{0};
                for (int s = 0; s < samples; ++s, ++index) {
                    pixel |= static_cast<Word>(level(SampleAt<Sample>(row, index)))
                             << shifts[static_cast<std::size_t>(s)];
                }
                out[x] = static_cast<Pixel>(pixel);
            }
        }
    });
}

// Grey copied from red, white-is-zero turned round, alpha composited over black.
template <typename Pixel>
void FinishPixels(const TiffLayout& l, BasicImage<Pixel>& picture) {
    using Word = std::make_unsigned_t<Pixel>;
    constexpr bool kDeep = sizeof(Pixel) == 8;
    constexpr Word kMax = kDeep ? 0xFFFF : 0xFF;
    constexpr int kSlotBits = kDeep ? 16 : 8;
    // For packed pixels kColours is 0x00FFFFFF. For deep pixels it is the low 48 bits.
    constexpr Word kColours = ~Word{0} >> kSlotBits;  // all but the top slot
    std::span<Pixel> store = picture.mutablePixels();
    if (l.grey) {
        for (Pixel& pixel : store) {
            const auto word = static_cast<Word>(pixel);
            // Grey is in the lowest slot, and the top slot (alpha) is kept through word &
            // ~kColours. White-is-zero 8-bit 30 becomes 225.
            Word level = word & kMax;
            if (l.photometric == PHOTOMETRIC_MINISWHITE) {
                level = kMax - level;
            }
            pixel = static_cast<Pixel>((word & ~kColours) | level | (level << kSlotBits) |
                                       (level << (2 * kSlotBits)));
        }
    }
    if (l.alpha) {
        if (l.associatedAlpha) {
            // Associated alpha is already multiplied into the colours, so only the alpha slot is
            // cleared.
            for (Pixel& pixel : store) {  // the colours are already over black
                pixel = static_cast<Pixel>(static_cast<Word>(pixel) & kColours);
            }
        } else {
            CompositeOverBlack(store);
        }
    }
}

template <typename Sample, typename Pixel>
BasicImage<Pixel> ReadDirect(TIFF* tif, const TiffLayout& l, TiffStream& stream,
                             const std::string& name) {
    auto picture = BasicImage<Pixel>::Uninitialised(static_cast<int>(l.width),
                                                    static_cast<int>(l.height));
    // 8-bit and 16-bit unsigned samples already have the width of a slot, so they are stored as
    // they are.
    StoreSamples<Sample>(tif, l, stream, name, picture, [](Sample v) { return v; });
    FinishPixels(l, picture);
    return picture;
}

// The range of the finite values: a first pass over the file.
template <typename Sample>
std::pair<double, double> FiniteRange(TIFF* tif, const TiffLayout& l, TiffStream& stream,
                                      const std::string& name) {
    // When no sample is finite, low stays +infinity and high stays -infinity. ReadRanged then gets
    // a scale of 0.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    // InOrder, because the visit updates low and high, which are shared and unguarded.
    ForEachBlock(tif, l, stream, name, Visiting::InOrder, [&](const Block& b) {
        const std::size_t count =
            static_cast<std::size_t>(b.columns) * (b.plane < 0 ? l.samplesPerPixel : 1);
        for (std::uint32_t r = 0; r < b.rows; ++r) {
            const std::uint8_t* row = b.data + r * b.stride;
            for (std::size_t i = 0; i < count; ++i) {
                const auto v = static_cast<double>(SampleAt<Sample>(row, i));
                if (std::isfinite(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
        }
    });
    return {low, high};
}

// Any other sample type: its range of finite values mapped linearly onto 0 .. 65535.
template <typename Sample>
DeepImage ReadRanged(TIFF* tif, const TiffLayout& l, TiffStream& stream,
                     const std::string& name) {
    const auto range = FiniteRange<Sample>(tif, l, stream, name);
    const double low = range.first;
    const double high = range.second;
    // A range of low -1.0 and high 3.0 gives a scale of 16383.75, and 1.0 maps to 32767.5, which
    // lround makes 32768. When every finite sample is equal, or none is finite, the scale is 0 and
    // each finite sample maps to 0.
    const double scale = high > low ? 65535.0 / (high - low) : 0.0;
    auto picture =
        DeepImage::Uninitialised(static_cast<int>(l.width), static_cast<int>(l.height));
    StoreSamples<Sample>(tif, l, stream, name, picture, [low, scale](Sample sample) {
        const auto v = static_cast<double>(sample);
        // NaN and minus infinity become black, and plus infinity becomes full. The clamp keeps
        // every finite value within 0 .. 65535.
        if (std::isnan(v) || v == -std::numeric_limits<double>::infinity()) {
            return 0;
        }
        if (v == std::numeric_limits<double>::infinity()) {
            return 0xFFFF;
        }
        return static_cast<int>(std::lround(std::clamp((v - low) * scale, 0.0, 65535.0)));
    });
    FinishPixels(l, picture);
    return picture;
}

// 8-bit unsigned gives an Image and 16-bit unsigned a DeepImage, each in one pass. Every other
// accepted kind is read twice: once for its range and once to store the samples.
PicturePixels ReadPixels(TIFF* tif, const TiffLayout& l, TiffStream& stream,
                         const std::string& name) {
    switch (l.sampleFormat) {
        case SAMPLEFORMAT_UINT:
            if (l.bitsPerSample == 8) {
                return ReadDirect<std::uint8_t, PackedColour>(tif, l, stream, name);
            }
            if (l.bitsPerSample == 16) {
                return ReadDirect<std::uint16_t, DeepColour>(tif, l, stream, name);
            }
            return ReadRanged<std::uint32_t>(tif, l, stream, name);
        case SAMPLEFORMAT_INT:
            if (l.bitsPerSample == 8) {
                return ReadRanged<std::int8_t>(tif, l, stream, name);
            }
            if (l.bitsPerSample == 16) {
                return ReadRanged<std::int16_t>(tif, l, stream, name);
            }
            return ReadRanged<std::int32_t>(tif, l, stream, name);
        default:
            if (l.bitsPerSample == 32) {
                return ReadRanged<float>(tif, l, stream, name);
            }
            return ReadRanged<double>(tif, l, stream, name);
    }
}

// Each pixel's slots are written in order, red first. Grey writes only the red slot. One strip
// buffer is reused, and the last strip may have fewer rows.
template <typename Pixel>
void EncodeRows(TIFF* tif, const BasicImage<Pixel>& picture, bool grey, int rowsPerStrip,
                TiffStream& stream) {
    using Sample = std::conditional_t<sizeof(Pixel) == 8, std::uint16_t, std::uint8_t>;
    constexpr int kSlotBits = sizeof(Sample) * 8;
    const int channels = grey ? 1 : 3;
    const std::size_t rowSamples = static_cast<std::size_t>(picture.width()) * channels;
    std::vector<Sample> strip(rowSamples * static_cast<std::size_t>(rowsPerStrip));
    std::uint32_t stripIndex = 0;
    for (int first = 0; first < picture.height(); first += rowsPerStrip, ++stripIndex) {
        const int rows = std::min(rowsPerStrip, picture.height() - first);
        Sample* out = strip.data();
        for (int y = first; y < first + rows; ++y) {
            for (const Pixel pixel : picture.row(y)) {
                for (int c = 0; c < channels; ++c) {
                    *out++ = static_cast<Sample>(pixel >> (c * kSlotBits));
                }
            }
        }
        // A strip is encoded in one call, and a short return aborts the save with libtiff's first
        // message.
        const auto bytes = static_cast<tmsize_t>(rows * rowSamples * sizeof(Sample));
        if (TIFFWriteEncodedStrip(tif, stripIndex, strip.data(), bytes) != bytes) {
            throw Failure(std::string("The TIFF encoder failed: ") + stream.error.data());
        }
    }
}

template <typename Pixel>
std::string EncodePixels(const BasicImage<Pixel>& picture, const SaveOptions& options) {
    // The output string is written through stream.output and must stay alive until the handle is
    // closed below.
    std::string output;
    TiffStream stream;
    stream.output = &output;
    TiffHandle tif = OpenStream(stream, "w");
    if (tif == nullptr) {
        throw Failure(std::string("The TIFF encoder failed: ") + stream.error.data());
    }
    const bool grey = IsGreyPicture(picture);
    const int bits = sizeof(Pixel) == 8 ? 16 : 8;
    const int channels = grey ? 1 : 3;
    // Strips of about 256 KiB: large enough for Deflate to find its matches.
    const std::size_t rowBytes =
        static_cast<std::size_t>(picture.width()) * channels * (bits / 8);
    // 4000 pixels of 16-bit RGB make 24000-byte rows, and 262144 / 24000 gives 10 rows per strip.
    // A row over 256 KiB gives 1, and a small picture gives its whole height.
    const int rowsPerStrip = static_cast<int>(std::clamp<std::size_t>(
        (std::size_t{256} << 10) / rowBytes, 1, static_cast<std::size_t>(picture.height())));
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(picture.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(picture.height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(rowsPerStrip));
    TIFFSetField(t, TIFFTAG_SOFTWARE, "Varno Image Creator");
    if (options.observer) {
        TIFFSetField(t, TIFFTAG_ARTIST, options.observer->c_str());
    }
    if (options.observationTimeUtc) {
        // When ExifDateTime gives nothing for the time, the DATETIME tag is left out.
        if (const auto dateTime = ExifDateTime(*options.observationTimeUtc)) {
            TIFFSetField(t, TIFFTAG_DATETIME, dateTime->c_str());
        }
    }
    EncodeRows(t, picture, grey, rowsPerStrip, stream);
    // The directory must be written for the file to be complete. Closing the handle before
    // returning lets whatever libtiff writes on close land in output too.
    if (TIFFWriteDirectory(t) != 1) {
        throw Failure(std::string("The TIFF encoder failed: ") + stream.error.data());
    }
    tif.reset();
    return output;
}

}  // namespace

namespace {

// An open that fails is reported as a damaged header. ReadLayout refuses unsupported files before
// any pixel is decoded. source records the file's own bit depth, channel count and whether it is
// floating point.
Picture Decode(TiffStream& stream, const std::string& name) {
    const TiffHandle tif = OpenStream(stream, "r");
    if (tif == nullptr) {
        const std::string reason =
            stream.error.front() != '\0' ? stream.error.data() : "its header cannot be read";
        throw Failure(name + " is damaged: " + reason);
    }
    const TiffLayout layout = ReadLayout(tif.get(), name);
    Picture picture;
    picture.source = {"TIFF", layout.bitsPerSample, layout.grey ? 1 : 3,
                      layout.sampleFormat == SAMPLEFORMAT_IEEEFP};
    picture.pixels = ReadPixels(tif.get(), layout, stream, name);
    return picture;
}

}  // namespace

// The bytes must outlive the call, because reads and mappings point straight into them.
Picture ReadTiff(std::span<const std::uint8_t> bytes, const std::string& name) {
    TiffStream stream;
    stream.data = bytes.data();
    stream.size = bytes.size();
    return Decode(stream, name);
}

// size is taken from the caller rather than found from the file. pread never moves the
// descriptor's offset.
Picture ReadTiff(int descriptor, std::uint64_t size, const std::string& name) {
    TiffStream stream;
    stream.descriptor = descriptor;
    stream.size = size;
    return Decode(stream, name);
}

std::string EncodeTiff(const PicturePixels& pixels, const SaveOptions& options) {
    return std::visit([&](const auto& picture) { return EncodePixels(picture, options); },
                      pixels);
}

}  // namespace varno
