// The few facts of a BMP file's headers that decide whether its pixel data can be complete.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace varno {

inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;  // 100 megapixels

enum class BmpCompression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    AlphaBitFields = 6,
};

struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // its magnitude: a negative height in the file means top down
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;  // where the pixel rows begin in the file
};

// The layout of a file that begins with "BM", its file header and an information header of
// the 12-byte core kind or of one of the later versions' sizes (40, 52, 56, 64, 108 or 124
// bytes); none for anything else or fewer bytes.
std::optional<BmpLayout> ReadBmpLayout(std::span<const unsigned char> head);

// True when the layout stores its rows uncompressed (RGB or bit fields), so that the file's
// size tells whether every row is there.
bool IsUncompressed(const BmpLayout& layout);

// The bytes an uncompressed file needs: the offset and every row, each padded to 4 bytes.
std::int64_t UncompressedFileSize(const BmpLayout& layout);

}  // namespace varno
