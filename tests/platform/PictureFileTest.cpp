// The picture front: files open by their content whatever their name, every writer's file
// reads back as it was saved, and a failed save leaves the former file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "FileSizeLimit.h"
#include "NumberedPicture.h"
#include "SyntheticSun.h"
#include "Unit2/Failure.h"
#include "platform/BmpWriter.h"
#include "platform/PictureFile.h"

namespace varno {
namespace {

// Every channel its own 16-bit value, none a multiple of 257.
DeepImage NumberedDeepPicture(int width, int height) {
    // Uninitialised is enough here because the loops below write every pixel.
    DeepImage picture = DeepImage::Uninitialised(width, height);
    for (int y = 0; y < height; ++y) {
        auto row = picture.mutableRow(y);
        for (int x = 0; x < width; ++x) {
            // n runs from 1 to width × height, so no pixel starts from zero. For example, pixel
            // (0, 0) has n = 1, which gives red 7919, green 104732 − 65536 = 39196 and blue 32.
            const auto n = static_cast<std::uint32_t>(1 + x + y * width);
            const auto channel = [n](std::uint32_t factor, std::uint32_t offset) {
                // The product is formed in 32-bit unsigned arithmetic, which wraps rather than
                // overflows. The mask then keeps the low 16 bits.
                return static_cast<int>((n * factor + offset) & 0xFFFFu);
            };
            row[static_cast<std::size_t>(x)] =
                PackDeepColour(channel(7919, 0), channel(104729, 3), channel(31, 1));
        }
    }
    return picture;
}

template <typename Picture>
Picture Greyed(Picture picture) {
    for (auto& c : picture.mutablePixels()) {
        // The 8-byte pixel type takes the deep branch and any other takes the packed one. if
        // constexpr drops the branch that does not fit, so one template serves Image and
        // DeepImage. Each pixel becomes the grey of its green level.
        if constexpr (sizeof(c) == 8) {
            c = DeepGrey(DeepGreenOf(c));
        } else {
            c = GreyPixel(GreenOf(c));
        }
    }
    return picture;
}

Image SmallSun() {
    testing::SunOptions sun;
    // The width and height are both odd, so no writer can rely on even sides.
    sun.width = 203;
    sun.height = 151;
    sun.centreX = 100.0;
    sun.centreY = 75.0;
    sun.radius = 60.0;
    sun.noise = 20.0;
    sun.red = 1.0;
    sun.green = 0.7;
    sun.blue = 0.3;
    return testing::DrawSyntheticSun(sun);
}

// Returns what() of the Failure that the action throws, or "no failure" when it throws none.
// Exceptions of any other type pass straight through.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

class PictureFileTest : public ::testing::Test {
  protected:
    // A temporary directory that could not be made stops each test before it writes anywhere.
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QString path(const QString& name) const { return directory_.filePath(name); }
    QStringList filesIn(const QString& dir) const {
        // Hidden entries are listed too. A hidden file left behind by a save would then show up in
        // the final file-list comparison.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QByteArray contents(const QString& name) const {
        QFile file(name);
        // A file that cannot be opened reads as an empty array, so missing files compare as having
        // no contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        // EXPECT rather than ASSERT, because googletest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    QTemporaryDir directory_;
};

struct LosslessCase {
    const char* name;
    PictureFormat format;
    const char* extension;
    // The picture is held as the PicturePixels variant, so 8-bit and 16-bit cases share one table.
    // bits and channels are what the file should report on reading.
    PicturePixels picture;
    int bits;
    int channels;
};

TEST_F(PictureFileTest, LosslessWritersReadBackEqual) {
    const Image colour = testing::NumberedPicture(37, 23);
    const DeepImage deep = NumberedDeepPicture(37, 23);
    // Greyed pictures must come back with one channel. The "tiff" extension is used once alongside
    // "tif", and 1 × 1 pictures cover the smallest size.
    const LosslessCase cases[] = {
        {"PNG 8-bit colour", PictureFormat::Png, "png", colour, 8, 3},
        {"PNG 8-bit grey", PictureFormat::Png, "png", Greyed(colour), 8, 1},
        {"PNG 16-bit colour", PictureFormat::Png, "png", deep, 16, 3},
        {"PNG 16-bit grey", PictureFormat::Png, "png", Greyed(deep), 16, 1},
        {"PNG a Sun", PictureFormat::Png, "png", SmallSun(), 8, 3},
        {"PNG 1 x 1", PictureFormat::Png, "png", Image(1, 1, 0x102030), 8, 3},
        {"TIFF 8-bit colour", PictureFormat::Tiff, "tif", colour, 8, 3},
        {"TIFF 8-bit grey", PictureFormat::Tiff, "tif", Greyed(colour), 8, 1},
        {"TIFF 16-bit colour", PictureFormat::Tiff, "tif", deep, 16, 3},
        {"TIFF 16-bit grey", PictureFormat::Tiff, "tif", Greyed(deep), 16, 1},
        {"TIFF a Sun", PictureFormat::Tiff, "tiff", SmallSun(), 8, 3},
        {"TIFF 1 x 1", PictureFormat::Tiff, "tif", DeepImage(1, 1, DeepGrey(40000)), 16, 1},
    };
    for (const LosslessCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(QString("out.") + c.extension);
        SavePicture(name, c.picture, c.format, {});
        const Picture read = OpenPicture(name);
        // Comparing the variants also compares which alternative each holds. A 16-bit picture read
        // back as 8-bit fails here even when the levels would agree.
        EXPECT_TRUE(read.pixels == c.picture);
        EXPECT_EQ(read.source.format, FormatName(c.format));
        EXPECT_EQ(read.source.bitsPerSample, c.bits);
        EXPECT_EQ(read.source.channels, c.channels);
    }
}

TEST_F(PictureFileTest, JpegReadsBackCloseAtTheAskedQuality) {
    const Image sun = SmallSun();
    // Walks a's pixel count over both pictures, so b must be at least as large as a.
    const auto largestDifference = [](const Image& a, const Image& b) {
        int largest = 0;
        for (std::size_t i = 0; i < a.pixelCount(); ++i) {
            const PackedColour p = a.pixels()[i];
            const PackedColour q = b.pixels()[i];
            largest = std::max({largest, std::abs(RedOf(p) - RedOf(q)),
                                std::abs(GreenOf(p) - GreenOf(q)), std::abs(BlueOf(p) - BlueOf(q))});
        }
        return largest;
    };
    const QString fine = path("fine.jpg");
    SavePicture(fine, sun, PictureFormat::Jpeg, {});
    const Picture read = OpenPicture(fine);
    ASSERT_FALSE(read.isDeep());
    EXPECT_EQ(read.source, (PictureSource{"JPEG", 8, 3, false}));
    // JPEG is lossy, so the default quality is only bounded: no channel may be more than 24 levels
    // off.
    EXPECT_LE(largestDifference(std::get<Image>(read.pixels), sun), 24);

    SaveOptions coarse;
    coarse.jpegQuality = 30;
    SavePicture(path("coarse.jpg"), sun, PictureFormat::Jpeg, coarse);
    // Quality 30 must give a file less than half the size of the one saved with default options.
    EXPECT_LT(contents(path("coarse.jpg")).size() * 2, contents(fine).size());

    // A grey picture is written with one channel and stays grey.
    SavePicture(path("grey.jpg"), Greyed(sun), PictureFormat::Jpeg, {});
    const Picture grey = OpenPicture(path("grey.jpg"));
    EXPECT_EQ(grey.source.channels, 1);
    // The grey file is held to a tighter bound of 8 levels.
    EXPECT_LE(largestDifference(std::get<Image>(grey.pixels), Greyed(sun)), 8);

    // 16 bits are narrowed first: a deep v x 257 picture gives the same file as the 8-bit one.
    SaveOptions deep;
    deep.depth = 16;
    // depth 16 writes the 8-bit sun as a 16-bit PNG. Reading it back gives a widened DeepImage,
    // which is then saved as JPEG with default options. Byte-for-byte equality with "fine.jpg"
    // needs both the narrowing back to 8 bits to be exact and the encoder to give identical output
    // for identical pixels.
    SavePicture(path("deep.png"), sun, PictureFormat::Png, deep);
    SavePicture(path("from-deep.jpg"), OpenPicture(path("deep.png")).pixels, PictureFormat::Jpeg,
                {});
    EXPECT_EQ(contents(path("from-deep.jpg")), contents(fine));
}

TEST_F(PictureFileTest, TheDepthAskedForConverts) {
    const DeepImage deep = NumberedDeepPicture(9, 7);
    Image narrowed = Image::Uninitialised(9, 7);
    // PackedFromDeep and DeepFromPacked, applied pixel by pixel, give the results expected from
    // saving at depth 8 and depth 16.
    std::ranges::transform(deep.pixels(), narrowed.mutablePixels().begin(), PackedFromDeep);
    const Image packed = testing::NumberedPicture(9, 7);
    DeepImage widened = DeepImage::Uninitialised(9, 7);
    std::ranges::transform(packed.pixels(), widened.mutablePixels().begin(), DeepFromPacked);

    SaveOptions eight;
    eight.depth = 8;
    SaveOptions sixteen;
    sixteen.depth = 16;
    // Each format reuses one file name. The second save overwrites the first, so each read sees
    // only the save just made.
    for (const auto& [format, name] : {std::pair{PictureFormat::Png, "d.png"},
                                       std::pair{PictureFormat::Tiff, "d.tif"}}) {
        SCOPED_TRACE(name);
        SavePicture(path(name), deep, format, eight);
        EXPECT_TRUE(OpenPicture(path(name)).pixels == PicturePixels(narrowed));
        SavePicture(path(name), packed, format, sixteen);
        EXPECT_TRUE(OpenPicture(path(name)).pixels == PicturePixels(widened));
    }
    // BMP and JPEG hold 8 bits whatever is asked.
    SavePicture(path("d.bmp"), deep, PictureFormat::Bmp, sixteen);
    EXPECT_TRUE(OpenPicture(path("d.bmp")).pixels == PicturePixels(narrowed));
}

TEST_F(PictureFileTest, TheSamePictureSavedAsBmpPngAndTiffOpensTheSame) {
    const Image sun = SmallSun();
    for (const auto& [format, name] :
         {std::pair{PictureFormat::Bmp, "sun.bmp"}, std::pair{PictureFormat::Png, "sun.png"},
          std::pair{PictureFormat::Tiff, "sun.tif"}}) {
        SCOPED_TRACE(name);
        SavePicture(path(name), sun, format, {});
        const Picture read = OpenPicture(path(name));
        ASSERT_FALSE(read.isDeep());
        EXPECT_EQ(std::get<Image>(read.pixels), sun);
        // For all three formats the reader reports 8 bits and 3 channels, with only the format
        // name differing.
        EXPECT_EQ(read.source, (PictureSource{FormatName(format), 8, 3, false}));
    }
}

TEST_F(PictureFileTest, FilesOpenByTheirContentWhateverTheirName) {
    const Image picture = testing::NumberedPicture(6, 5);
    // Each file gets an extension naming another format, or none at all. The read-back format must
    // come from the bytes.
    SavePicture(path("png.bmp"), picture, PictureFormat::Png, {});
    SavePicture(path("tiff.jpg"), picture, PictureFormat::Tiff, {});
    SavePicture(path("bmp.png"), picture, PictureFormat::Bmp, {});
    SavePicture(path("noext"), picture, PictureFormat::Png, {});
    for (const auto& [name, format] :
         {std::pair{"png.bmp", "PNG"}, std::pair{"tiff.jpg", "TIFF"}, std::pair{"bmp.png", "BMP"},
          std::pair{"noext", "PNG"}}) {
        SCOPED_TRACE(name);
        const Picture read = OpenPicture(path(name));
        EXPECT_EQ(read.source.format, format);
        EXPECT_TRUE(read.pixels == PicturePixels(picture));
    }
}

TEST_F(PictureFileTest, WhatIsNoPictureGetsAClearMessage) {
    // The text opens with "BM", the two letters a BMP header starts with, so the content looks
    // like a bitmap at first.
    const QByteArray text = "BM is how this note about the Sun begins.\n";
    const QByteArray other = "A note about the Sun.\n";
    const std::string notPicture =
        " is not a picture the program can open: its content is no BMP, PNG, TIFF, JPEG or FITS "
        "file";
    const struct {
        QString file;
        std::string message;
    } cases[] = {
        // A .bmp name, or one the program does not know, keeps the bitmap loader's messages.
        {writeFile("notes.bmp", text), "Bitmap image is not valid"},
        {writeFile("other.bmp", other), "Bitmap image is not valid"},
        {writeFile("notes.txt", other), "Bitmap image is not valid"},
        {writeFile("empty.bmp", {}), "Bitmap image is not valid"},
        {writeFile("notes.png", other), "notes.png" + notPicture},
        {writeFile("notes.TIF", other), "notes.TIF" + notPicture},
        {writeFile("empty.jpg", {}), "empty.jpg is empty"},
        {path("missing.png"), "Cannot open file " + path("missing.png").toStdString()},
        {directory_.path(), "Cannot open file " + directory_.path().toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The result is discarded with (void). Only the exception text matters, and "no failure"
        // here means OpenPicture accepted the file.
        EXPECT_EQ(FailureOf([&] { (void)OpenPicture(c.file); }), c.message);
    }
}

TEST_F(PictureFileTest, FormatsOfFileNames) {
    const struct {
        const char* name;
        std::optional<PictureFormat> format;
    } cases[] = {
        {"sun.bmp", PictureFormat::Bmp},   {"SUN.BMP", PictureFormat::Bmp},
        {"a/b.png", PictureFormat::Png},   {"x.Tif", PictureFormat::Tiff},
        {"x.TIFF", PictureFormat::Tiff},   {"x.fits", PictureFormat::Fits},
        {"x.FIT", PictureFormat::Fits},    {"x.fts", PictureFormat::Fits},
        {"x.jpg", PictureFormat::Jpeg},    {"x.JPEG", PictureFormat::Jpeg},
        {"x.gif", std::nullopt},           {"png", std::nullopt},
        {"x.png.txt", std::nullopt},       {"dir.png/file", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatOfFileName(c.name), c.format) << c.name;
    }
}

TEST_F(PictureFileTest, AFailedSaveLeavesTheFormerFileAndNoOther) {
    const QString former = writeFile("former.png", "the former contents");
    // The picture is large enough that writing it runs past the 1000-byte limit set below.
    const DeepImage big = NumberedDeepPicture(400, 300);
    for (const auto& kind :
         {std::pair{PictureFormat::Png, "png"}, std::pair{PictureFormat::Tiff, "tif"},
          std::pair{PictureFormat::Jpeg, "jpg"}}) {
        const PictureFormat format = kind.first;
        const char* extension = kind.second;
        SCOPED_TRACE(extension);
        const QString target = path(QString("former.") + extension);
        // For PNG the target is the former file written before the loop, so only TIFF and JPEG
        // need a former file made here.
        if (target != former) {
            writeFile(QString("former.") + extension, "the former contents");
        }
        {
            // The limit lasts only for this block, so the reads below are not cut short.
            const testing::FileSizeLimit full(1000);  // the disk is full after 1000 bytes
            EXPECT_EQ(FailureOf([&] { SavePicture(target, big, format, {}); }),
                      "Cannot create file " + target.toStdString());
        }
        // After the failed save the target must still hold its former bytes, not a partial
        // picture.
        EXPECT_EQ(contents(target), QByteArray("the former contents"));
        const QString missing = path(QString("no such directory/out.") + extension);
        EXPECT_EQ(FailureOf([&] { SavePicture(missing, big, format, {}); }),
                  "Cannot create file " + missing.toStdString());
        // An empty Image fails with the same message whatever the format, and must not leave an
        // empty.png behind.
        EXPECT_EQ(FailureOf([&] { SavePicture(path("empty.png"), Image(), format, {}); }),
                  "Cannot create file " + path("empty.png").toStdString());
    }
    // QDir lists entries sorted by name by default. Exactly the three former files remain, with no
    // temporary or partial file from any failed save.
    EXPECT_EQ(filesIn(directory_.path()), (QStringList{"former.jpg", "former.png", "former.tif"}));
}

TEST_F(PictureFileTest, JpegKeepsTheObservationTime) {
    SaveOptions options;
    // The fraction of a second is dropped in the EXIF form, and the date's dashes become colons.
    // Because the time is UTC, the offset read back is "+00:00".
    options.observationTimeUtc = "2024-05-03T08:15:00.5";
    SavePicture(path("timed.jpg"), testing::NumberedPicture(16, 8), PictureFormat::Jpeg, options);
    const Picture read = OpenPicture(path("timed.jpg"));
    EXPECT_EQ(read.facts.exifDateTime, "2024:05:03 08:15:00");
    EXPECT_EQ(read.facts.exifTimeOffset, "+00:00");
    EXPECT_EQ(read.width(), 16);  // the EXIF block holds no orientation: the picture stays

    SavePicture(path("untimed.jpg"), testing::NumberedPicture(16, 8), PictureFormat::Jpeg, {});
    // With no observation time in the options, the file's facts must equal a default PictureFacts.
    EXPECT_EQ(OpenPicture(path("untimed.jpg")).facts, PictureFacts{});
}

}  // namespace
}  // namespace varno
