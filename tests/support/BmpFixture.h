// Hand-made BMP files for the loader's tests and the fuzzer's seeds: every header field can be
// set, so broken files are as easy to make as good ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Unit2/Image.h"

namespace varno::testing {

using Bytes = std::vector<std::uint8_t>;

struct BmpFileOptions {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows stored top down
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;        // 0x00RRGGBB entries, written as B G R 0
    std::vector<std::uint32_t> masks;          // bit-field masks written after the header
    Bytes pixelData;                           // rows as stored, each padded to 4 bytes
    std::uint32_t infoSize = 40;               // 12 writes the core header of OS/2 bitmaps
    std::optional<std::uint32_t> colourCount;  // biClrUsed; the palette's size when unset
    std::optional<std::uint32_t> pixelOffset;  // bfOffBits; just after the palette when unset
};

Bytes BmpFileBytes(const BmpFileOptions& options);

// Uncompressed rows of a full-colour picture, bottom row first (top first when topDown).
Bytes Rows24(const Image& picture, bool topDown = false);
Bytes Rows32(const Image& picture);
// Rows of 5-5-5 pixels: the picture's colours must have their low three bits clear.
Bytes Rows16(const Image& picture);
// Rows of palette indices of 1, 4 or 8 bits, bottom row first; indices[y][x] with y from the top.
Bytes IndexRows(const std::vector<std::vector<int>>& indices, int bitsPerPixel);

// The picture that palette indices stand for.
Image PaletteImage(const std::vector<std::vector<int>>& indices,
                   const std::vector<std::uint32_t>& palette);

void WriteBytes(const std::string& fileName, const Bytes& bytes);

}  // namespace varno::testing
