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

void ScaleEvidence::AddLevels(std::span<const std::uint16_t> levels) {
    std::uint32_t all = 0;
    std::uint32_t differing = 0;
    for (const std::uint16_t v : levels) {
        all |= v;
        differing |= (v >> 8) ^ (v & 0xFFu);
    }
    allBits_ |= all;
    differing_ |= differing;
}

void ScaleEvidence::Add(const ScaleEvidence& other) {
    allBits_ |= other.allBits_;
    differing_ |= other.differing_;
}

EightBitScale ScaleEvidence::Scale() const {
    const auto channels =
        static_cast<std::uint32_t>((allBits_ | (allBits_ >> 16) | (allBits_ >> 32)) & 0xFFFFu);
    const int bits = std::max(8, static_cast<int>(std::bit_width(channels)));
    return {differing_ == 0, bits};
}

namespace {

using LevelTable = std::array<std::uint8_t, 65536>;

// A table of every 16-bit value keeps the narrowing free of divisions.
LevelTable LevelsOf(EightBitScale scale) {
    LevelTable levels{};
    for (int v = 0; v < 65536; ++v) {
        levels[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(EightBitLevel(v, scale));
    }
    return levels;
}

PackedColour Narrowed(const LevelTable& levels, DeepColour c) {
    return PackColour(levels[c & 0xFFFFu], levels[(c >> 16) & 0xFFFFu],
                      levels[(c >> 32) & 0xFFFFu]);
}

// The full-range level of every channel without a table: (v + 128 - (v + 128) / 256) / 256
// equals (v x 255 + 32767) / 65535 for every 16-bit v, and vectorises.
PackedColour NarrowedFullRange(DeepColour c) {
    const auto level = [](std::uint32_t v) {
        const std::uint32_t t = v + 128;
        return (t - (t >> 8)) >> 8;
    };
    const auto red = static_cast<std::uint32_t>(c & 0xFFFFu);
    const auto green = static_cast<std::uint32_t>((c >> 16) & 0xFFFFu);
    const auto blue = static_cast<std::uint32_t>((c >> 32) & 0xFFFFu);
    return static_cast<PackedColour>(level(red) | (level(green) << 8) | (level(blue) << 16));
}

}  // namespace

EightBitScale EightBitScaleOf(const DeepImage& picture) {
    // Each band of rows is looked at on its own core.
    std::mutex merging;
    ScaleEvidence evidence;
    ForEachRowBand(picture.height(), picture.pixelCount(), [&](int first, int last) {
        ScaleEvidence band;
        for (int y = first; y < last; ++y) {
            band.Add(picture.row(y));
        }
        const std::scoped_lock lock(merging);
        evidence.Add(band);
    });
    return evidence.Scale();
}

Image EightBitView(const DeepImage& picture, EightBitScale scale) {
    Image view = Image::Uninitialised(picture.width(), picture.height());
    const LevelTable levels = LevelsOf(scale);
    const auto source = picture.pixels();
    const auto target = view.mutablePixels();
    const auto width = static_cast<std::size_t>(picture.width());
    ForEachRowBand(picture.height(), source.size(), [&](int first, int last) {
        for (std::size_t i = static_cast<std::size_t>(first) * width;
             i < static_cast<std::size_t>(last) * width; ++i) {
            target[i] = Narrowed(levels, source[i]);
        }
    });
    return view;
}

NarrowingView::NarrowingView(const DeepImage& picture, EightBitScale scale)
    : picture_(picture), levels_(std::make_unique<LevelTable>(LevelsOf(scale))) {}

Image EightBitView(const DeepImage& picture) {
    // A full-range picture and a widened 8-bit one narrow alike: v x 257 gives v under both.
    // Pictures as opened are one or the other, so the view is made under the full range while
    // the same pass finds the scale; only a picture of fewer bits is narrowed once more.
    Image view = Image::Uninitialised(picture.width(), picture.height());
    const auto source = picture.pixels();
    const auto target = view.mutablePixels();
    const auto width = static_cast<std::size_t>(picture.width());
    std::mutex merging;
    ScaleEvidence evidence;
    ForEachRowBand(picture.height(), source.size(), [&](int first, int last) {
        ScaleEvidence band;
        for (std::size_t i = static_cast<std::size_t>(first) * width;
             i < static_cast<std::size_t>(last) * width; ++i) {
            const DeepColour c = source[i];
            band.Add(c);
            target[i] = NarrowedFullRange(c);
        }
        const std::scoped_lock lock(merging);
        evidence.Add(band);
    });
    const EightBitScale scale = evidence.Scale();
    if (!scale.widenedEightBit && scale.significantBits < 16) {
        return EightBitView(picture, scale);
    }
    return view;
}

EightBitScale SpreadToFullRange(DeepImage& picture) {
    return SpreadToFullRange(picture, EightBitScaleOf(picture));
}

EightBitScale SpreadToFullRange(DeepImage& picture, EightBitScale scale) {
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
