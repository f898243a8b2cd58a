// Where the window shows an output that was not cut 1:1, which may be larger than its picture.
#pragma once

#include "Unit2/WindowFitting.h"

namespace varno {

// As for the cut: left = 300 + (W - SX) / 2 and top = 8 + (max(H, 502) - SY) / 2, halving
// truncating, for an SX x SY output of a W x H picture; never left of or above the client
// area's origin.
ImagePlace ShownOutputPlace(int pictureWidth, int pictureHeight, int outputWidth,
                            int outputHeight);

}  // namespace varno
