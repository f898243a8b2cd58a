// Where each output goes: under the input's name, never over an input or another output.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/OutputNames.h"

namespace varno::batch {
namespace {

namespace fs = std::filesystem;

// The suffix goes before a .bmp extension of any case, and that case is kept. Any other extension
// stays in the stem, with the suffix and .bmp added after it. A name with no extension just gains
// .bmp.
TEST(OutputFileNameTest, SuffixGoesBeforeTheExtension) {
    EXPECT_EQ(OutputFileName("sun.bmp", ""), "sun.bmp");
    EXPECT_EQ(OutputFileName("sun.bmp", "_framed"), "sun_framed.bmp");
    EXPECT_EQ(OutputFileName("sun.BMP", "_c"), "sun_c.BMP");
    EXPECT_EQ(OutputFileName("sun.dat", "_c"), "sun.dat_c.bmp");
    EXPECT_EQ(OutputFileName("sun", ""), "sun.bmp");
}

class PlanOutputsTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const {
        return (fs::path(directory_.path().toStdString()) / name).string();
    }
    // Creates the parent directories and a one-byte file, then returns the file's full path.
    std::string touch(const std::string& name) const {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name)) << "x";
        return path(name);
    }

  private:
    QTemporaryDir directory_;
};

TEST_F(PlanOutputsTest, OutputIntoTheInputsDirectoryWouldReplaceItAndFails) {
    const std::string input = touch("in/sun.bmp");
    // The output directory in/../in is in itself, so the output in/sun.bmp would be the input.
    // That plan fails even though overwriting is allowed.
    const auto plans = PlanOutputs({input}, path("in/../in"), "", true);
    ASSERT_EQ(plans.size(), 1u);
    ASSERT_TRUE(plans[0].failure);
    EXPECT_NE(plans[0].failure->find("would replace the input"), std::string::npos);

    // Also as a hard link under another name, and as -o naming the input file itself.
    fs::create_hard_link(input, path("in/link.bmp"));
    const auto linked = PlanOutputs({path("in/link.bmp"), input}, path("other"), "", true);
    EXPECT_FALSE(linked[0].failure);  // other/link.bmp is no input
    // A single input with -o naming a .bmp file makes that file the output, and here it is the
    // input again under the link's name.
    const auto itself = PlanOutputs({input}, path("in/link.bmp"), "", true);
    EXPECT_TRUE(itself[0].failure);
}

TEST_F(PlanOutputsTest, TwoInputsOfOneNameGiveOneOutputAndOneFailure) {
    const std::string first = touch("a/sun.bmp");
    const std::string second = touch("b/sun.bmp");
    // Both inputs map to out/sun.bmp, so the first keeps it and the second fails with a message
    // that names the first.
    const auto plans = PlanOutputs({first, second}, path("out"), "", false);
    EXPECT_FALSE(plans[0].failure);
    ASSERT_TRUE(plans[1].failure);
    EXPECT_NE(plans[1].failure->find(first), std::string::npos);
}

TEST_F(PlanOutputsTest, ExistingOutputIsSkippedUnlessOverwritten) {
    const std::string input = touch("in/sun.bmp");
    touch("out/sun_c.bmp");
    // Without overwriting, an existing out/sun_c.bmp is skipped rather than failed.
    const auto kept = PlanOutputs({input}, path("out"), "_c", false);
    EXPECT_FALSE(kept[0].failure);
    EXPECT_TRUE(kept[0].skip);
    const auto replaced = PlanOutputs({input}, path("out"), "_c", true);
    EXPECT_FALSE(replaced[0].skip);
    EXPECT_EQ(replaced[0].path, path("out") + "/sun_c.bmp");
}

TEST_F(PlanOutputsTest, DashONamesAFileOnlyForOneInputEndingInBmp) {
    // A file is meant only when exactly one input is given and the name ends in .bmp of any case.
    EXPECT_TRUE(OutputIsFile("x/out.bmp", 1));
    EXPECT_TRUE(OutputIsFile("out.BMP", 1));
    EXPECT_FALSE(OutputIsFile("out.bmp", 2));
    EXPECT_FALSE(OutputIsFile("out", 1));
    const std::string input = touch("in/sun.bmp");
    // When -o names a file, that path is used as it stands and the _x suffix is not applied.
    EXPECT_EQ(PlanOutputs({input}, path("single.bmp"), "_x", false)[0].path, path("single.bmp"));
}

}  // namespace
}  // namespace varno::batch
