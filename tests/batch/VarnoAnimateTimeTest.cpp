// `varno animate` with the pictures' own times and --time, and --skip-doubtful, as create
// takes them: frames ordered by the FITS headers' times, a given time keeping the order
// given, doubtful fits left out and listed, and deep frames kept at 16 bits in Matroska.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AnimationProbe.h"
#include "SyntheticSun.h"
#include "Unit2/AnyDepth.h"
#include "batch/Varno.h"
#include "platform/BmpWriter.h"
#include "platform/PictureFile.h"
#include "ToolRuns.h"

namespace varno::batch {
namespace {

using RunResult = varno::testing::RunResult;

// These tests run the tool's entry point inside the test process.
RunResult RunTool(const std::vector<std::string>& args) {
    return varno::testing::RunToolHere(args);
}

// Draws a disk of uniform brightness, with no limb darkening, on a sky of level 10. A shift moves
// the centre right and up by the same amount, so successive frames are not aligned.
Image FlatSun(double level, double shift) {
    testing::SunOptions sun;
    sun.width = 400;
    sun.height = 360;
    sun.centreX = 200.3 + shift;
    sun.centreY = 180.6 - shift;
    sun.radius = 140.0;
    sun.limbDarkening = 0.0;
    sun.diskLevel = level;
    sun.skyLevel = 10.0;
    return testing::DrawSyntheticSun(sun);
}

class VarnoAnimateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        // Creates the empty file that every run passes to --settings.
        std::ofstream(path("none.dat"));
    }
    std::string path(const std::string& name) const {
        return directory_.filePath(QString::fromStdString(name)).toStdString();
    }
    // Builds the arguments in this order: the settings file, the inputs, a 320x320 output with no
    // border, empty corner texts and two jobs, and last the caller's flags.
    RunResult animate(const std::vector<std::string>& files, const std::string& output,
                      const std::vector<std::string>& flags) const {
        std::vector<std::string> args{"animate", "--settings", path("none.dat")};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"-o", output, "--size", "320x320", "--no-border", "--text-tl", "",
                                 "--text-tr", "", "--text-br", "", "--jobs", "2"});
        args.insert(args.end(), flags.begin(), flags.end());
        return RunTool(args);
    }

  private:
    QTemporaryDir directory_;
};

TEST_F(VarnoAnimateTimeTest, FramesFollowTheHeadersTimesUnlessATimeIsGiven) {
    // Names without a time, given in an order that is not the headers'; brighter with time.
    struct Frame {
        std::string name;
        std::string dateObs;
        double level;
    };
    // The files are given as c, a, b, but the header times order them a, b, c, and the levels rise
    // 100, 160, 220 in that time order.
    const std::vector<Frame> frames{
        {"c.fits", "2024-05-03T10:00:00", 220.0},
        {"a.fits", "2024-05-03T08:00:00", 100.0},
        {"b.fits", "2024-05-03T09:00:00", 160.0},
    };
    std::vector<std::string> files;
    // Frame i is shifted by 1.7 * i px, for example 3.4 px for the third frame.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SaveOptions saving;
        saving.observationTimeUtc = frames[i].dateObs;
        files.push_back(path(frames[i].name));
        SavePicture(QString::fromStdString(files.back()), FlatSun(frames[i].level, 1.7 * i),
                    PictureFormat::Fits, saving);
    }
    const RunResult byHeader = animate(files, path("header.mp4"), {"--centre", "exact"});
    ASSERT_EQ(byHeader.status, 0) << byHeader.err;
    const testing::AnimationFacts headerFacts = testing::ProbeAnimation(path("header.mp4"));
    ASSERT_EQ(headerFacts.frames, 3);
    // Each frame must be more than 10 levels brighter than the one before, which holds only if the
    // frames follow the header times.
    EXPECT_LT(headerFacts.levels[0] + 10.0, headerFacts.levels[1]);
    EXPECT_LT(headerFacts.levels[1] + 10.0, headerFacts.levels[2]);

    // One given time for every picture: the order given stays, the brightest first.
    const RunResult given =
        animate(files, path("given.mp4"), {"--time", "2024-05-03T12:00:00Z", "--north-up"});
    ASSERT_EQ(given.status, 0) << given.err;
    const testing::AnimationFacts givenFacts = testing::ProbeAnimation(path("given.mp4"));
    ASSERT_EQ(givenFacts.frames, 3);
    EXPECT_GT(givenFacts.levels[0], givenFacts.levels[2] + 10.0);
    EXPECT_GT(givenFacts.levels[2], givenFacts.levels[1] + 10.0);
}

