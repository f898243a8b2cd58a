// The picture front: the first bytes choose the reader, the format chooses the writer.
#include "platform/PictureFile.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "Unit2/BmpHeader.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Failure.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"
#include "platform/FileIO.h"
#include "platform/FitsFile.h"
#include "platform/JpegFile.h"
#include "platform/PictureChecks.h"
#include "platform/PictureDepth.h"
#include "platform/PngFile.h"
#include "platform/TiffFile.h"

namespace varno {
namespace {

// A head shorter than the magic never matches, so a file of a few bytes gets no format from its
// content.
bool StartsWith(std::span<const std::uint8_t> head, std::string_view magic) {
    return head.size() >= magic.size() && std::memcmp(head.data(), magic.data(), magic.size()) == 0;
}

// How deep a BMP's samples are: palette pictures hold indices of 1, 4 or 8 bits, 16-bit
// pictures 5 bits per channel, the others 8.
int BmpBitsPerSample(std::span<const std::uint8_t> head) {
    // A layout that cannot be read, or more than 16 bits per pixel, counts as 8. For example, 4
    // bits per pixel gives 4 and 16 gives 5.
    const auto layout = ReadBmpLayout(head);
    if (!layout || layout->bitsPerPixel > 16) {
        return 8;
    }
    return layout->bitsPerPixel == 16 ? 5 : layout->bitsPerPixel;
}

Picture OpenBitmap(const QString& fileName, std::span<const std::uint8_t> head) {
    Picture picture;
    // The BMP reader loads the file again by its name. The head only serves the bits per sample of
    // the source.
    picture.pixels = LoadBitmapFile(fileName);
    picture.source = {"BMP", BmpBitsPerSample(head), 3, false};
    return picture;
}

}  // namespace

const char* FormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp:
            return "BMP";
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Tiff:
            return "TIFF";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Fits:
            return "FITS";
    }
    // Reached only for a value outside the listed enumerators. It keeps every path returning.
    return "";
}

std::optional<PictureFormat> FormatOfContent(std::span<const std::uint8_t> head) {
    if (StartsWith(head, "\x89PNG\r\n\x1a\n")) {
        return PictureFormat::Png;
    }
    // Classic TIFF (42, shown as '*') and BigTIFF (43, shown as '+'), each in both byte orders.
    if (StartsWith(head, std::string_view("II*\0", 4)) ||
        StartsWith(head, std::string_view("MM\0*", 4)) ||
        StartsWith(head, std::string_view("II+\0", 4)) ||
        StartsWith(head, std::string_view("MM\0+", 4))) {
        return PictureFormat::Tiff;
    }
    if (StartsWith(head, "\xFF\xD8\xFF")) {
        return PictureFormat::Jpeg;
    }
    if (StartsWith(head, "SIMPLE  =")) {
        return PictureFormat::Fits;
    }
    if (StartsWith(head, "BM")) {
        return PictureFormat::Bmp;
    }
    return std::nullopt;
}

std::optional<PictureFormat> FormatOfFileName(const QString& fileName) {
    // The suffix is lowered first, so IMAGE.JPG is a JPEG. A name with no suffix gives no format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == "bmp") {
        return PictureFormat::Bmp;
    }
    if (suffix == "png") {
        return PictureFormat::Png;
    }
    if (suffix == "tif" || suffix == "tiff") {
        return PictureFormat::Tiff;
    }
    if (suffix == "fits" || suffix == "fit" || suffix == "fts") {
        return PictureFormat::Fits;
    }
    if (suffix == "jpg" || suffix == "jpeg") {
        return PictureFormat::Jpeg;
    }
    return std::nullopt;
}

