// `varno create` with the Sun's orientation: north up lands a marked solar north within
// 0.05 degree of up, and the grid's crossings lie where the projection of the disk puts them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/HeliographicProjection.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/OutputCut.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/SkyOrientation.h"
#include "Unit2/SolarEphemeris.h"
#include "batch/Varno.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"
#include "ToolRuns.h"

namespace varno::batch {
namespace {

// Multiply degrees by this to get radians, and divide radians by it to get degrees back, as
// SpotAngle does for its result.
constexpr double kDegree = std::numbers::pi / 180.0;
// Level of the flat disk in the synthetic picture. SpotAngle measures darkness as this level minus
// a pixel's blue channel.
constexpr double kDiskLevel = 200.0;
const char* const kTime = "2024-10-11T09:30:00Z";  // P near its greatest, +26.3

using RunResult = varno::testing::RunResult;

// Hands the argument list to RunToolHere; status and err come back as std::string.
RunResult RunTool(const std::vector<std::string>& args) {
    return varno::testing::RunToolHere(args);
}

// A flat disk with a dark spot 0.85 radii out towards spotAngle (counter-clockwise from up).
Image MarkedSun(double spotAngle) {
    // With limb darkening at 0 the whole disk sits at one level, so only the spot falls more than
    // SpotAngle's threshold below it.
    testing::SunOptions sun;
    sun.width = 640;
    sun.height = 600;
    sun.centreX = 318.6;
    sun.centreY = 297.2;
    sun.radius = 230.0;
    sun.limbDarkening = 0.0;
    sun.diskLevel = kDiskLevel;
    const double reach = 0.85 * sun.radius;
    // reach is 0.85 × 230 = 195.5. An angle of 0 puts the spot at (318.6, 101.7), straight up; 90
    // puts it at (123.1, 297.2), to the left, because image y grows downward.
    sun.spots.push_back({sun.centreX - reach * std::sin(spotAngle * kDegree),
                         sun.centreY - reach * std::cos(spotAngle * kDegree), 11.0, 0.2});
    return testing::DrawSyntheticSun(sun);
}

// Darkness-weighted centroid of the spot, taken only within 0.95 of the fitted radius so that the
// limb and the sky never count, returned as a direction from the fit's centre.
double SpotAngle(const Image& picture, const DiskFit& fit) {
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (std::hypot(x - fit.X0, y - fit.Y0) > 0.95 * fit.R) {
                continue;
            }
            const double dark = kDiskLevel - BlueOf(picture.pixel(x, y));
            // Pixels within 8 levels of the disk count as disk and carry no weight.
            if (dark > 8.0) {
                sum += dark;
                sx += dark * x;
                sy += dark * y;
            }
        }
    }
    // With no dark pixel, sum stays 0 and the division below gives NaN; this expectation reports
    // that case first.
    EXPECT_GT(sum, 0.0);
    // Negating both offsets makes a spot straight up (dx 0, dy −195.5) give atan2(0, 195.5) = 0,
    // and one to the left (dx −195.5, dy 0) give +90. This matches MarkedSun's counter-clockwise
    // convention.
    return std::atan2(-(sx / sum - fit.X0), -(sy / sum - fit.Y0)) / kDegree;
}

class VarnoSunCreateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every file these tests write goes in this temporary directory, which is removed with the
        // fixture.
        ASSERT_TRUE(directory_.isValid());
        // Writes an empty none.dat; createArgs passes it to --settings on every run.
        std::ofstream(path("none.dat"));
    }
    std::string path(const std::string& name) const {
        return directory_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::vector<std::string> createArgs(const std::string& input, const std::string& output,
                                        const std::vector<std::string>& flags) const {
        // Fixed part of every run: a 560x560 output, no border and the three corner texts set
        // empty. The caller's flags are appended after these.
        std::vector<std::string> args{"create",     "--settings", path("none.dat"), input,
                                      "-o",         output,       "--size",         "560x560",
                                      "--no-border", "--text-tl", "",               "--text-tr",
                                      "",           "--text-br",  ""};
        args.insert(args.end(), flags.begin(), flags.end());
        return args;
    }

  private:
    QTemporaryDir directory_;
};

