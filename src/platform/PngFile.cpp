// The PNG reader and writer. libpng reports errors by a longjmp to the caller's jump buffer;
// the functions that set it hold only plain data and call nothing that throws, so the jump
// skips no destructor. Everything with a destructor lives in their callers.
#include "platform/PngFile.h"

#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "Unit2/Failure.h"
#include "Unit2/HugePages.h"
#include "Unit2/ParallelRows.h"
#include "platform/PictureChecks.h"
#include "platform/PictureDepth.h"

namespace varno {
namespace {

// What libpng's callbacks reach.
struct PngSession {
    std::jmp_buf jump;
    char message[160];
    png_structp png;
    png_infop info;
    const std::uint8_t* data;  // the bytes not yet read: all of them in memory, or a block
    std::size_t size;          // of the file
    std::size_t offset;
    int descriptor;            // the open file, or -1 when reading from memory
    std::uint8_t* block;       // the file's bytes are read in blocks of this capacity
    std::size_t blockCapacity;
    std::string* output;  // writing into memory
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    std::snprintf(session->message, sizeof(session->message), "%s", message);
    std::longjmp(session->jump, 1);
}

// Warnings are about chunks libpng skipped; the picture itself is sound.
void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* s = static_cast<PngSession*>(png_get_io_ptr(png));
    while (count > s->size - s->offset) {
        const std::size_t part = s->size - s->offset;
        if (part > 0) {  // a file's first block is not read yet: no bytes at all
            std::memcpy(out, s->data + s->offset, part);
        }
        out += part;
        count -= part;
        ssize_t filled = -1;
        if (s->descriptor >= 0) {
            do {
                filled = ::read(s->descriptor, s->block, s->blockCapacity);
            } while (filled < 0 && errno == EINTR);
        }
        if (filled <= 0) {
            png_error(png, filled < 0 ? "it cannot be read" : "the file ends early");
        }
        s->data = s->block;
        s->size = static_cast<std::size_t>(filled);
        s->offset = 0;
    }
    std::memcpy(out, s->data + s->offset, count);
    s->offset += count;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        session->output->append(reinterpret_cast<const char*>(data), count);
    } catch (...) {  // an exception must not cross libpng
        failed = true;
    }
    if (failed) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp /*png*/) {}

// The message libpng gave, without the chunk name it may begin with ("IDAT: CRC error").
std::string Reason(const PngSession& session) {
    std::string message = session.message;
    if (message.size() > 6 && message[4] == ':' && message[5] == ' ') {
        return message.substr(6);
    }
    return message;
}

struct ReadGuard {
    PngSession* session;
    ~ReadGuard() { png_destroy_read_struct(&session->png, &session->info, nullptr); }
};

struct WriteGuard {
    PngSession* session;
    ~WriteGuard() { png_destroy_write_struct(&session->png, &session->info); }
};

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
    int interlace;
    bool transparency;  // a tRNS chunk
};

bool ReadHeader(PngSession& s, PngHeader& h) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.png == nullptr) {
        std::snprintf(s.message, sizeof(s.message), "out of memory");
        return false;
    }
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) {
        png_error(s.png, "out of memory");
    }
    // The size is checked by the caller with the program's own message.
    png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_read_fn(s.png, &s, ReadBytes);
    png_read_info(s.png, s.info);
    png_get_IHDR(s.png, s.info, &h.width, &h.height, &h.bitDepth, &h.colourType, &h.interlace,
                 nullptr, nullptr);
    h.transparency = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    return true;
}

bool HasAlpha(const PngHeader& h) {
    return (h.colourType & PNG_COLOR_MASK_ALPHA) != 0 || h.transparency;
}

// Every kind becomes four channels of 8 or 16 bits, red first, 16-bit ones little-endian:
// exactly the packed colour (or deep colour) with the alpha or a zero filler on top, so
// libpng decodes straight into the picture's rows.
bool ReadRows(PngSession& s, const PngHeader& h, png_bytepp rows, std::size_t rowBytes) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    if (h.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(s.png);
    }
    if (h.colourType == PNG_COLOR_TYPE_GRAY && h.bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(s.png);
    }
    if (h.transparency) {
        png_set_tRNS_to_alpha(s.png);
    }
    if ((h.colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(s.png);
    }
    if (h.bitDepth == 16) {
        png_set_swap(s.png);
    }
    if (!HasAlpha(h)) {
        png_set_filler(s.png, 0, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != rowBytes) {
        png_error(s.png, "its rows are not what its header says");
    }
    png_read_image(s.png, rows);
    return true;
}

// How far the inflating thread has come: rows decoded, or kDecodingFailed.
constexpr int kDecodingFailed = -1;

// Plain 16-bit grey or colour rows are only inflated here, as stored (big-endian samples),
// into the first bytes of each picture row; another core widens them behind this one.
bool ReadStoredRows(PngSession& s, const PngHeader& h, png_bytepp rows, std::size_t storedBytes,
                    std::atomic<int>& decoded) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != storedBytes) {
        png_error(s.png, "its rows are not what its header says");
    }
    constexpr png_uint_32 kRowsPerSignal = 16;
    for (png_uint_32 y = 0; y < h.height; ++y) {
        png_read_row(s.png, rows[y], nullptr);
        if ((y + 1) % kRowsPerSignal == 0 || y + 1 == h.height) {
            decoded.store(static_cast<int>(y + 1), std::memory_order_release);
            decoded.notify_one();
        }
    }
    return true;
}

