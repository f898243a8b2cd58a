// Corner-text cells from the positions, the anchor and the size.
#include "Unit2/CornerPlacement.h"

#include <array>
#include <cmath>

namespace varno {

int TextPixelSize(double points) {
    // 96 / 72 turns points into pixels, rounded half away from zero: 12 points give 16 pixels, 9
    // give 12 and 10.5 give 14.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

int CellRaise(int corner, double points) {
    constexpr std::array<int, 4> kRaise{4, 3, 3, 4};
    // Masking with 3 keeps any corner value, including a negative one, inside the table: 5 picks
    // index 1 and so a raise of 3.
    const int raise = kRaise[static_cast<std::size_t>(corner & 3)];
    if (points == kDefaultTextPoints) {
        return raise;
    }
    // A raise scaled to the size and rounded: at 18 points a raise of 4 becomes 6, and a raise of
    // 3 becomes 4.5, which rounds to 5.
    return static_cast<int>(std::lround(raise * points / kDefaultTextPoints));
}

TextCell PlaceCornerText(int corner, const CornerText& text, std::int64_t width,
                         std::int64_t height, const TextStyle& style, std::int64_t outputWidth,
                         std::int64_t outputHeight) {
    const std::int64_t fromSide = text.X;
    // Widened to 64 bits before the raise is taken off.
    const std::int64_t fromTop = std::int64_t{text.Y} - CellRaise(corner, style.points);
    TextCell cell{fromSide, fromTop, width, height};
    if (style.anchor == TextAnchor::Corners) {
        const bool right = corner == TopRight || corner == BottomRight;
        const bool bottom = corner == BottomLeft || corner == BottomRight;
        if (right) {
            // Example: output 1000 wide, X 10, cell 80 wide gives left 910, so the cell's right
            // end sits 10 pixels inside the edge.
            cell.left = outputWidth - fromSide - width;
        }
        if (bottom) {
            cell.top = outputHeight - fromTop - height;
        }
    }
    return cell;
}

bool IsCutByEdge(const TextCell& cell, std::int64_t outputWidth, std::int64_t outputHeight) {
    // Right and bottom edges are exclusive: a cell ending exactly at outputWidth still fits.
    return cell.left < 0 || cell.top < 0 || cell.left + cell.width > outputWidth ||
           cell.top + cell.height > outputHeight;
}

}  // namespace varno
