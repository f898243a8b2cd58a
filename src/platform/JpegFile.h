// JPEG files through libjpeg-turbo and libexif: reading with the EXIF orientation applied and
// the observation time kept, and encoding a picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

// Reads a baseline or progressive JPEG, grey or colour, into an Image (grey stays grey) turned
// as its EXIF orientation says (all eight values). EXIF DateTimeOriginal and
// OffsetTimeOriginal go into the picture's facts. Throws Failure naming `name`: a truncated
// file, a damaged one, more than 1000 scans (a file built to keep the decoder busy), CMYK.
Picture ReadJpeg(std::span<const std::uint8_t> bytes, const std::string& name);

// A JPEG of the 8-bit picture at the given quality (1 to 100), every channel at full
// resolution; one grey channel when every pixel is grey. A known observation time is written
// as EXIF DateTimeOriginal with the offset +00:00.
std::string EncodeJpeg(const Image& picture, const SaveOptions& options);

}  // namespace varno
