#include "Unit2/PictureAnalysis.h"

#include "Unit2/DiskAnalysis.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Tone.h"

namespace varno {
namespace {

// The tone test, then the analysis of the picture or of its grey version; the overloads of
// both take an 8-bit picture or the view of a deep one.
template <class Picture>
PictureAnalysis AnalyseEightBit(const Picture& picture) {
    PictureAnalysis analysis;
    analysis.isColour = IsColourImage(picture);
    analysis.found = analysis.isColour ? FindSolarDiskInGrey(picture, analysis.table, analysis.fit)
                                       : FindSolarDisk(picture, analysis.table, analysis.fit);
    return analysis;
}

}  // namespace

PictureAnalysis AnalysePicture(const Image& picture) {
    return AnalyseEightBit(picture);
}

PictureAnalysis AnalysePicture(const DeepImage& picture) {
    return AnalysePicture(NarrowingView(picture, EightBitScaleOf(picture)));
}

PictureAnalysis AnalysePicture(const NarrowingView& view) {
    return AnalyseEightBit(view);
}

}  // namespace varno
