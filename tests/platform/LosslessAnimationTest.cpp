// The lossless animation: FFV1 in Matroska gives back every frame's 16 bits exactly, an
// 8-bit frame widened, and any side, odd or even, as it was.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "AnimationProbe.h"
#include "Unit2/DeepColour.h"
#include "platform/AnimationWriter.h"

namespace varno {
namespace {

// Levels that use all 16 bits, different in every channel and pixel.
DeepImage DeepFrame(int width, int height, int i) {
    DeepImage frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            frame.setPixel(x, y,
                           PackDeepColour((x * 331 + y * 7 + i * 1013) & 0xFFFF,
                                          (x * 17 + y * 263 + i * 29) & 0xFFFF,
                                          (x * y * 5 + i * 40000) & 0xFFFF));
        }
    }
    return frame;
}

std::vector<std::uint16_t> Rgb16Of(const DeepImage& frame) {
    std::vector<std::uint16_t> rgb;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const DeepColour c = frame.pixel(x, y);
            rgb.insert(rgb.end(), {static_cast<std::uint16_t>(DeepRedOf(c)),
                                   static_cast<std::uint16_t>(DeepGreenOf(c)),
                                   static_cast<std::uint16_t>(DeepBlueOf(c))});
        }
    }
    return rgb;
}

TEST(LosslessAnimation, MatroskaGivesBackEverySixteenBitFrameExactly) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::filesystem::path path =
        std::filesystem::path(directory.path().toStdString()) / "day.mkv";
    // The fill colour stays 8-bit packed; the single white pixel at (3, 4) gives this frame one
    // pixel that differs from the rest, so a frame-wide shift in the level would still be caught.
    constexpr int kWidth = 77;  // odd sides stay as they are
    constexpr int kHeight = 51;
    Image eight(kWidth, kHeight, PackColour(12, 200, 77));
    eight.setPixel(3, 4, kWhite);
    {
        // The block ends the writer's lifetime before the file is probed. The last argument agrees
        // with the 0.75 s checked below for three frames: 3 / 4.
        AnimationWriter writer(path, kWidth, kHeight, 4);
        writer.addFrame(DeepFrame(kWidth, kHeight, 0));
        // An 8-bit Image between two deep frames makes the writer accept both pixel types in one
        // stream.
        writer.addFrame(eight);
        writer.addFrame(DeepFrame(kWidth, kHeight, 1));
        writer.finish();
    }
    const testing::AnimationFacts facts = testing::ProbeAnimation(path.string());
    EXPECT_EQ(facts.codec, "ffv1");
    EXPECT_EQ(facts.width, kWidth);
    EXPECT_EQ(facts.height, kHeight);
    // ASSERT rather than EXPECT, so the test stops before rgb16[0..2] is indexed when fewer frames
    // came back.
    ASSERT_EQ(facts.rgb16.size(), 3u);
    EXPECT_EQ(facts.rgb16[0], Rgb16Of(DeepFrame(kWidth, kHeight, 0)));
    // The expected middle frame is built with DeepFromPacked pixel by pixel, so it tests that the
    // writer widens 8-bit frames exactly as that function does.
    DeepImage widened(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            widened.setPixel(x, y, DeepFromPacked(eight.pixel(x, y)));
        }
    }
    EXPECT_EQ(facts.rgb16[1], Rgb16Of(widened));
    EXPECT_EQ(facts.rgb16[2], Rgb16Of(DeepFrame(kWidth, kHeight, 1)));
    EXPECT_NEAR(facts.seconds, 0.75, 0.15);
}

// The 8-bit formats take a deep frame rounded from v / 257, as the screen shows it.
TEST(LosslessAnimation, EightBitFormatsTakeDeepFramesNarrowed) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::filesystem::path path =
        std::filesystem::path(directory.path().toStdString()) / "day.gif";
    {
        AnimationWriter writer(path, 40, 30, 4);
        // 200 × 257 + 100 = 51500, and 51500 / 257 ≈ 200.4, which rounds to 200. 40 × 257 − 100 =
        // 10180, and 10180 / 257 ≈ 39.6, which rounds to 40. The two offsets sit on opposite sides
        // of a whole level.
        writer.addFrame(DeepImage(40, 30, DeepGrey(200 * 257 + 100)));
        writer.addFrame(DeepImage(40, 30, DeepGrey(40 * 257 - 100)));
        writer.finish();
    }
    const testing::AnimationFacts facts = testing::ProbeAnimation(path.string());
    ASSERT_EQ(facts.frames, 2);
    // The allowance of 6 levels either way means this check does not tell rounding from
    // truncation. It only checks that narrowing lands near v / 257.
    EXPECT_NEAR(facts.levels[0], 200.0, 6.0);
    EXPECT_NEAR(facts.levels[1], 40.0, 6.0);
    // This file is written with 8 bits, so the probe has no 16-bit samples to return for it.
    EXPECT_TRUE(facts.rgb16.empty());
}

}  // namespace
}  // namespace varno
