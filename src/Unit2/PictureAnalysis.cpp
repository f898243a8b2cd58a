#include "Unit2/PictureAnalysis.h"

#include "Unit2/DiskAnalysis.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Tone.h"

namespace varno {

PictureAnalysis AnalysePicture(const Image& picture) {
    PictureAnalysis analysis;
    analysis.isColour = IsColourImage(picture);
    analysis.found = analysis.isColour ? FindSolarDiskInGrey(picture, analysis.table, analysis.fit)
                                       : FindSolarDisk(picture, analysis.table, analysis.fit);
    return analysis;
}

PictureAnalysis AnalysePicture(const DeepImage& picture) {
    return AnalysePicture(NarrowingView(picture, EightBitScaleOf(picture)));
}

PictureAnalysis AnalysePicture(const NarrowingView& view) {
    PictureAnalysis analysis;
    analysis.isColour = IsColourImage(view);
    analysis.found = analysis.isColour ? FindSolarDiskInGrey(view, analysis.table, analysis.fit)
                                       : FindSolarDisk(view, analysis.table, analysis.fit);
    return analysis;
}

}  // namespace varno
