// The 8-bit view of a deep picture: what the disk analysis reads and the screen shows, while
// the picture itself keeps its depth.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "Unit2/Image.h"

namespace varno {

// How deep values map to 8 bits. When every channel value is a multiple of 257 the picture is
// an 8-bit one widened (v x 257), and the view is exactly that 8-bit picture. Otherwise the
// values are taken to fill the fewest bits that hold the largest one (at least 8: 12-bit camera
// data up to 4095 stored in 16-bit words fills 12), and that range is stretched to 0..255 with
// rounding, so a 12-bit picture looks and analyses like the same picture at full range.
struct EightBitScale {
    bool widenedEightBit = true;  // every value a multiple of 257
    int significantBits = 16;     // 8 to 16: the range 0 .. 2^bits - 1 maps to 0 .. 255
};
EightBitScale EightBitScaleOf(const DeepImage& picture);

// What decides the scale, gathered from some of a picture's values at a time: a reader gathers
// it while the values pass through the caches, which spares a pass over the whole picture.
class ScaleEvidence {
  public:
    void Add(DeepColour c) {
        allBits_ |= c;
        // v is a multiple of 257 exactly when its two bytes are equal.
        const std::uint64_t swapped = ((c & 0x00FF00FF00FFu) << 8) | ((c >> 8) & 0x00FF00FF00FFu);
        differing_ |= swapped ^ c;
    }
    void Add(std::span<const DeepColour> pixels) {
        for (const DeepColour c : pixels) {
            Add(c);
        }
    }
    // Channel values as 16-bit levels, any channel.
    void AddLevels(std::span<const std::uint16_t> levels);
    void Add(const ScaleEvidence& other);
    // The scale of all the values added, as EightBitScaleOf gives it for a picture of them.
    EightBitScale Scale() const;

  private:
    std::uint64_t allBits_ = 0;    // every channel value OR-ed together
    std::uint64_t differing_ = 0;  // non-zero once a value is no multiple of 257
};

// Every channel by the scale above; grey stays grey.
Image EightBitView(const DeepImage& picture, EightBitScale scale);
// The same with the picture's own scale, EightBitView(picture, EightBitScaleOf(picture)).
Image EightBitView(const DeepImage& picture);

// The 8-bit view read a pixel at a time, for work that reads only some pixels (the disk
// analysis reads rays): each read gives what EightBitView would hold there, and nothing is
// narrowed that is not read. Outside the picture it reads -1, as an Image does. The picture
// must outlive the view.
class NarrowingView {
  public:
    NarrowingView(const DeepImage& picture, EightBitScale scale);

    int width() const noexcept { return picture_.width(); }
    int height() const noexcept { return picture_.height(); }
    PackedColour pixel(int x, int y) const noexcept {
        if (!picture_.contains(x, y)) {
            return kOutside;
        }
        const DeepColour c = picture_.pixel(x, y);
        const auto& levels = *levels_;
        return PackColour(levels[c & 0xFFFFu], levels[(c >> 16) & 0xFFFFu],
                          levels[(c >> 32) & 0xFFFFu]);
    }
    void prefetch(int x, int y) const noexcept { picture_.prefetch(x, y); }

  private:
    const DeepImage& picture_;
    std::unique_ptr<std::array<std::uint8_t, 65536>> levels_;
};

// Stretches a deep picture whose values fill fewer than 16 bits (12-bit camera data in 16-bit
// words) to the full 16-bit range, v x 65535 / (2^bits - 1) rounded: no two values merge, and
// marks, borders and texts drawn at full 16-bit brightness then belong to the same scale as
// the picture. A picture already at full range, or a widened 8-bit one, is left as it is.
// Returns the scale the picture had.
EightBitScale SpreadToFullRange(DeepImage& picture);
// The same for a picture whose scale is known (from its ScaleEvidence).
EightBitScale SpreadToFullRange(DeepImage& picture, EightBitScale scale);

// The 8-bit level of one deep channel value under the scale.
constexpr int EightBitLevel(int value, EightBitScale scale) {
    if (scale.widenedEightBit) {
        return value / 257;
    }
    const int top = (1 << scale.significantBits) - 1;
    const int clamped = value > top ? top : value;
    return (clamped * 255 + top / 2) / top;
}

}  // namespace varno
