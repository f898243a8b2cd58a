// The spans of bilinear framing of 8-bit pictures, shared by the row loop and the vector
// versions: one output row's run of pixels whose source positions (32.32 fixed point) start at
// (X, Y) and step by (dX, dY). All versions give the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Unit2/Image.h"

namespace varno::framing {

// Weights of 1/128 pixel: small enough for the byte multiply-adds of the vector loop, and
// still four times finer than the 1/32 many resamplers use. Every channel's weighted sum is
// exact (at most 255 * 128 * 128) and rounded once, so the vector loop gives the same pixels.
constexpr int kWeightBits = 7;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;
constexpr int kSumShift = 2 * kWeightBits;

// Each channel down the columns, then across, then rounded once.
inline PackedColour Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                          std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = [shift](std::uint32_t p) { return (p >> shift) & 0xFFu; };
        const std::uint32_t left = c(p00) * (kWeightOne - fy) + c(p01) * fy;
        const std::uint32_t right = c(p10) * (kWeightOne - fy) + c(p11) * fy;
        const std::uint32_t sum = left * (kWeightOne - fx) + right * fx;
        result |= ((sum + (1u << (kSumShift - 1))) >> kSumShift) << shift;
    }
    return static_cast<PackedColour>(result);
}

// A pixel whose neighbours may lie outside the picture: those count as black.
PackedColour BlendAtEdge(const Image& picture, int u, int v, std::uint32_t fx, std::uint32_t fy);

// Rounded to the nearest weight step: the whole part and the weights agree.
constexpr int kFractionShift = 32 - kWeightBits;
constexpr std::int64_t kHalfStep = std::int64_t{1} << (kFractionShift - 1);

// One output pixel at fixed-point position (X, Y), already rounded by kHalfStep.
inline PackedColour SampleAt(const Image& picture, const std::uint32_t* pixels, std::int64_t X,
                             std::int64_t Y) {
    const int W = picture.width();
    const int H = picture.height();
    const auto u = static_cast<int>(X >> 32);
    const auto v = static_cast<int>(Y >> 32);
    const auto fx = static_cast<std::uint32_t>(X >> kFractionShift) & (kWeightOne - 1);
    const auto fy = static_cast<std::uint32_t>(Y >> kFractionShift) & (kWeightOne - 1);
    if (static_cast<unsigned>(u) < static_cast<unsigned>(W - 1) &&
        static_cast<unsigned>(v) < static_cast<unsigned>(H - 1)) {
        const std::uint32_t* near = pixels + static_cast<std::ptrdiff_t>(v) * W + u;
        return Blend(near[0], near[1], near[W], near[W + 1], fx, fy);
    }
    if (u >= -1 && u < W && v >= -1 && v < H) {
        return BlendAtEdge(picture, u, v, fx, fy);
    }
    return kBlack;
}

// Positions move in a straight line, so a span (its positions already rounded) whose ends
// have their 2 x 2 neighbourhoods inside the picture lies inside all along.
inline bool SpanInside(int W, int H, std::int64_t X, std::int64_t Y, std::int64_t dX,
                       std::int64_t dY, int count) {
    const auto inside = [W, H](std::int64_t x, std::int64_t y) {
        const std::int64_t u = x >> 32;
        const std::int64_t v = y >> 32;
        return u >= 0 && u < W - 1 && v >= 0 && v < H - 1;
    };
    return count > 0 && inside(X, Y) && inside(X + (count - 1) * dX, Y + (count - 1) * dY);
}

// ahead: how far in the source's pixel store the same output column lies a few rows down.
void PlainSpan(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
               std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead);
void SpanAvx2(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
              std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead);
void SpanAvx512(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
                std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead);

}  // namespace varno::framing
