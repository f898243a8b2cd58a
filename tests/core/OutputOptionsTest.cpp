// The settings as start-up puts them into the options of "Rotate Image" and "Create Image".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Unit2/OutputOptions.h"

namespace varno {
namespace {

TEST(OutputOptionsTest, DefaultsGiveTheWindowsStartUpOptions) {
    // DefaultSettings gives a 500 x 500 frame with a 1-pixel black border, black text, the corner
    // texts unchanged, no rotation, nearest-neighbour sampling, and neither points nor circle
    // shown.
    const OutputOptions options = OutputOptionsFromSettings(DefaultSettings());
    EXPECT_EQ(options.frame.XSize, 500);
    EXPECT_EQ(options.frame.YSize, 500);
    EXPECT_TRUE(options.frame.BorderOn);
    EXPECT_EQ(options.frame.BorderWidth, 1);
    EXPECT_EQ(options.frame.BorderColour, kBlack);
    EXPECT_EQ(options.textColour, kBlack);
    EXPECT_EQ(options.texts, DefaultSettings().Corners);
    EXPECT_EQ(options.rotationMode, RotationMode::None);
    EXPECT_EQ(options.rotationAngle, 0.0);
    EXPECT_EQ(options.sampler, Sampler::NearestNeighbour);
    EXPECT_FALSE(options.showPoints);
    EXPECT_FALSE(options.showCircle);
}

TEST(OutputOptionsTest, ColourWordsSelectOnlyWhenExact) {
    struct Row {
        std::string word;
        PackedColour colour;
    };
    // Only the exact words "Black" and "White" choose a colour. Another case, an empty word or any
    // other colour falls back to black, for text and border alike.
    const std::vector<Row> rows{
        {"Black", kBlack}, {"White", kWhite}, {"white", kBlack}, {"", kBlack}, {"Red", kBlack}};
    for (const Row& row : rows) {
        Settings settings;
        settings.TextColourWord = row.word;
        settings.BorderColourWord = row.word;
        const OutputOptions options = OutputOptionsFromSettings(settings);
        EXPECT_EQ(options.textColour, row.colour) << row.word;
        EXPECT_EQ(options.frame.BorderColour, row.colour) << row.word;
    }
}

TEST(OutputOptionsTest, RotationFollowsTheStartUpPrecedence) {
    struct Row {
        bool flip;
        bool mirror;
        double angle;
        RotationMode mode;
        double keptAngle;
    };
    // Mirror outranks flip, and either one sets the angle to 0. -180 is kept as 180, and any other
    // angle, even one beyond 360, passes unchanged.
    const std::vector<Row> rows{
        {true, true, 33.0, RotationMode::Mirror, 0.0},  // mirror wins, the angle goes to 0
        {true, false, 33.0, RotationMode::Flip, 0.0},
        {false, false, -180.0, RotationMode::None, 180.0},  // the preset button's angle
        {false, false, -90.0, RotationMode::None, -90.0},
        {false, false, 12.5, RotationMode::None, 12.5},  // a free angle stays
        {false, false, 450.0, RotationMode::None, 450.0},
    };
    for (const Row& row : rows) {
        Settings settings;
        settings.Flip = row.flip;
        settings.Mirror = row.mirror;
        settings.RotationAngle = row.angle;
        const OutputOptions options = OutputOptionsFromSettings(settings);
        EXPECT_EQ(options.rotationMode, row.mode) << row.flip << row.mirror << row.angle;
        EXPECT_EQ(options.rotationAngle, row.keptAngle) << row.flip << row.mirror << row.angle;
    }
}

TEST(OutputOptionsTest, OnlyInterpolationOneIsNearestNeighbour) {
    // 1 gives nearest neighbour. Every other value, including 0 and negatives, gives bilinear.
    for (const int interpolation : {1, 2, 0, 7, -1}) {
        Settings settings;
        settings.Interpolation = interpolation;
        EXPECT_EQ(OutputOptionsFromSettings(settings).sampler,
                  interpolation == 1 ? Sampler::NearestNeighbour : Sampler::Bilinear)
            << interpolation;
    }
}

TEST(OutputOptionsTest, StoredBorderOffKeepsItsWidthButSwitchingOffClearsIt) {
    Settings settings;
    settings.BorderOn = false;
    settings.BorderWidth = 7;
    OutputOptions options = OutputOptionsFromSettings(settings);
    // Start-up shows the stored width in the disabled edit, and it counts in the size.
    EXPECT_FALSE(options.frame.BorderOn);
    EXPECT_EQ(options.frame.BorderWidth, 7);
    // SX counts the 7-pixel width on both sides even though the border is off.
    EXPECT_EQ(OutputSizeOf(options.frame).SX, 514);

    // Switching on keeps the stored width. Switching off clears it to 0, and switching on again
    // leaves it at 0.
    SwitchBorder(options.frame, true);
    EXPECT_EQ(options.frame.BorderWidth, 7);
    SwitchBorder(options.frame, false);
    EXPECT_FALSE(options.frame.BorderOn);
    EXPECT_EQ(options.frame.BorderWidth, 0);
    SwitchBorder(options.frame, true);
    EXPECT_TRUE(options.frame.BorderOn);
    EXPECT_EQ(options.frame.BorderWidth, 0);  // checking again does not bring it back
}

}  // namespace
}  // namespace varno
