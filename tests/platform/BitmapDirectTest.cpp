// The direct road for plain BMP files reads every file exactly as the toolkit's reader does:
// the same picture or the same message, for random pictures and for headers at the edge of
// what the direct road takes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>
#include <random>
#include <string>

#include "BmpFixture.h"
#include "Unit2/Failure.h"
#include "platform/BitmapFile.h"

namespace varno {
namespace {

using testing::BmpFileBytes;
using testing::Bytes;

// Holds the result of one load: the picture, or no picture and the Failure message. The defaulted
// equality compares both fields, so two roads agree only on the same picture with an empty
// message, or on no picture with the same text.
struct Outcome {
    std::optional<Image> picture;
    std::string failure;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Only Failure is caught and turned into an outcome; any other exception leaves this function and
// fails the test. A successful load always pairs the picture with an empty message.
template <typename Load>
Outcome OutcomeOf(Load load, const QString& fileName) {
    try {
        return {load(fileName), ""};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.what()};
    }
}

Image RandomPicture(std::mt19937& random, int width, int height) {
    // Uninitialised is enough because the loop below overwrites every pixel.
    Image picture = Image::Uninitialised(width, height);
    for (PackedColour& colour : picture.mutablePixels()) {
        // The mask keeps each colour within 24 bits, leaving the byte above red clear.
        colour = static_cast<PackedColour>(random() & 0xFFFFFF);
    }
    return picture;
}

// 32-bit rows with a random fourth byte, which both roads must ignore.
Bytes Rows32WithAlpha(std::mt19937& random, const Image& picture, bool topDown) {
    Bytes bytes;
    for (int i = 0; i < picture.height(); ++i) {
        // A bottom-up file stores the last row first: for height 3 with topDown false, i = 0, 1, 2
        // writes rows 2, 1, 0.
        const int y = topDown ? i : picture.height() - 1 - i;
        for (PackedColour colour : picture.row(y)) {
            // Each pixel takes four bytes: blue, green, red, then the random one, so 32-bit rows
            // never need padding.
            bytes.push_back(static_cast<std::uint8_t>(BlueOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(GreenOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(RedOf(colour)));
            bytes.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    return bytes;
}

// Each test gets its own temporary directory, and write always uses the name picture.bmp, so every
// call replaces the file of the previous call.
class BitmapDirectTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QString write(const Bytes& bytes) const {
        QString fileName = directory_.filePath("picture.bmp");
        testing::WriteBytes(fileName.toStdString(), bytes);
        return fileName;
    }
    // Both roads give the same outcome; returns it.
    Outcome bothRoads(const Bytes& bytes) const {
        const QString fileName = write(bytes);
        Outcome direct = OutcomeOf(LoadBitmapFile, fileName);
        const Outcome toolkit = OutcomeOf(LoadBitmapFileThroughToolkit, fileName);
        // A non-fatal check, so the direct outcome is still returned for the caller's own checks;
        // only the two messages are printed when the outcomes differ.
        EXPECT_TRUE(direct == toolkit) << "direct: " << direct.failure
                                       << " toolkit: " << toolkit.failure;
        return direct;
    }
    QTemporaryDir directory_;
};

TEST_F(BitmapDirectTest, RandomPicturesOfEveryRowPaddingReadAsTheToolkitReadsThem) {
    // A fixed seed makes widths, heights, pixels and cut points the same on every run.
    std::mt19937 random(20240503);
    // 24-bit rows are padded to a multiple of four bytes: widths 1, 2, 3 and 4 need 1, 2, 3 and 0
    // bytes of padding, and the larger widths repeat those cases.
    for (int width : {1, 2, 3, 4, 5, 7, 13, 61, 256, 1001}) {
        for (int bits : {24, 32}) {
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(bits) + " bits" +
                             (topDown ? ", top down" : ""));
                const int height = 1 + static_cast<int>(random() % 9);
                const Image picture = RandomPicture(random, width, height);
                const Bytes file = BmpFileBytes(
                    {.width = width,
                     .height = topDown ? -height : height,
                     .bitsPerPixel = static_cast<std::uint16_t>(bits),
                     .pixelData = bits == 24 ? testing::Rows24(picture, topDown)
                                             : Rows32WithAlpha(random, picture, topDown)});
                const Outcome outcome = bothRoads(file);
                ASSERT_TRUE(outcome.picture.has_value()) << outcome.failure;
                EXPECT_EQ(*outcome.picture, picture);

                // Cut anywhere inside the pixel rows: the same message on both roads.
                const auto cut = static_cast<std::ptrdiff_t>(54 + random() % (file.size() - 54));
                const Outcome truncated = bothRoads(Bytes(file.begin(), file.begin() + cut));
                EXPECT_EQ(truncated.failure, "Bitmap image is not valid");
            }
        }
    }
}

TEST_F(BitmapDirectTest, HeadersAtTheEdgeOfTheDirectRoadReadAsTheToolkitReadsThem) {
    std::mt19937 random(7);
    const Image picture = RandomPicture(random, 5, 3);
    // A 5 x 3 picture with 24 bits: each row holds 15 bytes of colour and 1 of padding.
    const Bytes plain = BmpFileBytes({.width = 5, .height = 3, .pixelData = testing::Rows24(picture)});
    // Overwrites bytes starting at offset at in a copy of plain; fields are little-endian, so {0,
    // 0, 0, 0x80} is 0x80000000, that is 2^31.
    const auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> values) {
        Bytes bytes = plain;
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    // These cases check only that both roads agree, whether both load the picture or both fail
    // with the same message.
    const Case cases[] = {
        {"plain", plain},
        {"no planes", patched(26, {0, 0})},
        {"two planes", patched(26, {2, 0})},
        {"pixel offset inside the headers", patched(10, {40, 0, 0, 0})},
        {"pixel offset of 2^31", patched(10, {0, 0, 0, 0x80})},
        {"a colour count", patched(46, {16, 0, 0, 0})},
        {"height -2^31", patched(22, {0, 0, 0, 0x80})},
        {"negative width", patched(18, {0xFB, 0xFF, 0xFF, 0xFF})},
        {"pixel rows after a gap",
         BmpFileBytes({.width = 5,
                       .height = 3,
                       .pixelData = testing::Rows24(picture),
                       .pixelOffset = 80})},
        {"bit fields", BmpFileBytes({.width = 5,
                                     .height = 3,
                                     .bitsPerPixel = 32,
                                     .compression = 3,
                                     .masks = {0xFF0000, 0x00FF00, 0x0000FF},
                                     .pixelData = Bytes(60, 0x5A)})},
        {"version 5 header", BmpFileBytes({.width = 5,
                                           .height = 3,
                                           .bitsPerPixel = 32,
                                           .pixelData = Bytes(60, 0x5A),
                                           .infoSize = 124})},
        {"core header", BmpFileBytes({.width = 5,
                                      .height = 3,
                                      .pixelData = testing::Rows24(picture),
                                      .infoSize = 12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned outcome is not needed; the agreement check inside bothRoads is the test.
        bothRoads(c.file);
    }
}

}  // namespace
}  // namespace varno
