// Reading and writing FITS pictures, the astronomers' archive format, through CFITSIO.
#pragma once

#include <QString>
#include <cstddef>
#include <span>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

// Opens the primary image of a FITS file, or the first image extension when the primary
// header holds no data. BITPIX 8 without scaling gives an 8-bit picture; everything else a
// 16-bit one:
//   - BITPIX 8 or 16 whose values (after BZERO and BSCALE) lie within 0 .. 65535 keeps them,
//     so unsigned 16-bit data (BZERO 32768) and 12-bit camera data stay as they are;
//   - BITPIX 8 or 16 with values outside that range, and every BITPIX 32, 64, -32 and -64
//     picture, maps its data range [min, max] linearly onto 0 .. 65535.
// NaN, infinite and BLANK pixels read as 0 and take no part in the range. Two axes are a grey
// picture (also three with one plane), three axes with three planes the red, green and blue
// planes of a colour picture. Row 1 is the bottom of the picture unless ROWORDER = 'TOP-DOWN'.
// DATE-OBS, DATE-END, EXPTIME (or EXPOSURE) and OBSERVER go into the picture's facts.
// Throws Failure naming the file and the reason; nothing is allocated for the pixels before
// their count (at most 100 megapixels) and the file's size have been checked. The file's
// name is never interpreted (no CFITSIO extended file name syntax).
Picture LoadFitsFile(const QString& fileName);

// The same for a FITS file held in memory; nameForMessages names it in failures.
Picture LoadFitsBytes(std::span<const std::byte> bytes, const QString& nameForMessages);

// Writes a FITS file of 16 bits per sample (BITPIX 16, BZERO 32768; an 8-bit picture widened
// as v x 257), or 8 bits when options.depth is 8; rows bottom-up; a grey picture (red = green
// = blue everywhere) as two axes, a colour one as three planes. DATE-OBS, OBSERVER, the disk
// (CRPIX1, CRPIX2: its centre in FITS pixel coordinates; R_SUN: its radius in pixels) and
// CREATOR are written when known. The file replaces fileName atomically; throws
// Failure("Cannot create file " + fileName) when it cannot, leaving a former file as it was.
void SaveFitsFile(const QString& fileName, const PicturePixels& pixels, const SaveOptions& options);

}  // namespace varno
