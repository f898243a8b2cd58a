// Corner-text cells: counted from the top-left as always, or from each text's own corner;
// and the cells that the output's edges cut.
#include <gtest/gtest.h>

#include "Unit2/CornerPlacement.h"

namespace varno {
namespace {

TEST(CornerPlacement, EachCornerCountsFromItsOwnCorner) {
    const CornerText text{"KVT", 10, 15};
    struct Case {
        int corner;
        TextAnchor anchor;
        std::int64_t left, top;
    };
    // A 50 x 16 cell in a 600 x 400 output; the cells rise 4, 3, 3, 4 pixels above Y.
    const Case cases[] = {
        {TopLeft, TextAnchor::TopLeft, 10, 11},      {TopRight, TextAnchor::TopLeft, 10, 12},
        {BottomLeft, TextAnchor::TopLeft, 10, 12},   {BottomRight, TextAnchor::TopLeft, 10, 11},
        {TopLeft, TextAnchor::Corners, 10, 11},      {TopRight, TextAnchor::Corners, 540, 12},
        {BottomLeft, TextAnchor::Corners, 10, 372},  {BottomRight, TextAnchor::Corners, 540, 373},
    };
    for (const Case& c : cases) {
        const TextCell cell = PlaceCornerText(c.corner, text, 50, 16, {c.anchor, 12.0}, 600, 400);
        EXPECT_EQ(cell.left, c.left) << c.corner << " " << int(c.anchor);
        EXPECT_EQ(cell.top, c.top) << c.corner << " " << int(c.anchor);
        EXPECT_EQ(cell.width, 50);
        EXPECT_EQ(cell.height, 16);
    }
    // One set of positions, any size: the bottom-right cell keeps its distance to the corner.
    for (const std::int64_t size : {300, 1024, 4000}) {
        const TextCell cell =
            PlaceCornerText(BottomRight, text, 50, 16, {TextAnchor::Corners, 12.0}, size, size);
        EXPECT_EQ(size - (cell.left + cell.width), 10);
        EXPECT_EQ(size - (cell.top + cell.height), 11);
    }
}

TEST(CornerPlacement, SizesAndRaisesFollowThePoints) {
    EXPECT_EQ(TextPixelSize(12.0), 16);
    EXPECT_EQ(TextPixelSize(24.0), 32);
    EXPECT_EQ(TextPixelSize(9.0), 12);
    EXPECT_EQ(CellRaise(TopLeft, 12.0), 4);
    EXPECT_EQ(CellRaise(TopRight, 12.0), 3);
    EXPECT_EQ(CellRaise(TopLeft, 24.0), 8);
    EXPECT_EQ(CellRaise(TopRight, 24.0), 6);
}

TEST(CornerPlacement, CellsBeyondAnEdgeAreCut) {
    struct Case {
        TextCell cell;
        bool cut;
    };
    const Case cases[] = {
        {{0, 0, 100, 16}, false},   {{400, 484, 100, 16}, false}, {{401, 10, 100, 16}, true},
        {{10, 485, 100, 16}, true}, {{-1, 10, 100, 16}, true},    {{10, -3, 100, 16}, true},
        {{900, 900, 10, 16}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCutByEdge(c.cell, 500, 500), c.cut) << c.cell.left << "," << c.cell.top;
    }
}

}  // namespace
}  // namespace varno
