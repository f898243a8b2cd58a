// The Sun's orientation on the picture road of `varno create`: one more press of "Rotate
// Image" that turns solar north up, and the grid and compass drawn on the output.
#pragma once

#include <optional>

#include "Unit2/Compass.h"
#include "Unit2/HeliographicProjection.h"
#include "Unit2/Image.h"
#include "Unit2/PackedColour.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/Resampling.h"
#include "Unit2/SolarEphemeris.h"

namespace varno::batch {

struct SunSteps {
    SolarEphemeris sun;         // at the picture's time
    SkyOrientation sky;         // in the picture as taken
    bool northUp = false;
    std::optional<double> gridStep;
    std::optional<CompassNorth> compass;
    PackedColour overlayColour = 0x00FF00;
};

// The turn that brings solar north up for a picture whose sky lies as given, applied to the
// unmarked reference picture about the fitted centre with the sampler; the reference, the
// analysis and the sky follow it.
// For Image and DeepImage.
template <typename Picture>
void TurnNorthUp(Picture& reference, PictureAnalysis& analysis, SkyOrientation& sky, double P,
                 Sampler sampler);

// The geometry of a picture with the fitted disk and the sky as they lie.
HeliographicGeometry GeometryOf(const DiskFit& fit, const SunSteps& steps,
                                const SkyOrientation& sky);

// The grid and the compass the steps ask for, in their colour.
// On a deep picture the colour is widened to 16 bits.
void DrawSunOverlays(Image& output, const HeliographicGeometry& geometry, const SunSteps& steps);
void DrawSunOverlays(DeepImage& output, const HeliographicGeometry& geometry,
                     const SunSteps& steps);

}  // namespace varno::batch
