// The one front for picture files: opening by content, saving by the chosen format.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

// The format a file's first bytes show (BMP "BM", the PNG signature, a TIFF or BigTIFF
// header, a JPEG start marker, a FITS "SIMPLE  ="), or nothing.
std::optional<PictureFormat> FormatOfContent(std::span<const std::uint8_t> head);

// The format of a file name's extension, in any case: .bmp, .png, .tif/.tiff,
// .fits/.fit/.fts, .jpg/.jpeg; nothing for another one.
std::optional<PictureFormat> FormatOfFileName(const QString& fileName);

// Opens a picture of any supported format, whatever its name says. A BMP is loaded as it
// always was (an Image; source "BMP"). A file whose content is no known format gives the
// BMP loader's own message when its name ends in .bmp (or has no known extension), and
// otherwise "NAME is not a picture ...". A file that cannot be read gives
// "Cannot open file FILENAME".
Picture OpenPicture(const QString& fileName);

// Writes the picture in the format, atomically (a failure leaves a former file as it was):
// BMP 24-bit, PNG and TIFF at options.depth or the picture's own depth, JPEG 8-bit at
// options.jpegQuality, FITS as its writer says. A deep picture saved with 8 bits is rounded
// from v / 257. Throws Failure "Cannot create file FILENAME" when it cannot be written.
void SavePicture(const QString& fileName, const PicturePixels& pixels, PictureFormat format,
                 const SaveOptions& options);

}  // namespace varno
