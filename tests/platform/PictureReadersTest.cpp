// The PNG, TIFF and JPEG readers on files their libraries wrote in every variant the program
// opens: each gives the pixels the file holds, at its depth.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "NumberedPicture.h"
#include "PictureFixtures.h"
#include "Unit2/Failure.h"
#include "platform/JpegFile.h"
#include "platform/PngFile.h"
#include "platform/TiffFile.h"

namespace varno {
namespace {

using testing::Bytes;
using testing::PutSample;

// ---------------------------------------------------------------------------------------------
// PNG

struct PngCase {
    const char* name;
    testing::PngSpec spec;
    // Each entry is one row's sample bytes, handed to testing::PngBytes together with the spec.
    std::vector<Bytes> rows;
    PicturePixels expected;
    PictureSource source;
};

// PNG stores 16-bit samples most significant byte first. For example, 4095 becomes 0x0F, 0xFF.
void PutBigEndian16(Bytes& row, int value) {
    row.push_back(static_cast<std::uint8_t>(value >> 8));
    row.push_back(static_cast<std::uint8_t>(value));
}

// Alpha over black as the file means it, rounded.
int Over(int value, int alpha, int max) {
    // value × alpha / max, rounded to the nearest level. For example, Over(255, 128, 255) = 128
    // and Over(200, 51, 255) = 40.
    return static_cast<int>(std::lround(static_cast<double>(value) * alpha / max));
}

Image Pixels8(int width, int height, const std::vector<PackedColour>& colours) {
    Image picture(width, height);
    // Fills pixels in row-major order from the list. The list is given one colour per pixel.
    std::copy(colours.begin(), colours.end(), picture.mutablePixels().begin());
    return picture;
}

DeepImage Pixels16(int width, int height, const std::vector<DeepColour>& colours) {
    DeepImage picture(width, height);
    std::copy(colours.begin(), colours.end(), picture.mutablePixels().begin());
    return picture;
}

TEST(PngReaderTest, EveryKindOfPngGivesItsPixels) {
    std::vector<PngCase> cases;
    // 1 bit: a row of 10 pixels packed from the high bit, 0 black and 1 white.
    cases.push_back({"1-bit grey",
                     {.width = 10, .height = 1, .bitDepth = 1, .colourType = 0},
                     {{0b10110000, 0b01000000}},
                     Pixels8(10, 1, {kWhite, 0, kWhite, kWhite, 0, 0, 0, 0, 0, kWhite}),
                     {"PNG", 1, 1, false}});
    cases.push_back({"2-bit grey",
                     {.width = 4, .height = 1, .bitDepth = 2, .colourType = 0},
                     {{0b00011011}},
                     Pixels8(4, 1, {0, GreyPixel(85), GreyPixel(170), GreyPixel(255)}),
                     {"PNG", 2, 1, false}});
    cases.push_back({"4-bit palette",
                     {.width = 3,
                      .height = 2,
                      .bitDepth = 4,
                      .colourType = 3,
                      .palette = {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}}},
                     {{0x01, 0x20}, {0x21, 0x00}},
                     Pixels8(3, 2,
                             {PackColour(10, 20, 30), PackColour(200, 100, 50),
                              PackColour(1, 2, 3), PackColour(1, 2, 3),
                              PackColour(200, 100, 50), PackColour(10, 20, 30)}),
                     {"PNG", 4, 3, false}});
    cases.push_back({"8-bit palette with transparency",
                     {.width = 3,
                      .height = 1,
                      .bitDepth = 8,
                      .colourType = 3,
                      .palette = {{200, 100, 50}, {255, 255, 255}, {90, 80, 70}},
                      .paletteAlpha = {0, 128}},
                     {{0, 1, 2}},
                     Pixels8(3, 1,
                             {0, GreyPixel(Over(255, 128, 255)), PackColour(90, 80, 70)}),
                     {"PNG", 8, 3, false}});
    cases.push_back({"8-bit grey with alpha",
                     {.width = 3, .height = 1, .bitDepth = 8, .colourType = 4},
                     {{200, 255, 200, 0, 200, 51}},
                     Pixels8(3, 1, {GreyPixel(200), 0, GreyPixel(Over(200, 51, 255))}),
                     {"PNG", 8, 1, false}});
    cases.push_back({"8-bit grey with a transparent level",
                     {.width = 3,
                      .height = 1,
                      .bitDepth = 8,
                      .colourType = 0,
                      .transparentColour = std::array<std::uint16_t, 3>{7, 0, 0}},
                     {{6, 7, 8}},
                     Pixels8(3, 1, {GreyPixel(6), 0, GreyPixel(8)}),
                     {"PNG", 8, 1, false}});
    {
        // Interlaced: the seven passes must put every pixel back in its place.
        const Image numbered = testing::NumberedPicture(11, 9);
        // 11 × 9 is not a multiple of the 8 × 8 Adam7 block, so several passes end in partial
        // blocks at the right and bottom edges.
        std::vector<Bytes> rows;
        for (int y = 0; y < 9; ++y) {
            Bytes row;
            for (const PackedColour c : numbered.row(y)) {
                row.insert(row.end(), {static_cast<std::uint8_t>(RedOf(c)),
                                       static_cast<std::uint8_t>(GreenOf(c)),
                                       static_cast<std::uint8_t>(BlueOf(c))});
            }
            rows.push_back(row);
        }
        cases.push_back({"8-bit RGB interlaced",
                         {.width = 11, .height = 9, .interlaced = true},
                         rows,
                         numbered,
                         {"PNG", 8, 3, false}});
    }
    {
        Bytes row;
        // The extremes 0, 1 and 65535 must come back unchanged: 16-bit grey is not rescaled.
        for (const int v : {0, 1, 4095, 65535, 32768}) {
            PutBigEndian16(row, v);
        }
        cases.push_back({"16-bit grey",
                         {.width = 5, .height = 1, .bitDepth = 16, .colourType = 0},
                         {row},
                         Pixels16(5, 1,
                                  {DeepGrey(0), DeepGrey(1), DeepGrey(4095), DeepGrey(65535),
                                   DeepGrey(32768)}),
                         {"PNG", 16, 1, false}});
    }
    {
        Bytes row;
        // The first pixel's alpha of 65535 leaves it unchanged. The second's alpha of 32768
        // roughly halves it: Over(60000, 32768, 65535) = 30000, with 25000 and 20000 for the
        // others. The alpha channel itself is dropped, leaving 3 channels.
        for (const int v : {1000, 20000, 65535, 65535, 60000, 50000, 40000, 32768}) {
            PutBigEndian16(row, v);
        }
        cases.push_back(
            {"16-bit RGBA",
             {.width = 2, .height = 1, .bitDepth = 16, .colourType = 6},
             {row},
             Pixels16(2, 1,
                      {PackDeepColour(1000, 20000, 65535),
                       PackDeepColour(Over(60000, 32768, 65535), Over(50000, 32768, 65535),
                                      Over(40000, 32768, 65535))}),
             {"PNG", 16, 3, false}});
    }
    {
        Bytes row;
        // The second pixel's samples 4444, 5555 and 6666 match the transparent colour exactly, so
        // it becomes black. The first pixel keeps its levels.
        for (const int v : {1, 2, 3, 4, 5, 6}) {
            PutBigEndian16(row, v * 1111);
        }
        cases.push_back({"16-bit RGB with a transparent colour",
                         {.width = 2,
                          .height = 1,
                          .bitDepth = 16,
                          .colourType = 2,
                          .transparentColour = std::array<std::uint16_t, 3>{4444, 5555, 6666}},
                         {row},
                         Pixels16(2, 1, {PackDeepColour(1111, 2222, 3333), 0}),
                         {"PNG", 16, 3, false}});
    }
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture read = ReadPng(testing::PngBytes(c.spec, c.rows), "test.png");
        EXPECT_TRUE(read.pixels == c.expected);
        EXPECT_EQ(read.source, c.source);
    }
}

