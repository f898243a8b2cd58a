// The Sun's orientation choices through the options file and back; what cannot be read
// leaves the defaults, which ask for no ephemeris, so a hand-edited file never turns or marks
// an output unasked.
#include <gtest/gtest.h>

#include "Unit2/SunOptionsText.h"

namespace varno {
namespace {

TEST(SunOptionsText, RoundTripThroughTheFileText) {
    SunChoices chosen;
    chosen.time = "2024-05-03T08:15:00Z";
    chosen.northUp = true;
    chosen.cameraAngle = -12.345678901234;
    chosen.altAzimuth = true;
    chosen.latitude = 48.25;
    chosen.longitude = -3.5;
    chosen.grid = true;
    chosen.gridStep = 7.5;
    chosen.compass = true;
    chosen.compassNorth = CompassNorth::Solar;
    chosen.overlayColour = PackColour(0x12, 0xAB, 0xEF);
    OptionStore store;
    StoreSunChoices(store, chosen);
    EXPECT_EQ(store.text("sun.overlay_colour"), "#12ABEF");
    EXPECT_EQ(SunChoicesOf(ReadOptionsText(OptionsText(store))), chosen);
}

TEST(SunOptionsText, MissingAndUnreadableValuesAreTheDefaults) {
    EXPECT_EQ(SunChoicesOf(OptionStore{}), SunChoices{});
    EXPECT_FALSE(SunChoicesOf(OptionStore{}).needsEphemeris());
    const OptionStore odd = ReadOptionsText(
        "sun.north_up = yes\nsun.camera_angle = 400\nsun.latitude = 91\nsun.grid_step = 0\n"
        "sun.compass_north = magnetic\nsun.overlay_colour = #12345G\nsun.grid = on\n");
    EXPECT_EQ(SunChoicesOf(odd), SunChoices{});
}

TEST(SunOptionsText, HexColours) {
    EXPECT_EQ(ColourOfHexText("#FF0000"), PackColour(255, 0, 0));
    EXPECT_EQ(ColourOfHexText("#00ff7f"), PackColour(0, 255, 127));
    for (const char* wrong : {"", "#FFF", "FF0000", "#FF00001", "#GG0000", "red"}) {
        EXPECT_FALSE(ColourOfHexText(wrong)) << wrong;
    }
    EXPECT_EQ(ColourHexText(PackColour(1, 2, 254)), "#0102FE");
}

}  // namespace
}  // namespace varno
