/*
 * Turns the stored settings into the options the main window works with, and applies the border
 * check box to an output frame. OutputOptionsFromSettings copies sizes, texts and flags, maps the
 * colour words through ColourOfWord, and lets StartupRotationPreset choose a preset that replaces
 * the stored angle and may set the mode.
 */
#include "Unit2/OutputOptions.h"

#include "Unit2/ColourWords.h"
#include "Unit2/RotationPresets.h"

namespace varno {

OutputOptions OutputOptionsFromSettings(const Settings& settings) {
    OutputOptions options;
    options.frame.XSize = settings.XSize;
    options.frame.YSize = settings.YSize;
    options.frame.BorderOn = settings.BorderOn;
    options.frame.BorderWidth = settings.BorderWidth;
    // The window's colour fields start at 0 and only a known word changes them.
    options.frame.BorderColour = ColourOfWord(settings.BorderColourWord).value_or(kBlack);
    options.textColour = ColourOfWord(settings.TextColourWord).value_or(kBlack);
    options.texts = settings.Corners;

    options.rotationAngle = settings.RotationAngle;
    // The preset's own angle replaces the stored one; a preset other than Flip or Mirror leaves
    // the mode None.
    if (const auto preset =
            StartupRotationPreset(settings.Flip, settings.Mirror, settings.RotationAngle)) {
        options.rotationAngle = PresetAngle(*preset);
        if (*preset == RotationPreset::Flip) {
            options.rotationMode = RotationMode::Flip;
        } else if (*preset == RotationPreset::Mirror) {
            options.rotationMode = RotationMode::Mirror;
        }
    }
    // Only 1 picks nearest neighbour; 0, 2 or any other stored value gives bilinear.
    options.sampler = settings.Interpolation == 1 ? Sampler::NearestNeighbour : Sampler::Bilinear;
    options.showPoints = settings.ShowPoints;
    options.showCircle = settings.ShowCircle;
    return options;
}

void SwitchBorder(OutputFrame& frame, bool on) {
    frame.BorderOn = on;
    // A width of 0 drops the border out of OutputSizeOf; switching back on does not bring the old
    // width back.
    if (!on) {
        frame.BorderWidth = 0;
    }
}

}  // namespace varno