// Rows [first, last) of stored big-endian samples widened into deep colours in place, each
// row from its right end: a pixel's eight bytes never reach samples not yet read.
void WidenStoredRows(std::span<DeepColour> store, std::size_t width, int channels, int first,
                     int last) {
    for (int y = first; y < last; ++y) {
        DeepColour* row = store.data() + static_cast<std::size_t>(y) * width;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
        const auto sample = [bytes](std::size_t i) {
            return static_cast<DeepColour>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
        };
        for (std::size_t x = width; x-- > 0;) {
            const std::size_t at = x * static_cast<std::size_t>(channels);
            const DeepColour red = sample(at);
            const DeepColour pixel = channels == 1
                                         ? red | (red << 16) | (red << 32)
                                         : red | (sample(at + 1) << 16) | (sample(at + 2) << 32);
            row[x] = pixel;
        }
    }
}

// Inflating takes most of the time of opening a PNG and cannot be shared: the stream is one.
// Everything after it is taken off its core.
bool DecodeStoredRowsAlongside(PngSession& session, const PngHeader& header,
                               std::span<DeepColour> store, png_bytepp rows) {
    const auto width = static_cast<std::size_t>(header.width);
    const int channels = header.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const int height = static_cast<int>(header.height);
    std::atomic<int> decoded = 0;
    const auto widenAll = [&] {
        // The fresh store's pages are cleared by the system here, not on the inflating core.
        PopulateForWriting(store.data(), store.size_bytes());
        int done = 0;
        while (done < height) {
            const int ready = decoded.load(std::memory_order_acquire);
            if (ready == kDecodingFailed) {
                return;
            }
            if (ready > done) {
                WidenStoredRows(store, width, channels, done, ready);
                done = ready;
            } else {
                decoded.wait(ready, std::memory_order_acquire);
            }
        }
    };
    bool read = false;
    {
        std::optional<std::jthread> widening;
        if (RowBandWorkers(store.size()) > 1) {
            try {
                widening.emplace(widenAll);
            } catch (const std::system_error&) {  // no thread: the rows are widened below
            }
        }
        read = ReadStoredRows(session, header, rows, width * channels * 2, decoded);
        if (!read) {
            decoded.store(kDecodingFailed, std::memory_order_release);
            decoded.notify_one();
        }
        if (read && !widening) {
            widenAll();
        }
    }
    return read;
}

bool TakesStoredRows(const PngHeader& h) {
    return h.bitDepth == 16 && !h.transparency && h.interlace == PNG_INTERLACE_NONE &&
           (h.colourType == PNG_COLOR_TYPE_RGB || h.colourType == PNG_COLOR_TYPE_GRAY);
}

template <typename Pixel>
BasicImage<Pixel> DecodePixels(PngSession& session, const PngHeader& header,
                               const std::string& name) {
    auto picture = BasicImage<Pixel>::Uninitialised(static_cast<int>(header.width),
                                                    static_cast<int>(header.height));
    std::span<Pixel> store = picture.mutablePixels();
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = reinterpret_cast<png_bytep>(store.data() + y * header.width);
    }
    bool read = false;
    if constexpr (std::is_same_v<Pixel, DeepColour>) {
        read = TakesStoredRows(header)
                   ? DecodeStoredRowsAlongside(session, header, store, rows.data())
                   : ReadRows(session, header, rows.data(), header.width * sizeof(Pixel));
    } else {
        read = ReadRows(session, header, rows.data(), header.width * sizeof(Pixel));
    }
    if (!read) {
        throw Failure(name + " is damaged: " + Reason(session));
    }
    if (HasAlpha(header)) {
        CompositeOverBlack(store);
    }
    return picture;
}

// Texts for the tEXt chunks; the strings must outlive the encoding.
struct PngTexts {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::vector<png_text> chunks;
};