// ---------------------------------------------------------------------------------------------
// TIFF

struct TiffCase {
    const char* name;
    testing::TiffSpec spec;
    Bytes samples;
    PicturePixels expected;
    PictureSource source;
};

// A picture with a value of its own in every sample, and the interleaved samples of it.
struct SampledPicture {
    Bytes samples;
    PicturePixels pixels;
};

// Samples are interleaved pixel by pixel, channel by channel. Pixel 0 gets 7, 108 and 209. A grey
// picture uses only the first channel's value.
SampledPicture Numbered8(int width, int height, int channels) {
    SampledPicture s;
    Image picture(width, height);
    for (int i = 0; i < width * height; ++i) {
        // Entries beyond channels stay unset and are never read. With one channel only v[0] is
        // used.
        int v[3];
        for (int c = 0; c < channels; ++c) {
            v[c] = (i * 3 + c * 101 + 7) % 256;
            PutSample<std::uint8_t>(s.samples, static_cast<std::uint8_t>(v[c]));
        }
        picture.mutablePixels()[static_cast<std::size_t>(i)] =
            channels == 1 ? GreyPixel(v[0]) : PackColour(v[0], v[1], v[2]);
    }
    s.pixels = picture;
    return s;
}

SampledPicture Numbered16(int width, int height, int channels) {
    SampledPicture s;
    DeepImage picture(width, height);
    for (int i = 0; i < width * height; ++i) {
        int v[3];
        for (int c = 0; c < channels; ++c) {
            // Pixel 0 gets 3, 30014 and 60025, and pixel 1 starts at 7922. The values spread over
            // the whole 16-bit range.
            v[c] = (i * 7919 + c * 30011 + 3) % 65536;
            PutSample<std::uint16_t>(s.samples, static_cast<std::uint16_t>(v[c]));
        }
        picture.mutablePixels()[static_cast<std::size_t>(i)] =
            channels == 1 ? DeepGrey(v[0]) : PackDeepColour(v[0], v[1], v[2]);
    }
    s.pixels = picture;
    return s;
}

