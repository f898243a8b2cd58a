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

namespace {

// What the pixels of some rows say about the scale.
struct ScaleEvidence {
    std::uint64_t allBits = 0;    // every channel value OR-ed together
    std::uint64_t differing = 0;  // non-zero once a value is no multiple of 257

    void Add(DeepColour c) {
        allBits |= c;
        // v is a multiple of 257 exactly when its two bytes are equal.
        const std::uint64_t swapped = ((c & 0x00FF00FF00FFu) << 8) | ((c >> 8) & 0x00FF00FF00FFu);
        differing |= swapped ^ c;
    }
    void Add(const ScaleEvidence& other) {
        allBits |= other.allBits;
        differing |= other.differing;
    }
    EightBitScale Scale() const {
        const auto channels =
            static_cast<std::uint32_t>((allBits | (allBits >> 16) | (allBits >> 32)) & 0xFFFFu);
        const int bits = std::max(8, static_cast<int>(std::bit_width(channels)));
        return {differing == 0, bits};
    }
};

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
            for (const DeepColour c : picture.row(y)) {
                band.Add(c);
            }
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
