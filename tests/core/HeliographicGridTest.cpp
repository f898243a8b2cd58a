// The heliographic projection, grid and compass: points land where an orthographic
// projection of the fitted disk puts them, also after each of the eight flips and turns.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Unit2/Compass.h"
#include "Unit2/HeliographicGrid.h"
#include "Unit2/HeliographicProjection.h"
#include "Unit2/RotationPlan.h"

namespace varno {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The orthographic projection built another way: the point on the sphere in the observer's
// frame with solar north up and west to the right, mirrored left to right for a mirror
// image, then turned counter-clockwise on the screen by the angle of solar north.
std::optional<PlanePoint> Orthographic(double latitude, double longitude,
                                         const HeliographicGeometry& g) {
    const double phi = latitude * kDegree;
    const double lambda = (longitude - g.centralLongitude) * kDegree;
    const double b0 = g.B0 * kDegree;
    const double v[3] = {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
                         std::sin(phi)};
    const double observer[3] = {std::cos(b0), 0.0, std::sin(b0)};
    const double skyNorth[3] = {-std::sin(b0), 0.0, std::cos(b0)};
    const double z = v[0] * observer[0] + v[2] * observer[2];
    if (z < 0.0) {
        return std::nullopt;
    }
    double dx = g.disk.R * v[1];
    const double dy = -g.disk.R * (v[0] * skyNorth[0] + v[2] * skyNorth[2]);
    if (g.sky.mirrored) {
        dx = -dx;
    }
    const double s = (g.sky.mirrored ? g.sky.northAngle - g.P : g.sky.northAngle + g.P) * kDegree;
    return PlanePoint{g.disk.X0 + dx * std::cos(s) + dy * std::sin(s),
                        g.disk.Y0 - dx * std::sin(s) + dy * std::cos(s)};
}

HeliographicGeometry SomeGeometry() {
    HeliographicGeometry g;
    g.disk = {140.3, 131.7, 100.4};
    g.B0 = 5.2;
    g.P = -17.3;
    g.sky = {23.0, false};
    return g;
}

TEST(ProjectHeliographicTest, KnownPointsOfTheDisk) {
    HeliographicGeometry g;
    g.disk = {100.0, 80.0, 50.0};
    struct Row {
        double B0, P, north;
        bool mirrored;
        double lat, lon;
        double x, y;
    };
    const double c7 = 50.0 * std::cos(7.0 * kDegree);
    const std::vector<Row> rows{
        {0, 0, 0, false, 0, 0, 100, 80},       // the centre
        {0, 0, 0, false, 0, 90, 150, 80},      // west limb right
        {0, 0, 0, false, 0, -90, 50, 80},      // east limb left
        {0, 0, 0, false, 90, 0, 100, 30},      // north pole up
        {0, 0, 0, true, 0, 90, 50, 80},        // mirrored: west left
        {0, 30, 0, false, 90, 0, 100 - 25, 80 - 50 * std::cos(30 * kDegree)},  // P east
        {0, 0, 90, false, 90, 0, 50, 80},      // celestial north left
        {7, 0, 0, false, 90, 0, 100, 80 - c7},  // the tilted pole lies short of the limb
        {7, 0, 0, false, 7, 0, 100, 80},        // latitude B0 at the centre
    };
    for (const Row& row : rows) {
        g.B0 = row.B0;
        g.P = row.P;
        g.sky = {row.north, row.mirrored};
        const auto p = ProjectHeliographic(row.lat, row.lon, g);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, row.x, 1e-9) << row.lat << "/" << row.lon;
        EXPECT_NEAR(p->y, row.y, 1e-9) << row.lat << "/" << row.lon;
    }
    g = {};
    g.disk = {100.0, 80.0, 50.0};
    g.B0 = 7.0;
    EXPECT_FALSE(ProjectHeliographic(-90.0, 0.0, g));  // the south pole is turned away
    EXPECT_FALSE(ProjectHeliographic(0.0, 120.0, g));
    g.centralLongitude = 238.6;  // Carrington longitudes
    EXPECT_NEAR(ProjectHeliographic(7.0, 238.6, g)->x, 100.0, 1e-9);
}

struct TurnCase {
    std::string name;
    std::vector<PictureTurn> turns;
};

