// The kinds of picture file the program writes, and what a caller may ask of a saved file.
#pragma once

#include <optional>
#include <string>

#include "Unit2/DiskTypes.h"

namespace varno {

enum class PictureFormat { Bmp, Png, Tiff, Fits, Jpeg };

struct SaveOptions {
    std::optional<int> depth;  // 8 or 16 bits per sample; unset keeps the picture's own
    int jpegQuality = 95;
    std::optional<DiskFit> disk;                      // the fitted disk, in the saved picture
    std::optional<std::string> observationTimeUtc;    // e.g. "2024-05-03T08:15:00"
    std::optional<std::string> observer;
};

}  // namespace varno