TEST(TiffReaderTest, EveryKindOfTiffGivesItsPixels) {
    // These are the TIFF standard codes for no compression, LZW, Deflate and PackBits. The
    // photometric codes are 1 for black-is-zero and 2 for RGB.
    constexpr int kNone = 1, kLzw = 5, kDeflate = 8, kPackBits = 32773;
    constexpr int kGrey = 1, kRgb = 2;
    std::vector<TiffCase> cases;
    const auto add = [&](const char* name, const testing::TiffSpec& spec,
                         const SampledPicture& s, const PictureSource& source) {
        cases.push_back({name, spec, s.samples, s.pixels, source});
    };
    // Five rows in strips of 2 leave a last strip of a single row.
    add("8-bit grey, uncompressed strips", {.width = 7, .height = 5, .rowsPerStrip = 2},
        Numbered8(7, 5, 1), {"TIFF", 8, 1, false});
    add("8-bit RGB, PackBits",
        {.width = 9, .height = 4, .samplesPerPixel = 3, .photometric = kRgb,
         .compression = kPackBits},
        Numbered8(9, 4, 3), {"TIFF", 8, 3, false});
    add("16-bit RGB, LZW strips of 3 rows",
        {.width = 13, .height = 10, .bitsPerSample = 16, .samplesPerPixel = 3,
         .photometric = kRgb, .compression = kLzw, .rowsPerStrip = 3},
        Numbered16(13, 10, 3), {"TIFF", 16, 3, false});
    // 37 × 21 in 16-pixel tiles takes 3 × 2 tiles. The right column holds only 5 pixels of picture
    // and the bottom row 5 lines.
    add("16-bit grey, Deflate tiles with partial tiles at the edges",
        {.width = 37, .height = 21, .bitsPerSample = 16, .compression = kDeflate,
         .tileSize = 16},
        Numbered16(37, 21, 1), {"TIFF", 16, 1, false});
    // The samples are still handed over interleaved. The planes are split from them when the spec
    // asks for separate planes.
    add("8-bit RGB, separate planes",
        {.width = 6, .height = 5, .samplesPerPixel = 3, .photometric = kRgb,
         .compression = kLzw, .separatePlanes = true, .rowsPerStrip = 2},
        Numbered8(6, 5, 3), {"TIFF", 8, 3, false});
    add("16-bit RGB, separate planes in tiles",
        {.width = 20, .height = 17, .bitsPerSample = 16, .samplesPerPixel = 3,
         .photometric = kRgb, .compression = kDeflate, .separatePlanes = true, .tileSize = 16},
        Numbered16(20, 17, 3), {"TIFF", 16, 3, false});
    // A second page is written after the first. Only the first must be read.
    add("the first page of two", {.width = 5, .height = 3, .compression = kLzw, .pages = 2},
        Numbered8(5, 3, 1), {"TIFF", 8, 1, false});
    {
        // White is zero: the levels turn round.
        const SampledPicture s = Numbered8(4, 3, 1);
        Image inverted = std::get<Image>(s.pixels);
        for (PackedColour& c : inverted.mutablePixels()) {
            c = GreyPixel(255 - RedOf(c));
        }
        cases.push_back({"8-bit grey, white is zero",
                         {.width = 4, .height = 3, .photometric = 0}, s.samples, inverted,
                         {"TIFF", 8, 1, false}});
    }
    {
        Bytes samples;
        // The three RGBA pixels are (200, 100, 50) opaque, (200, 100, 50) at alpha 128, and (9, 9,
        // 9) at alpha 0.
        for (const int v : {200, 100, 50, 255, 200, 100, 50, 128, 9, 9, 9, 0}) {
            PutSample<std::uint8_t>(samples, static_cast<std::uint8_t>(v));
        }
        // (GCC 12 mistakes the alpha's vector in a designated temporary for uninitialised.)
        testing::TiffSpec rgba{.width = 3, .height = 1, .samplesPerPixel = 4, .photometric = kRgb};
        // ExtraSamples 2 marks the alpha as not yet applied. The second pixel becomes 100, 50, 25
        // over black and the third becomes black.
        rgba.extraSamples = {2};
        cases.push_back({"8-bit RGBA, alpha over black",
                         rgba,
                         samples,
                         Pixels8(3, 1,
                                 {PackColour(200, 100, 50),
                                  PackColour(Over(200, 128, 255), Over(100, 128, 255),
                                             Over(50, 128, 255)),
                                  0}),
                         {"TIFF", 8, 3, false}});
        // ExtraSamples 1 marks the colours as already multiplied by alpha. They are kept as
        // stored, even in the pixel whose alpha is 0.
        rgba.extraSamples = {1};
        cases.push_back({"8-bit RGBA, alpha already applied",
                         rgba,
                         samples,
                         Pixels8(3, 1,
                                 {PackColour(200, 100, 50), PackColour(200, 100, 50),
                                  PackColour(9, 9, 9)}),
                         {"TIFF", 8, 3, false}});
    }
    {
        Bytes samples;
        // The grey-alpha pairs are 60000 opaque and 60000 at alpha 16384. The second gives
        // Over(60000, 16384, 65535) = 15000.
        for (const int v : {60000, 65535, 60000, 16384}) {
            PutSample<std::uint16_t>(samples, static_cast<std::uint16_t>(v));
        }
        testing::TiffSpec greyAlpha{
            .width = 2, .height = 1, .bitsPerSample = 16, .samplesPerPixel = 2};
        greyAlpha.extraSamples = {2};
        cases.push_back({"16-bit grey with alpha",
                         greyAlpha,
                         samples,
                         Pixels16(2, 1, {DeepGrey(60000), DeepGrey(Over(60000, 16384, 65535))}),
                         {"TIFF", 16, 1, false}});
    }
    {
        // Floats: the finite range -2 .. 6 spans 0 .. 65535; NaN and -inf are 0, +inf 65535.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // Among the finite values, 0 maps to 16384, 1.5 to 28672 and 5.999 to 65527, just below
        // the top of the range.
        const std::vector<float> values = {-2.0F, 6.0F, 0.0F, 1.5F, nan, inf, -inf, 5.999F};
        Bytes samples;
        std::vector<DeepColour> expected;
        for (const float v : values) {
            PutSample<float>(samples, v);
            const int level = std::isnan(v) || v == -inf ? 0
                              : v == inf                 ? 65535
                                         : static_cast<int>(std::lround((v + 2.0) / 8.0 * 65535));
            expected.push_back(DeepGrey(level));
        }
        cases.push_back({"32-bit float grey with NaN and infinities",
                         {.width = 4, .height = 2, .bitsPerSample = 32, .sampleFormat = 3,
                          .compression = kDeflate},
                         samples, Pixels16(4, 2, expected), {"TIFF", 32, 1, true}});
        // Only NaN and one +inf: the case checks that no finite range is needed. +inf still gives
        // 65535, and every NaN gives 0.
        Bytes nans;
        for (int i = 0; i < 6; ++i) {
            PutSample<float>(nans, i == 2 ? inf : nan);
        }
        cases.push_back({"32-bit float, nothing finite",
                         {.width = 3, .height = 2, .bitsPerSample = 32, .sampleFormat = 3},
                         nans, Pixels16(3, 2, {0, 0, DeepGrey(65535), 0, 0, 0}),
                         {"TIFF", 32, 1, true}});
    }
    {
        // 32-bit unsigned colour: the range 100 .. 4000000100 over all channels together.
        const std::vector<std::uint32_t> values = {100, 4000000100u, 2000000100u,
                                                   1000000100u, 100, 3000000100u};
        Bytes samples;
        for (const std::uint32_t v : values) {
            PutSample<std::uint32_t>(samples, v);
        }
        // The subtraction runs in double, so no unsigned value wraps. The range is shared across
        // all channels: 2000000100 gives 32768, 1000000100 gives 16384 and 3000000100 gives 49151.
        const auto level = [](std::uint32_t v) {
            return static_cast<int>(std::lround((v - 100.0) / 4000000000.0 * 65535));
        };
        cases.push_back({"32-bit unsigned RGB",
                         {.width = 2, .height = 1, .bitsPerSample = 32, .samplesPerPixel = 3,
                          .photometric = kRgb, .compression = kLzw},
                         samples,
                         Pixels16(2, 1,
                                  {PackDeepColour(level(values[0]), level(values[1]),
                                                  level(values[2])),
                                   PackDeepColour(level(values[3]), level(values[4]),
                                                  level(values[5]))}),
                         {"TIFF", 32, 3, false}});
    }
    {
        Bytes samples;
        // The signed range −1000 to 3000 maps its ends to 0 and 65535. 0 lands at 1000 / 4000 of
        // the way, which is 16384.
        for (const int v : {-1000, 0, 3000}) {
            PutSample<std::int16_t>(samples, static_cast<std::int16_t>(v));
        }
        cases.push_back({"16-bit signed grey",
                         {.width = 3, .height = 1, .bitsPerSample = 16, .sampleFormat = 2},
                         samples,
                         Pixels16(3, 1,
                                  {DeepGrey(0), DeepGrey(static_cast<int>(std::lround(
                                                    1000.0 / 4000.0 * 65535))),
                                   DeepGrey(65535)}),
                         {"TIFF", 16, 1, false}});
    }
    (void)kNone;
    (void)kGrey;
    for (const TiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A Failure thrown by the reader is reported against this case, and the loop goes on to
        // the rest.
        try {
            const Picture read = ReadTiff(testing::TiffBytes(c.spec, c.samples), "test.tif");
            EXPECT_TRUE(read.pixels == c.expected);
            EXPECT_EQ(read.source, c.source);
        } catch (const Failure& failure) {
            ADD_FAILURE() << failure.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// JPEG

// Flat blocks of 16 x 16 pixels (a whole coding unit even with halved colour resolution) in
// distinct colours: JPEG keeps them nearly exactly.
Image Blocks(int columns, int rows) {
    Image picture(columns * 16, rows * 16);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Blocks are numbered row by row. Block 1 is red 40 + 25 = 65, green 200 − 13 = 187
            // and blue 71. The modulo binds before the addition and subtraction.
            const int block = (y / 16) * columns + x / 16;
            picture.setPixel(x, y, PackColour(40 + block * 25 % 200, 200 - block * 13 % 150,
                                              (block * 71) % 256));
        }
    }
    return picture;
}

// Pictures of different sizes give 1000, more than any bound used here, so they fail the ≤ checks
// instead of being compared pixel by pixel.
int LargestDifference(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return 1000;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.pixelCount(); ++i) {
        const PackedColour p = a.pixels()[i];
        const PackedColour q = b.pixels()[i];
        largest = std::max({largest, std::abs(RedOf(p) - RedOf(q)),
                            std::abs(GreenOf(p) - GreenOf(q)), std::abs(BlueOf(p) - BlueOf(q))});
    }
    return largest;
}

