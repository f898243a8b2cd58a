// "Create Image" in the window with the newer choices (the Sun's orientation, exact framing,
// anchored texts): the road of `varno create`, started from the picture the window has on
// show, so that the window and the tool give the same output.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Unit2/ObservationTime.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SunOptionsText.h"
#include "batch/CommandLine.h"
#include "batch/FramedRoad.h"

namespace varno::batch {

// The request `varno create` would get for these choices: a typed time that does not read as
// a time counts as none (the dialog does not let one through).
SunRequest SunRequestOf(const SunChoices& choices);

// The sky as the camera took the picture, after the window's presses of "Rotate Image".
SkyOrientation SkyAfterPresses(SkyOrientation sky, const std::vector<RotationPlan>& presses);

struct WindowCreation {
    // Unmarked, as the presses of "Rotate Image" left it; or, for exact framing, as opened,
    // with the presses folded into choices.pressed and its one resampling, as
    // `varno create --rotate` folds one.
    PicturePixels reference;
    PictureAnalysis analysis;  // of the reference, with the fit the window uses
    std::vector<RotationPlan> presses;  // since the picture was opened
    OutputOptions options;
    OutputChoices choices;
    SunChoices sun;
    std::optional<ObservationTime> time;  // the picture's, as the tool finds it
    Finder finder = Finder::Classic;
};

// Without a press the output is exactly the one `varno create` makes of the picture with the
// same options; after presses it is the tool's output of the picture as turned. A refusal
// is the size message, or that the Sun's steps need a time the picture does not tell.
struct WindowOutput {
    ChosenOutput chosen;
    std::string timeNote;  // what the tool's summary says of the time, when the Sun was used
};
WindowOutput CreateWindowOutput(WindowCreation creation);

// "The top-right text runs past the output's edge", or empty when no text is cut.
std::string CutTextsNote(const std::array<bool, 4>& cut);
// The cut texts and the time's note, each when there is one, joined by "; ".
std::string OutputNote(const std::array<bool, 4>& cut, const std::string& timeNote);

}  // namespace varno::batch
