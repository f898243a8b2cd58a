// The exact road and the styled texts, beside the window's road.
#include "batch/FramedRoad.h"

#include "Unit2/AnyDepth.h"
#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "platform/CornerTextDrawing.h"
#include "platform/StyledOutputCreation.h"

namespace varno::batch {
namespace {

template <typename Picture>
ChosenOutput CreateStyled(Picture picture, const OutputOptions& options,
                          const OutputChoices& choices, bool rotate, Finder finder,
                          const PictureAnalysis* input) {
    ChosenOutput chosen;
    CreatedPicture& created = chosen.created;
    created.input = input != nullptr ? *input : AnalyseByFinder(PicturePixels(picture), finder);
    const PictureAnalysis& analysis = created.input;
    const Picture unmarked = picture;  // shares its pixels until the overlays are drawn
    DrawWantedOverlays(picture, analysis, options);
    auto styled = [&] {
        if (choices.framing.exact()) {
            const FramingTurn turn =
                rotate ? FramingTurnOf(options.rotationMode, options.rotationAngle) : FramingTurn{};
            return CreateFramedOutputImage(picture, analysis.fit, analysis.found, options.frame,
                                           choices.framing, turn, options.texts, options.textColour,
                                           choices.textStyle);
        }
        // Only the texts differ from the window's road: turn as "Rotate Image" does.
        Picture working = picture;
        PictureAnalysis turned = analysis;
        if (rotate) {
            const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
            if (!plan.turnsNothing()) {
                working = ApplyRotationPlan(unmarked, plan, analysis.fit, options.sampler);
            }
            turned = AnalyseByFinder(PicturePixels(working), finder);
            DrawWantedOverlays(working, turned, options);
        }
        return CreateStyledOutputImage(working, turned.fit, options.frame, options.texts,
                                       options.textColour, choices.textStyle);
    }();
    if (styled.refusal) {
        created.refusal = std::move(styled.refusal);
        return chosen;
    }
    chosen.cutTexts = styled.cutTexts;
    created.output = std::move(styled.output);
    created.outputAnalysis = AnalyseByFinder(created.output, finder);
    return chosen;
}

}  // namespace

ChosenOutput CreateChosenOutput(PicturePixels picture, const OutputOptions& options,
                                const OutputChoices& choices, bool rotate, const SunSteps* sun,
                                Finder finder, const PictureAnalysis* input) {
    if (choices.plain()) {
        ChosenOutput chosen;
        chosen.created = CreateFromPicture(std::move(picture), options, rotate, sun, finder, input);
        if (!chosen.created.refusal) {
            chosen.cutTexts = CutCornerTexts(WidthOf(chosen.created.output),
                                             HeightOf(chosen.created.output), options.texts, {});
        }
        return chosen;
    }
    return std::visit(
        [&](auto& pixels) {
            return CreateStyled(std::move(pixels), options, choices, rotate, finder, input);
        },
        picture);
}

}  // namespace varno::batch
