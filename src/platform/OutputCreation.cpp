/*
 * Builds the output picture at either pixel depth. Both typed overloads share one template that
 * cuts the output with CutOutputImage and then draws the corner texts on it. The overload for the
 * variant visits the picture, calls the matching typed overload and repacks its result into
 * AnyOutputCut.
 */
#include "platform/OutputCreation.h"

#include "platform/CornerTextDrawing.h"

namespace varno {
namespace {

template <typename Picture>
auto CutWithTexts(const Picture& working, const DiskFit& fit, const OutputFrame& frame,
                  const CornerTexts& texts, PackedColour textColour) {
    auto cut = CutOutputImage(working, fit, frame);
    // A refused cut has no picture to draw on, so the texts are skipped and the refusal goes back
    // as it is.
    if (!cut.refusal) {
        DrawCornerTexts(cut.output, texts, textColour);
    }
    return cut;
}

}  // namespace

OutputCut CreateOutputImage(const Image& working, const DiskFit& fit, const OutputFrame& frame,
                            const CornerTexts& texts, PackedColour textColour) {
    return CutWithTexts(working, fit, frame, texts, textColour);
}

DeepOutputCut CreateOutputImage(const DeepImage& working, const DiskFit& fit,
                                const OutputFrame& frame, const CornerTexts& texts,
                                PackedColour textColour) {
    return CutWithTexts(working, fit, frame, texts, textColour);
}

AnyOutputCut CreateOutputImage(const PicturePixels& working, const DiskFit& fit,
                               const OutputFrame& frame, const CornerTexts& texts,
                               PackedColour textColour) {
    return std::visit(
        [&](const auto& picture) {
            // The visited type picks the Image or DeepImage overload. Its output is then moved
            // into the PicturePixels variant together with the offsets.
            auto cut = CreateOutputImage(picture, fit, frame, texts, textColour);
            return AnyOutputCut{std::move(cut.refusal), std::move(cut.output), cut.left, cut.top};
        },
        working);
}

}  // namespace varno
