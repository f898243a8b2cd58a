// The options that "Rotate Image" and "Create Image" work with, as the main window holds them
// once it has put the settings file into its controls.
#pragma once

#include "Unit2/OutputCut.h"
#include "Unit2/Resampling.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/Settings.h"

namespace varno {

struct OutputOptions {
    OutputFrame frame;
    CornerTexts texts;
    PackedColour textColour = kBlack;
    RotationMode rotationMode = RotationMode::None;
    double rotationAngle = 0.0;  // degrees, clockwise on screen
    Sampler sampler = Sampler::NearestNeighbour;
    bool showPoints = false;  // the Display menu's "&Points"
    bool showCircle = false;  // and "&Circle"
};

// What start-up makes of the settings: sizes, texts and the border as stored (a border that
// is off keeps its stored width, which still counts in the output size); a colour word other
// than "Black" and "White" leaves black; Mirror wins over Flip, and an angle of exactly 0, 90,
// -90, 180 or -180 is a preset (-180 becomes 180); interpolation 1 is nearest neighbour,
// anything else bilinear.
OutputOptions OutputOptionsFromSettings(const Settings& settings);

// The border check box: switching the border off also sets its width to 0, switching it on
// keeps the width it has.
void SwitchBorder(OutputFrame& frame, bool on);

}  // namespace varno
