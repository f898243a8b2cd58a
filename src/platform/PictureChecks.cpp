// The size check and the shown file name shared by the picture readers.
#include "platform/PictureChecks.h"

#include <QFileInfo>

#include "Unit2/BmpHeader.h"
#include "Unit2/Failure.h"

namespace varno {

std::string ShownName(const QString& fileName) {
    return QFileInfo(fileName).fileName().toStdString();
}

void CheckPictureSize(const std::string& name, std::int64_t width, std::int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) {
        throw Failure(name + " is damaged: it declares a picture of " + size);
    }
    // Both factors are below 2^32 in every format read, so the product cannot overflow.
    if (width > kMaxPicturePixels || height > kMaxPicturePixels ||
        width * height > kMaxPicturePixels) {
        throw Failure(name + " is too large: " + size + " (at most 100 megapixels)");
    }
}

}  // namespace varno
