// `varno create` with the Sun's steps and exact framing together: north up joins the shift,
// scale and turn in one pass, the disk lands on the output's centre with the radius asked
// for, and the grid and compass lie on the framed disk after every turn and mirror.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "LimbFit.h"
#include "SyntheticSun.h"
#include "Unit2/DiskFinder.h"
#include "Unit2/HeliographicProjection.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/SkyOrientation.h"
#include "Unit2/SolarEphemeris.h"
#include "batch/Varno.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"
#include "platform/PictureFile.h"
#include "ToolRuns.h"

namespace varno::batch {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kDiskLevel = 200.0;
constexpr double kSkyLevel = 10.0;
const char* const kTime = "2024-10-11T09:30:00Z";  // P = +26.3, B0 = +6.3
constexpr double kCameraAngle = 30.0;
constexpr int kRadius = 200;
constexpr int kSide = 481;  // odd: the output's centre (240, 240) is a pixel's centre
constexpr double kCentre = (kSide - 1) / 2.0;

using RunResult = varno::testing::RunResult;

RunResult RunTool(const std::vector<std::string>& args) {
    return varno::testing::RunToolHere(args);
}

testing::SunOptions SunDrawn() {
    testing::SunOptions sun;
    sun.width = 640;
    sun.height = 600;
    sun.centreX = 318.6;
    sun.centreY = 297.2;
    sun.radius = 230.0;
    sun.limbDarkening = 0.0;
    sun.diskLevel = kDiskLevel;
    sun.skyLevel = kSkyLevel;
    return sun;
}

// A flat disk with a dark spot 0.85 radii out where solar north points in the picture as
// the camera took it.
Image MarkedSun(double solarNorthAngle) {
    testing::SunOptions sun = SunDrawn();
    const double reach = 0.85 * sun.radius;
    sun.spots.push_back({sun.centreX - reach * std::sin(solarNorthAngle * kDegree),
                         sun.centreY - reach * std::cos(solarNorthAngle * kDegree), 11.0, 0.2});
    return testing::DrawSyntheticSun(sun);
}

// The spot's direction from (x0, y0), counter-clockwise from up.
double SpotAngle(const Image& picture, double x0, double y0, double radius) {
    double sum = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (std::hypot(x - x0, y - y0) > 0.95 * radius) {
                continue;
            }
            const double dark = kDiskLevel - GreenOf(picture.pixel(x, y));
            if (dark > 8.0) {
                sum += dark;
                sx += dark * x;
                sy += dark * y;
            }
        }
    }
    EXPECT_GT(sum, 0.0);
    return std::atan2(-(sx / sum - x0), -(sy / sum - y0)) / kDegree;
}

std::string Exactly(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

class VarnoSunFramingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        std::ofstream(path("none.dat"));
        const double utc = *ParseIsoTime(kTime);
        sun_ = SolarEphemerisAt(utc);
        sky_ = CameraSky(kCameraAngle, std::nullopt, utc);
        SaveBmp(MarkedSun(SolarNorthAngle(sky_, sun_.P)), QString::fromStdString(input()));
    }
    std::string path(const std::string& name) const {
        return directory_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string input() const { return path("sun.bmp"); }
    // Creates name.bmp from the picture with the flags; the output, or an empty picture.
    Image create(const std::string& name, const std::vector<std::string>& flags) const {
        std::vector<std::string> args{"create",
                                      "--settings",
                                      path("none.dat"),
                                      input(),
                                      "-o",
                                      path(name + ".bmp"),
                                      "--size",
                                      std::to_string(kSide) + "x" + std::to_string(kSide),
                                      "--no-border",
                                      "--text-tl",
                                      "",
                                      "--text-tr",
                                      "",
                                      "--text-br",
                                      "",
                                      "--time",
                                      kTime,
                                      "--camera-angle",
                                      Exactly(kCameraAngle)};
        args.insert(args.end(), flags.begin(), flags.end());
        const RunResult run = RunTool(args);
        EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
        return run.status == 0 ? LoadBitmapFile(QString::fromStdString(path(name + ".bmp")))
                               : Image();
    }

    SolarEphemeris sun_;
    SkyOrientation sky_;

  private:
    QTemporaryDir directory_;
};

