// The cut or the framing, then the styled corner texts.
#include "platform/StyledOutputCreation.h"

#include "platform/CornerTextDrawing.h"

namespace varno {

StyledOutput CreateStyledOutputImage(const Image& working, const DiskFit& fit,
                                     const OutputFrame& frame, const CornerTexts& texts,
                                     PackedColour textColour, const TextStyle& style) {
    OutputCut cut = CutOutputImage(working, fit, frame);
    StyledOutput styled;
    if (cut.refusal) {
        styled.refusal = std::move(cut.refusal);
        return styled;
    }
    styled.output = std::move(cut.output);
    styled.cutTexts = DrawCornerTexts(styled.output, texts, textColour, style);
    return styled;
}

StyledOutput CreateFramedOutputImage(const Image& picture, const DiskFit& fit, bool diskFound,
                                     const OutputFrame& frame, const FramingOptions& options,
                                     const FramingTurn& turn, const CornerTexts& texts,
                                     PackedColour textColour, const TextStyle& style) {
    FramedCut cut = FrameOutputImage(picture, fit, diskFound, frame, options, turn);
    StyledOutput styled;
    if (cut.refusal) {
        styled.refusal = std::move(cut.refusal);
        return styled;
    }
    styled.output = std::move(cut.output);
    styled.cutTexts = DrawCornerTexts(styled.output, texts, textColour, style);
    return styled;
}

}  // namespace varno
