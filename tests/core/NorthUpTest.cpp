// North up on a synthetic Sun whose solar north is marked by a spot: after the turn the
// program plans from P and the camera's orientation, the spot lies straight above the
// fitted centre.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SkyOrientation.h"
#include "Unit2/SolarEphemeris.h"

namespace varno {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kDiskLevel = 200.0;

// A flat disk with one dark spot 0.85 radii out in the direction given (counter-clockwise
// from up).
Image MarkedSun(double spotAngle) {
    testing::SunOptions sun;
    sun.width = 600;
    sun.height = 560;
    sun.centreX = 301.3;
    sun.centreY = 277.8;
    sun.radius = 235.0;
    sun.limbDarkening = 0.0;
    sun.diskLevel = kDiskLevel;
    const double reach = 0.85 * sun.radius;
    sun.spots.push_back({sun.centreX - reach * std::sin(spotAngle * kDegree),
                         sun.centreY - reach * std::cos(spotAngle * kDegree), 11.0, 0.2});
    return testing::DrawSyntheticSun(sun);
}

// Where the spot lies seen from the fitted centre, counter-clockwise from up: the centroid of
// the darkness inside the disk.
double SpotAngle(const Image& picture, const DiskFit& fit) {
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (std::hypot(x - fit.X0, y - fit.Y0) > 0.95 * fit.R) {
                continue;
            }
            const double dark = kDiskLevel - BlueOf(picture.pixel(x, y));
            if (dark > 8.0) {
                sum += dark;
                sx += dark * x;
                sy += dark * y;
            }
        }
    }
    EXPECT_GT(sum, 0.0);
    return std::atan2(-(sx / sum - fit.X0), -(sy / sum - fit.Y0)) / kDegree;
}

TEST(NorthUpTest, SolarNorthLandsWithinFiveHundredthsOfADegreeOfUp) {
    const double utc = *ParseIsoTime("2024-04-07T10:00:00Z");  // P near its least, -26.3
    const SolarEphemeris sun = SolarEphemerisAt(utc);
    struct Row {
        std::string name;
        double cameraAngle;
        std::optional<ObservingSite> site;
        RotationMode before;  // a flip or mirror pressed first
        Sampler sampler;
    };
    const std::vector<Row> rows{
        {"equatorial", 12.5, std::nullopt, RotationMode::None, Sampler::Bilinear},
        {"upside down", 171.0, std::nullopt, RotationMode::None, Sampler::Bilinear},
        {"alt-azimuth", -40.0, ObservingSite{48.2, 16.4}, RotationMode::None, Sampler::Bilinear},
        {"flipped", 64.0, std::nullopt, RotationMode::Flip, Sampler::Bilinear},
        {"mirrored", -120.0, std::nullopt, RotationMode::Mirror, Sampler::NearestNeighbour},
    };
    for (const Row& row : rows) {
        const SkyOrientation taken = CameraSky(row.cameraAngle, row.site, utc);
        Image picture = MarkedSun(SolarNorthAngle(taken, sun.P));
        PictureAnalysis analysis = AnalysePicture(picture);
        SkyOrientation sky = taken;
        if (row.before != RotationMode::None) {
            const RotationPlan flip = PlanRotation(row.before, 0.0);
            picture = ApplyRotationPlan(picture, flip, analysis.fit, row.sampler);
            sky = SkyAfterPlan(sky, flip);
            analysis = AnalysePicture(picture);
        }
        const RotationPlan plan = PlanRotation(RotationMode::None, NorthUpRotation(sky, sun.P));
        const Image turned = ApplyRotationPlan(picture, plan, analysis.fit, row.sampler);
        const PictureAnalysis after = AnalysePicture(turned);
        ASSERT_TRUE(after.found) << row.name;
        EXPECT_NEAR(SpotAngle(turned, after.fit), 0.0, 0.05) << row.name;
        EXPECT_NEAR(SolarNorthAngle(SkyAfterPlan(sky, plan), sun.P), 0.0, 1e-9) << row.name;
    }
}

}  // namespace
}  // namespace varno
