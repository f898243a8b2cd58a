// Loading BMP files: every variant the reader knows becomes the right packed colours, and every
// broken or hostile file ends in a clear message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "BmpFixture.h"
#include "NumberedPicture.h"
#include "Unit2/Failure.h"
#include "platform/BitmapFile.h"

namespace varno {
namespace {

using testing::BmpFileBytes;
using testing::BmpFileOptions;
using testing::Bytes;
using testing::IndexRows;
using testing::PaletteImage;

// The one message for every malformed file, shared by many cases below.
const std::string kNotValid = "Bitmap image is not valid";

// Colours whose low three bits are clear survive a 5-5-5 picture unchanged.
Image Coarse(int width, int height) {
    Image picture = testing::NumberedPicture(width, height);
    for (PackedColour& colour : picture.mutablePixels()) {
        // Multiplying by an odd constant scatters the bits of each numbered colour; the mask drops
        // everything above 24 bits and the low three bits of each channel. Example: 0x000001
        // becomes 0x02F1B3 and then 0x00F0B0.
        colour = (colour * 0x2F1B3) & 0xF8F8F8;
    }
    return picture;
}

// Sixteen colours, the palette of the 4-bit and run-length cases.
const std::vector<std::uint32_t> kPalette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// A 5 x 3 picture of palette indices 0 .. 14.
std::vector<std::vector<int>> Indices(int modulo) {
    std::vector<std::vector<int>> rows(3, std::vector<int>(5));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Indices run in reading order, each (x + 5y) % modulo: modulo 15 gives 0 .. 14 once
            // each, modulo 2 gives rows 0 1 0 1 0 and 1 0 1 0 1.
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x + 5 * y) % modulo;
        }
    }
    return rows;
}

class BitmapFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QString write(const Bytes& bytes, const QString& name = "picture.bmp") const {
        const QString fileName = directory_.filePath(name);
        testing::WriteBytes(fileName.toStdString(), bytes);
        return fileName;
    }
    QTemporaryDir directory_;
};