// The eight ways a picture can lie after flips and quarter turns.
std::vector<TurnCase> EightTurns() {
    using T = PictureTurn;
    return {{"as taken", {}},
            {"quarter cw", {T::QuarterClockwise}},
            {"half", {T::Half}},
            {"quarter ccw", {T::QuarterCounterClockwise}},
            {"flip", {T::Flip}},
            {"mirror", {T::Mirror}},
            {"flip, quarter cw", {T::Flip, T::QuarterClockwise}},
            {"mirror, quarter cw", {T::Mirror, T::QuarterClockwise}}};
}

// Where the turns take the picture position p of a width x height picture.
PlanePoint Moved(PlanePoint p, const std::vector<PictureTurn>& turns, int width, int height) {
    for (const PictureTurn turn : turns) {
        const double lastX = width - 1.0;
        const double lastY = height - 1.0;
        switch (turn) {
            case PictureTurn::Flip:
                p = {p.x, lastY - p.y};
                break;
            case PictureTurn::Mirror:
                p = {lastX - p.x, p.y};
                break;
            case PictureTurn::Half:
                p = {lastX - p.x, lastY - p.y};
                break;
            case PictureTurn::QuarterClockwise:
                p = {lastY - p.y, p.x};
                std::swap(width, height);
                break;
            case PictureTurn::QuarterCounterClockwise:
                p = {p.y, lastX - p.x};
                std::swap(width, height);
                break;
        }
    }
    return p;
}

// The grid is drawn once on the picture as taken; the picture is turned by each of the eight
// ways and the geometry with it. Every crossing of the grid lies within 0.5 pixel of where the
// orthographic projection of the turned geometry puts it, on a drawn pixel of the turned
// picture, and that position is where the turn took the crossing of the picture as taken.
TEST(HeliographicGridTest, CrossingsStayTrueAfterEachOfTheEightTurns) {
    constexpr int kWidth = 301;
    constexpr int kHeight = 263;
    constexpr PackedColour kGrid = 0x00FF00;
    const HeliographicGeometry geometry = SomeGeometry();
    Image picture(kWidth, kHeight, kBlack);
    const PixelRect touched = DrawHeliographicGrid(picture, geometry, 15.0, kGrid);
    ASSERT_FALSE(touched.empty());

    for (const TurnCase& turnCase : EightTurns()) {
        Image turned = picture;
        HeliographicGeometry turnedGeometry = geometry;
        int width = kWidth;
        int height = kHeight;
        for (const PictureTurn turn : turnCase.turns) {
            turned = ApplyTurn(turned, turn);
            turnedGeometry = GeometryAfterTurn(turnedGeometry, turn, width, height);
            width = turned.width();
            height = turned.height();
        }
        int checked = 0;
        for (int lat = -75; lat <= 75; lat += 15) {
            for (int lon = -90; lon <= 90; lon += 15) {
                const auto truth = Orthographic(lat, lon, turnedGeometry);
                const auto before = Orthographic(lat, lon, geometry);
                const auto drawn = ProjectHeliographic(lat, lon, turnedGeometry);
                ASSERT_EQ(truth.has_value(), drawn.has_value()) << turnCase.name;
                if (!truth) {
                    continue;
                }
                const PlanePoint moved = Moved(*before, turnCase.turns, kWidth, kHeight);
                EXPECT_NEAR(truth->x, moved.x, 1e-9) << turnCase.name << " " << lat << "/" << lon;
                EXPECT_NEAR(truth->y, moved.y, 1e-9) << turnCase.name << " " << lat << "/" << lon;
                EXPECT_NEAR(drawn->x, truth->x, 1e-9);
                EXPECT_NEAR(drawn->y, truth->y, 1e-9);
                const int x = static_cast<int>(std::floor(truth->x + 0.5));
                const int y = static_cast<int>(std::floor(truth->y + 0.5));
                ASSERT_LE(std::abs(x - truth->x), 0.5);
                ASSERT_LE(std::abs(y - truth->y), 0.5);
                EXPECT_EQ(turned.pixel(x, y), kGrid)
                    << turnCase.name << ": crossing " << lat << "/" << lon << " at " << x << ","
                    << y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 60) << turnCase.name;
    }
}

// A resampled turn and the cut of the output carry the geometry too.
TEST(HeliographicGridTest, GeometryFollowsResampledTurnsAndTheCut) {
    const HeliographicGeometry geometry = SomeGeometry();
    const auto before = *ProjectHeliographic(30.0, 15.0, geometry);
    const HeliographicGeometry turned = GeometryAfterRotation(geometry, 30.0);
    const auto after = *ProjectHeliographic(30.0, 15.0, turned);
    // Clockwise by 30 degrees about the disk centre (Resampling.h).
    const double dx = before.x - geometry.disk.X0;
    const double dy = before.y - geometry.disk.Y0;
    const double c = std::cos(30.0 * kDegree);
    const double s = std::sin(30.0 * kDegree);
    EXPECT_NEAR(after.x, geometry.disk.X0 + dx * c - dy * s, 1e-9);
    EXPECT_NEAR(after.y, geometry.disk.Y0 + dx * s + dy * c, 1e-9);
    const auto cut = *ProjectHeliographic(30.0, 15.0, GeometryAfterCut(geometry, 40.0, -3.0));
    EXPECT_NEAR(cut.x, before.x - 40.0, 1e-9);
    EXPECT_NEAR(cut.y, before.y + 3.0, 1e-9);
}

// Only the visible hemisphere is drawn: nothing beyond the limb but the axis and nothing of
// the far side's meridians.
TEST(HeliographicGridTest, DrawsTheVisibleHemisphereAndTheAxisOnly) {
    HeliographicGeometry g = SomeGeometry();
    g.B0 = 7.0;
    Image picture(300, 280, kBlack);
    DrawHeliographicGrid(picture, g, 30.0, kWhite);
    const double north = SolarNorthAngle(g) * kDegree;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != kWhite) {
                continue;
            }
            const double dx = x - g.disk.X0;
            const double dy = y - g.disk.Y0;
            const double r = std::hypot(dx, dy);
            if (r > g.disk.R + 1.0) {
                // Off the disk only the axis: along solar north, out to 1.15 radii.
                const double across = std::abs(dx * std::cos(north) - dy * std::sin(north));
                EXPECT_LE(across, 1.0) << x << "," << y;
                EXPECT_LE(r, 1.15 * g.disk.R + 1.0) << x << "," << y;
            }
        }
    }
    // A crossing near the southern limb, still in sight, is drawn.
    const auto near = ProjectHeliographic(-60.0, 60.0, g);
    ASSERT_TRUE(near);
    EXPECT_EQ(picture.pixel(static_cast<int>(std::floor(near->x + 0.5)),
                            static_cast<int>(std::floor(near->y + 0.5))),
              kWhite);
}

