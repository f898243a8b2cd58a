// North up, grid and compass on the road of `varno create`.
#include "batch/SunRoad.h"

#include "Unit2/HeliographicGrid.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SkyOrientation.h"

namespace varno::batch {

void TurnNorthUp(Image& reference, PictureAnalysis& analysis, SkyOrientation& sky, double P,
                 Sampler sampler) {
    const RotationPlan plan = PlanRotation(RotationMode::None, NorthUpRotation(sky, P));
    if (!plan.turnsNothing()) {
        reference = ApplyRotationPlan(reference, plan, analysis.fit, sampler);
    }
    sky = SkyAfterPlan(sky, plan);
    analysis = AnalysePicture(reference);
}

HeliographicGeometry GeometryOf(const DiskFit& fit, const SunSteps& steps,
                                const SkyOrientation& sky) {
    HeliographicGeometry geometry;
    geometry.disk = fit;
    geometry.B0 = steps.sun.B0;
    geometry.P = steps.sun.P;
    geometry.sky = sky;
    return geometry;
}

void DrawSunOverlays(Image& output, const HeliographicGeometry& geometry, const SunSteps& steps) {
    if (steps.gridStep) {
        DrawHeliographicGrid(output, geometry, *steps.gridStep, steps.overlayColour);
    }
    if (steps.compass) {
        DrawCompass(output, geometry, *steps.compass, steps.overlayColour);
    }
}

}  // namespace varno::batch
