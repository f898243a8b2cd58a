// Edge crosses, the fitted circle and the restore of the unmarked picture.
#include "Unit2/Overlays.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace varno {
namespace {

// Writes each cross pixel straight into the flat pixel span at y * width + x, after testing its
// bounds, so a cross partly off the picture still draws the arms that land inside it.
template <typename Pixel>
PixelRect DrawCrosses(BasicImage<Pixel>& working, const EdgeTable& table) {
    // The upright first, then the two arms, as the points are set one by one.
    static constexpr std::array<std::array<int, 2>, 9> kCross{
        {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}}};
    PixelRect touched;
    if (working.empty()) {
        return touched;
    }
    const auto pixels = working.mutablePixels();
    const std::int64_t width = working.width();
    const std::int64_t height = working.height();
    for (const EdgeEntry& entry : table) {
        if (entry.state != EdgeState::EdgeFound) {
            continue;
        }
        for (const auto& [dx, dy] : kCross) {
            // 64 bits: an entry at the edge of the 32-bit range must not wrap into the picture.
            const std::int64_t x = std::int64_t{entry.x} + dx;
            const std::int64_t y = std::int64_t{entry.y} + dy;
            if (x < 0 || y < 0 || x >= width || y >= height) {
                continue;
            }
            pixels[static_cast<std::size_t>(y * width + x)] = ColourAs<Pixel>(kCrossColour);
            // The rectangle grows only by pixels actually set: an entry at (0, 0) keeps (0, 0),
            // (0, 1), (0, 2), (1, 0) and (2, 0), spanning x 0 to 2 and y 0 to 2.
            touched.include(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return touched;
}

}  // namespace

PixelRect DrawEdgeCrosses(Image& working, const EdgeTable& table) {
    return DrawCrosses(working, table);
}

PixelRect DrawEdgeCrosses(DeepImage& working, const EdgeTable& table) {
    return DrawCrosses(working, table);
}

std::optional<PixelPoint> CirclePoint(const DiskFit& fit, int i) {
    // Turns i half-degrees into radians: i = 180 gives a = pi / 2, so sin a = 1 and cos a = 0,
    // putting the point at (X0 + R, Y0).
    const double a = i * 0.5 * std::numbers::pi * (1.0 / 180.0);
    const double px = std::floor(fit.X0 + fit.R * std::sin(a) + 0.5);
    const double py = std::floor(fit.Y0 + fit.R * std::cos(a) + 0.5);
    const auto reach = static_cast<double>(kLineReach);
    // The negated test also rejects a coordinate that is not a number, since every comparison with
    // one is false.
    if (!(std::abs(px) <= reach && std::abs(py) <= reach)) {
        return std::nullopt;
    }
    return PixelPoint{static_cast<std::int64_t>(px), static_cast<std::int64_t>(py)};
}

namespace {

template <typename Pixel>
PixelRect DrawCircle(BasicImage<Pixel>& working, const DiskFit& fit) {
    PixelRect touched;
    // The pen holds the previous point; a missing point i loses both segments i - 1 to i and i to
    // i + 1, and drawing resumes from the next point that exists.
    std::optional<PixelPoint> pen = CirclePoint(fit, 0);
    for (int i = 1; i < kCirclePointCount; ++i) {
        const std::optional<PixelPoint> point = CirclePoint(fit, i);
        if (pen && point) {
            touched = touched.united(DrawLineSegment(working, *pen, *point, kCircleColour));
        }
        pen = point;
    }
    return touched;
}

template <typename Pixel>
PixelRect RestoreWorking(BasicImage<Pixel>& working, const BasicImage<Pixel>& reference) {
    // With matching sizes the whole reference replaces the working picture; otherwise only the
    // overlap is copied row by row and the rest of the working picture stays.
    if (working.width() == reference.width() && working.height() == reference.height()) {
        working = reference;  // shares the pixels until the next mark is drawn
        return {0, 0, working.width(), working.height()};
    }
    const int width = std::min(working.width(), reference.width());
    const int height = std::min(working.height(), reference.height());
    // An empty picture on either side gives no overlap, so nothing is copied and an empty
    // rectangle is returned.
    if (width <= 0 || height <= 0) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        std::ranges::copy(reference.row(y).first(static_cast<std::size_t>(width)),
                          working.mutableRow(y).begin());
    }
    return {0, 0, width, height};
}

template <typename Pixel>
PixelRect RestoreMarked(BasicImage<Pixel>& working, const BasicImage<Pixel>& reference,
                        const PixelRect& area) {
    const PixelRect whole{0, 0, reference.width(), reference.height()};
    // Another size, a shared pixel store or an empty working picture all get a fresh store filled
    // from the reference, so later marks go into pixels of its own; the whole rectangle is
    // reported.
    if (working.width() != reference.width() || working.height() != reference.height() ||
        working.sharesPixelsWith(reference) || working.empty()) {
        working = BasicImage<Pixel>::Uninitialised(reference.width(), reference.height());
        if (!working.empty()) {
            std::ranges::copy(reference.pixels(), working.mutablePixels().begin());
        }
        return whole;
    }
    // The area is clipped to the picture: area (-3, 5, 700, 40) on a 640 x 480 picture copies
    // columns 0 to 639 of rows 5 to 39.
    const PixelRect copied{std::max(area.left, 0), std::max(area.top, 0),
                           std::min(area.right, whole.right), std::min(area.bottom, whole.bottom)};
    // An empty area, or one wholly outside the picture, copies nothing.
    if (copied.empty()) {
        return {};
    }
    const auto left = static_cast<std::size_t>(copied.left);
    const auto count = static_cast<std::size_t>(copied.width());
    for (int y = copied.top; y < copied.bottom; ++y) {
        std::ranges::copy(reference.row(y).subspan(left, count),
                          working.mutableRow(y).subspan(left, count).begin());
    }
    return copied;
}

}  // namespace

// Each public overload hands its picture to the shared template, so ordinary and deep pictures are
// drawn and restored the same way.
PixelRect DrawFittedCircle(Image& working, const DiskFit& fit) {
    return DrawCircle(working, fit);
}
PixelRect DrawFittedCircle(DeepImage& working, const DiskFit& fit) {
    return DrawCircle(working, fit);
}
PixelRect RestoreWorkingImage(Image& working, const Image& reference) {
    return RestoreWorking(working, reference);
}
PixelRect RestoreWorkingImage(DeepImage& working, const DeepImage& reference) {
    return RestoreWorking(working, reference);
}
PixelRect RestoreMarkedArea(Image& working, const Image& reference, const PixelRect& area) {
    return RestoreMarked(working, reference, area);
}
PixelRect RestoreMarkedArea(DeepImage& working, const DeepImage& reference,
                            const PixelRect& area) {
    return RestoreMarked(working, reference, area);
}

}  // namespace varno
