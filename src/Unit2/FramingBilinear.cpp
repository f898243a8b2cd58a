// Bilinear framing of 8-bit pictures in whole numbers: source positions in 32.32 fixed point
// stepped along each span, weights of 1/256 pixel, channels summed side by side in 64 bits.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Unit2/FramingRows.h"

namespace varno::framing {
namespace {

constexpr int kTileRows = 32;
constexpr int kTileColumns = 128;
constexpr double kOne = 4294967296.0;  // 2^32: one pixel in fixed point

// Red in bits 0..7 and blue in bits 32..39, so that both can be weighted by one multiply.
inline std::uint64_t RedBlue(std::uint32_t p) {
    return (p & 0xFFu) | (static_cast<std::uint64_t>(p & 0xFF0000u) << 16);
}
inline std::uint32_t Green(std::uint32_t p) {
    return (p >> 8) & 0xFFu;
}

// Weights of 1/65536 (their sum) give sums below 2^24 per channel.
inline PackedColour Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                          std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
    const std::uint32_t w00 = (256 - fx) * (256 - fy);
    const std::uint32_t w10 = fx * (256 - fy);
    const std::uint32_t w01 = (256 - fx) * fy;
    const std::uint32_t w11 = fx * fy;
    const std::uint64_t rb = RedBlue(p00) * w00 + RedBlue(p10) * w10 + RedBlue(p01) * w01 +
                             RedBlue(p11) * w11 + ((std::uint64_t{1} << 47) | (1u << 15));
    const std::uint32_t g =
        Green(p00) * w00 + Green(p10) * w10 + Green(p01) * w01 + Green(p11) * w11 + (1u << 15);
    const auto red = static_cast<std::uint32_t>(rb >> 16) & 0xFFu;
    const auto blue = static_cast<std::uint32_t>(rb >> 48) & 0xFFu;
    return static_cast<PackedColour>(red | ((g >> 16) << 8) | (blue << 16));
}

// A pixel whose neighbours may lie outside the picture: those count as black.
PackedColour BlendAtEdge(const Image& picture, int u, int v, std::uint32_t fx, std::uint32_t fy) {
    const auto at = [&](int x, int y) -> std::uint32_t {
        return picture.contains(x, y) ? static_cast<std::uint32_t>(picture.pixel(x, y)) : 0u;
    };
    return Blend(at(u, v), at(u + 1, v), at(u, v + 1), at(u + 1, v + 1), fx, fy);
}

void Span(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
          std::int64_t dY, PackedColour* out, int count) {
    const int W = picture.width();
    const int H = picture.height();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.pixels().data());
    // Rounded to the nearest 1/256 pixel: the whole part and the weights agree.
    constexpr std::int64_t kHalfStep = std::int64_t{1} << 23;
    X += kHalfStep;
    Y += kHalfStep;
    for (int k = 0; k < count; ++k, X += dX, Y += dY) {
        const auto u = static_cast<int>(X >> 32);
        const auto v = static_cast<int>(Y >> 32);
        const auto fx = static_cast<std::uint32_t>(X >> 24) & 0xFFu;
        const auto fy = static_cast<std::uint32_t>(Y >> 24) & 0xFFu;
        if (static_cast<unsigned>(u) < static_cast<unsigned>(W - 1) &&
            static_cast<unsigned>(v) < static_cast<unsigned>(H - 1)) {
            const std::uint32_t* near = pixels + static_cast<std::ptrdiff_t>(v) * W + u;
            out[k] = Blend(near[0], near[1], near[W], near[W + 1], fx, fy);
        } else if (u >= -1 && u < W && v >= -1 && v < H) {
            out[k] = BlendAtEdge(picture, u, v, fx, fy);
        } else {
            out[k] = kBlack;
        }
    }
}

std::int64_t Fixed(double v) {
    return static_cast<std::int64_t>(std::llround(v * kOne));
}

}  // namespace

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last) {
    // Positions beyond 2^30 pixels would overflow the fixed point; they lie far outside any
    // picture, so such a map only makes black.
    const int width = output.width();
    const double far = 1073741824.0;
    const auto inRange = [&](double v) { return std::abs(v) < far; };
    PackedColour* target = output.mutablePixels().data();
    for (int y0 = first; y0 < last; y0 += kTileRows) {
        const int y1 = std::min(y0 + kTileRows, last);
        for (int x0 = 0; x0 < width; x0 += kTileColumns) {
            const int x1 = std::min(x0 + kTileColumns, width);
            for (int y = y0; y < y1; ++y) {
                PackedColour* out = target + static_cast<std::ptrdiff_t>(y) * width + x0;
                const double xs0 = map.ax * x0 + (map.bx * y + map.cx);
                const double ys0 = map.ay * x0 + (map.by * y + map.cy);
                const double xs1 = map.ax * (x1 - 1) + (map.bx * y + map.cx);
                const double ys1 = map.ay * (x1 - 1) + (map.by * y + map.cy);
                if (!(inRange(xs0) && inRange(ys0) && inRange(xs1) && inRange(ys1))) {
                    std::fill(out, out + (x1 - x0), kBlack);
                    continue;
                }
                Span(picture, Fixed(xs0), Fixed(ys0), Fixed(map.ax), Fixed(map.ay), out, x1 - x0);
            }
        }
    }
}

}  // namespace varno::framing
