// North up, grid and compass on the road of `varno create`.
#include "batch/SunRoad.h"

#include "Unit2/HeliographicGrid.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SkyOrientation.h"

namespace varno::batch {

// Asks PlanRotation for no flip or mirror, only the north-up angle derived from the sky and P.
// When the plan turns nothing, the pixels are left alone, but the sky still passes through
// SkyAfterPlan and the picture is analysed again. The reference, the analysis and the sky
// therefore always describe the same picture. analysis.fit is read before it is replaced.
template <typename Picture>
void TurnNorthUp(Picture& reference, PictureAnalysis& analysis, SkyOrientation& sky, double P,
                 Sampler sampler) {
    const RotationPlan plan = PlanRotation(RotationMode::None, NorthUpRotation(sky, P));
    if (!plan.turnsNothing()) {
        reference = ApplyRotationPlan(reference, plan, analysis.fit, sampler);
    }
    sky = SkyAfterPlan(sky, plan);
    analysis = AnalysePicture(reference);
}

// Explicit instantiations: the template is defined in this source file, so only these two picture
// types can be linked against it.
template void TurnNorthUp(Image&, PictureAnalysis&, SkyOrientation&, double, Sampler);
template void TurnNorthUp(DeepImage&, PictureAnalysis&, SkyOrientation&, double, Sampler);

HeliographicGeometry GeometryOf(const DiskFit& fit, const SunSteps& steps,
                                const SkyOrientation& sky) {
    HeliographicGeometry geometry;
    geometry.disk = fit;
    geometry.B0 = steps.sun.B0;
    geometry.P = steps.sun.P;
    geometry.sky = sky;
    return geometry;
}

namespace {

// Converts the overlay colour once for the pixel type. Each overlay is drawn only when its
// optional holds a value. The grid is drawn before the compass, so where they cross the compass
// lies on top.
template <typename Pixel>
void DrawSunOverlaysOn(BasicImage<Pixel>& output, const HeliographicGeometry& geometry,
                       const SunSteps& steps) {
    const Pixel colour = ColourAs<Pixel>(steps.overlayColour);
    if (steps.gridStep) {
        DrawHeliographicGrid(output, geometry, *steps.gridStep, colour);
    }
    if (steps.compass) {
        DrawCompass(output, geometry, *steps.compass, colour);
    }
}

}  // namespace

void DrawSunOverlays(Image& output, const HeliographicGeometry& geometry, const SunSteps& steps) {
    DrawSunOverlaysOn(output, geometry, steps);
}

void DrawSunOverlays(DeepImage& output, const HeliographicGeometry& geometry,
                     const SunSteps& steps) {
    DrawSunOverlaysOn(output, geometry, steps);
}

}  // namespace varno::batch