// Gives the Failure message, or "no failure" when the load returns; other exceptions are not
// caught.
std::string FailureOf(const QString& fileName) {
    try {
        (void)LoadBitmapFile(fileName);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

// File and expected picture are lambdas, so each case is built only inside the loop, under its own
// trace.
struct VariantCase {
    const char* name;
    std::function<Bytes()> file;
    std::function<Image()> expected;
};

TEST_F(BitmapFileTest, EveryVariantBecomesItsPackedColours) {
    const Image picture = testing::NumberedPicture(7, 5);
    const std::vector<std::uint32_t> grey = [] {
        std::vector<std::uint32_t> levels;
        for (std::uint32_t v = 0; v < 256; ++v) {
            // Equal red, green and blue: v = 0x20 gives 0x202020.
            levels.push_back(v * 0x010101u);
        }
        return levels;
    }();
    const VariantCase cases[] = {
        {"24 bits",
         [&] {
             // A positive height, so the fixture writes the rows bottom-up.
             return BmpFileBytes({.width = 7, .height = 5, .pixelData = testing::Rows24(picture)});
         },
         [&] { return picture; }},
        {"24 bits top down",
         [&] {
             // A negative height with rows written top-down must give the same picture.
             return BmpFileBytes(
                 {.width = 7, .height = -5, .pixelData = testing::Rows24(picture, true)});
         },
         [&] { return picture; }},
        {"32 bits",
         [&] {
             return BmpFileBytes({.width = 7,
                                  .height = 5,
                                  .bitsPerPixel = 32,
                                  .pixelData = testing::Rows32(picture)});
         },
         [&] { return picture; }},
        {"32 bits with bit fields",
         [&] {
             // Compression 3 reads each channel through its mask; these masks place red, green and
             // blue where the plain 32-bit case has them, so the picture is the same.
             return BmpFileBytes({.width = 7,
                                  .height = 5,
                                  .bitsPerPixel = 32,
                                  .compression = 3,
                                  .masks = {0xFF0000, 0x00FF00, 0x0000FF},
                                  .pixelData = testing::Rows32(picture)});
         },
         [&] { return picture; }},
        {"16 bits",
         [&] {
             // Five bits per channel lose the low three bits, so Coarse colours, whose low three
             // bits are clear, come back unchanged.
             return BmpFileBytes({.width = 7,
                                  .height = 5,
                                  .bitsPerPixel = 16,
                                  .pixelData = testing::Rows16(Coarse(7, 5))});
         },
         [&] { return Coarse(7, 5); }},
        {"8 bits grey palette",
         [&] {
             // A 256-entry grey palette of which only indices 0 .. 14 are used.
             return BmpFileBytes({.width = 5,
                                  .height = 3,
                                  .bitsPerPixel = 8,
                                  .palette = grey,
                                  .pixelData = IndexRows(Indices(15), 8)});
         },
         [&] { return PaletteImage(Indices(15), grey); }},
        {"4 bits",
         [&] {
             // Two indices share each byte, and the 5-pixel rows end in half a byte.
             return BmpFileBytes({.width = 5,
                                  .height = 3,
                                  .bitsPerPixel = 4,
                                  .palette = kPalette16,
                                  .pixelData = IndexRows(Indices(15), 4)});
         },
         [&] { return PaletteImage(Indices(15), kPalette16); }},
        {"1 bit",
         [&] {
             // Indices(2) holds only 0 and 1, the two entries of this palette.
             return BmpFileBytes({.width = 5,
                                  .height = 3,
                                  .bitsPerPixel = 1,
                                  .palette = {0x102030, 0xF0E0D0},
                                  .pixelData = IndexRows(Indices(2), 1)});
         },
         [&] {
             return PaletteImage(Indices(2), {0x102030, 0xF0E0D0});
         }},
        {"RLE8",
         [&] {
             // Bottom row: a run of 5 of index 2; middle: absolute 0 1 2 3 4; top: a run of 5 of 7.
             const Bytes rle = {5, 2, 0, 0, 0, 5, 0, 1, 2, 3, 4, 0, 0, 0, 5, 7, 0, 1};
             // Compression 1 is RLE8: 0, 5 opens an absolute run of five indices, the 0 after it
             // pads the run to an even length, 0, 0 ends a line and 0, 1 ends the picture.
             return BmpFileBytes({.width = 5,
                                  .height = 3,
                                  .bitsPerPixel = 8,
                                  .compression = 1,
                                  .palette = kPalette16,
                                  .pixelData = rle});
         },
         [&] {
             // Expected rows are listed top first, while the file decodes its bottom row first.
             return PaletteImage({{7, 7, 7, 7, 7}, {0, 1, 2, 3, 4}, {2, 2, 2, 2, 2}}, kPalette16);
         }},
        {"RLE4",
         [&] {
             // Each row: a run of 5 alternating two indices.
             const Bytes rle = {5, 0x12, 0, 0, 5, 0x34, 0, 0, 5, 0x56, 0, 1};
             // Compression 2 is RLE4: the two nibbles of 0x12 alternate, so the bottom row reads 1
             // 2 1 2 1; the last run is followed directly by 0, 1, the end of the picture, without
             // an end of line.
             return BmpFileBytes({.width = 5,
                                  .height = 3,
                                  .bitsPerPixel = 4,
                                  .compression = 2,
                                  .palette = kPalette16,
                                  .pixelData = rle});
         },
         [&] {
             return PaletteImage({{5, 6, 5, 6, 5}, {3, 4, 3, 4, 3}, {1, 2, 1, 2, 1}}, kPalette16);
         }},
        {"core header",
         [&] {
             // A 12-byte core header in place of the longer information header must give the same
             // picture.
             return BmpFileBytes(
                 {.width = 7, .height = 5, .pixelData = testing::Rows24(picture), .infoSize = 12});
         },
         [&] { return picture; }},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = write(c.file());
        EXPECT_EQ(FailureOf(fileName), "no failure");
        // The second FailureOf keeps a failing case from throwing out of LoadBitmapFile, which
        // would stop the remaining cases; the file is read up to three times.
        if (FailureOf(fileName) == "no failure") {
            EXPECT_EQ(LoadBitmapFile(fileName), c.expected());
        }
    }
}

TEST_F(BitmapFileTest, ALargeColourPictureDecodesStraightIntoItsPixels) {
    // 1500 x 1100 is 1.65 megapixels, far more than the other cases, so every pixel of a large
    // picture is compared.
    const Image picture = testing::NumberedPicture(1500, 1100);
    const QString fileName =
        write(BmpFileBytes({.width = 1500, .height = 1100, .pixelData = testing::Rows24(picture)}));
    EXPECT_EQ(LoadBitmapFile(fileName), picture);
}

TEST_F(BitmapFileTest, APictureOfOneHundredMegapixelsOpens) {
    // Run-length coding keeps the file small: it ends at once, so every pixel takes index 0.
    const QString fileName = write(BmpFileBytes({.width = 10000,
                                                 .height = 10000,
                                                 .bitsPerPixel = 8,
                                                 .compression = 1,
                                                 .palette = {0x203040},
                                                 .pixelData = {0, 1}}));
    // 10000 x 10000 is exactly 100 megapixels, the largest size the limit in the hostile cases
    // allows.
    const Image picture = LoadBitmapFile(fileName);
    ASSERT_EQ(picture.width(), 10000);
    ASSERT_EQ(picture.height(), 10000);
    // The first and the last pixel both carry palette entry 0, so the whole picture was filled and
    // not only its start.
    EXPECT_EQ(picture.pixel(0, 0), PackColour(0x20, 0x30, 0x40));
    EXPECT_EQ(picture.pixel(9999, 9999), PackColour(0x20, 0x30, 0x40));
}

// picture is called only when expected is empty.
struct HostileCase {
    const char* name;
    std::function<Bytes()> file;
    std::string expected;  // the message; empty when a correct picture must come out
    std::function<Image()> picture = {};
};

TEST_F(BitmapFileTest, BrokenAndHostileFilesEndInAClearMessage) {
    const Image small = testing::NumberedPicture(4, 3);
    // 4 x 3 at 24 bits: 12-byte rows need no padding, and the 14-byte file header and 40-byte
    // information header end at byte 54, where the cases below cut.
    const Bytes good = BmpFileBytes({.width = 4, .height = 3, .pixelData = testing::Rows24(small)});
    // Always 64 bytes of pixel data, whatever size is declared, so large declarations exceed the
    // file.
    auto header = [](std::int32_t width, std::int32_t height, std::uint16_t bits) {
        return BmpFileBytes(
            {.width = width, .height = height, .bitsPerPixel = bits, .pixelData = Bytes(64, 0x55)});
    };
    const std::string tooLarge = "Bitmap image is too large: ";
    // 10000 x 10001 is 100,010,000 pixels, just above the limit; 5000 x 5000 stays under it, so it
    // fails as not valid because 64 bytes cannot hold its rows.
    const HostileCase cases[] = {
        {"empty file", [] { return Bytes{}; }, kNotValid},
        {"file header only", [&] { return Bytes(good.begin(), good.begin() + 14); }, kNotValid},
        {"headers without pixels", [&] { return Bytes(good.begin(), good.begin() + 54); },
         kNotValid},
        {"truncated pixel data", [&] { return Bytes(good.begin(), good.end() - 5); }, kNotValid},
        {"width 0", [&] { return header(0, 3, 24); }, kNotValid},
        {"height 0", [&] { return header(4, 0, 24); }, kNotValid},
        {"1 x 1",
         [] {
             // A 1-pixel row of 3 bytes padded to 4: blue 0x30, green 0x20, red 0x10.
             return BmpFileBytes({.width = 1, .height = 1, .pixelData = {0x30, 0x20, 0x10, 0}});
         },
         "", [] { return Image(1, 1, PackColour(0x10, 0x20, 0x30)); }},
        {"65535 x 1",
         [] {
             // 65535 x 3 = 196605 bytes, padded by 3 to 196608.
             return BmpFileBytes({.width = 65535,
                                  .height = 1,
                                  .pixelData = testing::Rows24(Image(65535, 1, kWhite))});
         },
         "", [] { return Image(65535, 1, kWhite); }},
        {"65536 x 65536 overflows 32 bits", [&] { return header(65536, 65536, 32); },
         tooLarge + "65536 x 65536 pixels (at most 100 megapixels)"},
        {"rows of 2^31 x 2^31 overflow 64 bits", [&] { return header(2147483647, 2147483647, 32); },
         tooLarge + "2147483647 x 2147483647 pixels (at most 100 megapixels)"},
        {"just above 100 megapixels", [&] { return header(10000, 10001, 8); },
         tooLarge + "10000 x 10001 pixels (at most 100 megapixels)"},
        {"declared far larger than the file", [&] { return header(5000, 5000, 24); }, kNotValid},
        {"negative width", [&] { return header(-4, 3, 24); }, kNotValid},
        {"0 bits per pixel", [&] { return header(4, 3, 0); }, kNotValid},
        {"3 bits per pixel", [&] { return header(4, 3, 3); }, kNotValid},
        {"64 bits per pixel", [&] { return header(4, 3, 64); }, kNotValid},
        {"palette larger than 8 bits allow",
         [] {
             // 300 entries, more than the 256 an 8-bit index can address.
             return BmpFileBytes({.width = 4,
                                  .height = 3,
                                  .bitsPerPixel = 8,
                                  .palette = std::vector<std::uint32_t>(300, 0x808080),
                                  .pixelData = Bytes(12, 1)});
         },
         kNotValid},
        {"colour count of 2^31",
         [] {
             // 2^31 colours declared while only two palette entries are written.
             return BmpFileBytes({.width = 4,
                                  .height = 3,
                                  .bitsPerPixel = 8,
                                  .palette = {0, 0},
                                  .pixelData = Bytes(12, 1),
                                  .colourCount = 0x80000000u});
         },
         kNotValid},
        {"RLE8 run past the end of a row",
         [] {
             // A run of 200 in a row of 4 is cut at the row's end; the next rows follow.
             const Bytes rle = {200, 1, 0, 0, 4, 2, 0, 1};
             // 200, 1 fills the 4-pixel bottom row with index 1 and is cut there; 0, 0 ends the
             // line, 4, 2 fills the top row and 0, 1 ends the picture.
             return BmpFileBytes({.width = 4,
                                  .height = 2,
                                  .bitsPerPixel = 8,
                                  .compression = 1,
                                  .palette = {0x000000, 0x0000FF, 0x00FF00},
                                  .pixelData = rle});
         },
         "",
         [] {
             return PaletteImage({{2, 2, 2, 2}, {1, 1, 1, 1}}, {0x000000, 0x0000FF, 0x00FF00});
         }},
        {"RLE8 rows past the end of the picture",
         [] {
             // Four rows of 4 x index 1, each closed by 0, 0, in a picture 2 rows high, then the
             // delta escape 0, 2 with offsets 9, 9 and a last run; the rows and pixels past the
             // picture are dropped.
             const Bytes rle = {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 2, 9, 9, 4, 1, 0, 1};
             return BmpFileBytes({.width = 4,
                                  .height = 2,
                                  .bitsPerPixel = 8,
                                  .compression = 1,
                                  .palette = {0x000000, 0x0000FF},
                                  .pixelData = rle});
         },
         "",
         [] {
             return PaletteImage({{1, 1, 1, 1}, {1, 1, 1, 1}}, {0x000000, 0x0000FF});
         }},
        {"RLE4 run past the end of a row",
         [] {
             // 255 pixels whose two nibbles are both 1, cut to the 3 of the row; entry 1 is white.
             const Bytes rle = {255, 0x11, 0, 1};
             return BmpFileBytes({.width = 3,
                                  .height = 1,
                                  .bitsPerPixel = 4,
                                  .compression = 2,
                                  .palette = {0x000000, 0xFFFFFF},
                                  .pixelData = rle});
         },
         "", [] { return Image(3, 1, kWhite); }},
        {"information header of an unknown size",
         [] {
             // Found by fuzzing: a header the toolkit reads as another picture than this one,
             // whose rows were then taken as present although the file holds none of them.
             const Bytes found = {0x42, 0x4d, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1a,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x03, 0x04, 0x0c, 0x80,
                                  0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1a,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x03, 0x04, 0xa1, 0xf1,
                                  0x41, 0x91, 0xe1, 0x30, 0x81, 0xd1, 0x21, 0x71, 0x67, 0x69, 0x66};
             // Returned as is, without BmpFileBytes, so no header field is rewritten.
             return found;
         },
         kNotValid},
        {"RLE8 ending at once",
         [] {
             // Ends at once, so all 30 pixels take palette entry 0.
             return BmpFileBytes({.width = 6,
                                  .height = 5,
                                  .bitsPerPixel = 8,
                                  .compression = 1,
                                  .palette = {0x203040, 0xFFFFFF},
                                  .pixelData = {0, 1}});
         },
         "", [] { return Image(6, 5, PackColour(0x20, 0x30, 0x40)); }},
        {"unknown compression",
         [] {
             // Compression 9 is not among the codings known to the reader.
             return BmpFileBytes(
                 {.width = 4, .height = 3, .compression = 9, .pixelData = Bytes(48, 7)});
         },
         kNotValid},
        {"PNG named .bmp",
         [&] {
             QImage png(4, 3, QImage::Format_RGB32);
             png.fill(Qt::red);
             // The scratch directory and the PNG in it are removed when the lambda returns, after
             // the bytes were copied out.
             QTemporaryDir scratch;
             const QString name = scratch.filePath("red.png");
             png.save(name, "PNG");
             QFile file(name);
             file.open(QIODevice::ReadOnly);
             const QByteArray data = file.readAll();
             return Bytes(data.begin(), data.end());
         },
         kNotValid},
        {"text named .bmp",
         [] {
             // The text starts with the two signature bytes BM, so it cannot be told apart from a
             // bitmap by its first two bytes alone.
             const std::string text = "BM is how this note about the Sun begins.\n";
             return Bytes(text.begin(), text.end());
         },
         kNotValid},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = write(c.file());
        // An empty message means the file must load and equal its expected picture.
        if (c.expected.empty()) {
            EXPECT_EQ(LoadBitmapFile(fileName), c.picture());
        } else {
            EXPECT_EQ(FailureOf(fileName), c.expected);
        }
    }
}

TEST_F(BitmapFileTest, WhatCannotBeOpenedNamesTheFile) {
    const QString missing = directory_.filePath("missing.bmp");
    EXPECT_EQ(FailureOf(missing), "Cannot open file " + missing.toStdString());
    // A directory cannot be opened as a file either, and the message names its path.
    EXPECT_EQ(FailureOf(directory_.path()), "Cannot open file " + directory_.path().toStdString());

    const QString locked = write(BmpFileBytes({.width = 1, .height = 1, .pixelData = Bytes(4, 0)}));
    // Mode 0 removes every permission, including read.
    ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0), 0);
    // The skip comes after chmod, because only running as root decides whether the unreadable file
    // can be tested.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files without read permission";
    }
    EXPECT_EQ(FailureOf(locked), "Cannot open file " + locked.toStdString());
}

}  // namespace
}  // namespace varno
