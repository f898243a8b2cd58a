// Opening and saving pictures: BMP only for now.
#include "platform/PictureFile.h"

#include "Unit2/AnyDepth.h"
#include "Unit2/Failure.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"

namespace varno {

Picture OpenPicture(const QString& fileName) {
    return {LoadBitmapFile(fileName), {"BMP", 8, 3, false}, {}};
}

std::optional<PictureFormat> FormatOfFileName(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        return PictureFormat::Bmp;
    }
    return std::nullopt;
}

void SavePicture(const QString& fileName, const PicturePixels& pixels, PictureFormat format,
                 const SaveOptions&) {
    if (format != PictureFormat::Bmp) {
        throw Failure("Cannot create file " + fileName.toStdString());
    }
    SaveBmp(std::get<Image>(WithDepth(pixels, 8)), fileName);
}

}  // namespace varno
