// The exact road and the styled texts, beside the window's road.
#include "batch/FramedRoad.h"

#include <optional>

#include "Unit2/AnyDepth.h"
#include "Unit2/FramingOrientation.h"
#include "Unit2/OutputCut.h"
#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "platform/CornerTextDrawing.h"
#include "platform/StyledOutputCreation.h"

namespace varno::batch {
namespace {

// The Sun's overlays on the output, drawn last as on the window's road, where the geometry
// of the picture the output came from has been carried to the output.
template <typename Output>
void DrawSunOverlaysOn(Output& output, const SunSteps* sun,
                       const std::optional<HeliographicGeometry>& geometry) {
    // Draws nothing without the Sun's steps or without geometry. The exact branch leaves geometry
    // empty when the disk was not found.
    if (sun != nullptr && geometry) {
        DrawSunOverlays(output, *geometry, *sun);
    }
}

template <typename Picture>
ChosenOutput CreateStyled(Picture picture, const OutputOptions& options,
                          const OutputChoices& choices, bool rotate, const SunSteps* sun,
                          Finder finder, const PictureAnalysis* input) {
    ChosenOutput chosen;
    CreatedPicture& created = chosen.created;
    // Uses the caller's analysis when one is given, so the input is not analysed twice.
    created.input = input != nullptr ? *input : AnalyseByFinder(PicturePixels(picture), finder);
    const PictureAnalysis& analysis = created.input;
    // Taken before the overlays are drawn, so every turn below resamples clean pixels and never
    // the drawn crosses and circle.
    const Picture unmarked = picture;  // shares its pixels until the overlays are drawn
    DrawWantedOverlays(picture, analysis, options);
    std::optional<HeliographicGeometry> geometry;  // of the output, for the Sun's overlays
    auto styled = [&] {
        // The turns are composed into one FramingTurn in a fixed order: the window's earlier
        // presses, then this press, then north up. Changing that order changes the result.
        if (choices.framing.exact()) {
            FramingTurn turn = choices.pressed;
            if (rotate) {
                turn = FollowedBy(turn, FramingTurnOf(options.rotationMode, options.rotationAngle));
            }
            if (sun != nullptr && sun->northUp) {
                // North up joins the same pass: one interpolation whatever the turns.
                turn = WithNorthUp(turn, sun->sky, sun->sun.P);
            }
            // The output's geometry is the input's fit and sky, carried through the same framing
            // request and turn as the pixels, so the grid drawn later matches the framed disk.
            if (sun != nullptr && analysis.found) {
                geometry = GeometryAfterFraming(
                    GeometryOf(analysis.fit, *sun, sun->sky),
                    FramingRequestOf(analysis.fit, options.frame, choices.framing, turn));
            }
            return CreateFramedOutputImage(picture, analysis.fit, analysis.found, options.frame,
                                           choices.framing, turn, options.texts, options.textColour,
                                           choices.textStyle);
        }
        // Only the texts differ from the window's road: turn as "Rotate Image" does, and
        // north up as one more press.
        Picture reference = unmarked;
        Picture working = picture;
        PictureAnalysis turned = analysis;
        SkyOrientation sky = sun != nullptr ? sun->sky : SkyOrientation{};
        if (rotate) {
            const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
            // When the plan turns nothing, reference stays unmarked and working stays the marked
            // picture. The sky still goes through SkyAfterPlan, and the picture is analysed again
            // either way.
            if (!plan.turnsNothing()) {
                reference = ApplyRotationPlan(unmarked, plan, analysis.fit, options.sampler);
                working = reference;
            }
            sky = SkyAfterPlan(sky, plan);
            turned = AnalyseByFinder(PicturePixels(working), finder);
            DrawWantedOverlays(working, turned, options);
        }
        if (sun != nullptr && sun->northUp) {
            TurnNorthUp(reference, turned, sky, sun->sun.P, options.sampler);
            // For the classic finder the analysis left by TurnNorthUp is used as it is; any other
            // finder analyses the turned reference again.
            if (finder != Finder::Classic) {
                turned = AnalyseByFinder(PicturePixels(reference), finder);
            }
            // Replaces the marked working picture with the turned clean one, so the overlays are
            // drawn once, on the new analysis.
            working = reference;
            DrawWantedOverlays(working, turned, options);
        }
        if (sun != nullptr) {
            // The geometry is shifted by the cut's origin, which comes from the fit and the output
            // size, so it lines up with the output's pixels.
            const CropOrigin origin = CropOriginOf(turned.fit, OutputSizeOf(options.frame));
            geometry = GeometryAfterCut(GeometryOf(turned.fit, *sun, sky), origin.OX, origin.OY);
        }
        return CreateStyledOutputImage(working, turned.fit, options.frame, options.texts,
                                       options.textColour, choices.textStyle);
    }();
    // A refused output leaves created.output empty, with cutTexts all false, and draws no Sun
    // overlays.
    if (styled.refusal) {
        created.refusal = std::move(styled.refusal);
        return chosen;
    }
    chosen.cutTexts = styled.cutTexts;
    created.output = std::move(styled.output);
    // The output is analysed before the grid and compass are drawn, so those overlays never affect
    // its fit.
    created.outputAnalysis = AnalyseByFinder(created.output, finder);
    std::visit([&](auto& output) { DrawSunOverlaysOn(output, sun, geometry); }, created.output);
    return chosen;
}

}  // namespace

ChosenOutput CreateChosenOutput(PicturePixels picture, const OutputOptions& options,
                                const OutputChoices& choices, bool rotate, const SunSteps* sun,
                                Finder finder, const PictureAnalysis* input) {
    // Without exact framing or a changed text style, the window's road makes the output. The cut
    // texts are then worked out from its width and height with the default style, passed as {}.
    if (choices.plain()) {
        ChosenOutput chosen;
        chosen.created = CreateFromPicture(std::move(picture), options, rotate, sun, finder, input);
        if (!chosen.created.refusal) {
            chosen.cutTexts = CutCornerTexts(WidthOf(chosen.created.output),
                                             HeightOf(chosen.created.output), options.texts, {});
        }
        return chosen;
    }
    // Dispatches on the pixel depth held by the variant, so CreateStyled is instantiated once for
    // each picture type.
    return std::visit(
        [&](auto& pixels) {
            return CreateStyled(std::move(pixels), options, choices, rotate, sun, finder, input);
        },
        picture);
}

}  // namespace varno::batch
