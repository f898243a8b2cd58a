// Bilinear framing of 8-bit pictures in whole numbers: source positions in 32.32 fixed point
// stepped along each span, weights of 1/128 pixel, each pixel's sum exact before one rounding.
// The row loop visits the output in tiles and hands each tile row's span to the widest span
// version the processor runs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "Unit2/FramingBilinearSpans.h"
#include "Unit2/FramingRows.h"
#include "Unit2/PrefetchAhead.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNO_FRAMING_VECTORS 1
#endif

namespace varno::framing {
namespace {

// Output tiles keep the source rows a turned span crosses few enough to stay in the caches.
constexpr int kTileRows = 32;
constexpr int kTileColumns = 256;
constexpr double kOne = 4294967296.0;  // 2^32: one pixel in fixed point

}  // namespace

PackedColour BlendAtEdge(const Image& picture, int u, int v, std::uint32_t fx, std::uint32_t fy) {
    const auto at = [&](int x, int y) -> std::uint32_t {
        return picture.contains(x, y) ? static_cast<std::uint32_t>(picture.pixel(x, y)) : 0u;
    };
    return Blend(at(u, v), at(u + 1, v), at(u, v + 1), at(u + 1, v + 1), fx, fy);
}

void PlainSpan(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
               std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t /*ahead*/) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.pixels().data());
    X += kHalfStep;
    Y += kHalfStep;
    for (int k = 0; k < count; ++k, X += dX, Y += dY) {
        out[k] = SampleAt(picture, pixels, X, Y);
    }
}

namespace {

using SpanFunction = void (*)(const Image&, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                              PackedColour*, int, std::ptrdiff_t);

SpanFunction SpanOf(BilinearLanes lanes) {
    switch (lanes) {
#ifdef VARNO_FRAMING_VECTORS
        case BilinearLanes::Avx512:
            return SpanAvx512;
        case BilinearLanes::Avx2:
            return SpanAvx2;
#endif
        default:
            return PlainSpan;
    }
}

BilinearLanes BestLanes() {
    for (const BilinearLanes lanes : {BilinearLanes::Avx512, BilinearLanes::Avx2}) {
        if (BilinearLanesRun(lanes)) {
            return lanes;
        }
    }
    return BilinearLanes::Plain;
}

std::int64_t Fixed(double v) {
    return static_cast<std::int64_t>(std::llround(v * kOne));
}

}  // namespace

bool BilinearLanesRun(BilinearLanes lanes) {
    switch (lanes) {
        case BilinearLanes::Plain:
            return true;
#ifdef VARNO_FRAMING_VECTORS
        case BilinearLanes::Avx2:
            return __builtin_cpu_supports("avx2") != 0;
        case BilinearLanes::Avx512:
            return __builtin_cpu_supports("avx512bw") != 0;
#endif
        default:
            return false;
    }
}

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last) {
    static const BilinearLanes best = BestLanes();
    BilinearPackedRows(picture, map, output, first, last, best);
}

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last, BilinearLanes lanes) {
    // Positions beyond 2^30 pixels would overflow the fixed point; they lie far outside any
    // picture, so such a map only makes black.
    const int width = output.width();
    const double far = 1073741824.0;
    const auto inRange = [&](double v) { return std::abs(v) < far; };
    PackedColour* target = output.mutablePixels().data();
    const SpanFunction span = SpanOf(lanes);
    const std::ptrdiff_t ahead = PrefetchOffset(picture.width(), map.bx, map.by);
    const std::int64_t stepX = Fixed(map.ax);
    const std::int64_t stepY = Fixed(map.ay);
    // A map that keeps the whole output within reach of the fixed point steps each row's start
    // in whole numbers; others check every span.
    const double lastX = std::max(width - 1, 0);
    const double lastY = std::max(output.height() - 1, 0);
    bool near = true;
    for (const double x : {0.0, lastX}) {
        for (const double y : {0.0, lastY}) {
            near = near && inRange(map.ax * x + map.bx * y + map.cx) &&
                   inRange(map.ay * x + map.by * y + map.cy);
        }
    }
    std::array<std::int64_t, kTileRows> rowX{};
    std::array<std::int64_t, kTileRows> rowY{};
    for (int y0 = first; y0 < last; y0 += kTileRows) {
        const int y1 = std::min(y0 + kTileRows, last);
        if (near) {
            for (int y = y0; y < y1; ++y) {
                rowX[static_cast<std::size_t>(y - y0)] = Fixed(map.bx * y + map.cx);
                rowY[static_cast<std::size_t>(y - y0)] = Fixed(map.by * y + map.cy);
            }
        }
        for (int x0 = 0; x0 < width; x0 += kTileColumns) {
            const int x1 = std::min(x0 + kTileColumns, width);
            for (int y = y0; y < y1; ++y) {
                PackedColour* out = target + static_cast<std::ptrdiff_t>(y) * width + x0;
                if (near) {
                    const auto row = static_cast<std::size_t>(y - y0);
                    span(picture, rowX[row] + x0 * stepX, rowY[row] + x0 * stepY, stepX, stepY, out,
                         x1 - x0, ahead);
                    continue;
                }
                const double xs0 = map.ax * x0 + (map.bx * y + map.cx);
                const double ys0 = map.ay * x0 + (map.by * y + map.cy);
                const double xs1 = map.ax * (x1 - 1) + (map.bx * y + map.cx);
                const double ys1 = map.ay * (x1 - 1) + (map.by * y + map.cy);
                if (!(inRange(xs0) && inRange(ys0) && inRange(xs1) && inRange(ys1))) {
                    std::fill(out, out + (x1 - x0), kBlack);
                    continue;
                }
                span(picture, Fixed(xs0), Fixed(ys0), stepX, stepY, out, x1 - x0, ahead);
            }
        }
    }
}

}  // namespace varno::framing
