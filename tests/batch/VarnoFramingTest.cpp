// The tool's exact framing, styled texts and animations end to end on synthetic pictures:
// the disk centred and scaled with colour kept, cut texts named, and an animation made of the good files in time order.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnimationProbe.h"
#include "LimbFit.h"
#include "SyntheticSun.h"
#include "Unit2/PictureAnalysis.h"
#include "batch/Varno.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"

namespace varno::batch {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};

RunResult RunTool(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    RunResult result;
    result.status = RunVarno(args, {out, err, false});
    result.out = out.str();
    result.err = err.str();
    return result;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// With limbDarkening 0 the disk is flat at level, over a sky at 10, which gives a sharp edge for
// measuring. The green and blue factors keep it coloured.
testing::SunOptions FlatSun(double x, double y, double radius, double level) {
    testing::SunOptions sun;
    sun.width = 640;
    sun.height = 560;
    sun.centreX = x;
    sun.centreY = y;
    sun.radius = radius;
    sun.limbDarkening = 0.0;
    sun.diskLevel = level;
    sun.skyLevel = 10.0;
    sun.green = 0.8;
    sun.blue = 0.4;
    return sun;
}

class VarnoFramingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        // Each test writes an empty settings file, so the tool starts from its defaults.
        std::ofstream(path("none.dat"));  // the start-up defaults, whatever lies around
    }
    std::string path(const std::string& name) const {
        return (fs::path(directory_.path().toStdString()) / name).string();
    }
    void save(const std::string& name, const Image& picture) const {
        fs::create_directories(fs::path(path(name)).parent_path());
        SaveBmp(picture, QString::fromStdString(path(name)));
    }
    // Builds the command, the empty settings file, the inputs, -o with the output, then the flags,
    // and runs the tool.
    RunResult run(const std::string& command, const std::vector<std::string>& files,
                  const std::string& output, const std::vector<std::string>& flags) const {
        std::vector<std::string> args{command, "--settings", path("none.dat")};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"-o", output});
        args.insert(args.end(), flags.begin(), flags.end());
        return RunTool(args);
    }

  private:
    QTemporaryDir directory_;
};

TEST_F(VarnoFramingTest, DiskIsCentredAndScaledInColour) {
    const testing::SunOptions sun = FlatSun(301.37, 270.81, 211.0, 220.0);
    save("in/sun.bmp", testing::DrawSyntheticSun(sun));
    for (const char* sampler : {"bilinear", "bicubic", "lanczos3"}) {
        const std::string out = path(std::string("out_") + sampler + ".bmp");
        const RunResult result =
            run("create", {path("in/sun.bmp")}, out,
                {"--centre", "exact", "--radius", "150", "--size", "359x359", "--no-border",
                 "--sampler", sampler, "--text-tl", "", "--text-tr", "", "--text-br", ""});
        ASSERT_EQ(result.status, 0) << result.err;
        const Image output = LoadBitmapFile(QString::fromStdString(out));
        ASSERT_EQ(output.width(), 359);
        // The finder's fit of the picture is all the tool knows; the output follows it.
        const DiskFit fit = AnalysePicture(testing::DrawSyntheticSun(sun)).fit;
        // (220·0.8 + 10)/2 = 93, half-way between the disk level times the green factor and the
        // sky. It is passed to MeasureDisk as its level.
        const double half = (220.0 * 0.8 + 10.0) / 2.0;
        // 179 is the middle pixel of a 359-pixel side, (359 − 1)/2.
        const testing::MeasuredDisk disk = testing::MeasureDisk(output, 179.0, 179.0, 150.0, half);
        // With R near 211 the scale is about 0.711, so the drawn radius of 211 should measure
        // close to 150.
        const double scale = 150.0 / fit.R;
        EXPECT_NEAR(disk.x, 179.0 + (sun.centreX - fit.X0) * scale, 0.05) << sampler;
        EXPECT_NEAR(disk.y, 179.0 + (sun.centreY - fit.Y0) * scale, 0.05) << sampler;
        EXPECT_NEAR(disk.radius, sun.radius * scale, 0.05) << sampler;
        // The centre pixel must keep red above green above blue by margins of more than 20.
        const PackedColour middle = output.pixel(179, 179);
        EXPECT_GT(RedOf(middle), GreenOf(middle) + 20) << sampler;  // not made grey
        EXPECT_GT(GreenOf(middle), BlueOf(middle) + 20) << sampler;
    }
}

TEST_F(VarnoFramingTest, TextsCutByTheEdgeAreNamed) {
    save("in/sun.bmp", testing::DrawSyntheticSun(FlatSun(320.0, 280.0, 150.0, 200.0)));
    const RunResult fixed =
        run("create", {path("in/sun.bmp")}, path("fixed.bmp"), {"--size", "330x330", "--json"});
    EXPECT_EQ(fixed.status, 0);
    EXPECT_NE(fixed.err.find("texts cut by the output's edge: 1"), std::string::npos) << fixed.err;
    EXPECT_NE(fixed.err.find("the top-right and bottom-right texts run past the output's edge"),
              std::string::npos)
        << fixed.err;
    EXPECT_NE(fixed.out.find("\"texts_cut\":"), std::string::npos) << fixed.out;
    // Anchoring texts to the corners with explicit offsets keeps them inside the same 330-pixel
    // output.
    const RunResult anchored =
        run("create", {path("in/sun.bmp")}, path("anchored.bmp"),
            {"--size", "330x330", "--anchor", "corners", "--pos-tr", "10,15", "--pos-br", "10,15"});
    EXPECT_EQ(anchored.status, 0);
    EXPECT_EQ(anchored.err.find("texts cut"), std::string::npos) << anchored.err;
}

