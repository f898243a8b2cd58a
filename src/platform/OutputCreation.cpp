#include "platform/OutputCreation.h"

#include "platform/CornerTextDrawing.h"

namespace varno {

OutputCut CreateOutputImage(const Image& working, const DiskFit& fit, const OutputFrame& frame,
                            const CornerTexts& texts, PackedColour textColour) {
    OutputCut cut = CutOutputImage(working, fit, frame);
    if (!cut.refusal) {
        DrawCornerTexts(cut.output, texts, textColour);
    }
    return cut;
}

}  // namespace varno
