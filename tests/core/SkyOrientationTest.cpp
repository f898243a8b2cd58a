// The sky's orientation in a picture: the parallactic angle, turns and flips, north up.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Unit2/ObservationTime.h"
#include "Unit2/SkyOrientation.h"
#include "Unit2/SolarEphemeris.h"

namespace varno {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// A direction counter-clockwise from up as a screen vector (y downwards).
struct Direction {
    double x;
    double y;
};
Direction DirectionOf(double angle) {
    return {-std::sin(angle * kDegree), -std::cos(angle * kDegree)};
}
double AngleOf(Direction d) {
    return std::atan2(-d.x, -d.y) / kDegree;
}
// East as a screen vector from the sky: a quarter turn from north, its sense by the mirror.
Direction EastOf(const SkyOrientation& sky) {
    return DirectionOf(sky.northAngle + (sky.mirrored ? -90.0 : 90.0));
}

// The turns move screen vectors as they move the pixels (Turns.h): the sky after a turn must
// put north and east where the turned vectors point.
TEST(SkyOrientationTest, TurnsMoveNorthAndEastWithThePixels) {
    struct Row {
        PictureTurn turn;
        const char* name;
        Direction (*move)(Direction);
    };
    const std::vector<Row> rows{
        {PictureTurn::Flip, "flip", [](Direction d) { return Direction{d.x, -d.y}; }},
        {PictureTurn::Mirror, "mirror", [](Direction d) { return Direction{-d.x, d.y}; }},
        {PictureTurn::Half, "half", [](Direction d) { return Direction{-d.x, -d.y}; }},
        // (x, y) goes to (H - 1 - y, x) and (y, W - 1 - x).
        {PictureTurn::QuarterClockwise, "cw", [](Direction d) { return Direction{-d.y, d.x}; }},
        {PictureTurn::QuarterCounterClockwise, "ccw",
         [](Direction d) { return Direction{d.y, -d.x}; }},
    };
    for (const Row& row : rows) {
        for (const bool mirrored : {false, true}) {
            const SkyOrientation sky{33.0, mirrored};
            const SkyOrientation turned = SkyAfterTurn(sky, row.turn);
            const Direction north = row.move(DirectionOf(sky.northAngle));
            const Direction east = row.move(EastOf(sky));
            EXPECT_NEAR(std::remainder(turned.northAngle - AngleOf(north), 360.0), 0.0, 1e-9)
                << row.name;
            const Direction turnedEast = EastOf(turned);
            EXPECT_NEAR(turnedEast.x, east.x, 1e-9) << row.name;
            EXPECT_NEAR(turnedEast.y, east.y, 1e-9) << row.name;
        }
    }
}

TEST(SkyOrientationTest, NorthUpTurnsSolarNorthToUp) {
    struct Row {
        SkyOrientation sky;
        double P;
        double rotation;  // clockwise
    };
    const std::vector<Row> rows{
        {{0.0, false}, 0.0, 0.0},
        {{0.0, false}, 20.0, 20.0},    // solar north 20 degrees left of up: turn clockwise
        {{0.0, false}, -20.0, -20.0},
        {{90.0, false}, 10.0, 100.0},  // celestial north left
        {{0.0, true}, 20.0, -20.0},    // mirrored: east and P turn the other way
        {{170.0, false}, 25.0, -165.0},
        {{-100.0, true}, -85.0, -15.0},
    };
    for (const Row& row : rows) {
        const double rotation = NorthUpRotation(row.sky, row.P);
        EXPECT_NEAR(rotation, row.rotation, 1e-9) << row.sky.northAngle << " " << row.P;
        // After that turn solar north is up.
        EXPECT_NEAR(SolarNorthAngle(SkyAfterRotation(row.sky, rotation), row.P), 0.0, 1e-9);
    }
}

TEST(SkyOrientationTest, PlansCarryTheSkyThroughResidualAndTurns) {
    const SkyOrientation sky{12.0, false};
    // 200 degrees: a residual of 20 and a half turn, 200 in all.
    EXPECT_NEAR(SkyAfterPlan(sky, PlanRotation(RotationMode::None, 200.0)).northAngle,
                NormalisedAngle(12.0 - 200.0), 1e-9);
    const SkyOrientation flipped = SkyAfterPlan(sky, PlanRotation(RotationMode::Flip, 0.0));
    EXPECT_TRUE(flipped.mirrored);
    EXPECT_NEAR(flipped.northAngle, 168.0, 1e-9);
}

double Utc(int year, int month, int day, int hour, int minute) {
    return UtcSecondsOf(year, month, day, hour, minute, 0.0);
}

// The parallactic angle: zero on the meridian, opposite on either side of it, +-90 for a Sun
// on the celestial equator seen from the Earth's equator, zero at the pole; and the alt-
// azimuth camera's north follows it clockwise.
TEST(SkyOrientationTest, ParallacticAngleAtKnownPlaces) {
    const double utc = Utc(2024, 3, 20, 12, 0);  // near the equinox: declination near 0
    const SolarEphemeris sun = SolarEphemerisAt(utc);
    ASSERT_LT(std::abs(sun.declination), 0.5);
    // The longitude where the Sun stands on the meridian at this moment.
    const double sidereal = GreenwichSiderealDegrees(JulianDayOf(utc));
    const double meridian = std::remainder(sun.rightAscension - sidereal, 360.0);
    EXPECT_NEAR(ParallacticAngle(utc, {48.0, meridian}), 0.0, 1e-6);
    const double after = ParallacticAngle(utc, {48.0, meridian + 30.0});  // afternoon there
    const double before = ParallacticAngle(utc, {48.0, meridian - 30.0});
    EXPECT_GT(after, 10.0);
    EXPECT_NEAR(after, -before, 0.01);
    // (off by the declination over tan 40 degrees)
    EXPECT_NEAR(std::abs(ParallacticAngle(utc, {0.0, meridian + 40.0})), 90.0,
                std::abs(sun.declination) / std::tan(40.0 * kDegree) + 0.01);
    EXPECT_NEAR(ParallacticAngle(utc, {90.0, 15.0}), 0.0, 1e-6);
    // Half an hour after noon at 48 degrees north, tan q = sin H / (tan phi cos d - sin d cos H).
    const double H = 30.0 * kDegree;
    const double expected =
        std::atan2(std::sin(H), std::tan(48.0 * kDegree) * std::cos(sun.declination * kDegree) -
                                    std::sin(sun.declination * kDegree) * std::cos(H)) /
        kDegree;
    EXPECT_NEAR(after, expected, 0.01);
    EXPECT_NEAR(CameraSky(5.0, ObservingSite{48.0, meridian + 30.0}, utc).northAngle,
                5.0 - after, 1e-9);
    EXPECT_EQ(CameraSky(5.0, std::nullopt, utc), (SkyOrientation{5.0, false}));
}

}  // namespace
}  // namespace varno