TEST_F(VarnoAnimateTimeTest, DoubtfulFitsAreLeftOutAndListed) {
    // The times in the names are ten minutes apart, and the corona picture is the middle one.
    const std::vector<std::string> files{path("sun_2024-05-03_08-00-00.bmp"),
                                         path("sun_2024-05-03_08-10-00.bmp"),
                                         path("sun_2024-05-03_08-20-00.bmp")};
    SaveBmp(FlatSun(150.0, 0.0), QString::fromStdString(files[0]));
    // A glowing corona drags the classic finder's fit outwards: not a good fit.
    testing::SunOptions glowing;
    glowing.width = 400;
    glowing.height = 360;
    glowing.centreX = 201.0;
    glowing.centreY = 179.0;
    glowing.radius = 120.0;
    glowing.noise = 4.0;
    glowing.limbDarkening = 0.3;
    glowing.disturbances.coronaLevel = 60.0;
    glowing.disturbances.coronaScale = 30.0;
    SaveBmp(testing::DrawSyntheticSun(glowing), QString::fromStdString(files[1]));
    SaveBmp(FlatSun(200.0, 0.5), QString::fromStdString(files[2]));

    // Without --skip-doubtful, the doubtful frame is kept, and only its count appears on the error
    // stream.
    const RunResult all = animate(files, path("all.gif"), {});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(testing::ProbeAnimation(path("all.gif")).frames, 3);
    EXPECT_NE(all.err.find("fit not good: 1"), std::string::npos) << all.err;

    // With --skip-doubtful, the corona frame is dropped. The error stream must give the skip
    // count, the file's "disk fit" reason and the two frames written.
    const RunResult skipping = animate(files, path("good.gif"), {"--skip-doubtful"});
    EXPECT_EQ(skipping.status, 0) << skipping.err;
    EXPECT_EQ(testing::ProbeAnimation(path("good.gif")).frames, 2);
    for (const std::string& part :
         {std::string("skipped: 1"), files[1] + ": disk fit ", std::string("2 frames")}) {
        EXPECT_NE(skipping.err.find(part), std::string::npos) << part << " in\n" << skipping.err;
    }
}

// The frames of a 16-bit series in Matroska are the very pixels `varno create` writes for
// each picture with the same options.
TEST_F(VarnoAnimateTimeTest, DeepFramesKeepTheirSixteenBitsInMatroska) {
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        // Each picture is brighter and more shifted than the one before, with levels 120, 160, 200
        // and shifts of 0, 0.9, 1.8 px.
        const Image eight = FlatSun(120.0 + 40.0 * i, 0.9 * i);
        DeepImage deep(eight.width(), eight.height());
        for (int y = 0; y < deep.height(); ++y) {
            for (int x = 0; x < deep.width(); ++x) {
                const PackedColour c = eight.pixel(x, y);
                // Each 8-bit channel is scaled by 256, and a low byte is added: 3 * i for red, 91
                // for green and 200 for blue. The 16-bit pixels therefore carry bits that an 8-bit
                // path would lose.
                deep.setPixel(x, y,
                              PackDeepColour(RedOf(c) * 256 + 3 * i, GreenOf(c) * 256 + 91,
                                             BlueOf(c) * 256 + 200));
            }
        }
        files.push_back(path("sun_2024-05-03_08-0" + std::to_string(i) + "-00.png"));
        SavePicture(QString::fromStdString(files.back()), deep, PictureFormat::Png, {});
    }
    const std::vector<std::string> framing{"--centre",   "exact",          "--radius",
                                           "120",        "--sampler",      "bicubic",
                                           "--north-up", "--camera-angle", "40"};
    // The files are given as 2, 0, 1, yet frame i is compared with files[i] below. The frames must
    // therefore come out in the order of the times in the names.
    const RunResult run = animate({files[2], files[0], files[1]}, path("day.mkv"), framing);
    ASSERT_EQ(run.status, 0) << run.err;
    const testing::AnimationFacts facts = testing::ProbeAnimation(path("day.mkv"));
    // The Matroska frames are expected to be coded with FFV1.
    EXPECT_EQ(facts.codec, "ffv1");
    ASSERT_EQ(facts.rgb16.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string output = path("created_" + std::to_string(i) + ".png");
        // Runs create with the same framing and text options as animate, leaving out --jobs, so
        // each frame has a reference picture to match.
        std::vector<std::string> args{
            "create",  "--settings",  path("none.dat"), files[i], "-o",        output, "--size",
            "320x320", "--no-border", "--text-tl",      "",       "--text-tr", "",     "--text-br",
            ""};
        args.insert(args.end(), framing.begin(), framing.end());
        ASSERT_EQ(RunTool(args).status, 0) << files[i];
        const Picture created = OpenPicture(QString::fromStdString(output));
        const DeepImage* deep = std::get_if<DeepImage>(&created.pixels);
        ASSERT_NE(deep, nullptr);
        std::vector<std::uint16_t> rgb;
        for (int y = 0; y < deep->height(); ++y) {
            for (int x = 0; x < deep->width(); ++x) {
                const DeepColour c = deep->pixel(x, y);
                rgb.insert(rgb.end(), {static_cast<std::uint16_t>(DeepRedOf(c)),
                                       static_cast<std::uint16_t>(DeepGreenOf(c)),
                                       static_cast<std::uint16_t>(DeepBlueOf(c))});
            }
        }
        // The whole interleaved RGB sequence of 16-bit values must match exactly, with no
        // tolerance.
        EXPECT_TRUE(facts.rgb16[i] == rgb) << "frame " << i;
    }
}

}  // namespace
}  // namespace varno::batch