TEST_F(VarnoFramingTest, AnimationHoldsTheGoodFramesInTimeOrder) {
    // Brighter with time; given to the tool out of order, one broken and one without a disk.
    const std::vector<std::pair<std::string, double>> suns{
        {"in/sun_2024-05-03_09-00-00.bmp", 200.0},
        {"in/sun_2024-05-03_08-00-00.bmp", 120.0},
        {"in/sun_2024-05-03_08-30-00.bmp", 160.0},
        {"in/sun_2024-05-03_10-00-00.bmp", 240.0},
    };
    std::vector<std::string> files;
    // The good suns shift slightly in centre and radius from file to file, so each frame needs its
    // own fit.
    for (std::size_t i = 0; i < suns.size(); ++i) {
        save(suns[i].first, testing::DrawSyntheticSun(FlatSun(300.0 + 3.3 * i, 270.0 - 2.1 * i,
                                                              190.0 + 4.0 * i, suns[i].second)));
        files.push_back(path(suns[i].first));
    }
    // A black frame has no disk and is refused.
    save("in/sun_2024-05-03_08-15-00.bmp", Image(640, 560, kBlack));
    files.push_back(path("in/sun_2024-05-03_08-15-00.bmp"));
    // Text under a .bmp name fails to load.
    std::ofstream(path("in/sun_2024-05-03_08-45-00.bmp")) << "not a bitmap";
    files.push_back(path("in/sun_2024-05-03_08-45-00.bmp"));

    const std::string animation = path("day/day.mp4");
    const RunResult result = run("animate", files, animation,
                                 {"--centre", "exact", "--radius", "120", "--size", "300x260",
                                  "--fps", "4", "--jobs", "2"});
    // Refused and failed files still give exit status 1, although the animation is written.
    EXPECT_EQ(result.status, 1);  // not every file became a frame
    for (const char* part : {"refused: 1", "failed: 1", "Edge of solar disk could not be found.",
                             "Bitmap image is not valid", "4 frames at 4 per second"}) {
        EXPECT_NE(result.err.find(part), std::string::npos) << part << " in\n" << result.err;
    }
    const testing::AnimationFacts facts = testing::ProbeAnimation(animation);
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.width, 302);  // 300 and a border of 1 on each side
    EXPECT_EQ(facts.height, 262);
    // Four good frames at four per second last about one second.
    ASSERT_EQ(facts.frames, 4);
    EXPECT_NEAR(facts.seconds, 1.0, 0.15);
    // Levels must rise frame by frame. The inputs were given out of order, so the frames must be
    // sorted by the time in their names.
    for (std::size_t i = 1; i < facts.levels.size(); ++i) {
        EXPECT_GT(facts.levels[i], facts.levels[i - 1] + 3.0) << "frame " << i;
    }
    // Without --overwrite an animation is not replaced.
    const std::string before = ReadBytes(animation);
    // Without --overwrite an existing animation is left alone and the run exits 1.
    EXPECT_EQ(run("animate", {files[0]}, animation, {}).status, 1);
    EXPECT_EQ(ReadBytes(animation), before);
}

// GNU parallel spreads the files over job slots (here the local machine, named ":" as a
// remote would be named user@host); every job is one varno create of one file, and the
// outputs are those of one run over all files.
TEST_F(VarnoFramingTest, GnuParallelJobsWriteWhatOneRunWrites) {
    // The test is skipped rather than failed when parallel is missing.
    if (std::system("parallel --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "GNU parallel is not installed (tools/install-deps installs it)";
    }
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "in/sun_" + std::to_string(i) + ".bmp";
        save(name, testing::DrawSyntheticSun(FlatSun(300.0 + 5.7 * i, 280.0 - 3.1 * i, 180.0, 210.0)));
        files.push_back(path(name));
    }
    const std::vector<std::string> flags{"--centre", "exact", "--radius", "150", "--size",
                                         "340x340", "--quiet"};
    // The trailing slash makes -o name a directory, so each output is written there under its
    // input's name.
    ASSERT_EQ(run("create", files, path("one") + "/", flags).status, 0);
    // cd into the test directory so none.dat, spread/ and in/sun_*.bmp resolve as relative paths.
    // --sshlogin 2/: gives two slots on the local machine, and --halt now,fail=1 stops at the
    // first failing job so the command exits non-zero.
    std::string command = "cd '" + path("") + "' && parallel --will-cite --sshlogin 2/: --halt now,fail=1 '" +
                          std::string(VARNO_TOOL) + "' create --settings none.dat {} -o spread/";
    for (const std::string& flag : flags) {
        command += " " + flag;
    }
    // The shell expands the pattern, and parallel runs one job for each file it finds.
    command += " ::: in/sun_*.bmp";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& file : files) {
        const std::string name = fs::path(file).filename().string();
        const std::string one = ReadBytes(path("one/" + name));
        ASSERT_FALSE(one.empty()) << name;
        // Each job's output must match, byte for byte, what the single run over all files wrote.
        EXPECT_EQ(ReadBytes(path("spread/" + name)), one) << name;
    }
}

}  // namespace
}  // namespace varno::batch
