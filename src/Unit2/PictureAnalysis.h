// What opening a picture does between loading it and showing it: the tone test, the grey
// version for the analysis of a coloured picture, and the disk analysis.
#pragma once

#include "Unit2/DiskTypes.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Image.h"

namespace varno {

struct PictureAnalysis {
    bool isColour = false;  // IsColourImage: the analysis ran on the grey version
    bool found = false;     // FindSolarDisk's answer: an edge point was left after the fit
    EdgeTable table{};
    DiskFit fit{};
};

// The picture itself is not changed: a coloured one is analysed through its grey version
// (exactly what ConvertToGrey would give) without converting a copy of it.
PictureAnalysis AnalysePicture(const Image& picture);

// A deep picture is analysed through its 8-bit view (see EightBitView): a widened 8-bit
// picture gives exactly the analysis of the 8-bit one.
PictureAnalysis AnalysePicture(const DeepImage& picture);
// The same on a view already made, which is read only where the analysis looks.
PictureAnalysis AnalysePicture(const NarrowingView& view);

}  // namespace varno
