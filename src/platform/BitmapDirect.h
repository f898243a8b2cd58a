// Uncompressed 24- and 32-bit bitmaps read straight from the file into the picture's store.
#pragma once

#include <QFile>
#include <optional>
#include <span>

#include "Unit2/BmpHeader.h"
#include "Unit2/Image.h"

namespace varno {

// True for the plain kind of bitmap that the direct road reads exactly as the toolkit's
// reader would: a 40-byte information header, one plane, no compression, 24 or 32 bits per
// pixel, a positive width, and the pixel rows at or after the end of the headers. head holds
// the file's first 54 bytes (or fewer, when the file is shorter).
bool TakesDirectRoad(std::span<const unsigned char> head);

// Reads such a file, whose size and length the caller has checked against the headers; an
// alpha byte is dropped. Nothing when the file cannot be read to the end.
std::optional<Image> ReadBitmapDirect(QFile& file, const BmpLayout& layout, bool topDown);

}  // namespace varno
