// Grid lines sampled along the sphere, cut where they pass behind the limb.
#include "Unit2/HeliographicGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "Unit2/OverlayStrokes.h"

namespace varno {
namespace {

// Degrees to radians.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kAxisReach = 1.15;  // radii

// A curve on the sphere by a parameter: latitude and longitude for u.
using SphereCurve = std::function<std::pair<double, double>(double)>;

// The parameter between a visible and a hidden one where the curve meets the limb.
double LimbCrossing(const SphereCurve& curve, const HeliographicGeometry& geometry,
                    double visible, double hidden) {
    // Forty halvings shrink the bracket to 2^-40 of one sample spacing.
    for (int i = 0; i < 40; ++i) {
        const double middle = (visible + hidden) / 2.0;
        const auto [lat, lon] = curve(middle);
        // z = 0 counts as visible, so the limb itself belongs to the near side.
        if (ProjectAnywhere(lat, lon, geometry).z >= 0.0) {
            visible = middle;
        } else {
            hidden = middle;
        }
    }
    // The visible end of the bracket is returned, so the crossing point added never lies behind
    // the limb.
    return visible;
}

// The visible pieces of the curve sampled at the parameters, each piece a polyline.
void AddVisiblePieces(std::vector<std::vector<PixelPoint>>& lines, const SphereCurve& curve,
                      const std::vector<double>& samples, const HeliographicGeometry& geometry) {
    std::vector<PixelPoint> piece;
    // Points with no nearest pixel are dropped, and a point equal to the last one is not repeated.
    const auto addPoint = [&](double u) {
        const auto [lat, lon] = curve(u);
        const PlanePoint p = ProjectAnywhere(lat, lon, geometry).point;
        if (const auto pixel = NearestPixel(p.x, p.y)) {
            if (piece.empty() || !(piece.back() == *pixel)) {
                piece.push_back(*pixel);
            }
        }
    };
    const auto endPiece = [&] {
        if (!piece.empty()) {
            // The piece is moved out, then cleared so it can be reused for the next piece.
            lines.push_back(std::move(piece));
            piece.clear();
        }
    };
    bool wasVisible = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto [lat, lon] = curve(samples[i]);
        const bool visible = ProjectAnywhere(lat, lon, geometry).z >= 0.0;
        // On a change of visibility the bisection always starts from the visible sample. Entering
        // the near side, the crossing opens the new piece; leaving it, the crossing closes the
        // piece.
        if (i > 0 && visible != wasVisible) {
            const double crossing = visible
                                        ? LimbCrossing(curve, geometry, samples[i], samples[i - 1])
                                        : LimbCrossing(curve, geometry, samples[i - 1], samples[i]);
            addPoint(crossing);
            if (!visible) {
                endPiece();
            }
        }
        if (visible) {
            addPoint(samples[i]);
        }
        wasVisible = visible;
    }
    // Closes a piece that is still open when the samples end on the visible side.
    endPiece();
}

// centre - half .. centre + half degrees in pieces no longer than the sampling step, landing
// exactly on centre + every multiple of the grid step.
std::vector<double> Samples(double centre, double half, double gridStep, double sampleStep) {
    // Sample pieces per grid step: a grid step of 15 with a sampling step of 2 gives ceil(7.5) = 8
    // pieces of 1.875 degrees, so every multiple of 15 is a sample.
    const int perStep = std::max(1, static_cast<int>(std::ceil(gridStep / sampleStep)));
    const double piece = gridStep / perStep;
    // The epsilon keeps an exact quotient from rounding up once more: half 90 over 1.875 gives
    // exactly 48, so there are 97 samples from -90 to 90.
    const int count = static_cast<int>(std::ceil(half / piece - 1e-9));
    std::vector<double> samples;
    samples.reserve(2 * static_cast<std::size_t>(count) + 1);
    for (int i = -count; i <= count; ++i) {
        // The clamp puts the outermost samples exactly on ±half when half is not a multiple of the
        // piece.
        samples.push_back(centre + std::clamp(i * piece, -half, half));
    }
    return samples;
}

}  // namespace

