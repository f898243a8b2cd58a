// Deep pictures take the same road as 8-bit ones: a picture widened to 16 bits (v x 257) gives
// the 8-bit results widened, step for step.
#include <gtest/gtest.h>

#include <random>

#include "SyntheticSun.h"
#include "Unit2/OutputCut.h"
#include "Unit2/Overlays.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/Resampling.h"
#include "Unit2/Tone.h"
#include "Unit2/Turns.h"

namespace varno {
namespace {

DeepImage Widened(const Image& picture) {
    DeepImage deep = DeepImage::Uninitialised(picture.width(), picture.height());
    std::ranges::transform(picture.pixels(), deep.mutablePixels().begin(), DeepFromPacked);
    return deep;
}

Image NoisyColourPicture(int width, int height) {
    Image picture(width, height);
    std::mt19937 random(7);
    for (PackedColour& pixel : picture.mutablePixels()) {
        pixel = static_cast<PackedColour>(random() & 0xFFFFFFu);
    }
    return picture;
}

TEST(DeepRoad, TurnsOfWidenedPictureAreWidenedTurns) {
    // Odd sizes and sizes beyond a tile, so that tile edges and remainders are crossed.
    for (const auto& [width, height] : {std::pair{1, 1}, {37, 70}, {130, 33}}) {
        const Image picture = NoisyColourPicture(width, height);
        const DeepImage deep = Widened(picture);
        EXPECT_EQ(Flip(deep), Widened(Flip(picture)));
        EXPECT_EQ(Mirror(deep), Widened(Mirror(picture)));
        EXPECT_EQ(Rotation180(deep), Widened(Rotation180(picture)));
        EXPECT_EQ(Rotation90(deep, true), Widened(Rotation90(picture, true)));
        EXPECT_EQ(Rotation90(deep, false), Widened(Rotation90(picture, false)));
    }
}

TEST(DeepRoad, NearestNeighbourTurnOfWidenedPictureIsWidened) {
    const Image picture = NoisyColourPicture(301, 203);
    for (const double angle : {-33.3, 0.0, 17.5, 90.0, 179.9}) {
        EXPECT_EQ(ResampleRotation(Widened(picture), angle, 150.2, 99.7,
                                   Sampler::NearestNeighbour),
                  Widened(ResampleRotation(picture, angle, 150.2, 99.7,
                                           Sampler::NearestNeighbour)))
            << angle;
    }
}

TEST(DeepRoad, BilinearTurnKeepsEqualNeighboursAndInterpolatesBlue) {
    // A flat picture keeps its colour; across a blue step the grey lies between the two
    // blue values at 16-bit resolution, where 8 bits would have only its truncated level.
    DeepImage flat(50, 40, PackDeepColour(1000, 2000, 3000));
    const DeepImage turnedFlat = ResampleRotation(flat, 10.0, 25.0, 20.0, Sampler::Bilinear);
    EXPECT_EQ(turnedFlat.pixel(25, 20), PackDeepColour(1000, 2000, 3000));

    DeepImage step(4, 4, DeepGrey(0));
    for (int y = 0; y < 4; ++y) {
        step.setPixel(2, y, DeepGrey(1001));
        step.setPixel(3, y, DeepGrey(1001));
    }
    // Turned by 45 degrees about (1.5, 1.5), pixel (2, 1) samples x = 1.5: halfway up the step,
    // a level no 8-bit picture widened by 257 could hold.
    const int grey = DeepBlueOf(
        ResampleRotation(step, 45.0, 1.5, 1.5, Sampler::Bilinear).pixel(2, 1));
    EXPECT_NEAR(grey, 500, 2);
}

TEST(DeepRoad, CutBorderAndMarksOfWidenedPictureAreWidened) {
    testing::SunOptions options;
    options.red = 1.0;
    options.green = 0.7;
    options.blue = 0.3;
    options.noise = 5.0;
    const Image picture = testing::DrawSyntheticSun(options);
    const DeepImage deep = Widened(picture);
    const PictureAnalysis eight = AnalysePicture(picture);
    const PictureAnalysis wide = AnalysePicture(deep);
    ASSERT_EQ(wide.fit, eight.fit);
    EXPECT_EQ(wide.isColour, eight.isColour);
    EXPECT_EQ(IsColourImage(deep), IsColourImage(picture));

    Image marked = picture;
    DeepImage markedDeep = deep;
    EXPECT_EQ(DrawEdgeCrosses(markedDeep, wide.table), DrawEdgeCrosses(marked, eight.table));
    EXPECT_EQ(DrawFittedCircle(markedDeep, wide.fit), DrawFittedCircle(marked, eight.fit));
    EXPECT_EQ(markedDeep, Widened(marked));

    for (const OutputFrame& frame :
         {OutputFrame{}, OutputFrame{460, 300, true, 7, kWhite}, OutputFrame{800, 10, false, 2}}) {
        const OutputCut cut = CutOutputImage(marked, eight.fit, frame);
        const DeepOutputCut deepCut = CutOutputImage(markedDeep, wide.fit, frame);
        EXPECT_EQ(deepCut.refusal, cut.refusal);
        EXPECT_EQ(deepCut.output, Widened(cut.output));
        EXPECT_EQ(deepCut.left, cut.left);
        EXPECT_EQ(deepCut.top, cut.top);
    }

    const PixelRect area = DrawFittedCircle(markedDeep, wide.fit);
    EXPECT_FALSE(area.empty());
    RestoreMarkedArea(markedDeep, deep, area.united(DrawEdgeCrosses(markedDeep, wide.table)));
    DeepImage restored = markedDeep;
    RestoreWorkingImage(restored, deep);
    EXPECT_EQ(restored, deep);
}

}  // namespace
}  // namespace varno
