// The 8-bit view: one pass to find the scale, one to narrow.
#include "Unit2/EightBitView.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace varno {

EightBitScale EightBitScaleOf(const DeepImage& picture) {
    // The three channels' values OR-ed together give the largest bit; a remainder by 257 of any
    // value rules out the widened 8-bit case.
    std::uint64_t allBits = 0;
    bool widened = true;
    for (const DeepColour c : picture.pixels()) {
        allBits |= c;
        // v is a multiple of 257 exactly when its two bytes are equal.
        const std::uint64_t swapped = ((c & 0x00FF00FF00FFu) << 8) | ((c >> 8) & 0x00FF00FF00FFu);
        widened = widened && swapped == c;
    }
    const auto channels =
        static_cast<std::uint32_t>((allBits | (allBits >> 16) | (allBits >> 32)) & 0xFFFFu);
    const int bits = std::max(8, static_cast<int>(std::bit_width(channels)));
    return {widened, bits};
}

Image EightBitView(const DeepImage& picture, EightBitScale scale) {
    Image view = Image::Uninitialised(picture.width(), picture.height());
    // A table of every 16-bit value keeps the loop free of divisions.
    std::array<std::uint8_t, 65536> levels{};
    for (int v = 0; v < 65536; ++v) {
        levels[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(EightBitLevel(v, scale));
    }
    const auto source = picture.pixels();
    const auto target = view.mutablePixels();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const DeepColour c = source[i];
        target[i] = PackColour(levels[c & 0xFFFFu], levels[(c >> 16) & 0xFFFFu],
                               levels[(c >> 32) & 0xFFFFu]);
    }
    return view;
}

EightBitScale SpreadToFullRange(DeepImage& picture) {
    const EightBitScale scale = EightBitScaleOf(picture);
    if (scale.widenedEightBit || scale.significantBits >= 16) {
        return scale;
    }
    const std::uint64_t top = (std::uint64_t{1} << scale.significantBits) - 1;
    std::vector<std::uint16_t> spread(top + 1);
    for (std::uint64_t v = 0; v <= top; ++v) {
        spread[v] = static_cast<std::uint16_t>((v * 65535 + top / 2) / top);
    }
    for (DeepColour& c : picture.mutablePixels()) {
        c = PackDeepColour(spread[c & 0xFFFFu], spread[(c >> 16) & 0xFFFFu],
                           spread[(c >> 32) & 0xFFFFu]);
    }
    return scale;
}

}  // namespace varno
