// FITS files: not read or written yet; the front already sends them here.
#include "platform/FitsFile.h"

#include "Unit2/Failure.h"
#include "platform/PictureChecks.h"

namespace varno {

Picture LoadFitsFile(const QString& fileName) {
    throw Failure(ShownName(fileName) + " cannot be opened: FITS is not supported yet");
}

void SaveFitsFile(const QString& fileName, const PicturePixels& /*pixels*/,
                  const SaveOptions& /*options*/) {
    throw Failure("Cannot create file " + fileName.toStdString() +
                  ": FITS is not supported yet");
}

}  // namespace varno
