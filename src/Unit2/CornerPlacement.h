// Where each corner text's cell lies in the output: counted from the output's top-left, as
// the window always did, or from the text's own corner so that one set of positions suits
// every output size; and which texts the output's edges would cut.
#pragma once

#include <array>
#include <cstdint>

#include "Unit2/Settings.h"

namespace varno {

enum class TextAnchor {
    TopLeft,  // every X, Y from the output's top-left corner
    Corners,  // each text's X, Y from its own corner of the output
};

// Size of the texts in points at 96 pixels per inch; 12 points is the 16-pixel font.
inline constexpr double kDefaultTextPoints = 12.0;

struct TextStyle {
    TextAnchor anchor = TextAnchor::TopLeft;
    double points = kDefaultTextPoints;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The font's pixel size: points x 96 / 72, rounded; 12 points give 16 pixels.
int TextPixelSize(double points);

// How far a text's cell rises above its Y: 4 pixels for the top-left and bottom-right texts,
// 3 for the other two at 12 points, in proportion at other sizes.
int CellRaise(int corner, double points);

// A text's cell: the box from the top of its line to the bottom, over its advance width.
struct TextCell {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The cell of the text of corner (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right)
// whose cell is width x height. TopLeft: left = X, top = Y - raise. Corners: the same
// measured from the text's own corner, as if the output were mirrored so that corner lay at
// the top-left: the top-right text's right end lies X pixels left of the output's right edge,
// a bottom text's cell bottom lies Y - raise pixels above the bottom edge. So (10, 15) sits
// the same way in all four corners of any output.
TextCell PlaceCornerText(int corner, const CornerText& text, std::int64_t width,
                         std::int64_t height, const TextStyle& style, std::int64_t outputWidth,
                         std::int64_t outputHeight);

// Whether any part of the cell lies outside the output.
bool IsCutByEdge(const TextCell& cell, std::int64_t outputWidth, std::int64_t outputHeight);

// The names of the corners as the tool and the summary write them: "top-left" ...
inline constexpr std::array<const char*, 4> kCornerNames{"top-left", "top-right", "bottom-left",
                                                         "bottom-right"};

}  // namespace varno
