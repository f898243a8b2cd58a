// The animation writer, read back through FFmpeg's libraries: frame count, size, order and
// length in each format, and nothing left behind when it fails or is not finished.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "AnimationProbe.h"
#include "Unit2/Failure.h"
#include "platform/AnimationWriter.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

// Frame i is a grey of its own level with a bright square whose place moves with i.
Image NumberedFrame(int width, int height, int i) {
    Image frame(width, height, GreyPixel(30 + 20 * i));
    for (int y = 10; y < 30; ++y) {
        for (int x = 10 + 8 * i; x < 30 + 8 * i; ++x) {
            frame.setPixel(x, y, kWhite);
        }
    }
    return frame;
}

TEST(AnimationWriter, FramesComeBackInOrderWithTheirSizeAndLength) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    constexpr int kFrames = 7;
    constexpr int kFps = 5;
    struct Case {
        const char* name;
        const char* codec;
        int width, height;  // written
        int codedWidth, codedHeight;
    };
    const Case cases[] = {
        {"day.mp4", "h264", 160, 120, 160, 120},
        {"day.webm", "vp9", 161, 121, 162, 122},  // odd sides get one black line more
        {"day.gif", "gif", 161, 121, 161, 121},
    };
    for (const Case& c : cases) {
        const fs::path path = fs::path(directory.path().toStdString()) / c.name;
        {
            AnimationWriter writer(path, c.width, c.height, kFps);
            for (int i = 0; i < kFrames; ++i) {
                writer.addFrame(NumberedFrame(c.width, c.height, i));
            }
            writer.finish();
            EXPECT_EQ(writer.frames(), kFrames);
        }
        const testing::AnimationFacts facts = testing::ProbeAnimation(path.string());
        EXPECT_EQ(facts.codec, c.codec);
        EXPECT_EQ(facts.width, c.codedWidth) << c.name;
        EXPECT_EQ(facts.height, c.codedHeight) << c.name;
        EXPECT_EQ(facts.frames, kFrames) << c.name;
        EXPECT_NEAR(facts.seconds, double(kFrames) / kFps, 0.5 / kFps) << c.name;
        ASSERT_EQ(facts.levels.size(), std::size_t{kFrames});
        for (int i = 1; i < kFrames; ++i) {
            EXPECT_GT(facts.levels[i], facts.levels[i - 1] + 5.0) << c.name << " frame " << i;
        }
        // Only the animation is left in the directory.
        EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}),
                  &c - cases + 1);
    }
}

TEST(AnimationWriter, FailuresLeaveNothingBehind) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const fs::path path = fs::path(directory.path().toStdString()) / "day.mp4";
    {
        AnimationWriter writer(path, 64, 48, 10);
        writer.addFrame(NumberedFrame(64, 48, 0));
        EXPECT_THROW(writer.addFrame(NumberedFrame(64, 50, 1)), Failure);
        // not finished: no file, not even the temporary one
    }
    EXPECT_TRUE(fs::is_empty(path.parent_path()));
    EXPECT_THROW(AnimationWriter(path.parent_path() / "day.avi", 64, 48, 10), Failure);
    try {
        AnimationWriter(path.parent_path() / "missing" / "day.mp4", 64, 48, 10);
        FAIL() << "a missing directory was accepted";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("day.mp4"), std::string::npos);
    }
}

}  // namespace
}  // namespace varno