TEST_F(VarnoSunCreateTest, NorthUpTurnsSolarNorthUpWithinFiveHundredthsOfADegree) {
    const double utc = *ParseIsoTime(kTime);
    const SolarEphemeris sun = SolarEphemerisAt(utc);
    struct Row {
        std::string name;
        double cameraAngle;
        std::optional<ObservingSite> site;
        std::vector<std::string> flags;
        bool mirroredFirst;
    };
    // Each row gives the tool the same camera angle and site that CameraSky uses to place the
    // spot, so the tool's north-up turn has to undo exactly the drawn orientation.
    const std::vector<Row> rows{
        {"equatorial", 30.0, std::nullopt, {"--sampler", "bl"}, false},
        {"alt-azimuth", -75.0, ObservingSite{-33.9, 151.2}, {"--site", "-33.9,151.2"}, false},
        {"mirrored first", 140.0, std::nullopt, {"--rotate", "mirror", "--sampler", "bl"}, true},
    };
    for (const Row& row : rows) {
        SkyOrientation sky = CameraSky(row.cameraAngle, row.site, utc);
        const std::string input = path(row.name + ".bmp");
        // The spot is drawn where solar north points in the picture as the camera took it, so
        // after north up it should sit at angle 0.
        SaveBmp(MarkedSun(SolarNorthAngle(sky, sun.P)), QString::fromStdString(input));
        // std::to_string writes six decimals, for example "-75.000000", which is exact for these
        // whole-degree angles.
        std::vector<std::string> flags{"--time", kTime, "--north-up", "--camera-angle",
                                       std::to_string(row.cameraAngle)};
        flags.insert(flags.end(), row.flags.begin(), row.flags.end());
        const std::string output = path(row.name + "_out.bmp");
        const RunResult run = RunTool(createArgs(input, output, flags));
        ASSERT_EQ(run.status, 0) << row.name << "\n" << run.err;
        const Image turned = LoadBitmapFile(QString::fromStdString(output));
        // The disk is fitted again on the output, and the spot's angle is measured from that fit's
        // centre.
        const PictureAnalysis analysis = AnalysePicture(turned);
        ASSERT_TRUE(analysis.found) << row.name;
        EXPECT_NEAR(SpotAngle(turned, analysis.fit), 0.0, 0.05) << row.name;
    }
}

// The grid drawn on the output, after a quarter turn and the cut: every crossing of the grid
// in sight lies on a pixel of the grid's colour.
TEST_F(VarnoSunCreateTest, GridCrossingsLieWhereTheProjectionPutsThem) {
    const double utc = *ParseIsoTime(kTime);
    const SolarEphemeris sun = SolarEphemerisAt(utc);
    const std::string input = path("grid.bmp");
    SaveBmp(MarkedSun(0.0), QString::fromStdString(input));
    const std::string output = path("grid_out.bmp");
    const RunResult run = RunTool(createArgs(
        input, output,
        {"--time", kTime, "--camera-angle", "12", "--rotate", "90", "--grid", "--compass",
         "--overlay-colour", "#FF0000", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    const Image picture = LoadBitmapFile(QString::fromStdString(output));

    // The geometry of the turned picture the output was cut from: its disk, found afresh
    // after the turn, and the cut's origin.
    const Image turnedInput = ApplyTurn(LoadBitmapFile(QString::fromStdString(input)),
                                        PictureTurn::QuarterClockwise);
    const DiskFit fit = AnalysePicture(turnedInput).fit;
    const CropOrigin origin = CropOriginOf(fit, {560, 560});
    HeliographicGeometry geometry;
    geometry.disk = {fit.X0 - origin.OX, fit.Y0 - origin.OY, fit.R};
    geometry.B0 = sun.B0;
    geometry.P = sun.P;
    // The camera's sky orientation is carried through the same turn, so the projected crossings
    // match the turned output.
    geometry.sky = SkyAfterTurn(CameraSky(12.0, std::nullopt, utc), PictureTurn::QuarterClockwise);
    // The output's own analysis finds the same disk, to the limb search's few hundredths.
    EXPECT_NEAR(json["X0"].toDouble(), geometry.disk.X0, 0.1);

    // Counts only the crossings in sight. ProjectHeliographic gives no point for those it cannot
    // place, and they are skipped.
    int crossings = 0;
    for (int lat = -75; lat <= 75; lat += 15) {
        for (int lon = -75; lon <= 75; lon += 15) {
            const auto p = ProjectHeliographic(lat, lon, geometry);
            if (!p) {
                continue;
            }
            // floor(x + 0.5) rounds to the nearest pixel, with halves going up: 123.5 becomes 124.
            const int x = static_cast<int>(std::floor(p->x + 0.5));
            const int y = static_cast<int>(std::floor(p->y + 0.5));
            EXPECT_EQ(picture.pixel(x, y), kRed) << lat << "/" << lon << " at " << x << "," << y;
            ++crossings;
        }
    }
    // The loops try 11 × 11 = 121 crossings, and more than 60 must be checked, so the test cannot
    // pass on a handful of points.
    EXPECT_GT(crossings, 60);
}

TEST_F(VarnoSunCreateTest, TimesOutsideTheTestedRangeAreNoted) {
    const std::string input = path("old.bmp");
    SaveBmp(MarkedSun(0.0), QString::fromStdString(input));
    const RunResult run =
        RunTool(createArgs(input, path("old_out.bmp"), {"--time", "1880-07-01T12:00:00Z", "--grid"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("out of their tested range"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace varno::batch
