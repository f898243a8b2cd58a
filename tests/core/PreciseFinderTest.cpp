// The precise disk finder on hard synthetic Suns with a known disk, and the robust circle fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "HardSuns.h"
#include "SyntheticSun.h"
#include "Unit2/PreciseFinder.h"
#include "Unit2/RobustCircle.h"

namespace varno {
namespace {

// A positive deepMaxLevel draws the sun as a deep picture with that top level; zero draws it with
// 8 bits.
std::optional<PreciseDisk> Find(const testing::HardSun& sun) {
    if (sun.deepMaxLevel > 0) {
        return FindDiskPrecisely(testing::DrawDeepSyntheticSun(sun.options, sun.deepMaxLevel));
    }
    return FindDiskPrecisely(testing::DrawSyntheticSun(sun.options));
}

// The printed line gives each picture's errors and fit quality for reading the log; only the
// centre and radius errors are asserted.
TEST(PreciseFinderTest, FindsTheDiskOfEveryHardPictureWithinItsTolerance) {
    for (const testing::HardSun& sun : testing::HardSuns()) {
        const std::optional<PreciseDisk> disk = Find(sun);
        ASSERT_TRUE(disk) << sun.name;
        const double centreError =
            std::hypot(disk->fit.X0 - sun.options.centreX, disk->fit.Y0 - sun.options.centreY);
        const double radiusError = disk->fit.R - sun.options.radius;
        std::printf("%-24s centre %7.3f radius %+7.3f points %4d rms %.3f gap %5.1f %s %s\n",
                    sun.name.c_str(), centreError, radiusError, disk->quality.points,
                    disk->quality.rmsPx, disk->quality.gapDeg,
                    std::string(VerdictWord(disk->quality.verdict)).c_str(),
                    disk->quality.reason.c_str());
        // A limb-darkened limb falls most steeply a few hundredths of a pixel inside its edge.
        const double tolerance = sun.clean ? 0.05 : 0.5;
        // Clean pictures must be within 0.05 pixels at the centre and 0.06 in radius; disturbed
        // ones within 0.5 for both.
        const double radiusTolerance = sun.clean ? 0.06 : 0.5;
        EXPECT_LE(centreError, tolerance) << sun.name;
        EXPECT_LE(std::abs(radiusError), radiusTolerance) << sun.name;
    }
}

// Clean pictures whose steepest fall lies well inside the limb: strong limb darkening, blur of
// the picture, a bright sky, small and large disks, 8 bits and 16.
TEST(PreciseFinderTest, FindsTheEdgeOfDarkenedAndBlurredLimbsNotTheirSteepestFall) {
    struct Case {
        const char* name;
        double radius;
        double darkening;
        double blur;
        double noise;
        double sky;
        // Any positive value is the top level of a deep picture: 65535 for 16 bits, 4095 for 12.
        int deepMaxLevel;  // 0: 8 bits
    };
    const Case cases[] = {
        {"small, strongly darkened, sharp", 100.3, 0.9, 0.0, 4.0, 8.0, 0},
        {"small, strongly darkened, blurred", 100.3, 0.9, 3.0, 4.0, 8.0, 65535},
        {"darkened, blurred, bright sky", 400.7, 0.6, 1.5, 0.0, 255.0, 0},
        {"slightly darkened, blurred, bright sky", 150.2, 0.3, 3.0, 4.0, 255.0, 0},
        {"flat, slightly blurred, 12 bits", 250.4, 0.0, 0.7, 3.0, 8.0, 4095},
    };
    for (const Case& c : cases) {
        testing::SunOptions o;
        // The frame is 90 pixels wider and 70 higher than the disk's diameter, so the whole disk
        // lies inside with sky around it.
        o.width = static_cast<int>(2.0 * c.radius) + 90;
        o.height = static_cast<int>(2.0 * c.radius) + 70;
        // The centre is set off the pixel grid by 0.41 and -0.27, so it lies neither on a pixel
        // nor on a half pixel.
        o.centreX = o.width / 2.0 + 0.41;
        o.centreY = o.height / 2.0 - 0.27;
        o.radius = c.radius;
        o.limbDarkening = c.darkening;
        o.noise = c.noise;
        o.skyLevel = c.sky;
        o.disturbances.seeing = c.blur;
        const std::optional<PreciseDisk> disk =
            c.deepMaxLevel > 0 ? FindDiskPrecisely(testing::DrawDeepSyntheticSun(o, c.deepMaxLevel))
                               : FindDiskPrecisely(testing::DrawSyntheticSun(o));
        ASSERT_TRUE(disk) << c.name;
        EXPECT_LE(std::hypot(disk->fit.X0 - o.centreX, disk->fit.Y0 - o.centreY), 0.05) << c.name;
        EXPECT_NEAR(disk->fit.R, o.radius, 0.05) << c.name;
        // A clean picture must also be judged Good; the finder's reason is printed when it is not.
        EXPECT_EQ(disk->quality.verdict, Verdict::Good) << c.name << ": " << disk->quality.reason;
    }
}

TEST(PreciseFinderTest, KeepsOnlyPointsOfTheSunsLimbInAnEclipse) {
    testing::HardSun eclipse;
    for (const testing::HardSun& sun : testing::HardSuns()) {
        // If no picture bears this name, eclipse stays default-built and the test runs on that.
        if (sun.name == "partial eclipse") {
            eclipse = sun;
        }
    }
    const std::optional<PreciseDisk> disk = Find(eclipse);
    ASSERT_TRUE(disk);
    const auto& d = eclipse.options.disturbances;
    for (const LimbPoint& point : disk->points) {
        const double fromSun =
            std::hypot(point.x - eclipse.options.centreX, point.y - eclipse.options.centreY) -
            eclipse.options.radius;
        const double fromMoon = std::hypot(point.x - d.moonX, point.y - d.moonY) - d.moonRadius;
        // Points that were dropped are not checked. Kept ones must lie within 1 pixel of the Sun's
        // limb and not more than 1 pixel inside the Moon's.
        if (point.kept) {
            EXPECT_LT(std::abs(fromSun), 1.0) << point.x << ", " << point.y;
            EXPECT_GT(fromMoon, -1.0) << point.x << ", " << point.y;  // not on the Moon's limb
        }
    }
    const EdgeTable table = EdgeTableOf(*disk);
    int found = 0;
    for (const EdgeEntry& entry : table) {
        found += entry.state == EdgeState::EdgeFound ? 1 : 0;
    }
    // Between 200 and 330 entries must report an edge found.
    EXPECT_GT(found, 200);
    EXPECT_LT(found, 330);  // none where the Moon covers the limb
}

TEST(PreciseFinderTest, FindsADiskThatFillsMostOfTheFrame) {
    // Most of the picture's border shows the disk, not the sky.
    testing::SunOptions sun;
    // The diameter 560.8 exceeds both sides. Across, 251.7 ± 280.4 gives -28.7 to 532.1 against 0
    // to 500. Down, 198.2 ± 280.4 gives -82.2 to 478.6 against 0 to 400. So the disk crosses all
    // four borders.
    sun.width = 500;
    sun.height = 400;
    sun.centreX = 251.7;
    sun.centreY = 198.2;
    sun.radius = 280.4;
    sun.noise = 4.0;
    const std::optional<PreciseDisk> disk = FindDiskPrecisely(testing::DrawSyntheticSun(sun));
    ASSERT_TRUE(disk);
    EXPECT_NEAR(disk->fit.X0, sun.centreX, 0.5);
    EXPECT_NEAR(disk->fit.Y0, sun.centreY, 0.5);
    EXPECT_NEAR(disk->fit.R, sun.radius, 0.5);
}

TEST(PreciseFinderTest, FindsNoDiskInFlatGreyOrTooSmallPictures) {
    // A flat grey picture in 8 bits or deep, a 10 x 10 picture and an empty one all give no disk
    // rather than a guess.
    EXPECT_FALSE(FindDiskPrecisely(Image(400, 300, GreyPixel(128))));
    EXPECT_FALSE(FindDiskPrecisely(DeepImage(400, 300, DeepGrey(3000))));
    EXPECT_FALSE(FindDiskPrecisely(Image(10, 10, GreyPixel(128))));
    EXPECT_FALSE(FindDiskPrecisely(Image()));
}

TEST(RobustCircleTest, ConsensusAndTukeyIgnoreAThirdOfWildPoints) {
    std::vector<Point2> points;
    for (int i = 0; i < 90; ++i) {
        // 90 steps of 0.0698 rad make about 6.28 rad, one full turn about (30, -12).
        const double a = i * 0.0698;
        // The 30 points with i divisible by 3 get radii from 60 to 84. The other 60 lie on the
        // circle of radius 100, which is the support expected.
        const double r = i % 3 == 0 ? 60.0 + (i % 7) * 4.0 : 100.0;  // every third point wild
        points.push_back({30.0 + r * std::cos(a), -12.0 + r * std::sin(a)});
    }
    const std::optional<Consensus> consensus = ConsensusCircle(points, {});
    ASSERT_TRUE(consensus);
    EXPECT_EQ(consensus->support, 60);
    // The Tukey fit starts from the consensus circle and must come back to (30, -12, 100) within
    // 1e-6.
    const std::optional<RobustCircleFit> fit = FitCircleTukey(points, consensus->circle, 0.01);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->circle.x, 30.0, 1e-6);
    EXPECT_NEAR(fit->circle.y, -12.0, 1e-6);
    EXPECT_NEAR(fit->circle.r, 100.0, 1e-6);
    // The plain algebraic fit is pulled by the same points.
    const std::optional<Circle> plain = AlgebraicCircleFit(points);
    ASSERT_TRUE(plain);
    EXPECT_GT(std::abs(plain->r - 100.0), 3.0);
    // Three points on one line give no circle.
    EXPECT_FALSE(CircleThrough({0, 0}, {1, 1}, {2, 2}));
}

}  // namespace
}  // namespace varno
