// The 8-bit view of deep pictures and the analysis it feeds.
#include "Unit2/EightBitView.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Unit2/PictureAnalysis.h"
#include "SyntheticSun.h"

namespace varno {
namespace {

// Each channel becomes (level × factor) >> shift. With factor 257 and no shift, level 255 becomes
// 65535 and level 40 becomes 10280, so every value is a multiple of 257.
DeepImage Widened(const Image& picture, int factor, int shift = 0) {
    DeepImage deep(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const PackedColour c = picture.pixel(x, y);
            deep.setPixel(x, y,
                          PackDeepColour((RedOf(c) * factor) >> shift,
                                         (GreenOf(c) * factor) >> shift,
                                         (BlueOf(c) * factor) >> shift));
        }
    }
    return deep;
}

TEST(EightBitView, WidenedPictureGivesBackEveryColourExactly) {
    Image picture(256, 3);
    for (int v = 0; v < 256; ++v) {
        picture.setPixel(v, 0, GreyPixel(v));
        // Because 7 is odd, (v * 7) & 0xFF takes each of the 256 levels exactly once as v runs
        // from 0 to 255. Blue thus also meets every level, in an order unlike red's and green's.
        picture.setPixel(v, 1, PackColour(v, 255 - v, (v * 7) & 0xFF));
        picture.setPixel(v, 2, PackColour(0, v, 0));
    }
    // Every value is a multiple of 257, so the scale must report widened 8-bit data. The view then
    // has to divide back to the very levels drawn, for example 65535 / 257 = 255.
    const DeepImage deep = Widened(picture, 257);
    EXPECT_TRUE(EightBitScaleOf(deep).widenedEightBit);
    EXPECT_EQ(EightBitView(deep), picture);
}

TEST(EightBitView, DarkWidenedPictureIsNotStretched) {
    // The largest level is 40: a widened picture stays as dark as it was.
    Image picture(3, 1);
    picture.setPixel(0, 0, GreyPixel(40));
    picture.setPixel(1, 0, GreyPixel(3));
    // The brightest value is 40 × 257 = 10280. The view must give back 40 and 3 rather than
    // stretching 10280 up to 255.
    EXPECT_EQ(EightBitView(Widened(picture, 257)), picture);
}

// The view made while its scale is being found must be the view under that scale, whichever
// scale it turns out to be, also when the rows are shared among threads.
TEST(EightBitView, ViewEqualsTheViewUnderThePicturesOwnScale) {
    // Fills the picture in row-major order; value(i, c) gives channel c (0 red, 1 green, 2 blue)
    // of pixel i.
    const auto numbered = [](int width, int height, auto value) {
        DeepImage deep(width, height);
        for (int i = 0; i < width * height; ++i) {
            deep.mutablePixels()[static_cast<std::size_t>(i)] =
                PackDeepColour(value(i, 0), value(i, 1), value(i, 2));
        }
        return deep;
    };
    // Mixes the pixel index and the channel in 64 bits and drops the low 7 bits, giving scattered
    // values that each case reduces with %.
    const auto hash = [](int i, int c) {
        return static_cast<int>((std::uint64_t(i) * 2654435761u + std::uint64_t(c) * 40503u) >> 7);
    };
    struct Case {
        const char* name;
        DeepImage picture;
    };
    const Case cases[] = {
        {"full range", numbered(1100, 1000, [&](int i, int c) { return hash(i, c) % 65536; })},
        {"widened", numbered(1100, 1000, [&](int i, int c) { return hash(i, c) % 256 * 257; })},
        {"dark widened", numbered(300, 200, [&](int i, int c) { return hash(i, c) % 41 * 257; })},
        {"12-bit", numbered(1100, 1000, [&](int i, int c) { return hash(i, c) % 4096; })},
        {"15-bit, one value off 257", numbered(300, 200, [&](int i, int c) {
             // Index 59999 is the last pixel of 300 × 200, and 1000 lies between 3 × 257 = 771 and
             // 4 × 257 = 1028. The one value that breaks the widened pattern therefore comes only
             // at the very end.
             return i == 59999 && c == 2 ? 1000 : hash(i, c) % 100 * 257;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one-pass view must match the view narrowed under the scale found beforehand, for
        // every case.
        EXPECT_EQ(EightBitView(c.picture), EightBitView(c.picture, EightBitScaleOf(c.picture)));
    }
}

TEST(EightBitView, EveryFullRangeValueNarrowsByTheScale) {
    DeepImage deep(65536, 1);
    for (int v = 0; v < 65536; ++v) {
        // Red and green each hold every 16-bit value once. Blue, stepping by the odd 7 modulo
        // 65536, does too.
        deep.setPixel(v, 0, PackDeepColour(v, 65535 - v, (v * 7) % 65536));
    }
    // Values reach 65535 and most are no multiple of 257, so this hand-built full 16-bit scale is
    // the one the picture's own scale must agree with.
    const EightBitScale full{.widenedEightBit = false, .significantBits = 16};
    const Image view = EightBitView(deep);
    for (int v = 0; v < 65536; ++v) {
        // ASSERT stops at the first wrong pixel, so a fault gives one message instead of
        // thousands.
        ASSERT_EQ(view.pixel(v, 0), PackColour(EightBitLevel(v, full),
                                               EightBitLevel(65535 - v, full),
                                               EightBitLevel((v * 7) % 65536, full)))
            << "value " << v;
    }
}

// The analysis of a deep picture reads its 8-bit view only where it looks; it must find
// exactly what the analysis of the whole view finds.
TEST(EightBitView, AnalysisOfADeepPictureIsThatOfItsView) {
    const auto sun = [](double skyLevel, double red, double green, double blue) {
        testing::SunOptions o;
        o.width = 401;
        o.height = 333;
        o.centreX = 190.3;
        o.centreY = 170.8;
        o.radius = 120.0;
        o.skyLevel = skyLevel;
        o.red = red;
        o.green = green;
        o.blue = blue;
        o.noise = 6.0;
        return testing::DrawSyntheticSun(o);
    };
    // Noise in the low byte, as a camera gives it.
    const auto deepened = [](const Image& picture, int shift) {
        DeepImage deep(picture.width(), picture.height());
        for (int i = 0; i < picture.width() * picture.height(); ++i) {
            const PackedColour c = picture.pixels()[static_cast<std::size_t>(i)];
            // The same low byte goes into all three channels and changes from pixel to pixel. A
            // shift of 4 turns the 16-bit value into 12-bit data, for example ((255 << 8) | 255)
            // >> 4 = 4095.
            const int low = (i * 37) % 256;
            deep.mutablePixels()[static_cast<std::size_t>(i)] =
                PackDeepColour(((RedOf(c) << 8) | low) >> shift, ((GreenOf(c) << 8) | low) >> shift,
                               ((BlueOf(c) << 8) | low) >> shift);
        }
        return deep;
    };
    struct Case {
        const char* name;
        DeepImage picture;
    };
    const Case cases[] = {
        {"colour, dark sky", deepened(sun(8.0, 1.0, 0.78, 0.45), 0)},
        {"grey, dark sky", deepened(sun(8.0, 1.0, 1.0, 1.0), 0)},
        {"12-bit colour", deepened(sun(8.0, 1.0, 0.78, 0.45), 4)},
        {"widened colour", Widened(sun(8.0, 1.0, 0.78, 0.45), 257)},
        {"bright sky", deepened(sun(255.0, 0.3, 0.3, 0.3), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The analysis taken straight from the deep picture is checked field by field against the
        // analysis of the complete 8-bit view.
        const PictureAnalysis deep = AnalysePicture(c.picture);
        const PictureAnalysis view = AnalysePicture(EightBitView(c.picture));
        EXPECT_EQ(deep.isColour, view.isColour);
        EXPECT_EQ(deep.found, view.found);
        EXPECT_EQ(deep.table, view.table);
        EXPECT_EQ(deep.fit.X0, view.fit.X0);
        EXPECT_EQ(deep.fit.Y0, view.fit.Y0);
        EXPECT_EQ(deep.fit.R, view.fit.R);
    }
}

// The largest value is 4095, so 12 significant bits are found. Narrowing maps 4095 to 255, 2048 to
// 128 (2048 / 4095 × 255 ≈ 127.5) and 1 to 0 (≈ 0.06).
TEST(EightBitView, TwelveBitDataFillsTheRange) {
    DeepImage deep(3, 1);
    deep.setPixel(0, 0, DeepGrey(4095));
    deep.setPixel(1, 0, DeepGrey(2048));
    deep.setPixel(2, 0, DeepGrey(1));
    const EightBitScale scale = EightBitScaleOf(deep);
    EXPECT_FALSE(scale.widenedEightBit);
    EXPECT_EQ(scale.significantBits, 12);
    const Image view = EightBitView(deep, scale);
    EXPECT_EQ(view.pixel(0, 0), GreyPixel(255));
    EXPECT_EQ(view.pixel(1, 0), GreyPixel(128));
    EXPECT_EQ(view.pixel(2, 0), GreyPixel(0));
}

TEST(EightBitView, SpreadingTwelveBitDataKeepsEveryValueApart) {
    DeepImage deep(4096, 1);
    for (int v = 0; v < 4096; ++v) {
        deep.setPixel(v, 0, PackDeepColour(v, 4095 - v, v / 2));
    }
    DeepImage spread = deep;
    EXPECT_EQ(SpreadToFullRange(spread).significantBits, 12);
    EXPECT_EQ(spread.pixel(0, 0), PackDeepColour(0, 65535, 0));
    // 2047 / 4095 x 65535 = 32759.499...
    EXPECT_EQ(spread.pixel(4095, 0), PackDeepColour(65535, 0, 32759));
    // Spreading multiplies by 65535 / 4095 ≈ 16.004, so neighbouring 12-bit values land at least
    // 16 apart and no two merge.
    for (int v = 1; v < 4096; ++v) {
        ASSERT_LT(DeepRedOf(spread.pixel(v - 1, 0)), DeepRedOf(spread.pixel(v, 0))) << v;
    }
    // Full-range and widened pictures stay as they are.
    DeepImage full(2, 1, DeepGrey(40000));
    // 40000 is no multiple of 257 (155 × 257 = 39835, 156 × 257 = 40092), and 65535 is present.
    // The picture therefore already uses all 16 bits.
    full.setPixel(1, 0, DeepGrey(65535));
    const DeepImage before = full;
    SpreadToFullRange(full);
    EXPECT_EQ(full, before);
    DeepImage widened(2, 1, DeepGrey(40 * 257));
    const DeepImage widenedBefore = widened;
    SpreadToFullRange(widened);
    EXPECT_EQ(widened, widenedBefore);
}

TEST(EightBitView, WidenedSunHasTheEightBitFit) {
    // Both a dark sky at level 8 and a sky at level 255 are tried; in both, the widened view must
    // give the 8-bit fit and edge table exactly.
    for (const double sky : {8.0, 255.0}) {
        testing::SunOptions options;
        options.skyLevel = sky;
        options.noise = 6.0;
        options.red = 1.0;
        options.green = 0.8;
        options.blue = 0.4;
        const Image picture = testing::DrawSyntheticSun(options);
        const PictureAnalysis eight = AnalysePicture(picture);
        const PictureAnalysis deep = AnalysePicture(EightBitView(Widened(picture, 257)));
        EXPECT_EQ(deep.fit, eight.fit) << "sky " << sky;
        EXPECT_EQ(deep.table, eight.table) << "sky " << sky;
    }
}

TEST(EightBitView, TwelveBitSunIsFoundAsWellAsFullRange) {
    testing::SunOptions options;
    options.noise = 4.0;
    const Image picture = testing::DrawSyntheticSun(options);
    // 8-bit levels widened to 12 bits (v x 4095 / 255) and to 16 bits.
    const PictureAnalysis twelve = AnalysePicture(EightBitView(Widened(picture, 4095 * 16, 8)));
    const PictureAnalysis full = AnalysePicture(EightBitView(Widened(picture, 257)));
    ASSERT_TRUE(twelve.found);
    EXPECT_NEAR(twelve.fit.X0, full.fit.X0, 0.25);
    EXPECT_NEAR(twelve.fit.Y0, full.fit.Y0, 0.25);
    EXPECT_NEAR(twelve.fit.R, full.fit.R, 0.25);
    EXPECT_NEAR(twelve.fit.X0, options.centreX, 0.6);
    EXPECT_NEAR(twelve.fit.R, options.radius, 1.0);
}

}  // namespace
}  // namespace varno
