// The cut or the framing, then the styled corner texts.
#include "platform/StyledOutputCreation.h"

#include "platform/CornerTextDrawing.h"

namespace varno {
namespace {

// Cut is taken by value so that its refusal or its output can be moved out. A refusal is passed on
// with a default output and no texts drawn. Otherwise the texts are drawn onto the output, and
// cutTexts keeps the four flags DrawCornerTexts returns.
template <typename Picture, typename Cut>
StyledOutputOf<Picture> WithTexts(Cut cut, const CornerTexts& texts, PackedColour textColour,
                                  const TextStyle& style) {
    StyledOutputOf<Picture> styled;
    if (cut.refusal) {
        styled.refusal = std::move(cut.refusal);
        return styled;
    }
    styled.output = std::move(cut.output);
    styled.cutTexts = DrawCornerTexts(styled.output, texts, textColour, style);
    return styled;
}

}  // namespace

// Each of the four entry points differs only in the picture's depth and in whether it is cut 1:1
// or framed. All of them end in WithTexts, so refusals and text drawing behave the same.
StyledOutput CreateStyledOutputImage(const Image& working, const DiskFit& fit,
                                     const OutputFrame& frame, const CornerTexts& texts,
                                     PackedColour textColour, const TextStyle& style) {
    return WithTexts<Image>(CutOutputImage(working, fit, frame), texts, textColour, style);
}

StyledOutputOf<DeepImage> CreateStyledOutputImage(const DeepImage& working, const DiskFit& fit,
                                                  const OutputFrame& frame,
                                                  const CornerTexts& texts, PackedColour textColour,
                                                  const TextStyle& style) {
    return WithTexts<DeepImage>(CutOutputImage(working, fit, frame), texts, textColour, style);
}

// The texts are drawn after FrameOutputImage has built the border and the resampled picture, so
// they lie on top of both and are never resampled.
StyledOutput CreateFramedOutputImage(const Image& picture, const DiskFit& fit, bool diskFound,
                                     const OutputFrame& frame, const FramingOptions& options,
                                     const FramingTurn& turn, const CornerTexts& texts,
                                     PackedColour textColour, const TextStyle& style) {
    return WithTexts<Image>(FrameOutputImage(picture, fit, diskFound, frame, options, turn), texts,
                            textColour, style);
}

StyledOutputOf<DeepImage> CreateFramedOutputImage(const DeepImage& picture, const DiskFit& fit,
                                                  bool diskFound, const OutputFrame& frame,
                                                  const FramingOptions& options,
                                                  const FramingTurn& turn, const CornerTexts& texts,
                                                  PackedColour textColour, const TextStyle& style) {
    return WithTexts<DeepImage>(FrameOutputImage(picture, fit, diskFound, frame, options, turn),
                                texts, textColour, style);
}

}  // namespace varno
