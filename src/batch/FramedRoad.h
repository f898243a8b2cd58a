// The tool's road for one picture when the newer output choices are given: exact framing of
// the disk, or corner texts anchored to their corners or of another size.
#pragma once

#include <array>

#include "Unit2/CornerPlacement.h"
#include "Unit2/FramedOutput.h"
#include "batch/PictureRoad.h"

namespace varno::batch {

struct OutputChoices {
    FramingOptions framing;
    TextStyle textStyle;
    // Presses of "Rotate Image" the window made on the picture given, folded into exact
    // framing's one pass before the press the options ask for.
    FramingTurn pressed;

    // Whether the window's own road gives the output unchanged.
    bool plain() const { return !framing.exact() && textStyle == TextStyle{}; }
};

struct ChosenOutput {
    CreatedPicture created;
    std::array<bool, 4> cutTexts{};  // the texts the output's edges cut
};

// input: the finder's analysis of the picture when the caller has made it already.
// Without choices: CreateFromPicture (with the Sun's steps and the finder), and which texts it
// cut. With exact framing: opening (analysis and the overlays the options ask for), the output
// framed around the fitted disk with the press of "Rotate Image" folded into the same pass
// when rotate is set, the border and the texts, and the analysis of the output. The picture
// keeps its depth; every analysis is the finder's. With the Sun's steps, north up is folded
// into the same pass (or, without exact framing, is one more press as on the window's road),
// and the grid and compass are drawn last on the output, on the disk and sky carried through
// the turns, the scale and the cut. Needs a QGuiApplication for the texts.
ChosenOutput CreateChosenOutput(PicturePixels picture, const OutputOptions& options,
                                const OutputChoices& choices, bool rotate, const SunSteps* sun,
                                Finder finder, const PictureAnalysis* input = nullptr);

}  // namespace varno::batch
