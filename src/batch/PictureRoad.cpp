#include "batch/PictureRoad.h"

#include "Unit2/Overlays.h"
#include "Unit2/RotationPlan.h"
#include "platform/OutputCreation.h"

namespace varno::batch {
namespace {

// Points first, then the circle: after opening and after a rotation the circle lies on top.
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

}  // namespace

ImageLabelTexts LabelsOf(const Image& picture, const PictureAnalysis& analysis) {
    return UpdateImageLabels(picture.width(), picture.height(), analysis.fit, kLabelSeparator);
}

namespace {

template <typename Created, typename Picture>
Created CreateFrom(Picture picture, const OutputOptions& options, bool rotate) {
    Created created;
    created.input = AnalysePicture(picture);
    PictureAnalysis analysis = created.input;
    // The reference picture stays unmarked; the working one carries the overlays.
    Picture working = picture;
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
    picture = Picture();  // only the working picture is cut from
    auto cut =
        CreateOutputImage(working, analysis.fit, options.frame, options.texts, options.textColour);
    if (cut.refusal) {
        created.refusal = std::move(cut.refusal);
        return created;
    }
    created.output = std::move(cut.output);
    created.outputAnalysis = AnalysePicture(created.output);
    return created;
}

}  // namespace

CreatedOutput CreateFromPicture(Image picture, const OutputOptions& options, bool rotate) {
    return CreateFrom<CreatedOutput>(std::move(picture), options, rotate);
}

CreatedPicture CreateFromPicture(PicturePixels picture, const OutputOptions& options,
                                 bool rotate) {
    return std::visit(
        [&](auto& pixels) -> CreatedPicture {
            auto created = CreateFrom<CreatedOutputOf<std::decay_t<decltype(pixels)>>>(
                std::move(pixels), options, rotate);
            return {created.input, std::move(created.refusal), std::move(created.output),
                    created.outputAnalysis};
        },
        picture);
}

}  // namespace varno::batch