TEST_F(VarnoSunFramingTest, NorthUpWithExactFramingCentresScalesAndTurnsInOnePass) {
    const Image framed = create("framed", {"--north-up", "--centre", "exact", "--radius",
                                           std::to_string(kRadius), "--finder", "precise"});
    ASSERT_EQ(framed.width(), kSide);

    // The tool knows the disk by the finder's fit: that fit's centre lands on the output's
    // centre, and the drawn centre where the turn and the scale carry its offset from it.
    const DiskFit fit =
        AnalyseWithFinder(LoadBitmapFile(QString::fromStdString(input())), Finder::Precise)
            .analysis.fit;
    const testing::SunOptions drawn = SunDrawn();
    const double scale = kRadius / fit.R;
    const double turn = NorthUpRotation(sky_, sun_.P) * kDegree;  // clockwise on the screen
    const double dx = (drawn.centreX - fit.X0) * scale;
    const double dy = (drawn.centreY - fit.Y0) * scale;
    const double trueX = kCentre + dx * std::cos(turn) - dy * std::sin(turn);
    const double trueY = kCentre + dx * std::sin(turn) + dy * std::cos(turn);
    const testing::MeasuredDisk disk =
        testing::MeasureDisk(framed, kCentre, kCentre, kRadius, (kDiskLevel + kSkyLevel) / 2.0);
    EXPECT_NEAR(disk.x, trueX, 0.05);
    EXPECT_NEAR(disk.y, trueY, 0.05);
    EXPECT_NEAR(disk.radius, drawn.radius * scale, 0.05);
    // And so, with the precise finder's few hundredths, the drawn disk sits on the centre.
    EXPECT_NEAR(disk.x, kCentre, 0.05);
    EXPECT_NEAR(disk.y, kCentre, 0.05);
    EXPECT_NEAR(disk.radius, kRadius, 0.05);
    RecordProperty("centre_error_px", Exactly(std::hypot(disk.x - kCentre, disk.y - kCentre)));
    RecordProperty("radius_error_px", Exactly(disk.radius - kRadius));
    // The marked solar north points up.
    const double spotAngle = SpotAngle(framed, disk.x, disk.y, disk.radius);
    EXPECT_NEAR(spotAngle, 0.0, 0.05);
    RecordProperty("solar_north_deg", Exactly(spotAngle));
    RecordProperty("turn_deg", Exactly(NorthUpRotation(sky_, sun_.P)));

    // North up is the turn by its angle in the same one pass: the very pixels of a typed
    // angle of that size.
    const Image typed =
        create("typed", {"--rotate", Exactly(NorthUpRotation(sky_, sun_.P)), "--centre", "exact",
                         "--radius", std::to_string(kRadius), "--finder", "precise"});
    ASSERT_EQ(typed.width(), kSide);
    EXPECT_TRUE(framed == typed);
}

// The grid and the compass on the framed disk, with and without a mirror before north up:
// the crossings where the projection of a disk of radius N on the output's centre puts them,
// the central meridian and the axis upright through the centre, east on the side the mirror
// says, and every other pixel that of the output without them.
TEST_F(VarnoSunFramingTest, GridAndCompassLieOnTheFramedDisk) {
    struct Row {
        std::string name;
        std::vector<std::string> flags;
        bool mirrored;
    };
    const std::vector<Row> rows{
        {"upright", {}, false},
        {"mirrored", {"--rotate", "mirror"}, true},
        {"flipped bicubic", {"--rotate", "flip", "--sampler", "bicubic"}, true},
        {"turned 37", {"--rotate=37"}, false},
    };
    const std::vector<std::string> framing{"--north-up", "--centre", "exact", "--radius",
                                           std::to_string(kRadius)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> flags = framing;
        flags.insert(flags.end(), row.flags.begin(), row.flags.end());
        const Image plain = create(row.name + "_plain", flags);
        flags.insert(flags.end(), {"--grid", "--compass", "solar", "--overlay-colour", "#FF0000"});
        const Image marked = create(row.name + "_marked", flags);
        ASSERT_EQ(marked.width(), kSide);
        ASSERT_EQ(plain.width(), kSide);

        // Solar north up: P from celestial north towards east, east on the left unless
        // mirrored.
        HeliographicGeometry geometry;
        geometry.disk = {kCentre, kCentre, static_cast<double>(kRadius)};
        geometry.B0 = sun_.B0;
        geometry.P = sun_.P;
        geometry.sky = {row.mirrored ? sun_.P : -sun_.P, row.mirrored};
        int crossings = 0;
        for (int lat = -75; lat <= 75; lat += 15) {
            for (int lon = -75; lon <= 75; lon += 15) {
                const auto p = ProjectHeliographic(lat, lon, geometry);
                if (!p) {
                    continue;
                }
                const int x = static_cast<int>(std::floor(p->x + 0.5));
                const int y = static_cast<int>(std::floor(p->y + 0.5));
                EXPECT_EQ(marked.pixel(x, y), kRed) << lat << "/" << lon;
                ++crossings;
            }
        }
        EXPECT_GT(crossings, 100);
        const int centre = static_cast<int>(kCentre);
        for (int dy = -170; dy <= 170; ++dy) {
            EXPECT_EQ(marked.pixel(centre, centre + dy), kRed) << "meridian " << dy;
        }
        // The axis beyond both poles, and the solar compass' east tick.
        const int out = static_cast<int>(std::lround(1.08 * kRadius));
        EXPECT_EQ(marked.pixel(centre, centre - out), kRed);
        EXPECT_EQ(marked.pixel(centre, centre + out), kRed);
        EXPECT_EQ(marked.pixel(centre + (row.mirrored ? out : -out), centre), kRed);
        EXPECT_NE(marked.pixel(centre + (row.mirrored ? -out : out), centre), kRed);

        int differing = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if (marked.pixel(x, y) != plain.pixel(x, y)) {
                    EXPECT_EQ(marked.pixel(x, y), kRed) << x << "," << y;
                    ++differing;
                }
            }
        }
        EXPECT_GT(differing, 2000);
    }
}