namespace {

Picture OpenAsStored(const QString& fileName) {
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw Failure("Cannot open file " + fileName.toStdString());
    }
    // 64 bytes cover every magic tested and the BMP layout. peek leaves QFile's position at the
    // start.
    constexpr qint64 kHeadBytes = 64;
    const QByteArray headBytes = file.peek(kHeadBytes);
    const std::span<const std::uint8_t> head(
        reinterpret_cast<const std::uint8_t*>(headBytes.constData()),
        static_cast<std::size_t>(headBytes.size()));
    const std::optional<PictureFormat> format = FormatOfContent(head);
    // Content seen as BMP, or unknown content under a BMP or unknown suffix, goes to the BMP
    // reader. Only unknown content under a PNG, TIFF, JPEG or FITS name is refused here. For
    // example, "x.png" starting with "BM" opens as a BMP, while "x.png" holding text is refused.
    if (!format || *format == PictureFormat::Bmp) {
        const std::optional<PictureFormat> named = FormatOfFileName(fileName);
        if (format || !named || *named == PictureFormat::Bmp) {
            return OpenBitmap(fileName, head);
        }
        const std::string name = ShownName(fileName);
        // An empty file gets its own message rather than the general one.
        if (file.size() == 0) {
            throw Failure(name + " is empty");
        }
        throw Failure(name + " is not a picture the program can open: its content is no BMP, " +
                      "PNG, TIFF, JPEG or FITS file");
    }
    if (*format == PictureFormat::Fits) {
        // The FITS reader is given only the name, so this handle is closed first.
        file.close();
        return LoadFitsFile(fileName);
    }
    const std::string name = ShownName(fileName);
    // PNG and TIFF files, large ones among them, are read from the file as the decoders go;
    // a JPEG is small enough to read whole.
    if (*format == PictureFormat::Png) {
        ::lseek(file.handle(), 0, SEEK_SET);  // the peek above read ahead
        return ReadPng(file.handle(), name);
    }
    if (*format == PictureFormat::Tiff) {
        // The TIFF reader works on the same descriptor and is given the file's size.
        return ReadTiff(file.handle(), static_cast<std::uint64_t>(file.size()), name);
    }
    const QByteArray content = file.readAll();
    // A failed read after a successful open gives the same message as a failed open.
    if (file.error() != QFileDevice::NoError) {
        throw Failure("Cannot open file " + fileName.toStdString());
    }
    return ReadJpeg({reinterpret_cast<const std::uint8_t*>(content.constData()),
                     static_cast<std::size_t>(content.size())},
                    name);
}

}  // namespace

Picture OpenPicture(const QString& fileName) {
    Picture picture = OpenAsStored(fileName);
    // 12-bit camera data and the like fill the 16 bits, so that marks, borders and texts at
    // full brightness share the picture's scale.
    if (auto* deep = std::get_if<DeepImage>(&picture.pixels)) {
        // A scale that the reader supplied wins over one measured from the pixels.
        const EightBitScale scale = picture.deepScale ? *picture.deepScale : EightBitScaleOf(*deep);
        const EightBitScale before = SpreadToFullRange(*deep, scale);
        // The kept scale is dropped only when real data of fewer than 16 significant bits was
        // spread, not 8-bit data that had been widened.
        if (!before.widenedEightBit && before.significantBits < 16) {
            picture.deepScale.reset();  // spread: the picture's scale is not what it was
        }
    }
    return picture;
}

void SavePicture(const QString& fileName, const PicturePixels& pixels, PictureFormat format,
                 const SaveOptions& options) {
    const std::string cannotCreate = "Cannot create file " + fileName.toStdString();
    // A picture with no pixels at either depth cannot be saved.
    const bool empty = std::visit([](const auto& p) { return p.empty(); }, pixels);
    if (empty) {
        throw Failure(cannotCreate);
    }
    const bool deep = std::holds_alternative<DeepImage>(pixels);
    // An explicit 16 gives 16 and any other explicit value gives 8. Without one, the picture's own
    // depth is used. For example, depth 12 on a deep picture gives 8.
    const int depth = options.depth.value_or(deep ? 16 : 8) == 16 ? 16 : 8;
    if (format == PictureFormat::Bmp) {
        // AtDepth with 8 always returns an Image, so std::get cannot throw here. BMP and JPEG are
        // always written at 8 bits.
        SaveBmp(std::get<Image>(AtDepth(pixels, 8)), fileName);
        return;
    }
    if (format == PictureFormat::Fits) {
        // FITS gets the pixels at their own depth, together with the options.
        SaveFitsFile(fileName, pixels, options);
        return;
    }
    std::string bytes;
    try {
        if (format == PictureFormat::Png) {
            bytes = EncodePng(AtDepth(pixels, depth), options);
        } else if (format == PictureFormat::Tiff) {
            bytes = EncodeTiff(AtDepth(pixels, depth), options);
        } else {
            bytes = EncodeJpeg(std::get<Image>(AtDepth(pixels, 8)), options);
        }
    } catch (const Failure&) {  // the encoder ran out of memory
        throw Failure(cannotCreate);
    } catch (const std::bad_alloc&) {
        throw Failure(cannotCreate);
    }
    // The file is touched only after encoding has succeeded, so a failed encode writes nothing to
    // it.
    ReplaceFile(fileName, bytes);
}

}  // namespace varno
