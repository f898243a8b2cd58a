// The output of a deep picture: the same cut, border and texts as the 8-bit road, at 16 bits.
#include <gtest/gtest.h>

#include <random>

#include "Unit2/AnyDepth.h"
#include "platform/OutputCreation.h"

namespace varno {
namespace {

Image NoisyPicture(int width, int height) {
    Image picture(width, height);
    // The fixed seed makes the same picture on every run.
    std::mt19937 random(3);
    for (PackedColour& pixel : picture.mutablePixels()) {
        // The mask keeps 24 bits of each random number, so the top byte of every pixel is zero.
        pixel = static_cast<PackedColour>(random() & 0xFFFFFFu);
    }
    return picture;
}

TEST(DeepOutput, WidenedPictureGivesTheWidenedOutputTextsAndAll) {
    const Image picture = NoisyPicture(300, 260);
    const PicturePixels deep = WithDepth(picture, 16);
    const DiskFit fit{150.5, 130.0, 100.0};
    const CornerTexts texts{{{"1st January 2002", 10, 15},
                             {"08h 00m UT", 120, 15},
                             {"Cut by the edge on the right", 150, 100},
                             {"KVT", 160, 180}}};
    // Both text colours are tried, so the corner texts are drawn in each.
    for (const PackedColour colour : {kBlack, kWhite}) {
        const OutputFrame frame{200, 180, true, 3, colour};
        const OutputCut eight = CreateOutputImage(picture, fit, frame, texts, colour);
        const AnyOutputCut wide = CreateOutputImage(deep, fit, frame, texts, colour);
        ASSERT_FALSE(wide.refusal);
        ASSERT_EQ(DepthOf(wide.output), 16);
        // The 16-bit output must equal the 8-bit output widened by the same WithDepth. The two
        // roads may differ only in depth.
        EXPECT_EQ(std::get<DeepImage>(wide.output),
                  std::get<DeepImage>(WithDepth(eight.output, 16)))
            << "text colour " << colour;
        EXPECT_EQ(wide.left, eight.left);
        EXPECT_EQ(wide.top, eight.top);
    }
}

TEST(DeepOutput, RefusalsAreTheSame) {
    const PicturePixels deep = WithDepth(NoisyPicture(100, 80), 16);
    const AnyOutputCut cut =
        CreateOutputImage(deep, {50.0, 40.0, 30.0}, OutputFrame{}, CornerTexts{}, kBlack);
    // The same 100 x 80 noise picture is used with a default OutputFrame and no texts. The refusal
    // is compared with the shared kReduceXSize text.
    EXPECT_EQ(cut.refusal, std::string(kReduceXSize));
}

}  // namespace
}  // namespace varno
