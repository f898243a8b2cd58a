#include "batch/PictureRoad.h"

#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "platform/OutputCreation.h"

namespace varno::batch {
namespace {

// Points first, then the circle: after opening and after a rotation the circle lies on top.
void DrawWantedOverlays(Image& working, const PictureAnalysis& analysis,
                        const OutputOptions& options) {
    if (options.showPoints) {
        DrawEdgeCrosses(working, analysis.table);
    }
    if (options.showCircle) {
        DrawFittedCircle(working, analysis.fit);
    }
}

}  // namespace

ImageLabelTexts LabelsOf(const Image& picture, const PictureAnalysis& analysis) {
    return UpdateImageLabels(picture.width(), picture.height(), analysis.fit, kLabelSeparator);
}

CreatedOutput CreateFromPicture(Image picture, const OutputOptions& options, bool rotate) {
    CreatedOutput created;
    created.input = AnalysePicture(picture);
    PictureAnalysis analysis = created.input;
    // The reference picture stays unmarked; the working one carries the overlays.
    Image working = picture;
    DrawWantedOverlays(working, analysis, options);
    if (rotate) {
        const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
        // A plan that turns nothing leaves the working picture as it is, marks included.
        if (!plan.turnsNothing()) {
            working = ApplyRotationPlan(picture, plan, analysis.fit, options.sampler);
        }
        analysis = AnalysePicture(working);
        DrawWantedOverlays(working, analysis, options);
    }
    picture = Image();  // only the working picture is cut from
    OutputCut cut =
        CreateOutputImage(working, analysis.fit, options.frame, options.texts, options.textColour);
    if (cut.refusal) {
        created.refusal = std::move(cut.refusal);
        return created;
    }
    created.output = std::move(cut.output);
    created.outputAnalysis = AnalysePicture(created.output);
    return created;
}

}  // namespace varno::batch