PngTexts TextsOf(const SaveOptions& options) {
    PngTexts texts;
    const auto add = [&](const char* key, const std::string& value) {
        texts.keys.emplace_back(key);
        texts.values.push_back(value);
    };
    add("Software", "Varno Image Creator");
    if (options.observer) {
        add("Author", *options.observer);
    }
    if (options.observationTimeUtc) {
        add("Creation Time", *options.observationTimeUtc);
    }
    for (std::size_t i = 0; i < texts.keys.size(); ++i) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = texts.keys[i].data();
        chunk.text = texts.values[i].data();
        chunk.text_length = texts.values[i].size();
        texts.chunks.push_back(chunk);
    }
    return texts;
}

std::uint8_t* GreyRow(std::span<const PackedColour> row, std::uint8_t* out) {
    for (std::size_t x = 0; x < row.size(); ++x) {
        out[x] = static_cast<std::uint8_t>(RedOf(row[x]));
    }
    return out;
}

std::uint8_t* GreyRow(std::span<const DeepColour> row, std::uint8_t* out) {
    for (std::size_t x = 0; x < row.size(); ++x) {
        const auto level = static_cast<std::uint16_t>(DeepRedOf(row[x]));
        std::memcpy(out + 2 * x, &level, 2);  // little-endian; libpng swaps it
    }
    return out;
}

template <typename Pixel>
bool WritePng(PngSession& s, const BasicImage<Pixel>& picture, bool grey, std::uint8_t* greyRow,
              PngTexts& texts) {
    if (setjmp(s.jump) != 0) {
        return false;
    }
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, OnError, OnWarning);
    if (s.png == nullptr) {
        std::snprintf(s.message, sizeof(s.message), "out of memory");
        return false;
    }
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) {
        png_error(s.png, "out of memory");
    }
    png_set_write_fn(s.png, &s, WriteToMemory, FlushNothing);
    constexpr bool kDeep = sizeof(Pixel) == 8;
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), kDeep ? 16 : 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_text(s.png, s.info, texts.chunks.data(), static_cast<int>(texts.chunks.size()));
    png_write_info(s.png, s.info);
    if (kDeep) {
        png_set_swap(s.png);
    }
    if (!grey) {
        png_set_filler(s.png, 0, PNG_FILLER_AFTER);  // the fourth channel is dropped
    }
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.row(y);
        png_write_row(s.png, grey ? GreyRow(row, greyRow)
                                  : reinterpret_cast<png_const_bytep>(row.data()));
    }
    png_write_end(s.png, s.info);
    return true;
}

template <typename Pixel>
std::string EncodePixels(const BasicImage<Pixel>& picture, const SaveOptions& options) {
    std::string output;
    PngSession session{};
    session.output = &output;
    const WriteGuard guard{&session};
    PngTexts texts = TextsOf(options);
    const bool grey = IsGreyPicture(picture);
    std::vector<std::uint8_t> greyRow(static_cast<std::size_t>(picture.width()) * sizeof(Pixel));
    if (!WritePng(session, picture, grey, greyRow.data(), texts)) {
        throw Failure(std::string("The PNG encoder failed: ") + session.message);
    }
    return output;
}

}  // namespace

namespace {

Picture Decode(PngSession& session, const std::string& name) {
    const ReadGuard guard{&session};
    PngHeader header{};
    if (!ReadHeader(session, header)) {
        throw Failure(name + " is damaged: " + Reason(session));
    }
    CheckPictureSize(name, header.width, header.height);
    Picture picture;
    const bool grey = (header.colourType & PNG_COLOR_MASK_COLOR) == 0;
    picture.source = {"PNG", header.bitDepth, grey ? 1 : 3, false};
    if (header.bitDepth == 16) {
        picture.pixels = DecodePixels<DeepColour>(session, header, name);
    } else {
        picture.pixels = DecodePixels<PackedColour>(session, header, name);
    }
    return picture;
}

}  // namespace

Picture ReadPng(std::span<const std::uint8_t> bytes, const std::string& name) {
    PngSession session{};
    session.data = bytes.data();
    session.size = bytes.size();
    session.descriptor = -1;
    return Decode(session, name);
}

Picture ReadPng(int descriptor, const std::string& name) {
    constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    std::vector<std::uint8_t> block(kBlockBytes);
    PngSession session{};
    session.descriptor = descriptor;
    session.block = block.data();
    session.blockCapacity = block.size();
    return Decode(session, name);
}

std::string EncodePng(const PicturePixels& pixels, const SaveOptions& options) {
    return std::visit([&](const auto& picture) { return EncodePixels(picture, options); },
                      pixels);
}

}  // namespace varno
