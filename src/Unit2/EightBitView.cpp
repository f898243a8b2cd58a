// The 8-bit view: one pass to find the scale, one to narrow; both share the rows among the
// cores.
#include "Unit2/EightBitView.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "Unit2/ParallelRows.h"

namespace varno {

EightBitScale EightBitScaleOf(const DeepImage& picture) {
    // The three channels' values OR-ed together give the largest bit; a remainder by 257 of any
    // value rules out the widened 8-bit case. Each band of rows is looked at on its own core.
    std::mutex merging;
    std::uint64_t allBits = 0;
    bool widened = true;
    ForEachRowBand(picture.height(), picture.pixelCount(), [&](int first, int last) {
        std::uint64_t bandBits = 0;
        std::uint64_t differing = 0;
        for (int y = first; y < last; ++y) {
            for (const DeepColour c : picture.row(y)) {
                bandBits |= c;
                // v is a multiple of 257 exactly when its two bytes are equal.
                const std::uint64_t swapped =
                    ((c & 0x00FF00FF00FFu) << 8) | ((c >> 8) & 0x00FF00FF00FFu);
                differing |= swapped ^ c;
            }
        }
        const std::scoped_lock lock(merging);
        allBits |= bandBits;
        widened = widened && differing == 0;
    });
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
    const auto width = static_cast<std::size_t>(picture.width());
    ForEachRowBand(picture.height(), source.size(), [&](int first, int last) {
        for (std::size_t i = static_cast<std::size_t>(first) * width;
             i < static_cast<std::size_t>(last) * width; ++i) {
            const DeepColour c = source[i];
            target[i] = PackColour(levels[c & 0xFFFFu], levels[(c >> 16) & 0xFFFFu],
                                   levels[(c >> 32) & 0xFFFFu]);
        }
    });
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
    const std::span<DeepColour> pixels = picture.mutablePixels();
    const auto width = static_cast<std::size_t>(picture.width());
    ForEachRowBand(picture.height(), pixels.size(), [&](int first, int last) {
        for (DeepColour& c : pixels.subspan(static_cast<std::size_t>(first) * width,
                                            static_cast<std::size_t>(last - first) * width)) {
            c = PackDeepColour(spread[c & 0xFFFFu], spread[(c >> 16) & 0xFFFFu],
                               spread[(c >> 32) & 0xFFFFu]);
        }
    });
    return scale;
}

}  // namespace varno
