// TIFF files through libtiff: reading the first picture of a file, and encoding a picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

// Reads the first picture of a TIFF file: grey or RGB, with or without an alpha channel
// (composited over black), in strips or tiles, its planes interleaved or separate, with any
// compression libtiff decodes (none, LZW, Deflate, PackBits among them). 8-bit samples give
// an Image, 16-bit ones a DeepImage. Other sample types (32-bit integers, signed integers,
// 32- and 64-bit floating point) give a DeepImage by a linear map of the range of their
// finite values onto 0 .. 65535, NaN and -infinity becoming 0 and +infinity 65535.
// Throws Failure naming `name`, e.g. "NAME is a 16-bit TIFF with 5 samples per pixel, which
// is not supported".
Picture ReadTiff(std::span<const std::uint8_t> bytes, const std::string& name);
// The same from an open file of `size` bytes; libtiff reads from it where it needs to.
Picture ReadTiff(int descriptor, std::uint64_t size, const std::string& name);

// A Deflate-compressed TIFF of the picture at its own depth (8 bits for an Image, 16 for a
// DeepImage), one grey channel when every pixel is grey.
std::string EncodeTiff(const PicturePixels& pixels, const SaveOptions& options);

}  // namespace varno
