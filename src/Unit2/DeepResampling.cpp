// Turning a deep picture by any angle: the source positions and the sampling decisions of the
// 8-bit turn, with 16-bit pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "Unit2/ParallelRows.h"
#include "Unit2/PrefetchAhead.h"
#include "Unit2/Resampling.h"
#include "Unit2/ResamplingSpans.h"

namespace varno {
namespace {

// The 16-bit twin of InterpolateGrey: the same weights and sums in double, truncated.
int InterpolateDeepGrey(int x1, int x2, int y1, int y2, DeepColour c11, DeepColour c21,
                        DeepColour c12, DeepColour c22, double xs, double ys) {
    // wx is the left column's weight: with x1 10, x2 11 and xs 10.25 it is 0.75.
    const double wx = (x2 - xs) / (x2 - x1);
    // Only the blue channel is weighed; the caller spreads the one level to all three channels as
    // a grey.
    const double top = wx * DeepBlueOf(c11) + (1 - wx) * DeepBlueOf(c21);
    const double bottom = wx * DeepBlueOf(c12) + (1 - wx) * DeepBlueOf(c22);
    const double wy = (y2 - ys) / (y2 - y1);
    // The weights stay within 0 to 1, so truncation leaves a level from 0 to 65535.
    return static_cast<int>(wy * top + (1 - wy) * bottom);
}

}  // namespace

namespace resampling {

void DeepBilinearSpan(const DeepSourcePicture& source, const DeepSpan& span) {
    for (int k = 0; k < span.count; ++k) {
        // The source position is the sum of its column part and its row part, each computed once
        // and reused.
        const double xs = span.columnX[k] + span.rowX;
        const double ys = span.rowY - span.columnY[k];
        // Strict bounds at width - 1 and height - 1 keep u + 1 and v + 1 inside the picture: at
        // width 100, xs 98.9 is sampled but 99.0 takes the fill. The negated test also sends NaN
        // to the fill.
        if (!(xs >= 0.0 && xs < source.width - 1 && ys >= 0.0 && ys < source.height - 1)) {
            span.out[k] = source.fill;
            continue;
        }
        const int u = static_cast<int>(xs);
        const int v = static_cast<int>(ys);
        const DeepColour* near = source.pixels + static_cast<std::ptrdiff_t>(v) * source.width + u;
        // Asks for the pixels source.ahead beyond this one in both rows read, for the positions
        // later rows will want.
        PrefetchPixel(near, source.ahead);
        PrefetchPixel(near, source.ahead + source.width);
        const DeepColour p00 = near[0];
        const DeepColour p10 = near[1];
        const DeepColour p01 = near[source.width];
        const DeepColour p11 = near[source.width + 1];
        // Four equal neighbours are copied whole, colour and all, with no truncation; any other
        // patch yields a grey from the blue weighting.
        span.out[k] = p00 == p10 && p10 == p01 && p01 == p11
                          ? p00
                          : DeepGrey(InterpolateDeepGrey(u, u + 1, v, v + 1, p00, p10, p01, p11,
                                                         xs, ys));
    }
}

}  // namespace resampling

DeepImage ResampleRotation(const DeepImage& picture, double angle, double X0, double Y0,
                           Sampler sampler) {
    const int width = picture.width();
    const int height = picture.height();
    DeepImage result = DeepImage::Uninitialised(width, height);
    // An empty picture returns before pixel(0, 0) or any row is read.
    if (result.empty()) {
        return result;
    }
    // Degrees to radians.
    const double theta = angle * std::numbers::pi * (1.0 / 180.0);
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    // The column parts of the source positions, computed as the whole formula does.
    std::vector<double> columnX(static_cast<std::size_t>(width));
    std::vector<double> columnY(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        // Column parts depend on x alone, so they are stored once and shared by every row and
        // band.
        columnX[static_cast<std::size_t>(x)] = (x - X0) * c + X0;
        columnY[static_cast<std::size_t>(x)] = (x - X0) * s;
    }
    // Positions outside the source take the source's top-left pixel.
    const DeepColour fill = picture.pixel(0, 0);
    const DeepColour* source = picture.pixels().data();
    DeepColour* target = result.mutablePixels().data();
    const bool nearest = sampler == Sampler::NearestNeighbour;
    const auto nearestSample = [&](int x, double rowX, double rowY) -> DeepColour {
        const double xs = columnX[static_cast<std::size_t>(x)] + rowX;
        const double ys = rowY - columnY[static_cast<std::size_t>(x)];
        // Adding 0.5 before truncation rounds to the nearest pixel; because u is tested against 0
        // first, xs -0.4 still reads column 0.
        const double u = xs + 0.5;
        const double v = ys + 0.5;
        return (u >= 0.0 && u < width && v >= 0.0 && v < height)
                   ? source[static_cast<std::ptrdiff_t>(static_cast<int>(v)) * width +
                            static_cast<int>(u)]
                   : fill;
    };
    // One result row down moves the source position by (s, c).
    const resampling::DeepSourcePicture deepSource{source, width, height, fill,
                                                   PrefetchOffset(width, s, c)};
    // The vector path serves only bilinear sampling, and only when CanUseAvx512 accepts this
    // source.
    const bool vectorBilinear = !nearest && resampling::CanUseAvx512(deepSource);
    // Tiles of the result: a turned row runs across many source rows, a tile reads only a
    // small patch of them.
    constexpr int kTileRows = 32;
    constexpr int kTileColumns = 128;
    // Each band writes only its own rows of the result, so bands share nothing written; the column
    // tables and source are only read.
    ForEachRowBand(height, picture.pixelCount(), [&](int first, int last) {
        for (int y0 = first; y0 < last; y0 += kTileRows) {
            const int y1 = std::min(y0 + kTileRows, last);
            for (int x0 = 0; x0 < width; x0 += kTileColumns) {
                const int x1 = std::min(x0 + kTileColumns, width);
                for (int y = y0; y < y1; ++y) {
                    const double rowX = (y - Y0) * s;
                    const double rowY = (y - Y0) * c + Y0;
                    DeepColour* out = target + static_cast<std::ptrdiff_t>(y) * width;
                    if (nearest) {
                        for (int x = x0; x < x1; ++x) {
                            out[x] = nearestSample(x, rowX, rowY);
                        }
                        continue;
                    }
                    const resampling::DeepSpan span{columnX.data() + x0, columnY.data() + x0,
                                                    rowX, rowY, out + x0, x1 - x0};
                    // The vector span returns how many pixels it filled, and the plain span does
                    // the rest: of 128, if 120 are done, the last 8.
                    const int done =
                        vectorBilinear ? resampling::DeepBilinearSpanAvx512(deepSource, span) : 0;
                    resampling::DeepBilinearSpan(
                        deepSource, {span.columnX + done, span.columnY + done, rowX, rowY,
                                     span.out + done, span.count - done});
                }
            }
        }
    });
    return result;
}

}  // namespace varno
