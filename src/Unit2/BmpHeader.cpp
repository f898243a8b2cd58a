/*
 * Reads the few little-endian fields of a BMP's file header and information header from the file's
 * first bytes and works out how long an uncompressed file must be. ReadBmpLayout yields the
 * layout; IsUncompressed and UncompressedFileSize then tell whether the file's length can hold
 * every row.
 */
#include "Unit2/BmpHeader.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace varno {
namespace {

// Assembles a little-endian value from the highest byte down, shifting left 8 each time: bytes 36
// 00 00 00 with size 4 give 0x36. There is no bounds check, so the caller must make sure at + size
// is within bytes.
std::uint32_t Unsigned(std::span<const unsigned char> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The same four bytes read as a two's complement value, so a top-down height comes out negative.
std::int32_t Signed32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::int32_t>(Unsigned(bytes, at, 4));
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(std::span<const unsigned char> head) {
    // 26 bytes cover the 14-byte file header plus the 12-byte core header, which is all the core
    // branch reads (up to offset 26).
    if (head.size() < kFileHeaderSize + kCoreHeaderSize || head[0] != 'B' || head[1] != 'M') {
        return std::nullopt;
    }
    BmpLayout layout;
    layout.pixelOffset = Unsigned(head, 10, 4);
    const std::uint32_t infoSize = Unsigned(head, 14, 4);
    // The core header has 16-bit width and height at 18 and 20, then 2 bytes of planes, then the
    // bit count at 24.
    if (infoSize == kCoreHeaderSize) {
        layout.width = Unsigned(head, 18, 2);
        layout.height = Unsigned(head, 20, 2);
        layout.bitsPerPixel = static_cast<int>(Unsigned(head, 24, 2));
        return layout;
    }
    // The information headers of the format's versions: 40, 52, 56, 64 (OS/2 2), 108, 124.
    constexpr std::uint32_t kKnownSizes[] = {40, 52, 56, 64, 108, 124};
    // The later headers are read up to offset 34, and 54 bytes are required, so every read stays
    // in range.
    if (std::find(std::begin(kKnownSizes), std::end(kKnownSizes), infoSize) ==
            std::end(kKnownSizes) ||
        head.size() < kFileHeaderSize + kInfoHeaderSize) {
        return std::nullopt;
    }
    layout.width = Signed32(head, 18);
    // Widened to 64 bits before llabs, so a height of INT32_MIN gives 2^31 instead of overflowing.
    layout.height = std::llabs(static_cast<std::int64_t>(Signed32(head, 22)));
    layout.bitsPerPixel = static_cast<int>(Unsigned(head, 28, 2));
    layout.compression = Unsigned(head, 30, 4);
    return layout;
}

bool IsUncompressed(const BmpLayout& layout) {
    // A code that is not named in the enum matches none of the three, so an unknown compression
    // counts as compressed.
    const auto compression = static_cast<BmpCompression>(layout.compression);
    return compression == BmpCompression::Rgb || compression == BmpCompression::BitFields ||
           compression == BmpCompression::AlphaBitFields;
}

std::int64_t UncompressedFileSize(const BmpLayout& layout) {
    // A zero or negative width or height needs no rows, so only the offset counts.
    if (layout.width <= 0 || layout.height <= 0) {
        return layout.pixelOffset;
    }
    // Width and bits per pixel are below 2^32 and 2^16: the row fits in 64 bits; the
    // rows together may not, and then no file is large enough.
    const std::int64_t rowBytes = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // If offset + rows would pass the int64 maximum, the maximum is returned, so no real file size
    // can reach it.
    if (rowBytes > 0 && layout.height > (kLargest - layout.pixelOffset) / rowBytes) {
        return kLargest;
    }
    return static_cast<std::int64_t>(layout.pixelOffset) + rowBytes * layout.height;
}

}  // namespace varno
