// Saving BMP files: what is read back, and what a failed save leaves on the disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <csignal>

#include "FileSizeLimit.h"
#include "NumberedPicture.h"
#include "SyntheticSun.h"
#include "Unit2/Failure.h"
#include "platform/BmpWriter.h"

namespace varno {
namespace {

// The picture as Qt's own BMP reader sees the file, in packed colours.
Image ReadBack(const QString& fileName) {
    // The format is named, so the file has to decode as a BMP. An unreadable file adds a non-fatal
    // failure with Qt's reason and returns a default Image, and the caller's comparison then fails
    // as well.
    QImageReader reader(fileName, "bmp");
    const QImage read = reader.read();
    if (read.isNull()) {
        ADD_FAILURE() << "Qt cannot read " << fileName.toStdString() << ": "
                      << reader.errorString().toStdString();
        return {};
    }
    Image picture(read.width(), read.height());
    for (int y = 0; y < read.height(); ++y) {
        for (int x = 0; x < read.width(); ++x) {
            const QRgb rgb = read.pixel(x, y);
            // Only the three colour channels are packed, so any alpha that Qt reports plays no
            // part in the comparison.
            picture.setPixel(x, y, PackColour(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    }
    return picture;
}

// A file that cannot be opened gives an empty array, so a missing file compares the same as an
// empty one.
QByteArray Contents(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The save has to throw a Failure whose text is exactly "Cannot create file " followed by the
// name. A save that returns normally adds a failure. Any other exception type leaves the test
// uncaught.
void ExpectCreateFailure(const Image& picture, const QString& fileName) {
    try {
        SaveBmp(picture, fileName);
        ADD_FAILURE() << "saving to " << fileName.toStdString() << " did not fail";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + fileName.toStdString());
    }
}

class BmpWriterTest : public ::testing::Test {
  protected:
    // If the temporary directory could not be made, the test stops here before any path is built
    // from it.
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QString path(const QString& name) const { return directory_.filePath(name); }
    QStringList filesIn(const QString& dir) const {
        // Hidden is included, so a dot-named temporary file left beside the target would still
        // show up in the listing.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // A file that a failed save must leave as it is.
    QString formerFile(const QString& dir) const {
        // Every call for the same directory writes the same name, former.bmp. The QFile closes
        // when it goes out of scope, so the contents are on disk before the caller uses the name.
        QString name = QDir(dir).filePath("former.bmp");
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the former contents");
        return name;
    }

    QTemporaryDir directory_;
};

TEST_F(BmpWriterTest, SavedPictureReadsBackWithTheSamePixels) {
    // Widths 1 to 4 give every amount of row padding; the Sun has every kind of colour.
    testing::SunOptions sun;
    // The 203-pixel width makes rows of 609 bytes, padded to 612.
    sun.width = 203;
    sun.height = 151;
    sun.centreX = 100.0;
    sun.centreY = 75.0;
    sun.radius = 60.0;
    sun.noise = 20.0;
    sun.red = 1.0;
    sun.green = 0.7;
    sun.blue = 0.3;
    // At three bytes a pixel, widths 1, 2, 3 and 4 give 3, 6, 9 and 12 bytes, which take 1, 2, 3
    // and 0 bytes of padding. The width of 7 gives 21 bytes plus 3.
    const Image pictures[] = {testing::NumberedPicture(1, 1),
                              testing::NumberedPicture(2, 3),
                              testing::NumberedPicture(3, 2),
                              testing::NumberedPicture(4, 5),
                              Image(7, 3, kWhite),
                              testing::DrawSyntheticSun(sun)};
    for (const Image& picture : pictures) {
        // Every picture is saved under the same name, so from the second one on each save also
        // replaces an existing file.
        const QString name = path("out.bmp");
        SaveBmp(picture, name);
        // The size is streamed so that a mismatch names the picture it came from.
        EXPECT_EQ(ReadBack(name), picture) << picture.width() << " x " << picture.height();
    }
}

TEST_F(BmpWriterTest, FileIsAnUncompressedTwentyFourBitBitmap) {
    // 2 x 2: rows of 6 bytes padded to 8, the bottom row first, blue before green and red.
    Image picture(2, 2);
    // The file must hold the bottom row (y = 1) first. Each pixel's packed value appears from its
    // highest byte to its lowest, so 0x0C0B0A is stored as 0c 0b 0a. Each 6-byte row then gets two
    // zero bytes.
    picture.setPixel(0, 0, 0x030201);
    picture.setPixel(1, 0, 0x060504);
    picture.setPixel(0, 1, 0x0C0B0A);
    picture.setPixel(1, 1, 0xFFEEDD);
    const QString name = path("small.bmp");
    SaveBmp(picture, name);
    const QByteArray bytes = Contents(name);
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The pixel data is 2 rows
    // of 8 bytes, which gives 16.
    ASSERT_EQ(bytes.size(), 54 + 16);
    // The cast to unsigned char keeps bytes of 0x80 and above from sign-extending. u16 and u32
    // then assemble little-endian fields from them.
    const auto u8 = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
    const auto u16 = [&](int i) { return u8(i) | (u8(i + 1) << 8); };
    const auto u32 = [&](int i) { return u16(i) | (u16(i + 2) << 16); };
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // 70 is the 54 header bytes plus the 16 pixel bytes.
    EXPECT_EQ(u32(2), 70);   // file size
    EXPECT_EQ(u32(10), 54);  // pixels' offset
    EXPECT_EQ(u32(14), 40);  // BITMAPINFOHEADER
    EXPECT_EQ(u32(18), 2);
    EXPECT_EQ(u32(22), 2);  // positive height: bottom row first
    // Offset 28 holds the bits per pixel.
    EXPECT_EQ(u16(28), 24);
    EXPECT_EQ(u32(30), 0);  // BI_RGB
    const QByteArray pixels = bytes.mid(54);
    EXPECT_EQ(pixels, QByteArray::fromHex("0c0b0affeedd0000"
                                          "0302010605040000"));
}

TEST_F(BmpWriterTest, SavingReplacesAnExistingFile) {
    // The former file sits directly in the test directory and is replaced in place under its own
    // name.
    const QString name = formerFile(directory_.path());
    const Image picture = testing::NumberedPicture(5, 4);
    SaveBmp(picture, name);
    EXPECT_EQ(ReadBack(name), picture);
    // Only former.bmp may remain, so a successful replace leaves no second file beside it.
    EXPECT_EQ(filesIn(directory_.path()), QStringList{"former.bmp"});
}

TEST_F(BmpWriterTest, MissingDirectoryFailsWithItsMessage) {
    // The parent directory does not exist, so the file cannot be created.
    ExpectCreateFailure(Image(4, 4), path("no such directory/out.bmp"));
    // A file where a directory should be.
    const QString former = formerFile(directory_.path());
    // Here the path runs through a regular file as if that file were a directory.
    ExpectCreateFailure(Image(4, 4), former + "/out.bmp");
    // The file that stood in the directory's place must be untouched.
    EXPECT_EQ(Contents(former), QByteArray("the former contents"));
}

TEST_F(BmpWriterTest, ReadOnlyDirectoryFailsAndLeavesTheFormerFile) {
    const QString dir = path("read-only");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString former = formerFile(dir);
    // The owner keeps read and search rights but loses write, so no entry can be added to or
    // replaced in the directory.
    ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    // access() checks with the process's own rights. A user who may still write here makes the
    // failure impossible, so the checks below are skipped.
    const bool writable = access(dir.toLocal8Bit().constData(), W_OK) == 0;
    if (!writable) {
        ExpectCreateFailure(Image(4, 4), former);
        EXPECT_EQ(Contents(former), QByteArray("the former contents"));
        EXPECT_EQ(filesIn(dir), QStringList{"former.bmp"});
    }
    // Write permission is given back before the possible skip returns from the test, so that
    // QTemporaryDir can delete former.bmp and the directory afterwards.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable) {
        GTEST_SKIP() << "this user may write into a read-only directory (running as root); "
                        "WriteFailingMidwayLeavesTheFormerFileAndNoTemporaryFile covers the "
                        "failure after the file was created";
    }
}

using testing::FileSizeLimit;

TEST_F(BmpWriterTest, WriteFailingMidwayLeavesTheFormerFileAndNoTemporaryFile) {
    const QString former = formerFile(directory_.path());
    {
        // The limit lives only inside this block, so it is gone before the checks below read the
        // file back.
        const FileSizeLimit limit(100000);
        // At 400 x 300, rows are 1200 bytes with no padding. That makes 360000 pixel bytes plus 54
        // header bytes, well past the 100000 limit. A failure after the file was opened must still
        // report "Cannot create file".
        ExpectCreateFailure(testing::NumberedPicture(400, 300), former);  // 360 kB
    }
    EXPECT_EQ(Contents(former), QByteArray("the former contents"));
    EXPECT_EQ(filesIn(directory_.path()), QStringList{"former.bmp"});
}

TEST_F(BmpWriterTest, PictureWithoutPixelsIsNotWritten) {
    const QString former = formerFile(directory_.path());
    // A picture 0 pixels wide must be refused with the same create message, and the former file
    // must keep its contents.
    ExpectCreateFailure(Image(0, 5), former);
    EXPECT_EQ(Contents(former), QByteArray("the former contents"));
}

}  // namespace
}  // namespace varno
