// The kinds of picture file the program reads and writes, and what a save may be asked for.
#pragma once

#include <optional>
#include <string>

#include "Unit2/DiskTypes.h"

namespace varno {

enum class PictureFormat { Bmp, Png, Tiff, Jpeg, Fits };

// "BMP", "PNG", "TIFF", "JPEG" or "FITS": the name a user knows the format by.
const char* FormatName(PictureFormat format);

struct SaveOptions {
    std::optional<int> depth;  // 8 or 16 bits per channel; unset keeps the picture's own
    int jpegQuality = 95;      // 1 to 100
    std::optional<DiskFit> disk;                    // the fitted disk, for formats that keep it
    std::optional<std::string> observationTimeUtc;  // "YYYY-MM-DDTHH:MM:SS[.s]", UTC
    std::optional<std::string> observer;
};

}  // namespace varno