Image ReadJpegImage(const Bytes& bytes) {
    // std::get throws std::bad_variant_access if the reader returned a DeepImage.
    return std::get<Image>(ReadJpeg(bytes, "test.jpg").pixels);
}

TEST(JpegReaderTest, BaselineProgressiveAndGreyFiles) {
    const Image picture = Blocks(4, 3);
    const Image baseline = ReadJpegImage(testing::JpegBytes(picture, {}));
    EXPECT_LE(LargestDifference(baseline, picture), 6);
    // The progressive file holds the same coefficients in other scans: the same pixels.
    EXPECT_EQ(ReadJpegImage(testing::JpegBytes(picture, {.progressive = true})), baseline);

    const Picture grey = ReadJpeg(testing::JpegBytes(picture, {.grey = true}), "grey.jpg");
    EXPECT_EQ(grey.source, (PictureSource{"JPEG", 8, 1, false}));
    // The grey decode is measured against each pixel's red level, within 3.
    Image reds(picture.width(), picture.height());
    for (std::size_t i = 0; i < picture.pixelCount(); ++i) {
        reds.mutablePixels()[i] = GreyPixel(RedOf(picture.pixels()[i]));
    }
    EXPECT_LE(LargestDifference(std::get<Image>(grey.pixels), reds), 3);
    // Every decoded grey pixel must have equal channels. ASSERT stops at the first one that does
    // not.
    for (const PackedColour c : std::get<Image>(grey.pixels).pixels()) {
        ASSERT_EQ(c, GreyPixel(RedOf(c)));
    }
}