// Deep pictures get the very same pixels in their own colour.
TEST(HeliographicGridTest, DeepPicturesGetTheSamePixels) {
    const HeliographicGeometry g = SomeGeometry();
    Image picture(300, 280, kBlack);
    DeepImage deep(300, 280, kDeepBlack);
    EXPECT_EQ(DrawHeliographicGrid(picture, g, 15.0, kWhite),
              DrawHeliographicGrid(deep, g, 15.0, DeepGrey(kDeepMax)));
    EXPECT_EQ(DrawCompass(picture, g, CompassNorth::Solar, kRed),
              DrawCompass(deep, g, CompassNorth::Solar, DeepFromPacked(kRed)));
    for (int y = 0; y < 280; ++y) {
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(DeepFromPacked(picture.pixel(x, y)), deep.pixel(x, y)) << x << "," << y;
        }
    }
}

// The compass' ticks point where north and east lie: for the sky, or for the Sun's axis.
TEST(CompassTest, MarkersPointNorthAndEast) {
    HeliographicGeometry g = SomeGeometry();
    struct Row {
        CompassNorth kind;
        bool mirrored;
        double north;
        double east;
    };
    const std::vector<Row> rows{
        {CompassNorth::Celestial, false, 23.0, 113.0},
        {CompassNorth::Celestial, true, 23.0, -67.0},
        {CompassNorth::Solar, false, 23.0 - 17.3, 23.0 - 17.3 + 90.0},
        {CompassNorth::Solar, true, 23.0 + 17.3, 23.0 + 17.3 - 90.0},
    };
    for (const Row& row : rows) {
        g.sky.mirrored = row.mirrored;
        const CompassDirections directions = CompassDirectionsOf(g, row.kind);
        EXPECT_NEAR(directions.north, row.north, 1e-9);
        EXPECT_NEAR(directions.east, row.east, 1e-9);
        // The first stroke is the north tick: from the limb outwards along north.
        const auto lines = CompassLines(g, row.kind);
        ASSERT_GE(lines.size(), 2u);
        const PixelPoint outer = lines.front().back();
        const double angle =
            std::atan2(-(outer.x - g.disk.X0), -(outer.y - g.disk.Y0)) / kDegree;
        EXPECT_NEAR(std::remainder(angle - row.north, 360.0), 0.0, 0.5);
    }
}

}  // namespace
}  // namespace varno
