// Packed colours from the 32-bit pixels of the toolkit's pictures.
#pragma once

#include <cstdint>
#include <span>

#include "Unit2/PackedColour.h"

namespace varno {

// One pixel stored as 0xAARRGGBB (blue in the low byte) as 0x00BBGGRR: red and blue trade
// places, the top byte is dropped.
constexpr PackedColour PackedFromArgb(std::uint32_t argb) {
    return static_cast<PackedColour>(((argb & 0xFFu) << 16) | (argb & 0xFF00u) |
                                     ((argb >> 16) & 0xFFu));
}

// Rewrites 0xAARRGGBB pixels as packed colours where they lie, using both cores for large
// pictures.
void PackedFromArgbInPlace(std::span<PackedColour> pixels);

}  // namespace varno
