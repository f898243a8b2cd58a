// The heliographic grid drawn over the solar disk: circles of latitude and meridians every
// few degrees on the visible hemisphere, and the rotation axis beyond the poles.
#pragma once

#include <vector>

#include "Unit2/HeliographicProjection.h"
#include "Unit2/Image.h"
#include "Unit2/LineDrawing.h"
#include "Unit2/PixelRect.h"

namespace varno {

inline constexpr double kDefaultGridStep = 15.0;

// The grid's lines as polylines of picture pixels: latitudes -90 < k step < 90 and
// longitudes k step (from the geometry's central longitude), each cut at the limb, and the
// two ends of the rotation axis from the limb to 1.15 radii out. Lines are sampled finely
// enough to stay within a tenth of a pixel of the true curves, and every crossing of a
// latitude with a longitude is a vertex of both. A step that is not positive or exceeds 90
// degrees gives no lines but the axis.
std::vector<std::vector<PixelPoint>> HeliographicGridLines(const HeliographicGeometry& geometry,
                                                           double stepDegrees);

// Draws those lines in the colour. Returns the rectangle of the pixels written.
template <typename Pixel>
PixelRect DrawHeliographicGrid(BasicImage<Pixel>& picture, const HeliographicGeometry& geometry,
                               double stepDegrees, Pixel colour);

extern template PixelRect DrawHeliographicGrid(Image&, const HeliographicGeometry&, double,
                                               PackedColour);
extern template PixelRect DrawHeliographicGrid(DeepImage&, const HeliographicGeometry&, double,
                                               DeepColour);

}  // namespace varno
