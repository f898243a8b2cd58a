// The EXIF facts a JPEG carries that the program uses: how to turn the picture, and when it was
// taken.
#pragma once

#include <cstddef>
#include <span>
#include <cstdint>
#include <optional>
#include <string>

#include "Unit2/Image.h"

namespace varno {

struct ExifFacts {
    int orientation = 1;                      // 1 to 8 as EXIF counts them; 1 is upright
    std::optional<std::string> dateTime;      // DateTimeOriginal "YYYY:MM:DD HH:MM:SS"
    std::optional<std::string> timeOffset;    // OffsetTimeOriginal "+02:00"
};

// The facts of an APP1 block that begins with "Exif\0\0"; the defaults when it says nothing
// usable.
ExifFacts ReadExifFacts(std::span<const std::uint8_t> block);

// "YYYY:MM:DD HH:MM:SS", the form of EXIF and TIFF dates, of an ISO 8601 time
// "YYYY-MM-DDTHH:MM:SS..."; nothing for another form.
std::optional<std::string> ExifDateTime(const std::string& iso);

// An APP1 block ("Exif\0\0" and the rest) holding DateTimeOriginal and OffsetTimeOriginal.
std::string ExifTimeBlock(const std::string& dateTime, const std::string& timeOffset);

// The picture as it is meant to be seen: turned and mirrored as the orientation says. An
// orientation outside 1 to 8 leaves it as it is.
Image Oriented(const Image& picture, int orientation);

}  // namespace varno
