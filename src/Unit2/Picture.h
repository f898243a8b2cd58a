// A picture as it was opened: its pixels at their depth, what kind of file held them, and the
// facts its header told about the observation.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "Unit2/EightBitView.h"
#include "Unit2/Image.h"

namespace varno {

// Facts from a file's header that later steps need, as the header wrote them.
struct PictureFacts {
    std::optional<std::string> dateObs;          // FITS DATE-OBS, e.g. "2024-05-03T08:15:00.5"
    std::optional<std::string> dateEnd;          // FITS DATE-END
    std::optional<double> exposureSeconds;       // FITS EXPTIME (or EXPOSURE)
    std::optional<std::string> observer;         // FITS OBSERVER
    std::optional<std::string> exifDateTime;     // EXIF DateTimeOriginal "YYYY:MM:DD HH:MM:SS"
    std::optional<std::string> exifTimeOffset;   // EXIF OffsetTimeOriginal "+02:00"

    friend bool operator==(const PictureFacts&, const PictureFacts&) = default;
};

// What kind of file a picture came from.
struct PictureSource {
    std::string format;     // "BMP", "PNG", "TIFF", "JPEG" or "FITS"
    int bitsPerSample = 8;  // as stored: 1 to 16, 32 (integer or float), 64 (float)
    int channels = 3;       // 1 grey, 3 colour (after palettes are applied)
    bool floatingPoint = false;

    friend bool operator==(const PictureSource&, const PictureSource&) = default;
};

// "PNG, 16-bit colour", "FITS, 32-bit float grey": what a person is told a file held.
std::string PictureKindText(const PictureSource& source);

// An 8-bit picture travels the specified road as an Image; anything deeper as a DeepImage.
using PicturePixels = std::variant<Image, DeepImage>;

// The size of either depth, read without std::visit, which may throw.
inline int WidthOf(const PicturePixels& picture) noexcept {
    const auto* deep = std::get_if<DeepImage>(&picture);
    const auto* image = std::get_if<Image>(&picture);
    return deep != nullptr ? deep->width() : image != nullptr ? image->width() : 0;
}
inline int HeightOf(const PicturePixels& picture) noexcept {
    const auto* deep = std::get_if<DeepImage>(&picture);
    const auto* image = std::get_if<Image>(&picture);
    return deep != nullptr ? deep->height() : image != nullptr ? image->height() : 0;
}

struct Picture {
    PicturePixels pixels;
    PictureSource source;
    PictureFacts facts;
    // The 8-bit scale of deep pixels, when the reader gathered it as it read them.
    std::optional<EightBitScale> deepScale;

    bool isDeep() const noexcept { return std::holds_alternative<DeepImage>(pixels); }
    int width() const noexcept { return WidthOf(pixels); }
    int height() const noexcept { return HeightOf(pixels); }
};

}  // namespace varno
