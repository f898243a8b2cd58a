// Loading a Windows bitmap file into a picture of packed colours.
#pragma once

#include <QString>

#include "Unit2/Image.h"

namespace varno {

// Reads every BMP variant the toolkit's reader knows (1, 4, 8, 16, 24 and 32 bits per pixel,
// RLE4 and RLE8, bit fields) into a full-colour picture; palette pictures take their palette
// colours, an alpha channel is ignored. Throws Failure with
//   "Cannot open file <name>" when the file cannot be opened for reading (also a directory),
//   "Bitmap image is not valid" when it is no bitmap or its pixel data is incomplete,
//   "Bitmap image is too large: W x H pixels (at most 100 megapixels)" above that size.
// Nothing is allocated for a picture before its size has been checked. Plain uncompressed
// 24- and 32-bit files are read straight into the picture; every other kind through the
// toolkit's reader.
Image LoadBitmapFile(const QString& fileName);

// The same, every kind through the toolkit's reader: what the direct road must agree with
// (for tests and fuzzing).
Image LoadBitmapFileThroughToolkit(const QString& fileName);

}  // namespace varno
