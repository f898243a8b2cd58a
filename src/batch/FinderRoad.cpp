// One picture's road with the precise finder's fit in place of the classic one.
#include "batch/FinderRoad.h"

#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "platform/OutputCreation.h"

namespace varno::batch {
namespace {

// Keeps only the analysis part of the finder's result; everything else it returns is dropped.
PictureAnalysis PreciseAnalysis(const Image& picture) {
    return AnalyseWithFinder(picture, Finder::Precise).analysis;
}

// Both overlays are drawn in place, with the crosses first and the circle over them. Each is drawn
// only when its option is set.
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

CreatedOutput CreateWithFinder(Image picture, const OutputOptions& options, bool rotate,
                               Finder finder) {
    // The classic finder takes the window's road unchanged, so none of the steps below run for it.
    if (finder == Finder::Classic) {
        return CreateFromPicture(std::move(picture), options, rotate);
    }
    CreatedOutput created;
    created.input = PreciseAnalysis(picture);
    // A working copy: it is replaced after the turn, while created.input keeps the analysis of the
    // picture as given.
    PictureAnalysis analysis = created.input;
    Image working = picture;
    DrawWantedOverlays(working, analysis, options);
    if (rotate) {
        const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
        if (!plan.turnsNothing()) {
            // The turn resamples the unmarked picture, so the overlays drawn before it are
            // discarded. When the plan turns nothing, working keeps them, and the second drawing
            // lands on top.
            working = ApplyRotationPlan(picture, plan, analysis.fit, options.sampler);
        }
        analysis = PreciseAnalysis(working);
        DrawWantedOverlays(working, analysis, options);
    }
    // Empties the input picture before the cut, so that its pixels need not stay alongside working
    // and the output.
    picture = Image();
    OutputCut cut =
        CreateOutputImage(working, analysis.fit, options.frame, options.texts, options.textColour);
    // On refusal only the input's analysis is filled in; output and outputAnalysis stay as
    // default-constructed.
    if (cut.refusal) {
        created.refusal = std::move(cut.refusal);
        return created;
    }
    created.output = std::move(cut.output);
    created.outputAnalysis = PreciseAnalysis(created.output);
    return created;
}

}  // namespace varno::batch