// A 16-bit colour picture stays 16-bit and coloured through north up, the framing and the
// grid, whose lines are the overlay colour widened.
TEST_F(VarnoSunFramingTest, DeepColourPictureKeepsDepthAndColourUnderTheGrid) {
    testing::SunOptions sun = SunDrawn();
    sun.green = 0.8;
    sun.blue = 0.4;
    const Image eight = testing::DrawSyntheticSun(sun);
    DeepImage deep(eight.width(), eight.height());
    for (int y = 0; y < deep.height(); ++y) {
        for (int x = 0; x < deep.width(); ++x) {
            const PackedColour c = eight.pixel(x, y);
            // Levels between those of 8 bits, which a narrowing on the way would lose.
            deep.setPixel(
                x, y,
                PackDeepColour(RedOf(c) * 256 + 77, GreenOf(c) * 256 + 77, BlueOf(c) * 256 + 77));
        }
    }
    const std::string deepInput = path("deep.png");
    SavePicture(QString::fromStdString(deepInput), deep, PictureFormat::Png, {});
    const std::string output = path("deep_out.png");
    std::vector<std::string> args{"create",
                                  "--settings",
                                  path("none.dat"),
                                  deepInput,
                                  "-o",
                                  output,
                                  "--size",
                                  std::to_string(kSide) + "x" + std::to_string(kSide),
                                  "--no-border",
                                  "--text-tl",
                                  "",
                                  "--text-tr",
                                  "",
                                  "--text-br",
                                  "",
                                  "--time",
                                  kTime,
                                  "--camera-angle",
                                  Exactly(kCameraAngle),
                                  "--north-up",
                                  "--centre",
                                  "exact",
                                  "--radius",
                                  std::to_string(kRadius),
                                  "--sampler",
                                  "lanczos3",
                                  "--grid",
                                  "--overlay-colour",
                                  "#FF0000"};
    const RunResult run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture framed = OpenPicture(QString::fromStdString(output));
    EXPECT_EQ(framed.source.bitsPerSample, 16);
    const DeepImage* pixels = std::get_if<DeepImage>(&framed.pixels);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->width(), kSide);
    const int centre = static_cast<int>(kCentre);
    // Inside a grid cell, near the centre: the disk's colour at 16 bits.
    const DeepColour middle = pixels->pixel(centre + 25, centre + 25);
    EXPECT_GT(DeepRedOf(middle), DeepGreenOf(middle) + 5000);
    EXPECT_GT(DeepGreenOf(middle), DeepBlueOf(middle) + 5000);
    EXPECT_NE(DeepRedOf(middle) % 257, 0);
    // The central meridian, upright through the centre.
    for (int dy = -150; dy <= 150; dy += 10) {
        EXPECT_EQ(pixels->pixel(centre, centre + dy), PackDeepColour(0xFFFF, 0, 0)) << dy;
    }
}

// Styled texts without exact framing keep the window's road: north up as one more press
// and the grid after the cut give the pixels of the road without the style.
TEST_F(VarnoSunFramingTest, AnchoredTextsKeepTheSunStepsOfTheWindowsRoad) {
    const std::vector<std::string> flags{"--north-up", "--sampler", "bl",      "--grid",
                                         "--compass",  "--size",    "441x441", "--text-bl",
                                         "",           "--pos-bl",  "5,5"};
    const Image plain = create("road", flags);
    std::vector<std::string> anchored = flags;
    anchored.insert(anchored.end(), {"--anchor", "corners"});
    const Image styled = create("anchored", anchored);
    ASSERT_EQ(plain.width(), 441);
    EXPECT_TRUE(styled == plain);
}

}  // namespace
}  // namespace varno::batch
