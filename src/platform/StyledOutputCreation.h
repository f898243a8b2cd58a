// "Create Image" with the newer choices: corner texts anchored to their corners and of any
// size, and the exact road that centres and scales the disk by resampling. Reports which
// texts the output's edges cut.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "Unit2/CornerPlacement.h"
#include "Unit2/FramedOutput.h"
#include "Unit2/OutputCut.h"
#include "Unit2/Settings.h"

namespace varno {

template <typename Picture>
struct StyledOutputOf {
    std::optional<std::string> refusal;
    Picture output;
    std::array<bool, 4> cutTexts{};  // top-left, top-right, bottom-left, bottom-right
};
using StyledOutput = StyledOutputOf<Image>;

// The 1:1 cut as CreateOutputImage makes it, the texts placed and sized by the style. With
// the default style the output is CreateOutputImage's. Needs a QGuiApplication.
StyledOutput CreateStyledOutputImage(const Image& working, const DiskFit& fit,
                                     const OutputFrame& frame, const CornerTexts& texts,
                                     PackedColour textColour, const TextStyle& style);
StyledOutputOf<DeepImage> CreateStyledOutputImage(const DeepImage& working, const DiskFit& fit,
                                                  const OutputFrame& frame,
                                                  const CornerTexts& texts, PackedColour textColour,
                                                  const TextStyle& style);

// FrameOutputImage, then the texts over the border and the resampled picture, so they stay
// crisp. Needs a QGuiApplication.
StyledOutput CreateFramedOutputImage(const Image& picture, const DiskFit& fit, bool diskFound,
                                     const OutputFrame& frame, const FramingOptions& options,
                                     const FramingTurn& turn, const CornerTexts& texts,
                                     PackedColour textColour, const TextStyle& style);
StyledOutputOf<DeepImage> CreateFramedOutputImage(const DeepImage& picture, const DiskFit& fit,
                                                  bool diskFound, const OutputFrame& frame,
                                                  const FramingOptions& options,
                                                  const FramingTurn& turn, const CornerTexts& texts,
                                                  PackedColour textColour, const TextStyle& style);

}  // namespace varno
