// The picture file types and the options of writing one.
#pragma once

#include <optional>
#include <string>

#include "Unit2/DiskTypes.h"

namespace varno {

enum class PictureFormat { Bmp, Png, Tiff, Fits, Jpeg };

struct SaveOptions {
    std::optional<int> depth;  // 8 or 16 bits per channel; nothing: the picture's own
    int jpegQuality = 95;
    std::optional<DiskFit> disk;                    // the fitted disk, for headers that hold it
    std::optional<std::string> observationTimeUtc;  // ISO 8601
    std::optional<std::string> observer;
};

}  // namespace varno
