/*
 * Replays the window's steps on one picture: analysis, overlays on a marked working copy, an
 * optional rotation press, an optional north-up turn, the cut, and the output's analysis. Each
 * turn is applied to the unmarked picture, while the working copy carries the overlays and is what
 * gets cut. After every turn the working copy is reset from the turned picture and marked again.
 * CreateFrom serves Image and DeepImage alike, and the PicturePixels overload reaches it through
 * std::visit.
 */
#include "batch/PictureRoad.h"

#include "Unit2/AnyDepth.h"
#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SkyOrientation.h"
#include "platform/OutputCreation.h"

namespace varno::batch {

template <typename Picture>
void DrawWantedOverlays(Picture& working, const PictureAnalysis& analysis,
                        const OutputOptions& options) {
    if (options.showPoints) {
        DrawEdgeCrosses(working, analysis.table);
    }
    if (options.showCircle) {
        DrawFittedCircle(working, analysis.fit);
    }
}
// These explicit instantiations exist because the template is declared in the header but defined
// only here.
template void DrawWantedOverlays(Image&, const PictureAnalysis&, const OutputOptions&);
template void DrawWantedOverlays(DeepImage&, const PictureAnalysis&, const OutputOptions&);

namespace {

// The classic finder is exactly the window's analysis; the precise one gives its kept limb
// points as the edge table, so the crosses mark them.
PictureAnalysis AnalyseBy(const Image& picture, Finder finder) {
    return finder == Finder::Classic ? AnalysePicture(picture)
                                     : AnalyseWithFinder(picture, finder).analysis;
}

PictureAnalysis AnalyseBy(const DeepImage& picture, Finder finder) {
    return finder == Finder::Classic ? AnalysePicture(picture)
                                     : AnalyseWithFinder(PicturePixels(picture), finder).analysis;
}

template <typename Created, typename Picture>
Created CreateFrom(Picture picture, const OutputOptions& options, bool rotate, const SunSteps* sun,
                   Finder finder, const PictureAnalysis* input) {
    Created created;
    // created.input keeps the opening analysis, while analysis below is replaced after each turn.
    created.input = input != nullptr ? *input : AnalyseBy(picture, finder);
    PictureAnalysis analysis = created.input;
    // The reference picture stays unmarked; the working one carries the overlays.
    Picture working = picture;
    DrawWantedOverlays(working, analysis, options);
    SkyOrientation sky = sun != nullptr ? sun->sky : SkyOrientation{};
    if (rotate) {
        const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
        // A plan that turns nothing leaves the working picture as it is, marks included.
        if (!plan.turnsNothing()) {
            picture = ApplyRotationPlan(picture, plan, analysis.fit, options.sampler);
            working = picture;  // the turned picture is the unmarked reference of the next press
        }
        // SkyAfterPlan is called even when the plan turns nothing, and the picture is analysed and
        // marked again either way; with no turn the overlays are drawn a second time on the
        // already marked copy.
        sky = SkyAfterPlan(sky, plan);
        analysis = AnalyseBy(working, finder);
        DrawWantedOverlays(working, analysis, options);
    }
    if (sun != nullptr && sun->northUp) {
        // TurnNorthUp works on the unmarked picture, using the sky orientation reached after any
        // rotation.
        TurnNorthUp(picture, analysis, sky, sun->sun.P, options.sampler);
        // TurnNorthUp analysed the turned picture as the classic finder does.
        if (finder != Finder::Classic) {
            analysis = AnalyseBy(picture, finder);
        }
        working = picture;
        DrawWantedOverlays(working, analysis, options);
    }
    // The fit that places the cut is kept here, because the sun geometry below is derived from it.
    const DiskFit cutFit = analysis.fit;
    // Dropping the unmarked copy leaves only the working picture to be cut.
    picture = Picture();  // only the working picture is cut from
    auto cut =
        CreateOutputImage(working, analysis.fit, options.frame, options.texts, options.textColour);
    if (cut.refusal) {
        created.refusal = std::move(cut.refusal);
        return created;
    }
    created.output = std::move(cut.output);
    // The output is analysed before the sun overlays are drawn, so the grid and compass do not
    // enter its analysis.
    created.outputAnalysis = AnalyseBy(created.output, finder);
    if (sun != nullptr) {
        // The crop origin moves the geometry from full-picture to output coordinates by OX and OY.
        const CropOrigin origin = CropOriginOf(cutFit, OutputSizeOf(options.frame));
        DrawSunOverlays(created.output,
                        GeometryAfterCut(GeometryOf(cutFit, *sun, sky), origin.OX, origin.OY),
                        *sun);
    }
    return created;
}

}  // namespace

PictureAnalysis AnalyseByFinder(const PicturePixels& picture, Finder finder) {
    return finder == Finder::Classic ? AnalysePicture(picture)
                                     : AnalyseWithFinder(picture, finder).analysis;
}

ImageLabelTexts LabelsOf(const Image& picture, const PictureAnalysis& analysis) {
    return UpdateImageLabels(picture.width(), picture.height(), analysis.fit, kLabelSeparator);
}

CreatedOutput CreateFromPicture(Image picture, const OutputOptions& options, bool rotate,
                                const SunSteps* sun) {
    return CreateFrom<CreatedOutput>(std::move(picture), options, rotate, sun, Finder::Classic,
                                     nullptr);
}

CreatedPicture CreateFromPicture(PicturePixels picture, const OutputOptions& options, bool rotate,
                                 const SunSteps* sun, Finder finder, const PictureAnalysis* input) {
    return std::visit(
        [&](auto& pixels) -> CreatedPicture {
            auto created = CreateFrom<CreatedOutputOf<std::decay_t<decltype(pixels)>>>(
                std::move(pixels), options, rotate, sun, finder, input);
            // The result is rebuilt with the output wrapped back into PicturePixels, so it keeps
            // its depth.
            return {created.input, std::move(created.refusal), std::move(created.output),
                    created.outputAnalysis};
        },
        picture);
}

}  // namespace varno::batch
