// "Create Image" from the cut to the texts: the output picture the window shows and saves
// and the command-line tool writes.
#pragma once

#include "Unit2/OutputCut.h"
#include "Unit2/Picture.h"
#include "Unit2/Settings.h"

namespace varno {

// Cuts the output around the disk centre, paints the border and draws the four corner texts
// in the text colour. A refused size comes back as the refusal with no picture. Needs a
// QGuiApplication for the texts.
OutputCut CreateOutputImage(const Image& working, const DiskFit& fit, const OutputFrame& frame,
                            const CornerTexts& texts, PackedColour textColour);
// The output of a picture of either depth, at that depth.
struct AnyOutputCut {
    std::optional<std::string> refusal;
    PicturePixels output;
    int left = 0;
    int top = 0;
};
AnyOutputCut CreateOutputImage(const PicturePixels& working, const DiskFit& fit,
                               const OutputFrame& frame, const CornerTexts& texts,
                               PackedColour textColour);

// The same for a deep picture: the output keeps its depth.
DeepOutputCut CreateOutputImage(const DeepImage& working, const DiskFit& fit,
                                const OutputFrame& frame, const CornerTexts& texts,
                                PackedColour textColour);

}  // namespace varno