// Where each EXIF orientation takes a pixel: the picture as seen, from the one stored.
Image AsSeen(const Image& stored, int orientation) {
    const int w = stored.width();
    const int h = stored.height();
    // Orientations 5 to 8 swap width and height. With orientation 6, seen pixel (0, 0) comes from
    // stored (0, h − 1), the bottom-left, which is a quarter turn clockwise. Orientation 1 and any
    // value outside 2 to 8 copy the picture as is.
    const bool swaps = orientation >= 5;
    Image seen(swaps ? h : w, swaps ? w : h);
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = h - 1 - x; break;
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;
                case 8: sx = w - 1 - y; sy = x; break;
                default: break;
            }
            seen.setPixel(x, y, stored.pixel(sx, sy));
        }
    }
    return seen;
}

TEST(JpegReaderTest, EveryExifOrientationIsApplied) {
    const Image picture = Blocks(3, 2);  // 48 x 32: a quarter turn shows in the size
    // The baseline file without EXIF is decoded first, so each orientation is compared with the
    // decoded pixels rather than with the lossy original.
    const Image stored = ReadJpegImage(testing::JpegBytes(picture, {}));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        // Even orientations use a progressive file, so the orientation is applied after both kinds
        // of decoding.
        const Bytes file = testing::JpegBytes(
            picture, {.progressive = orientation % 2 == 0, .app1 = testing::ExifBlock(orientation)});
        EXPECT_EQ(ReadJpegImage(file), AsSeen(stored, orientation));
    }
    // An orientation outside 1 .. 8 leaves the picture as stored.
    EXPECT_EQ(ReadJpegImage(testing::JpegBytes(picture, {.app1 = testing::ExifBlock(9)})),
              stored);
}

TEST(JpegReaderTest, ExifObservationTimeGoesIntoTheFacts) {
    const Picture timed = ReadJpeg(
        testing::JpegBytes(Blocks(2, 2), {.app1 = testing::ExifBlock(1, "2024:05:03 08:15:00",
                                                                     "+02:00")}),
        "timed.jpg");
    EXPECT_EQ(timed.facts.exifDateTime, "2024:05:03 08:15:00");
    EXPECT_EQ(timed.facts.exifTimeOffset, "+02:00");
    const Picture plain = ReadJpeg(testing::JpegBytes(Blocks(2, 2), {}), "plain.jpg");
    // A file with no APP1 block gives default facts.
    EXPECT_EQ(plain.facts, PictureFacts{});
}

}  // namespace
}  // namespace varno
