#include "platform/BitmapFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "Unit2/BmpHeader.h"
#include "Unit2/Failure.h"
#include "Unit2/PixelOrder.h"
#include "platform/BitmapDirect.h"

namespace varno {
namespace {

const std::string kNotValid = "Bitmap image is not valid";

[[noreturn]] void ThrowNotValid() {
    throw Failure(kNotValid);
}

// The reader refuses pictures above 128 MB by default; a 100-megapixel picture decodes
// into 400 MB. The size is checked before anything is decoded, so this is only a ceiling.
void RaiseReaderAllocationLimit() {
    constexpr std::int64_t kBytesPerMegabyte = std::int64_t{1024} * 1024;
    constexpr int kMegabytes = static_cast<int>(kMaxPicturePixels * 4 / kBytesPerMegabyte) + 64;
    if (QImageReader::allocationLimit() < kMegabytes) {
        QImageReader::setAllocationLimit(kMegabytes);
    }
}

// Palette pictures become full colour; an index beyond the palette reads as black.
void CopyIndexed(const QImage& indexed, Image& picture) {
    const QList<QRgb> table = indexed.colorTable();
    std::array<PackedColour, 256> colours{};
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i) {
        colours[static_cast<std::size_t>(i)] = PackedFromArgb(table[i]);
    }
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* source = indexed.constScanLine(y);
        std::span<PackedColour> row = picture.mutableRow(y);
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = colours[source[x]];
        }
    }
}

// Any other decoded form, through the toolkit's conversion to 0xFFRRGGBB.
void CopyConverted(const QImage& decoded, Image& picture) {
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::span<PackedColour> row = picture.mutableRow(y);
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = PackedFromArgb(source[x]);
        }
    }
}

Image LoadBitmap(const QString& fileName, bool allowDirect) {
    const std::string cannotOpen = "Cannot open file " + fileName.toStdString();
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        throw Failure(cannotOpen);
    }
    constexpr qint64 kHeadBytes = 54;
    const QByteArray head = file.peek(kHeadBytes);
    const auto layout = ReadBmpLayout({reinterpret_cast<const unsigned char*>(head.constData()),
                                       static_cast<std::size_t>(head.size())});
    if (!layout) {
        ThrowNotValid();
    }
    if (layout->width > 0 && layout->height > 0 &&
        layout->width * layout->height > kMaxPicturePixels) {
        throw Failure("Bitmap image is too large: " + std::to_string(layout->width) + " x " +
                      std::to_string(layout->height) + " pixels (at most 100 megapixels)");
    }
    if (IsUncompressed(*layout) && UncompressedFileSize(*layout) > file.size()) {
        ThrowNotValid();  // rows are missing: a truncated file
    }
    const auto headBytes = std::span(reinterpret_cast<const unsigned char*>(head.constData()),
                                     static_cast<std::size_t>(head.size()));
    if (allowDirect && TakesDirectRoad(headBytes)) {
        const bool topDown = (headBytes[25] & 0x80) != 0;  // a negative height
        std::optional<Image> picture = ReadBitmapDirect(file, *layout, topDown);
        if (!picture) {
            ThrowNotValid();
        }
        return std::move(*picture);
    }

    RaiseReaderAllocationLimit();
    QImageReader reader(&file, "bmp");
    reader.setAutoTransform(false);
    // A picture stored top down reports a negative height.
    const QSize size(reader.size().width(), std::abs(reader.size().height()));
    // The reader must see the picture the headers describe; otherwise the check of the pixel
    // data above was about another picture than the one it would decode.
    if (!reader.canRead() || size.width() <= 0 || size.height() <= 0 ||
        size.width() != layout->width || size.height() != layout->height) {
        ThrowNotValid();
    }

    // Full-colour pictures decode straight into the picture's own store, which is then
    // rewritten in place; other kinds decode into the reader's picture and are copied. Run-length
    // coded rows may skip pixels or end early: those keep palette index 0, as the format says,
    // so the reader gets a picture of indices already cleared to decode into.
    Image picture = Image::Uninitialised(size.width(), size.height());
    std::span<PackedColour> store = picture.mutablePixels();
    const bool runLength = !IsUncompressed(*layout);
    QImage decoded = runLength ? QImage(size, QImage::Format_Indexed8)
                               : QImage(reinterpret_cast<uchar*>(store.data()), size.width(),
                                        size.height(), static_cast<qsizetype>(size.width()) * 4,
                                        QImage::Format_RGB32);
    if (runLength) {
        decoded.fill(0);
    }
    if (!reader.read(&decoded) || decoded.size() != size) {
        ThrowNotValid();
    }
    if (decoded.constBits() == reinterpret_cast<const uchar*>(store.data())) {
        PackedFromArgbInPlace(store);
    } else if (decoded.format() == QImage::Format_Indexed8) {
        CopyIndexed(decoded, picture);
    } else if (decoded.format() == QImage::Format_Mono ||
               decoded.format() == QImage::Format_MonoLSB) {
        CopyIndexed(decoded.convertToFormat(QImage::Format_Indexed8), picture);
    } else {
        CopyConverted(decoded, picture);
    }
    return picture;
}

}  // namespace

Image LoadBitmapFile(const QString& fileName) {
    return LoadBitmap(fileName, true);
}

Image LoadBitmapFileThroughToolkit(const QString& fileName) {
    return LoadBitmap(fileName, false);
}

}  // namespace varno
