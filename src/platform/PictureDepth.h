// A picture at the depth a file is to hold, and whether it is grey.
#pragma once

#include "Unit2/Picture.h"

namespace varno {

// 8 gives an Image (deep channels rounded from v / 257), 16 a DeepImage (8-bit channels
// widened to v x 257); the picture as it is when it already has that depth.
PicturePixels AtDepth(const PicturePixels& pixels, int depth);

// True when every pixel has equal red, green and blue, so one channel holds the picture.
bool IsGreyPicture(const Image& picture);
bool IsGreyPicture(const DeepImage& picture);

}  // namespace varno

namespace varno {

// Pixels decoded with an alpha value in their unused top byte (top 16 bits for deep ones),
// composited over black with rounding; the top is left zero.
void CompositeOverBlack(std::span<PackedColour> pixels);
void CompositeOverBlack(std::span<DeepColour> pixels);

}  // namespace varno
