// The exact road and the styled texts, beside the window's road.
#include "batch/FramedRoad.h"

#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "platform/CornerTextDrawing.h"
#include "platform/StyledOutputCreation.h"

namespace varno::batch {
namespace {

// Points first, then the circle, as the window draws them.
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

ChosenOutput CreateChosenOutput(Image picture, const OutputOptions& options,
                                const OutputChoices& choices, bool rotate) {
    ChosenOutput chosen;
    if (choices.plain()) {
        chosen.created = CreateFromPicture(std::move(picture), options, rotate);
        if (!chosen.created.refusal) {
            chosen.cutTexts = CutCornerTexts(chosen.created.output.width(),
                                             chosen.created.output.height(), options.texts, {});
        }
        return chosen;
    }
    CreatedOutput& created = chosen.created;
    created.input = AnalysePicture(picture);
    const PictureAnalysis& analysis = created.input;
    const Image unmarked = picture;  // shares its pixels until the overlays are drawn
    DrawWantedOverlays(picture, analysis, options);
    StyledOutput styled;
    if (choices.framing.exact()) {
        const FramingTurn turn = rotate ? FramingTurnOf(options.rotationMode, options.rotationAngle)
                                        : FramingTurn{};
        styled = CreateFramedOutputImage(picture, analysis.fit, analysis.found, options.frame,
                                         choices.framing, turn, options.texts,
                                         options.textColour, choices.textStyle);
    } else {
        // Only the texts differ from the window's road: turn as "Rotate Image" does.
        Image working = picture;
        PictureAnalysis turned = analysis;
        if (rotate) {
            const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
            if (!plan.turnsNothing()) {
                working = ApplyRotationPlan(unmarked, plan, analysis.fit, options.sampler);
            }
            turned = AnalysePicture(working);
            DrawWantedOverlays(working, turned, options);
        }
        styled = CreateStyledOutputImage(working, turned.fit, options.frame, options.texts,
                                         options.textColour, choices.textStyle);
    }
    if (styled.refusal) {
        created.refusal = std::move(styled.refusal);
        return chosen;
    }
    created.output = std::move(styled.output);
    chosen.cutTexts = styled.cutTexts;
    created.outputAnalysis = AnalysePicture(created.output);
    return chosen;
}

}  // namespace varno::batch
