// The compass at the limb: a tick and the letter N where north points and a tick and the
// letter E where east points, for celestial or solar north.
#pragma once

#include <vector>

#include "Unit2/HeliographicProjection.h"
#include "Unit2/Image.h"
#include "Unit2/LineDrawing.h"
#include "Unit2/PixelRect.h"

namespace varno {

enum class CompassNorth {
    Celestial,  // north and east of the sky
    Solar,      // the north end of the rotation axis, and east a quarter turn from it
};

// The directions the two markers point to, counter-clockwise from up on the screen.
struct CompassDirections {
    double north = 0.0;
    double east = 90.0;
};
CompassDirections CompassDirectionsOf(const HeliographicGeometry& geometry, CompassNorth kind);

// The strokes: for each marker a tick from 1.03 to 1.13 radii out and the upright letter
// beyond it, its height a tenth of the radius (7 to 40 pixels).
std::vector<std::vector<PixelPoint>> CompassLines(const HeliographicGeometry& geometry,
                                                  CompassNorth kind);

template <typename Pixel>
PixelRect DrawCompass(BasicImage<Pixel>& picture, const HeliographicGeometry& geometry,
                      CompassNorth kind, Pixel colour);

extern template PixelRect DrawCompass(Image&, const HeliographicGeometry&, CompassNorth,
                                      PackedColour);
extern template PixelRect DrawCompass(DeepImage&, const HeliographicGeometry&, CompassNorth,
                                      DeepColour);

}  // namespace varno
