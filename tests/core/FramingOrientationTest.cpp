// The Sun's geometry through exact framing, checked against the framing map itself: a point
// of the Sun projected in the picture and carried by the map lands where the framed geometry
// projects it, and north up folded into any turn, mirror or flip leaves solar north up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Unit2/FramingOrientation.h"

namespace varno {
namespace {

// One framing case: a turn with its mirror and flip, plus the scale applied to the disk.
struct Case {
    std::string name;
    FramingTurn turn;
    double scale;
};

const std::vector<Case>& Cases() {
    // Built once as a function-local static and shared by reference with both tests.
    static const std::vector<Case> cases{
        {"none", {}, 1.0},
        {"turned 37, scaled", {37.0, false, false}, 0.8},
        {"turned -120", {-120.0, false, false}, 1.3},
        {"quarter turn", {90.0, false, false}, 1.0},
        {"mirrored, scaled", {0.0, true, false}, 0.6},
        {"flipped", {0.0, false, true}, 2.0},
        {"turned and mirrored", {23.5, true, false}, 1.1},
        {"turned, mirrored and flipped", {-61.0, true, true}, 0.9},
    };
    return cases;
}

// Centres the framing on the fit. The 601 × 480 output has its centre at ((601 − 1) / 2, (480 − 1)
// / 2) = (300, 239.5), the figure both tests check against.
FramingRequest RequestOf(const DiskFit& fit, const FramingTurn& turn, double scale) {
    FramingRequest request;
    request.X0 = fit.X0;
    request.Y0 = fit.Y0;
    request.scale = scale;
    request.angle = turn.angle;
    request.mirror = turn.mirror;
    request.flip = turn.flip;
    request.width = 601;
    request.height = 480;
    return request;
}

// The output position whose source the map says is (x, y).
PlanePoint OutputOf(const FramingMap& map, double x, double y) {
    // Solves x = ax·u + bx·v + cx and y = ay·u + by·v + cy for (u, v) by Cramer's rule. det is the
    // determinant of the map's 2 × 2 linear part.
    const double det = map.ax * map.by - map.bx * map.ay;
    const double dx = x - map.cx;
    const double dy = y - map.cy;
    return {(map.by * dx - map.bx * dy) / det, (map.ax * dy - map.ay * dx) / det};
}

HeliographicGeometry PictureGeometry(const SkyOrientation& sky) {
    HeliographicGeometry geometry;
    // The disk centre, radius, B0 and P are deliberately not round, so that no term cancels by
    // chance.
    geometry.disk = {312.7, 281.4, 203.9};
    geometry.B0 = 5.8;
    geometry.P = -17.3;
    geometry.sky = sky;
    return geometry;
}

TEST(FramingOrientationTest, FramedGeometryProjectsWhereTheMapCarriesThePicturesPoints) {
    // One plain sky and one mirrored sky, each turned by a different angle.
    for (const SkyOrientation& sky : {SkyOrientation{28.0, false}, SkyOrientation{-140.0, true}}) {
        const HeliographicGeometry picture = PictureGeometry(sky);
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name + (sky.mirrored ? ", mirrored sky" : ""));
            const FramingRequest request = RequestOf(picture.disk, c.turn, c.scale);
            const FramingMap map = FramingMapOf(request);
            const HeliographicGeometry framed = GeometryAfterFraming(picture, request);
            EXPECT_NEAR(framed.disk.X0, 300.0, 1e-9);  // the output's centre
            EXPECT_NEAR(framed.disk.Y0, 239.5, 1e-9);
            EXPECT_NEAR(framed.disk.R, picture.disk.R * c.scale, 1e-9);
            // A 5 × 5 grid of latitudes and longitudes from −60° to 60° in 30° steps, all on the
            // visible side.
            for (int lat = -60; lat <= 60; lat += 30) {
                for (int lon = -60; lon <= 60; lon += 30) {
                    const ProjectedPoint inPicture = ProjectAnywhere(lat, lon, picture);
                    const PlanePoint carried = OutputOf(map, inPicture.point.x, inPicture.point.y);
                    const ProjectedPoint inOutput = ProjectAnywhere(lat, lon, framed);
                    EXPECT_NEAR(inOutput.point.x, carried.x, 1e-6) << lat << "/" << lon;
                    EXPECT_NEAR(inOutput.point.y, carried.y, 1e-6) << lat << "/" << lon;
                }
            }
        }
    }
}

TEST(FramingOrientationTest, NorthUpFoldedIntoAnyTurnBringsSolarNorthUp) {
    const double P = 24.6;
    for (const SkyOrientation& sky :
         {SkyOrientation{0.0, false}, SkyOrientation{75.0, false}, SkyOrientation{-170.0, true}}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.name);
            // Folding in north up may change only the angle; mirror and flip must come through
            // unchanged.
            const FramingTurn turn = WithNorthUp(c.turn, sky, P);
            EXPECT_EQ(turn.mirror, c.turn.mirror);
            EXPECT_EQ(turn.flip, c.turn.flip);
            // Solar north, projected on the picture and carried by the map, points up.
            HeliographicGeometry picture = PictureGeometry(sky);
            picture.P = P;
            // With B0 at 0 the north pole lies on the limb, R from the disk centre. Once carried,
            // it must sit straight above the output's centre.
            picture.B0 = 0.0;
            const FramingRequest request = RequestOf(picture.disk, turn, c.scale);
            const ProjectedPoint pole = ProjectAnywhere(90.0, 0.0, picture);
            const PlanePoint carried = OutputOf(FramingMapOf(request), pole.point.x, pole.point.y);
            EXPECT_NEAR(carried.x, 300.0, 1e-6);
            // The 0.99 leaves slack for rounding: the pole must lie almost a full scaled radius
            // above the centre row.
            EXPECT_LT(carried.y, 239.5 - 0.99 * picture.disk.R * c.scale);
        }
    }
}

}  // namespace
}  // namespace varno
