// Compass ticks and letters drawn as strokes.
#include "Unit2/Compass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Unit2/OverlayStrokes.h"

namespace varno {
namespace {

// Degrees to radians for sin and cos.
constexpr double kDegree = std::numbers::pi / 180.0;

// A point of a letter's stroke, relative to its box.
struct GlyphPoint {
    double x;  // 0 .. 1 across the letter's box, to the right
    double y;  // 0 .. 1 down the letter's box
};

// The letters as strokes in a box 0.7 as wide as high.
const std::vector<std::vector<GlyphPoint>>& Glyph(char letter) {
    // N is one polyline: up the left side, diagonally down to the bottom right, then up the right
    // side.
    static const std::vector<std::vector<GlyphPoint>> kN{{{0, 1}, {0, 0}, {1, 1}, {1, 0}}};
    static const std::vector<std::vector<GlyphPoint>> kE{{{1, 0}, {0, 0}, {0, 1}, {1, 1}},
                                                         {{0, 0.5}, {0.8, 0.5}}};
    // Any letter other than 'N' gets the E shape.
    return letter == 'N' ? kN : kE;
}

void AddMarker(std::vector<std::vector<PixelPoint>>& lines, const DiskFit& disk, double angle,
               char letter) {
    // The angle is counter-clockwise from up, with screen y growing downward: 0 gives the unit
    // vector (0, -1), which is up, and 90 gives (-1, 0), which is left.
    const double ux = -std::sin(angle * kDegree);
    const double uy = -std::cos(angle * kDegree);
    const double r = disk.R;
    const auto inner = NearestPixel(disk.X0 + 1.03 * r * ux, disk.Y0 + 1.03 * r * uy);
    const auto outer = NearestPixel(disk.X0 + 1.13 * r * ux, disk.Y0 + 1.13 * r * uy);
    // NearestPixel can yield nothing; the tick is then left out rather than drawn to a wrong
    // point.
    if (inner && outer) {
        lines.push_back({*inner, *outer});
    }
    // The letter's centre far enough out that its box clears the tick in any direction.
    const double height = std::clamp(r / 10.0, 7.0, 40.0);
    const double width = 0.7 * height;
    // The box's half-diagonal is sqrt(0.35² + 0.5²) ≈ 0.61 heights, so centring it 0.75 heights
    // plus 2 pixels beyond the tick's end keeps every corner clear of the tick.
    const double reach = 1.13 * r + 0.75 * height + 2.0;
    const double cx = disk.X0 + reach * ux;
    const double cy = disk.Y0 + reach * uy;
    for (const auto& stroke : Glyph(letter)) {
        std::vector<PixelPoint> line;
        for (const GlyphPoint& g : stroke) {
            if (const auto p = NearestPixel(cx + (g.x - 0.5) * width, cy + (g.y - 0.5) * height)) {
                line.push_back(*p);
            }
        }
        // A stroke with any unplaceable point is dropped whole, so a letter is never drawn partly.
        if (line.size() == stroke.size()) {
            lines.push_back(std::move(line));
        }
    }
}

}  // namespace

CompassDirections CompassDirectionsOf(const HeliographicGeometry& geometry, CompassNorth kind) {
    const double north =
        kind == CompassNorth::Solar ? SolarNorthAngle(geometry) : geometry.sky.northAngle;
    // East is a quarter turn counter-clockwise from north, or clockwise when the sky is mirrored.
    const double east = geometry.sky.mirrored ? north - 90.0 : north + 90.0;
    return {NormalisedAngle(north), NormalisedAngle(east)};
}

std::vector<std::vector<PixelPoint>> CompassLines(const HeliographicGeometry& geometry,
                                                  CompassNorth kind) {
    std::vector<std::vector<PixelPoint>> lines;
    const DiskFit& disk = geometry.disk;
    // Written as !(R > 0) so that a NaN radius is rejected too; no strokes are returned then.
    if (!(disk.R > 0.0) || !std::isfinite(disk.R) || !std::isfinite(disk.X0) ||
        !std::isfinite(disk.Y0)) {
        return lines;
    }
    const CompassDirections directions = CompassDirectionsOf(geometry, kind);
    AddMarker(lines, disk, directions.north, 'N');
    AddMarker(lines, disk, directions.east, 'E');
    return lines;
}

template <typename Pixel>
PixelRect DrawCompass(BasicImage<Pixel>& picture, const HeliographicGeometry& geometry,
                      CompassNorth kind, Pixel colour) {
    PixelRect touched;
    // The returned rectangle is the union of the areas that the strokes touched.
    for (const std::vector<PixelPoint>& line : CompassLines(geometry, kind)) {
        touched = touched.united(DrawPolyline<Pixel>(picture, line, colour));
    }
    return touched;
}

// Instantiated here for the 8-bit and deep pictures, matching the header's extern declarations.
template PixelRect DrawCompass(Image&, const HeliographicGeometry&, CompassNorth, PackedColour);
template PixelRect DrawCompass(DeepImage&, const HeliographicGeometry&, CompassNorth, DeepColour);

}  // namespace varno
