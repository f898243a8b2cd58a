// Row bands shared among threads: every row exactly once, whatever the number of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/DiskAnalysis.h"
#include "Unit2/ParallelRows.h"
#include "Unit2/Resampling.h"
#include "Unit2/Tone.h"

namespace varno {
namespace {

// Each call's band must be non-empty and lie within [0, rows), and every counter must end at
// exactly 1, so bands neither overlap nor leave gaps. The counters are atomic because bands may
// run on several threads at once. Row counts around 32 and odd totals test the band edges. The
// small pixel count and kLargeJob make different worker counts likely.
TEST(ParallelRowsTest, EveryRowIsWorkedExactlyOnce) {
    constexpr std::size_t kLargeJob = std::size_t{1} << 24;  // worth every core
    for (const int rows : {1, 31, 32, 33, 257, 4000, 6001}) {
        for (const std::size_t pixels : {std::size_t{100}, kLargeJob}) {
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
            ForEachRowBand(rows, pixels, [&](int first, int last) {
                ASSERT_LE(0, first);
                ASSERT_LT(first, last);
                ASSERT_LE(last, rows);
                for (int row = first; row < last; ++row) {
                    visits[static_cast<std::size_t>(row)].fetch_add(1);
                }
            });
            for (int row = 0; row < rows; ++row) {
                ASSERT_EQ(visits[static_cast<std::size_t>(row)].load(), 1)
                    << "row " << row << " of " << rows << ", " << pixels << " pixels";
            }
        }
    }
}

TEST(ParallelRowsTest, NoRowsCallNothing) {
    bool called = false;
    // Zero rows and a negative count must never call the worker, whatever the pixel count.
    ForEachRowBand(0, std::size_t{1} << 24, [&](int, int) { called = true; });
    ForEachRowBand(-5, 10, [&](int, int) { called = true; });
    EXPECT_FALSE(called);
}

// Restores the process-wide limit whatever a test does with it.
class PictureThreadLimitTest : public ::testing::Test {
  protected:
    void TearDown() override { SetPictureThreadLimit(saved_); }

  private:
    // The initialiser reads the limit when the fixture is built, before the test body changes it,
    // and TearDown writes it back.
    int saved_ = PictureThreadLimit();
};

TEST_F(PictureThreadLimitTest, OneThreadWorksEveryBandOnTheCallingThread) {
    // With a limit of 1, even the largest job gets one worker, and every band runs on the calling
    // thread.
    SetPictureThreadLimit(1);
    EXPECT_EQ(RowBandWorkers(std::size_t{1} << 24), 1);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    ForEachRowBand(4000, std::size_t{1} << 24, [&](int, int) {
        if (std::this_thread::get_id() != caller) {
            elsewhere.fetch_add(1);
        }
    });
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST_F(PictureThreadLimitTest, LimitStaysWithinOneAndTheCores) {
    // 0 is raised to 1. 1000 is capped at hardware_concurrency, or at 1 when that reports 0.
    SetPictureThreadLimit(0);
    EXPECT_EQ(PictureThreadLimit(), 1);
    SetPictureThreadLimit(1000);
    EXPECT_LE(PictureThreadLimit(),
              static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

TEST_F(PictureThreadLimitTest, ResultsDoNotDependOnTheLimit) {
    testing::SunOptions sun;
    sun.width = 2048;
    sun.height = 1536;
    sun.centreX = 1000.3;
    sun.centreY = 760.8;
    sun.radius = 600.0;
    sun.red = 1.0;
    sun.green = 0.8;
    sun.blue = 0.5;
    sun.noise = 6.0;
    const Image picture = DrawSyntheticSun(sun);

    // Grey conversion, disk finding and bilinear rotation all run under both limits. 64 is capped
    // at the core count, and the results must match bit for bit.
    const auto run = [&] {
        Image grey = picture;
        ConvertToGrey(grey);
        EdgeTable table{};
        DiskFit fit{};
        FindSolarDisk(grey, table, fit);
        const Image turned = ResampleRotation(picture, 17.25, fit.X0, fit.Y0, Sampler::Bilinear);
        return std::tuple{grey, table, fit, turned};
    };
    SetPictureThreadLimit(64);
    const auto everyCore = run();
    SetPictureThreadLimit(1);
    const auto oneThread = run();
    EXPECT_TRUE(std::get<0>(everyCore) == std::get<0>(oneThread));
    EXPECT_EQ(std::get<1>(everyCore), std::get<1>(oneThread));
    EXPECT_EQ(std::get<2>(everyCore), std::get<2>(oneThread));
    EXPECT_TRUE(std::get<3>(everyCore) == std::get<3>(oneThread));
}

}  // namespace
}  // namespace varno
