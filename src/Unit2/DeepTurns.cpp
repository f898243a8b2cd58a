// The quarter turns of deep pictures: plain permutations in tiles.
#include <algorithm>
#include <cstddef>

#include "Unit2/ParallelRows.h"
#include "Unit2/Turns.h"

namespace varno {
namespace {

// A quarter turn reads one picture by columns; square tiles keep the rows being read and
// written in the first-level cache (32 x 32 deep pixels are 8 KiB).
constexpr int kTile = 32;

}  // namespace

DeepImage Rotation90(const DeepImage& picture, bool clockwise) {
    const int oldWidth = picture.width();
    const int oldHeight = picture.height();
    DeepImage turned = DeepImage::Uninitialised(oldHeight, oldWidth);
    if (turned.empty()) {
        return turned;
    }
    const DeepColour* source = picture.pixels().data();
    DeepColour* target = turned.mutablePixels().data();
    const auto oldW = static_cast<std::ptrdiff_t>(oldWidth);
    const auto newW = static_cast<std::ptrdiff_t>(oldHeight);
    // Clockwise new (i, j) = old (j, H - 1 - i); counter-clockwise new (i, j) = old (W - 1 - j, i).
    ForEachRowBand(oldWidth, turned.pixelCount(), [&](int firstRow, int lastRow) {
        for (int j0 = firstRow; j0 < lastRow; j0 += kTile) {
            const int j1 = std::min(j0 + kTile, lastRow);
            for (int i0 = 0; i0 < oldHeight; i0 += kTile) {
                const int i1 = std::min(i0 + kTile, oldHeight);
                for (int j = j0; j < j1; ++j) {
                    DeepColour* out = target + j * newW;
                    for (int i = i0; i < i1; ++i) {
                        out[i] = clockwise ? source[(oldHeight - 1 - i) * oldW + j]
                                           : source[i * oldW + (oldWidth - 1 - j)];
                    }
                }
            }
        }
    });
    return turned;
}

}  // namespace varno