std::vector<std::vector<PixelPoint>> HeliographicGridLines(const HeliographicGeometry& geometry,
                                                           double stepDegrees) {
    std::vector<std::vector<PixelPoint>> lines;
    const double radius = geometry.disk.R;
    // A radius or centre that is zero, negative, NaN or infinite gives no lines at all, not even
    // the axis.
    if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(geometry.disk.X0) ||
        !std::isfinite(geometry.disk.Y0)) {
        return lines;
    }
    // Chords of at most 1.7 pixels stay within R (1 - cos) < 0.1 pixel of the circle.
    const double sampleStep = std::clamp(1.7 / radius / kDegree, 0.01, 2.0);
    if (stepDegrees > 0.0 && stepDegrees <= 90.0) {
        // A step of 15 gives 6, so k runs -5 .. 5 and latitudes -75 .. 75; a step of 20 gives 5,
        // so they run -80 .. 80.
        const int latitudeCount = static_cast<int>(std::ceil(90.0 / stepDegrees));
        for (int k = -latitudeCount + 1; k < latitudeCount; ++k) {
            const double latitude = k * stepDegrees;
            if (std::abs(latitude) >= 90.0) {
                continue;
            }
            // Each circle of latitude is traced over a full turn of longitude centred on the
            // central meridian.
            const SphereCurve circle = [latitude](double u) { return std::pair{latitude, u}; };
            AddVisiblePieces(lines, circle,
                             Samples(geometry.centralLongitude, 180.0, stepDegrees, sampleStep),
                             geometry);
        }
        // A step of 15 gives 12, so k runs -12 .. 12; with a step that does not divide 180, no
        // -180 duplicate arises.
        const int longitudeCount = static_cast<int>(std::floor(180.0 / stepDegrees + 1e-9));
        for (int k = -longitudeCount; k <= longitudeCount; ++k) {
            const double longitude = geometry.centralLongitude + k * stepDegrees;
            if (k == -longitudeCount && std::abs(k * stepDegrees + 180.0) < 1e-9) {
                continue;  // -180 is +180
            }
            // Each meridian is traced from pole to pole.
            const SphereCurve meridian = [longitude](double u) { return std::pair{u, longitude}; };
            AddVisiblePieces(lines, meridian, Samples(0.0, 90.0, stepDegrees, sampleStep),
                             geometry);
        }
    }
    // The axis beyond both poles, along solar north on the screen.
    const double s = SolarNorthAngle(geometry) * kDegree;
    for (const double sense : {1.0, -1.0}) {
        // On the screen, with y downwards, solar north points along (-sin s, -cos s); a sense of
        // -1 gives the south end.
        const double dx = -std::sin(s) * sense * radius;
        const double dy = -std::cos(s) * sense * radius;
        const auto limb = NearestPixel(geometry.disk.X0 + dx, geometry.disk.Y0 + dy);
        const auto end =
            NearestPixel(geometry.disk.X0 + kAxisReach * dx, geometry.disk.Y0 + kAxisReach * dy);
        // An end is drawn only when both its limb point and its outer point map to pixels.
        if (limb && end) {
            lines.push_back({*limb, *end});
        }
    }
    return lines;
}

template <typename Pixel>
PixelRect DrawHeliographicGrid(BasicImage<Pixel>& picture, const HeliographicGeometry& geometry,
                               double stepDegrees, Pixel colour) {
    PixelRect touched;
    for (const std::vector<PixelPoint>& line : HeliographicGridLines(geometry, stepDegrees)) {
        // The rectangle grows to cover every line drawn.
        touched = touched.united(DrawPolyline<Pixel>(picture, line, colour));
    }
    return touched;
}

// Explicit instantiations for the two picture types, matching the header's extern declarations.
template PixelRect DrawHeliographicGrid(Image&, const HeliographicGeometry&, double, PackedColour);
template PixelRect DrawHeliographicGrid(DeepImage&, const HeliographicGeometry&, double,
                                        DeepColour);

}  // namespace varno
