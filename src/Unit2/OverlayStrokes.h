// One-pixel strokes through points of a picture of any depth, for the overlays that follow
// the Sun's geometry (grid and compass).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "Unit2/Image.h"
#include "Unit2/LineDrawing.h"
#include "Unit2/PixelRect.h"

namespace varno {

// The nearest pixel of a position (floor(v + 0.5)); nothing beyond kLineReach or not a number.
inline std::optional<PixelPoint> NearestPixel(double x, double y) {
    const double px = std::floor(x + 0.5);
    const double py = std::floor(y + 0.5);
    const auto reach = static_cast<double>(kLineReach);
    if (!(std::abs(px) <= reach && std::abs(py) <= reach)) {
        return std::nullopt;
    }
    return PixelPoint{static_cast<std::int64_t>(px), static_cast<std::int64_t>(py)};
}

// The segment from `from` to `to`, both ends included, one pixel wide and clipped: along the
// longer axis step by step, the other coordinate rounded to the nearest pixel (as the pen's
// lines of the edge and circle overlays). Only the steps inside the picture are visited.
template <typename Pixel>
PixelRect DrawStroke(BasicImage<Pixel>& picture, PixelPoint from, PixelPoint to, Pixel colour) {
    PixelRect touched;
    if (picture.empty() || std::llabs(from.x) > kLineReach || std::llabs(from.y) > kLineReach ||
        std::llabs(to.x) > kLineReach || std::llabs(to.y) > kLineReach) {
        return touched;
    }
    const std::int64_t dx = to.x - from.x;
    const std::int64_t dy = to.y - from.y;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t na = alongX ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t nb = alongX ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t a0 = alongX ? from.x : from.y;
    const std::int64_t b0 = alongX ? from.y : from.x;
    const std::int64_t da = (alongX ? dx : dy) >= 0 ? 1 : -1;
    const std::int64_t db = (alongX ? dy : dx) >= 0 ? 1 : -1;
    const std::int64_t sizeA = alongX ? picture.width() : picture.height();
    const std::int64_t sizeB = alongX ? picture.height() : picture.width();
    // Steps t in [0, na] with a0 + da t inside [0, sizeA).
    std::int64_t first = da > 0 ? -a0 : a0 - sizeA + 1;
    std::int64_t last = da > 0 ? sizeA - 1 - a0 : a0;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, na);
    for (std::int64_t t = first; t <= last; ++t) {
        const std::int64_t b = na == 0 ? b0 : b0 + db * ((2 * t * nb + na) / (2 * na));
        if (b < 0 || b >= sizeB) {
            continue;
        }
        const std::int64_t a = a0 + da * t;
        const auto x = static_cast<int>(alongX ? a : b);
        const auto y = static_cast<int>(alongX ? b : a);
        picture.setPixel(x, y, colour);
        touched.include(x, y);
    }
    return touched;
}

// Strokes joining the points in turn.
template <typename Pixel>
PixelRect DrawPolyline(BasicImage<Pixel>& picture, std::span<const PixelPoint> points,
                       Pixel colour) {
    PixelRect touched;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        touched = touched.united(DrawStroke(picture, points[i], points[i + 1], colour));
    }
    if (points.size() == 1) {
        touched = DrawStroke(picture, points[0], points[0], colour);
    }
    return touched;
}

}  // namespace varno
