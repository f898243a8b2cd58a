// The verdict on a fit must be honest: good where the fit is right, not good where it is not.
#include <gtest/gtest.h>

#include <utility>

#include <cmath>
#include <cstdio>
#include <random>

#include "HardSuns.h"
#include "SyntheticSun.h"
#include "Unit2/DiskFinder.h"
#include "Unit2/EightBitView.h"

namespace varno {
namespace {

// Adds the distance between the centres to the absolute radius error. A fit 0.3 px right, 0.4 px
// low and 0.5 px too large has error 0.5 + 0.5 = 1.0.
double ErrorOf(const DiskFit& fit, const testing::SunOptions& truth) {
    return std::hypot(fit.X0 - truth.centreX, fit.Y0 - truth.centreY) +
           std::abs(fit.R - truth.radius);
}

TEST(FitQualityTest, AVerdictIsNeverGoodForAFitOffByMoreThanTwoPixels) {
    for (const testing::HardSun& sun : testing::HardSuns()) {
        // Suns with a positive deepMaxLevel are skipped, since this loop draws only 8-bit
        // pictures.
        if (sun.deepMaxLevel > 0) {
            continue;
        }
        const Image picture = testing::DrawSyntheticSun(sun.options);
        for (const Finder finder : {Finder::Classic, Finder::Precise}) {
            const CheckedAnalysis checked = AnalyseWithFinder(picture, finder);
            const double error = ErrorOf(checked.analysis.fit, sun.options);
            // Prints one table row per sun and finder for reading by eye; no expectation depends
            // on it.
            std::printf("%-24s %-8s error %8.3f points %4d rms %6.3f gap %6.1f %-8s %s\n",
                        sun.name.c_str(), std::string(FinderWord(finder)).c_str(), error,
                        checked.quality.points, checked.quality.rmsPx, checked.quality.gapDeg,
                        std::string(VerdictWord(checked.quality.verdict)).c_str(),
                        checked.quality.reason.c_str());
            // Above 2 px the verdict must not be Good. Below 0.5 px on a clean sun it must be
            // Good. Between the two, either verdict passes.
            if (error > 2.0) {
                EXPECT_NE(checked.quality.verdict, Verdict::Good)
                    << sun.name << " " << FinderWord(finder) << " off by " << error;
            }
            // sun.clean gates the second rule, so a disturbed sun fitted closely may still be
            // judged less than Good.
            if (error < 0.5 && sun.clean) {
                EXPECT_EQ(checked.quality.verdict, Verdict::Good)
                    << sun.name << " " << FinderWord(finder);
            }
            // A Good verdict from the precise finder carries no reason text.
            if (finder == Finder::Precise && checked.quality.verdict == Verdict::Good) {
                EXPECT_TRUE(checked.quality.reason.empty());
            }
        }
    }
}

TEST(FitQualityTest, NoiseAndFlatGreyAreNeverGood) {
    Image noise(400, 300);
    // The fixed seed makes the noise picture the same on every run.
    std::mt19937 random(7);
    for (PackedColour& pixel : noise.mutablePixels()) {
        pixel = GreyPixel(static_cast<int>(random() % 256));
    }
    // Random grey noise, flat mid-grey and black must each give a verdict other than Good,
    // together with a reason.
    for (const Image& picture : {noise, Image(400, 300, GreyPixel(128)), Image(400, 300, kBlack)}) {
        for (const Finder finder : {Finder::Classic, Finder::Precise}) {
            const CheckedAnalysis checked = AnalyseWithFinder(picture, finder);
            EXPECT_NE(checked.quality.verdict, Verdict::Good)
                << FinderWord(finder) << " " << checked.quality.points << " points";
            EXPECT_FALSE(checked.quality.reason.empty());
        }
    }
}

TEST(FitQualityTest, AClassicFitDraggedByACoronaIsNotGood) {
    testing::SunOptions sun;
    sun.disturbances.coronaLevel = 120.0;  // passes the classic threshold far beyond the limb
    sun.disturbances.coronaScale = 25.0;
    sun.noise = 4.0;
    const Image picture = testing::DrawSyntheticSun(sun);
    const CheckedAnalysis classic = AnalyseWithFinder(picture, Finder::Classic);
    // ASSERT first, so the verdict is checked only when the classic fit really is more than 2 px
    // off.
    ASSERT_GT(ErrorOf(classic.analysis.fit, sun), 2.0);  // the classic fit is dragged
    EXPECT_NE(classic.quality.verdict, Verdict::Good) << classic.quality.reason;
}

TEST(FitQualityTest, ADeepPictureIsFoundAtItsDepthOrThroughItsView) {
    testing::SunOptions sun;
    sun.noise = 3.0;
    // A 12-bit deep sun, with 4095 as its brightest level.
    const DeepImage deep = testing::DrawDeepSyntheticSun(sun, 4095);
    const Image view = EightBitView(deep);
    const CheckedAnalysis precise = AnalyseWithFinder(deep, view, Finder::Precise);
    const CheckedAnalysis classic = AnalyseWithFinder(deep, view, Finder::Classic);
    EXPECT_EQ(precise.quality.verdict, Verdict::Good) << precise.quality.reason;
    EXPECT_LT(ErrorOf(precise.analysis.fit, sun), 0.2);
    EXPECT_FALSE(precise.limbPoints.empty());
    // The classic finder works on the view alone: it gives the view's own fit and returns no limb
    // points.
    EXPECT_EQ(classic.analysis.fit, AnalysePicture(view).fit);
    EXPECT_TRUE(classic.limbPoints.empty());
}

// Reading the view only where the finders look must answer as the whole view does, verdict
// and figures included; the bright-sky and coloured pictures take the other roads.
TEST(FitQualityTest, ADeepPictureAnswersAsItsWholeViewDoes) {
    testing::SunOptions dark;
    dark.noise = 3.0;
    testing::SunOptions coloured = dark;
    coloured.green = 0.7;
    coloured.blue = 0.4;
    testing::SunOptions corona = dark;
    corona.disturbances.coronaLevel = 120.0;
    corona.disturbances.coronaScale = 25.0;
    for (const auto& [name, sun] : {std::pair{"dark sky", dark}, std::pair{"coloured", coloured},
                                    std::pair{"corona", corona}}) {
        SCOPED_TRACE(name);
        // Drawn at full 16-bit depth.
        const DeepImage deep = testing::DrawDeepSyntheticSun(sun, 65535);
        const Image view = EightBitView(deep);
        for (const Finder finder : {Finder::Classic, Finder::Precise}) {
            const CheckedAnalysis whole = AnalyseWithFinder(deep, view, finder);
            // The overload without a view reads the deep picture only where the finders look; it
            // must match the call that is handed the complete view.
            const CheckedAnalysis read = AnalyseWithFinder(deep, finder);
            EXPECT_EQ(read.analysis.fit, whole.analysis.fit);
            EXPECT_EQ(read.analysis.table, whole.analysis.table);
            EXPECT_EQ(read.analysis.isColour, whole.analysis.isColour);
            EXPECT_EQ(read.quality.verdict, whole.quality.verdict);
            EXPECT_EQ(read.quality.rmsPx, whole.quality.rmsPx);
            EXPECT_EQ(read.quality.reason, whole.quality.reason);
        }
    }
}

TEST(FitQualityTest, TheGapIsTheWidestAngleBetweenNeighbours) {
    const std::vector<Point2> points{{1, 0}, {0, 1}, {-1, 0}};
    // The three points lie at 0°, 90° and 180° about the origin. The gaps are 90°, 90° and 180°
    // (from 180° round to 360°), so the widest is 180°. With no points, the whole 360° is one gap.
    EXPECT_NEAR(LargestGapDegrees(points, 0.0, 0.0), 180.0, 1e-9);
    EXPECT_EQ(LargestGapDegrees({}, 0.0, 0.0), 360.0);
    EXPECT_EQ(VerdictWord(Verdict::Doubtful), "doubtful");
}

}  // namespace
}  // namespace varno
