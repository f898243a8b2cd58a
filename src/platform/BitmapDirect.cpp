// The direct road for uncompressed bitmaps: large reads at each band's own offset, one pass
// that turns the file's B, G, R (, A) bytes into packed colours, both cores sharing the rows.
#include "platform/BitmapDirect.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__)
#include <tmmintrin.h>  // SSSE3 byte shuffles
#endif
#if __has_include(<unistd.h>)
#include <unistd.h>
#define VARNO_HAVE_PREAD 1
#endif

#include "Unit2/ParallelRows.h"
#include "platform/StreamedStores.h"

namespace varno {
namespace {

constexpr std::size_t kHeadBytes = 54;
// Rows are read in blocks of about this many bytes: large reads, still in the cache when
// they are converted.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// Room after a block for the 16-byte loads of the shuffles.
constexpr std::size_t kSlack = 16;

std::uint32_t Little(std::span<const unsigned char> head, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | head[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// B, G, R bytes to 0x00BBGGRR: the three bytes trade ends.
void ConvertRowPlain(const unsigned char* in, int bytesPerPixel, std::span<PackedColour> out) {
    for (PackedColour& pixel : out) {
        pixel = static_cast<PackedColour>(std::uint32_t{in[2]} | (std::uint32_t{in[1]} << 8) |
                                          (std::uint32_t{in[0]} << 16));
        in += bytesPerPixel;
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Four pixels per shuffle. Each load takes 16 bytes; the block's slack keeps the last one
// inside the buffer. The stores are streamed (see StreamedStores.h).
__attribute__((target("ssse3"))) void ConvertRowShuffled(const unsigned char* in, int bytesPerPixel,
                                                         std::span<PackedColour> out) {
    const __m128i order24 = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i order32 = _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
    const __m128i order = bytesPerPixel == 3 ? order24 : order32;
    const std::ptrdiff_t step = std::ptrdiff_t{4} * bytesPerPixel;
    // The first pixels one by one, up to where the row's 16-byte units begin.
    const std::size_t misaligned = (reinterpret_cast<std::uintptr_t>(out.data()) / 4) % 4;
    std::size_t x = std::min(out.size(), (4 - misaligned) % 4);
    ConvertRowPlain(in, bytesPerPixel, out.first(x));
    in += static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
    for (; x + 4 <= out.size(); x += 4, in += step) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_stream_si128(reinterpret_cast<__m128i*>(&out[x]), _mm_shuffle_epi8(bytes, order));
    }
    ConvertRowPlain(in, bytesPerPixel, out.subspan(x));
}

void ConvertRow(const unsigned char* in, int bytesPerPixel, std::span<PackedColour> out) {
    static const bool hasShuffle = __builtin_cpu_supports("ssse3");
    if (hasShuffle) {
        ConvertRowShuffled(in, bytesPerPixel, out);
    } else {
        ConvertRowPlain(in, bytesPerPixel, out);
    }
}
#else
void ConvertRow(const unsigned char* in, int bytesPerPixel, std::span<PackedColour> out) {
    ConvertRowPlain(in, bytesPerPixel, out);
}
#endif

// Reads size bytes at offset; false when the file ends early or fails.
bool ReadAt(QFile& file, std::int64_t offset, unsigned char* into, std::size_t size) {
#if defined(VARNO_HAVE_PREAD)
    // Positioned reads share one open file among the bands without a common position.
    const int handle = file.handle();
    while (size > 0) {
        const ssize_t got = ::pread(handle, into, size, static_cast<off_t>(offset));
        if (got <= 0) {
            return false;
        }
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
#else
    return file.seek(offset) &&
           file.read(reinterpret_cast<char*>(into), static_cast<qint64>(size)) ==
               static_cast<qint64>(size);
#endif
}

}  // namespace

bool TakesDirectRoad(std::span<const unsigned char> head) {
    if (head.size() < kHeadBytes || head[0] != 'B' || head[1] != 'M') {
        return false;
    }
    const std::uint32_t pixelOffset = Little(head, 10, 4);
    const auto width = static_cast<std::int32_t>(Little(head, 18, 4));
    const auto height = static_cast<std::int32_t>(Little(head, 22, 4));
    const std::uint32_t bits = Little(head, 28, 2);
    return Little(head, 14, 4) == 40 && Little(head, 26, 2) == 1 && (bits == 24 || bits == 32) &&
           Little(head, 30, 4) == 0 && width > 0 && height != 0 &&
           height != std::numeric_limits<std::int32_t>::min() && pixelOffset >= kHeadBytes &&
           pixelOffset <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
}

std::optional<Image> ReadBitmapDirect(QFile& file, const BmpLayout& layout, bool topDown) {
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    const int bytesPerPixel = layout.bitsPerPixel / 8;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    const int rowsPerBlock = static_cast<int>(std::max<std::size_t>(1, kBlockBytes / rowBytes));

    Image picture = Image::Uninitialised(width, height);
    std::span<PackedColour> store = picture.mutablePixels();
    std::atomic<bool> complete = true;
#if defined(VARNO_HAVE_PREAD)
    const std::size_t pixels = picture.pixelCount();
#else
    const std::size_t pixels = 0;  // one band: the file's position is shared
#endif
    // File rows [first, last) of each band; file row i is picture row i top down, else the
    // picture's row height - 1 - i.
    ForEachRowBand(height, pixels, [&](int first, int last) {
        std::vector<unsigned char> block(static_cast<std::size_t>(rowsPerBlock) * rowBytes + kSlack);
        for (int row = first; row < last && complete; row += rowsPerBlock) {
            const int rows = std::min(rowsPerBlock, last - row);
            const std::int64_t offset =
                layout.pixelOffset + static_cast<std::int64_t>(row) * static_cast<std::int64_t>(rowBytes);
            if (!ReadAt(file, offset, block.data(), static_cast<std::size_t>(rows) * rowBytes)) {
                complete = false;
                break;
            }
            for (int r = 0; r < rows; ++r) {
                const int fileRow = row + r;
                const int y = topDown ? fileRow : height - 1 - fileRow;
                ConvertRow(block.data() + static_cast<std::size_t>(r) * rowBytes, bytesPerPixel,
                           store.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                         static_cast<std::size_t>(width)));
            }
        }
        FinishStreamedStores();
    });
    if (!complete) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace varno
