// FITS files through CFITSIO: the primary image or the first image extension in, 16-bit out.
#pragma once

#include <QString>

#include "Unit2/Picture.h"
#include "platform/PictureFormat.h"

namespace varno {

Picture LoadFitsFile(const QString& fileName);

void SaveFitsFile(const QString& fileName, const PicturePixels& pixels,
                  const SaveOptions& options);

}  // namespace varno
