// PNG files through libpng: reading every kind into a picture, and encoding a picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

// Reads a PNG of any colour type (grey, grey with alpha, colour, colour with alpha, palette)
// and depth (1 to 16 bits). Up to 8 bits give an Image, 16 bits a DeepImage; grey stays grey
// (R = G = B); transparency (an alpha channel or a tRNS chunk) is composited over black.
// Throws Failure naming `name`: "NAME is damaged: CRC error", "... is too large: ...".
Picture ReadPng(std::span<const std::uint8_t> bytes, const std::string& name);
// The same from an open file, read from its current position in blocks.
Picture ReadPng(int descriptor, const std::string& name);

// A PNG of the picture at its own depth: 8 bits for an Image, 16 for a DeepImage, one grey
// channel when every pixel is grey. The program's name, the observer and the observation
// time go into text chunks.
std::string EncodePng(const PicturePixels& pixels, const SaveOptions& options);

}  // namespace varno
