// Styled corner texts: the default style draws the very pixels of the plain drawing, corner
// anchoring keeps a text's distance to its corner in any output size, and texts that run
// past an edge are named.
#include <gtest/gtest.h>

#include "platform/CornerTextDrawing.h"

namespace varno {
namespace {

constexpr PackedColour kSky = 0x203040;

CornerTexts SampleTexts() {
    return {{{"1st January 2002", 10, 15}, {"08h 00m UT", 400, 15}, {"Ag", 70, 460},
             {"KVT", 430, 460}}};
}

TEST(StyledTexts, DefaultStyleDrawsThePlainTexts) {
    for (const auto& [width, height] : {std::pair{502, 502}, std::pair{300, 200}}) {
        Image plain(width, height, kSky);
        DrawCornerTexts(plain, SampleTexts(), kWhite);
        Image styled(width, height, kSky);
        DrawCornerTexts(styled, SampleTexts(), kWhite, TextStyle{});
        EXPECT_EQ(styled, plain) << width;
    }
}

// The bottom-right text's ink, measured from the output's bottom-right corner.
std::pair<int, int> InkFromBottomRight(const Image& picture) {
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != kSky) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {picture.width() - 1 - right, picture.height() - 1 - bottom};
}

TEST(StyledTexts, CornerAnchoredTextKeepsItsPlaceInEverySize) {
    CornerTexts texts{};
    texts[BottomRight] = {"KVT", 12, 20};
    const TextStyle style{TextAnchor::Corners, 18.0};
    std::optional<std::pair<int, int>> first;
    for (const auto& [width, height] : {std::pair{200, 150}, std::pair{640, 480}, std::pair{333, 999}}) {
        Image output(width, height, kSky);
        const auto cut = DrawCornerTexts(output, texts, kWhite, style);
        EXPECT_FALSE(cut[BottomRight]);
        const auto ink = InkFromBottomRight(output);
        ASSERT_GE(ink.first, 0);
        if (!first) {
            first = ink;
        }
        EXPECT_EQ(ink, *first) << width << " x " << height;
    }
    EXPECT_GE(first->first, 12);  // the ink stays left of X from the edge
}

TEST(StyledTexts, TextsRunningPastAnEdgeAreNamed) {
    // The window's default positions in a 300 x 200 output: the right and bottom texts fall
    // beyond it; anchored to their corners they all fit.
    const auto fixed = CutCornerTexts(300, 200, SampleTexts(), TextStyle{});
    EXPECT_EQ(fixed, (std::array<bool, 4>{false, true, true, true}));
    CornerTexts near = SampleTexts();
    for (CornerText& text : near) {
        text.X = 10;
        text.Y = 15;
    }
    EXPECT_EQ(CutCornerTexts(300, 200, near, {TextAnchor::Corners, 12.0}),
              (std::array<bool, 4>{}));
    // A large size makes the long date run past the right edge; an empty text is never cut.
    near[TopRight].Text.clear();
    const auto big = CutCornerTexts(300, 200, near, {TextAnchor::Corners, 40.0});
    EXPECT_TRUE(big[TopLeft]);
    EXPECT_FALSE(big[TopRight]);
}

}  // namespace
}  // namespace varno
