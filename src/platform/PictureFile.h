// Opening a picture file by its content and saving one by its name.
#pragma once

#include <QString>
#include <optional>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

Picture OpenPicture(const QString& fileName);
std::optional<PictureFormat> FormatOfFileName(const QString& fileName);
void SavePicture(const QString& fileName, const PicturePixels& pixels, PictureFormat format,
                 const SaveOptions& options);

}  // namespace varno
