// FITS pictures: hand-made files of every sample type read as the right levels and facts,
// written files read back equal and carry their keywords, and hostile files end in a clear
// message.
#include <fitsio.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "FileSizeLimit.h"
#include "NumberedPicture.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Failure.h"
#include "platform/FitsFile.h"

namespace varno {
namespace {

using testing::Bytes;

// One 80-character header card: "KEY     = value" with the value right-aligned to column 30
// as the format's fixed layout has it (texts are left-aligned in quotes).
std::string Card(const std::string& key, const std::string& value) {
    // The key is padded to 8 columns and "= " fills columns 9 and 10, so a 20-wide field ends at
    // column 30. For example, Card("BITPIX", "16") gives "BITPIX  = " followed by 18 blanks and
    // "16". A value of 20 characters or more gets no leading blanks. Quoted texts start right at
    // column 11.
    std::string card = key;
    card.resize(8, ' ');
    if (!value.empty() && value[0] == '\'') {
        card += "= " + value;
    } else {
        card += "= " + std::string(value.size() < 20 ? 20 - value.size() : 0, ' ') + value;
    }
    // The card is padded, or cut, to exactly 80 characters.
    card.resize(80, ' ');
    return card;
}

std::string Text(const std::string& text) {
    return "'" + text + "'";
}

std::vector<std::string> ImageCards(int bitpix, const std::vector<long long>& axes,
                                    bool primary = true) {
    std::vector<std::string> cards;
    // A primary unit starts with SIMPLE. An extension starts with XTENSION, whose quoted type is
    // padded to 8 characters.
    cards.push_back(primary ? Card("SIMPLE", "T") : Card("XTENSION", Text("IMAGE   ")));
    cards.push_back(Card("BITPIX", std::to_string(bitpix)));
    cards.push_back(Card("NAXIS", std::to_string(axes.size())));
    for (std::size_t i = 0; i < axes.size(); ++i) {
        // The axes are numbered from 1, so the first length in axes becomes NAXIS1, the width.
        cards.push_back(Card("NAXIS" + std::to_string(i + 1), std::to_string(axes[i])));
    }
    if (!primary) {
        // An image extension needs PCOUNT and GCOUNT after its axes, as the FITS standard
        // requires.
        cards.push_back(Card("PCOUNT", "0"));
        cards.push_back(Card("GCOUNT", "1"));
    }
    return cards;
}

void PadTo2880(Bytes& bytes, std::uint8_t fill) {
    // The size is rounded up to whole 2880-byte blocks: 960 bytes (12 cards) become 2880, and 0
    // stays 0. Headers are filled with blanks and data with zeros.
    bytes.resize((bytes.size() + 2879) / 2880 * 2880, fill);
}

// A header unit: the cards, END (unless left out), padded with blanks.
Bytes HeaderUnit(const std::vector<std::string>& cards, bool end = true) {
    Bytes bytes;
    for (const std::string& card : cards) {
        bytes.insert(bytes.end(), card.begin(), card.end());
    }
    if (end) {
        // END plus 77 blanks makes one 80-character card.
        const std::string endCard = std::string("END").append(77, ' ');
        bytes.insert(bytes.end(), endCard.begin(), endCard.end());
    }
    PadTo2880(bytes, ' ');
    return bytes;
}

// Samples in the file's big-endian form for a BITPIX.
Bytes Samples(int bitpix, const std::vector<double>& values) {
    Bytes bytes;
    // The value's bytes are copied and appended in reverse order. On a little-endian host this
    // gives the big-endian form the file stores.
    const auto put = [&](auto value) {
        std::array<std::uint8_t, sizeof(value)> raw{};
        std::memcpy(raw.data(), &value, sizeof(value));
        bytes.insert(bytes.end(), raw.rbegin(), raw.rend());
    };
    for (double v : values) {
        switch (bitpix) {
            // The casts drop any fraction toward zero. A BITPIX not listed adds no bytes.
            case 8: put(static_cast<std::uint8_t>(v)); break;
            case 16: put(static_cast<std::int16_t>(v)); break;
            case 32: put(static_cast<std::int32_t>(v)); break;
            case -32: put(static_cast<float>(v)); break;
            case -64: put(v); break;
            default: break;
        }
    }
    // The data block is padded with zeros. An empty list of values gives no bytes at all.
    PadTo2880(bytes, 0);
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

DeepImage DeepGreyRows(int width, const std::vector<int>& levelsTopFirst) {
    // The height is the number of levels divided by the width, dropping any remainder. The rows
    // are given top first.
    const int height = static_cast<int>(levelsTopFirst.size()) / width;
    DeepImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Level y * width + x becomes pixel (x, y) as an equal grey.
            image.setPixel(x, y, DeepGrey(levelsTopFirst[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]));
        }
    }
    return image;
}

// The red levels of a picture, top row first, for a failure's message.
std::string Levels(const PicturePixels& pixels) {
    std::string text;
    std::visit(
        [&](const auto& image) {
            for (const auto colour : image.pixels()) {
                // The low 16 bits of each pixel are written in storage order, separated by spaces.
                text += std::to_string(colour & 0xFFFF) + " ";
            }
        },
        pixels);
    return text;
}

class FitsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    // The default name is reused, so each call replaces the previous file.
    QString write(const Bytes& bytes, const QString& name = "picture.fits") const {
        QString fileName = directory_.filePath(name);
        testing::WriteBytes(fileName.toStdString(), bytes);
        return fileName;
    }
    QString path(const QString& name) const { return directory_.filePath(name); }
    QTemporaryDir directory_;
};

// Only a Failure is caught. "no failure" means the load returned, and any other exception type
// leaves the test.
std::string FailureOf(const QString& fileName) {
    try {
        (void)LoadFitsFile(fileName);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
    const char* name;
    Bytes file;
    PicturePixels expected;
    // A case is grey unless it says otherwise.
    int channels = 1;
};

TEST_F(FitsFileTest, SamplesOfEveryTypeBecomeTheirLevels) {
    // Samples are listed as stored: FITS row 1 (the picture's bottom) first.
    const auto grey = [](int bitpix, const std::vector<std::string>& extra,
                         const std::vector<double>& samples) {
        // Every grey case is 3 x 2, with its extra cards after the axes.
        std::vector<std::string> cards = ImageCards(bitpix, {3, 2});
        cards.insert(cards.end(), extra.begin(), extra.end());
        return Join({HeaderUnit(cards), Samples(bitpix, samples)});
    };
    Image eightBit(3, 2);
    for (int i = 0; i < 6; ++i) {
        // The levels are 5, 45, …, 205. Sample i goes to column i % 3 and row 1 - i / 3, so the
        // first three samples fill the bottom row: i = 0 lands at (0, 1).
        const int level = 40 * i + 5;
        eightBit.setPixel(i % 3, 1 - i / 3, static_cast<PackedColour>(level * 0x010101));
    }
    DeepImage colour(2, 1);
    colour.setPixel(0, 0, PackDeepColour(1000, 2000, 3000));
    colour.setPixel(1, 0, PackDeepColour(65535, 0, 32768));
    // With BZERO 32768, the samples -32768, -32767, 0, 1, 32766 and 32767 become 0, 1, 32768,
    // 32769, 65534 and 65535. The stored bottom row is 0, 1, 32768. A range that leaves 0..65535
    // is mapped linearly. In the negative case -100..100 maps -100 to 0, 0 to 32768 (32767.5
    // rounded) and 100 to 65535. For the 64-bit floats BSCALE -1 turns the values into
    // -0.006..-0.001, so -0.002 becomes 0.8 * 65535 = 52428.
    const ReadCase cases[] = {
        {"unsigned 16 bits (BZERO 32768), bottom row first",
         grey(16, {Card("BZERO", "32768")}, {-32768, -32767, 0, 1, 32766, 32767}),
         DeepGreyRows(3, {32769, 65534, 65535, 0, 1, 32768})},
        {"rows top-down as ROWORDER says",
         grey(16, {Card("BZERO", "32768"), Card("ROWORDER", Text("TOP-DOWN"))},
              {-32768, -32767, 0, 1, 32766, 32767}),
         DeepGreyRows(3, {0, 1, 32768, 32769, 65534, 65535})},
        {"12-bit camera data in signed 16 bits keeps its values",
         grey(16, {}, {0, 1, 4095, 100, 200, 300}), DeepGreyRows(3, {100, 200, 300, 0, 1, 4095})},
        {"negative 16-bit values: the range maps onto 0 .. 65535",
         grey(16, {}, {-100, 0, 100, -100, -100, -100}),
         DeepGreyRows(3, {0, 0, 0, 0, 32768, 65535})},
        {"BLANK reads as 0 and is left out of the range",
         grey(16, {Card("BLANK", "-32768")}, {-32768, -50, 50, 150, -32768, 0}),
         DeepGreyRows(3, {65535, 0, 16384, 0, 0, 32768})},
        {"BSCALE and BZERO on bytes: values within range are kept",
         grey(8, {Card("BSCALE", "2.0"), Card("BZERO", "10.0")}, {0, 1, 2, 3, 4, 255}),
         DeepGreyRows(3, {16, 18, 520, 10, 12, 14})},
        {"unscaled bytes stay 8 bits", grey(8, {}, {5, 45, 85, 125, 165, 205}), eightBit},
        {"32-bit integers: linear map of the data range",
         grey(32, {}, {-2000000, 0, 2000000, 1000000, -1000000, 0}),
         DeepGreyRows(3, {49151, 16384, 32768, 0, 32768, 65535})},
        {"32-bit floats: NaN and infinities read as 0 and are left out of the range",
         grey(-32, {}, {kNaN, 0.25, 0.5, kInf, -kInf, 0.75}),
         DeepGreyRows(3, {0, 0, 65535, 0, 0, 32768})},
        {"64-bit floats with BSCALE",
         grey(-64, {Card("BSCALE", "-1.0")}, {1e-3, 2e-3, 3e-3, 4e-3, 5e-3, 6e-3}),
         DeepGreyRows(3, {26214, 13107, 0, 65535, 52428, 39321})},
        {"a picture of one value reads as 0", grey(-32, {}, {7, 7, 7, 7, 7, 7}),
         DeepGreyRows(3, {0, 0, 0, 0, 0, 0})},
        {"three planes are red, green and blue",
         Join({HeaderUnit([] {
                   // The axes are 2 wide, 1 high and 3 planes. The samples are stored plane after
                   // plane, so red holds 1000 and 65535, green 2000 and 0, and blue 3000 and
                   // 32768.
                   auto cards = ImageCards(16, {2, 1, 3});
                   cards.push_back(Card("BZERO", "32768"));
                   return cards;
               }()),
               Samples(16, {1000 - 32768, 65535 - 32768, 2000 - 32768, 0 - 32768, 3000 - 32768,
                            32768 - 32768})}),
         colour, 3},
        {"three axes with one plane are grey", [] {
             auto cards = ImageCards(16, {3, 2, 1});
             cards.push_back(Card("BZERO", "32768"));
             return Join({HeaderUnit(cards), Samples(16, {-32768, -32767, 0, 1, 32766, 32767})});
         }(),
         DeepGreyRows(3, {32769, 65534, 65535, 0, 1, 32768})},
        {"an empty primary unit and the picture in an image extension",
         Join({HeaderUnit({Card("SIMPLE", "T"), Card("BITPIX", "8"), Card("NAXIS", "0"),
                           Card("EXTEND", "T")}),
               HeaderUnit([] {
                   auto cards = ImageCards(16, {3, 2}, false);
                   cards.push_back(Card("BZERO", "32768"));
                   return cards;
               }()),
               Samples(16, {-32768, -32767, 0, 1, 32766, 32767})}),
         DeepGreyRows(3, {32769, 65534, 65535, 0, 1, 32768})},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = write(c.file);
        // The load is first checked not to fail, so a failing case reports its message instead of
        // an uncaught exception.
        ASSERT_EQ(FailureOf(fileName), "no failure");
        const Picture picture = LoadFitsFile(fileName);
        // The levels are streamed so a mismatch shows the pixels that were actually read.
        EXPECT_TRUE(picture.pixels == c.expected) << Levels(picture.pixels);
        EXPECT_EQ(picture.source.format, "FITS");
        EXPECT_EQ(picture.source.channels, c.channels);
    }
}

TEST_F(FitsFileTest, HeaderFactsAreKeptWithThePicture) {
    // The primary unit gives OBSERVER and a DATE-OBS. The extension holding the picture has its
    // own DATE-OBS, DATE-END and EXPTIME. The observer therefore has to come from the primary
    // unit.
    const Bytes withFacts = Join(
        {HeaderUnit({Card("SIMPLE", "T"), Card("BITPIX", "8"), Card("NAXIS", "0"),
                     Card("EXTEND", "T"), Card("OBSERVER", Text("A. Observer")),
                     Card("DATE-OBS", Text("2024-05-03T08:00:00"))}),
         HeaderUnit([] {
             auto cards = ImageCards(8, {1, 1}, false);
             cards.push_back(Card("DATE-OBS", Text("2024-05-03T08:15:00.5")));
             cards.push_back(Card("DATE-END", Text("2024-05-03T08:15:02.5")));
             cards.push_back(Card("EXPTIME", "0.002"));
             return cards;
         }()),
         Samples(8, {9})});
    const Picture picture = LoadFitsFile(write(withFacts));
    EXPECT_EQ(picture.facts.dateObs, "2024-05-03T08:15:00.5");  // the picture's own header wins
    EXPECT_EQ(picture.facts.dateEnd, "2024-05-03T08:15:02.5");
    EXPECT_EQ(picture.facts.observer, "A. Observer");
    ASSERT_TRUE(picture.facts.exposureSeconds.has_value());
    EXPECT_DOUBLE_EQ(*picture.facts.exposureSeconds, 0.002);
    EXPECT_EQ(picture.source.bitsPerSample, 8);

    // This header has EXPOSURE and no EXPTIME, and no date card at all.
    auto cards = ImageCards(-32, {1, 1});
    cards.push_back(Card("EXPOSURE", "1.5"));
    const Picture other = LoadFitsFile(write(Join({HeaderUnit(cards), Samples(-32, {1})})));
    EXPECT_EQ(other.facts.exposureSeconds, 1.5);
    EXPECT_FALSE(other.facts.dateObs.has_value());
    // A BITPIX of -32 is reported as 32 bits with the floating-point flag set.
    EXPECT_EQ(other.source.bitsPerSample, 32);
    EXPECT_TRUE(other.source.floatingPoint);
}

struct RoundTrip {
    const char* name;
    PicturePixels written;
    std::optional<int> depth;
    PicturePixels expected;
    int channels;
};

// Each pixel is widened by DeepFromPacked, the function the loader's result is expected to match.
DeepImage Widened(const Image& image) {
    DeepImage deep(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            deep.setPixel(x, y, DeepFromPacked(image.pixel(x, y)));
        }
    }
    return deep;
}

TEST_F(FitsFileTest, WrittenPicturesReadBackEqual) {
    const Image colour = testing::NumberedPicture(7, 5);
    Image grey(7, 5);
    DeepImage deepColour(7, 5);
    DeepImage deepGrey(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // The multipliers spread v over 0..65535. The second plane holds 65535 - v and the
            // third (3v) % 65536.
            const int v = (x * 9001 + y * 7919) % 65536;
            // The grey levels (x * 30 + y) reach at most 6 * 30 + 4 = 184, and 0x010101 repeats
            // each level in all three bytes.
            grey.setPixel(x, y, static_cast<PackedColour>((x * 30 + y) * 0x010101));
            deepColour.setPixel(x, y, PackDeepColour(v, 65535 - v, (v * 3) % 65536));
            deepGrey.setPixel(x, y, DeepGrey(v));
        }
    }
    // Wide enough for the eight-sample steps of the unsigned 16-bit road, and their tail.
    DeepImage wide(21, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 21; ++x) {
            // 21 columns are two steps of 8 plus a tail of 5.
            const int v = (x * 3119 + y * 40009) % 65536;
            wide.setPixel(x, y, PackDeepColour(v, (v + 32768) % 65536, 65535 - v));
        }
    }
    // With no depth, 8-bit colour is written at 16 bits and reads back widened. Depth 8 keeps
    // 8-bit pictures as they are. A 16-bit picture asked for 8 bits reads back as PackedFromDeep
    // of each pixel.
    const RoundTrip cases[] = {
        {"8-bit colour widened to 16 bits", colour, std::nullopt, Widened(colour), 3},
        {"16-bit colour 21 wide", wide, std::nullopt, wide, 3},
        {"8-bit colour at depth 8", colour, 8, colour, 3},
        {"8-bit grey at depth 8", grey, 8, grey, 1},
        {"16-bit colour", deepColour, std::nullopt, deepColour, 3},
        {"16-bit grey", deepGrey, 16, deepGrey, 1},
        {"16-bit colour asked for 8 bits", deepColour, 8, [&] {
             Image narrow(7, 5);
             for (int y = 0; y < 5; ++y) {
                 for (int x = 0; x < 7; ++x) {
                     narrow.setPixel(x, y, PackedFromDeep(deepColour.pixel(x, y)));
                 }
             }
             return PicturePixels(narrow);
         }(), 3},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = path("round.fits");
        // Every case writes round.fits, so each save replaces the file of the case before.
        SaveFitsFile(fileName, c.written, {.depth = c.depth});
        const Picture back = LoadFitsFile(fileName);
        EXPECT_TRUE(back.pixels == c.expected);
        EXPECT_EQ(back.source.channels, c.channels);
    }
}

// Files beyond their first megabyte have their samples read from the file in bands, not from
// a copy in memory: every kind must read as the same bytes in memory do, and a file cut short
// must fail as it does there.
TEST_F(FitsFileTest, LargeFilesReadFromTheFileAsFromMemory) {
    const auto values = [](int count, auto value) {
        std::vector<double> all(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            all[static_cast<std::size_t>(i)] = value(i);
        }
        return all;
    };
    struct LargeCase {
        const char* name;
        Bytes file;
    };
    const int w = 1100;
    const int h = 1000;  // a megapixel and more: shared among threads
    std::vector<LargeCase> cases;
    // 1100 x 1000 samples of 2 bytes make 2.2 MB.
    cases.push_back({"16-bit grey, bottom-up, unsigned",
                     Join({HeaderUnit([&] {
                               auto cards = ImageCards(16, {w, h});
                               cards.push_back(Card("BZERO", "32768"));
                               return cards;
                           }()),
                           Samples(16, values(w * h, [](int i) { return (i * 37) % 65536 - 32768; }))})});
    // No BZERO is given here, so the samples 0..3999 are plain signed values. The 3 planes make
    // 2.52 MB.
    cases.push_back({"16-bit colour planes, top-down",
                     Join({HeaderUnit([&] {
                               auto cards = ImageCards(16, {700, 600, 3});
                               cards.push_back(Card("ROWORDER", Text("TOP-DOWN")));
                               return cards;
                           }()),
                           Samples(16, values(700 * 600 * 3, [](int i) { return i % 4000; }))})});
    // Every 997th sample is NaN. 600 x 500 floats of 4 bytes make 1.2 MB, just over 1 MiB.
    cases.push_back({"32-bit float with NaN, mapped from its range",
                     Join({HeaderUnit(ImageCards(-32, {600, 500})),
                           Samples(-32, values(600 * 500, [](int i) {
                               return i % 997 == 0 ? kNaN : std::sin(i * 0.001) * 1e5;
                           }))})});
    cases.push_back({"8-bit",
                     Join({HeaderUnit(ImageCards(8, {1200, 1000})),
                           Samples(8, values(1200 * 1000, [](int i) { return i % 251; }))})});
    for (const LargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file must be larger than 1 MiB, so the load takes the road that reads from the
        // file.
        ASSERT_GT(c.file.size(), std::size_t{1} << 20);
        // The same name is passed, so failure messages from memory and from the file can be
        // compared word for word.
        const auto inMemory = [](const Bytes& bytes, const QString& name = "picture.fits") {
            return LoadFitsBytes(std::as_bytes(std::span(bytes)), name);
        };
        const Picture fromFile = LoadFitsFile(write(c.file));
        EXPECT_TRUE(fromFile.pixels == inMemory(c.file).pixels);
        // Cut in the middle of the samples: the same failure as from memory.
        const Bytes cut(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(c.file.size() / 2));
        const QString cutName = write(cut, "cut.fits");
        std::string fromMemory = "no failure";
        try {
            (void)inMemory(cut, cutName);
        } catch (const Failure& failure) {
            fromMemory = failure.what();
        }
        EXPECT_EQ(FailureOf(cutName), fromMemory);
        // Both roads must report the incomplete kind of failure, not just the same text.
        EXPECT_NE(fromMemory.find("incomplete"), std::string::npos) << fromMemory;
    }
}

// The reader gathers the 8-bit scale as it reads, instead of a pass over the picture after it:
// it must be the scale of the picture it made, for every kind of content, in small files and in
// large ones whose rows are shared among threads.
TEST_F(FitsFileTest, GatheredScaleIsThePicturesOwn) {
    struct ScaleCase {
        const char* name;
        int width;
        int height;
        int planes;
        std::function<double(int)> value;  // the physical value of sample i (BZERO 32768)
    };
    // Since 257 = 0x0101, 257 * k repeats the byte k in both halves: 257 * 200 = 51400 = 0xC8C8.
    // The value 258 breaks that pattern at a single pixel. The 1100 x 1000 cases are the large
    // ones.
    const ScaleCase cases[] = {
        {"full 16-bit range, grey", 300, 200, 1, [](int i) { return (i * 7919) % 65536; }},
        {"12-bit camera data, colour", 1100, 1000, 3, [](int i) { return (i * 31) % 4096; }},
        {"an 8-bit picture widened, colour", 1100, 1000, 3,
         [](int i) { return 257 * ((i * 13) % 256); }},
        {"widened but for one value", 400, 300, 1,
         [](int i) { return i == 1234 ? 258 : 257 * (i % 256); }},
        {"values below 256, grey", 300, 200, 1, [](int i) { return i % 200; }},
        {"black", 300, 200, 3, [](int) { return 0; }},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long long> axes{c.width, c.height};
        if (c.planes == 3) {
            axes.push_back(3);
        }
        auto cards = ImageCards(16, axes);
        cards.push_back(Card("BZERO", "32768"));
        std::vector<double> samples(static_cast<std::size_t>(c.width) * c.height * c.planes);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Subtracting 32768 stores each value as a signed 16-bit sample under BZERO 32768. The
            // highest value, 65535, becomes 32767.
            samples[i] = c.value(static_cast<int>(i)) - 32768.0;
        }
        const Picture picture =
            LoadFitsFile(write(Join({HeaderUnit(cards), Samples(16, samples)})));
        ASSERT_TRUE(picture.isDeep());
        ASSERT_TRUE(picture.deepScale.has_value());
        // The scale gathered while reading must equal the one computed afterwards from the loaded
        // pixels.
        const EightBitScale own = EightBitScaleOf(std::get<DeepImage>(picture.pixels));
        EXPECT_EQ(picture.deepScale->widenedEightBit, own.widenedEightBit);
        EXPECT_EQ(picture.deepScale->significantBits, own.significantBits);
    }
}

// Keywords and samples of a written file, as CFITSIO reads them.
TEST_F(FitsFileTest, WrittenFileCarriesItsKeywordsAndRowsBottomUp) {
    DeepImage picture(4, 3);
    picture.setPixel(0, 2, PackDeepColour(11, 22, 33));  // bottom left
    picture.setPixel(3, 0, PackDeepColour(44, 55, 66));  // top right
    const QString fileName = path("keys.fits");
    // The picture is 4 x 3 colour, written with a disk fit, a time and an observer.
    SaveFitsFile(fileName, picture,
                 {.disk = DiskFit{.X0 = 1.5, .Y0 = 0.5, .R = 1.25},
                  .observationTimeUtc = "2024-05-03T08:15:00",
                  .observer = "A. Observer"});

    fitsfile* raw = nullptr;
    int status = 0;
    const std::string name = fileName.toStdString();
    // fits_open_diskfile takes the name literally, without CFITSIO's extended file-name syntax.
    ASSERT_EQ(fits_open_diskfile(&raw, name.c_str(), READONLY, &status), 0);
    // The unique_ptr closes the file when the test ends, on every way out of it.
    const std::unique_ptr<fitsfile, void (*)(fitsfile*)> file(raw, [](fitsfile* f) {
        int s = 0;
        fits_close_file(f, &s);
    });
    // A key is read as a double, -1 if the read fails. Each key's status is checked on its own.
    const auto number = [&](const char* key) {
        double value = -1;
        int s = 0;
        fits_read_key(file.get(), TDOUBLE, key, &value, nullptr, &s);
        EXPECT_EQ(s, 0) << key;
        return value;
    };
    const auto text = [&](const char* key) {
        char value[FLEN_VALUE] = {};
        int s = 0;
        fits_read_key(file.get(), TSTRING, key, value, nullptr, &s);
        EXPECT_EQ(s, 0) << key;
        return std::string(value);
    };
    EXPECT_EQ(number("BITPIX"), 16);
    EXPECT_EQ(number("NAXIS"), 3);
    EXPECT_EQ(number("NAXIS3"), 3);
    EXPECT_EQ(number("BZERO"), 32768);
    // CRPIX1 is X0 + 1 = 2.5, since FITS pixels count from 1. CRPIX2 is 3 - 0.5 = 2.5.
    EXPECT_EQ(number("CRPIX1"), 2.5);
    EXPECT_EQ(number("CRPIX2"), 2.5);  // row 0.5 from the top of 3 rows, counted from the bottom
    EXPECT_EQ(number("R_SUN"), 1.25);
    EXPECT_EQ(text("DATE-OBS"), "2024-05-03T08:15:00");
    EXPECT_EQ(text("OBSERVER"), "A. Observer");
    EXPECT_EQ(text("CREATOR"), "Varno Image Creator");

    // 4 x 3 pixels in 3 planes make 36 samples. Each plane is 12 samples and each row 4. Reading
    // as TUSHORT applies BZERO, so the values come back unsigned.
    std::vector<unsigned short> samples(std::size_t{4} * 3 * 3);
    int anyNull = 0;
    long first[3] = {1, 1, 1};
    fits_read_pix(file.get(), TUSHORT, first, static_cast<long>(samples.size()), nullptr,
                  samples.data(), &anyNull, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(samples[0], 11);       // red plane, row 1 = the bottom row
    EXPECT_EQ(samples[12], 22);      // green plane
    EXPECT_EQ(samples[24 + 11], 66);  // blue plane, last sample = top right
}

TEST_F(FitsFileTest, WriteFailuresNameTheFileAndKeepTheFormerOne) {
    // The folder does not exist, so nothing can be created there.
    const QString missing = path("no/such/folder/out.fits");
    try {
        SaveFitsFile(missing, Image(2, 2), {});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + missing.toStdString());
    }

    const QString former = write(Bytes(10, 'x'), "former.fits");
    try {
        // The limit holds only inside the try. Even one 100 x 100 plane at 16 bits is 20000 bytes,
        // and the header adds more, so the file cannot be completed.
        const testing::FileSizeLimit limit(20000);
        SaveFitsFile(former, DeepImage(100, 100), {});
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Cannot create file " + former.toStdString());
    }
    QFile file(former);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(10, 'x'));
    // Only the former file may be in the directory, with no temporary file left.
    EXPECT_EQ(QDir(directory_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(FitsFileTest, NamesAreNeverReadAsFiltersOrAddresses) {
    const Bytes file = Join({HeaderUnit(ImageCards(8, {2, 1})), Samples(8, {1, 2})});
    // Brackets, parentheses, a "mem:" prefix and a "+1" suffix all have meanings in CFITSIO's
    // extended file-name syntax. Each name must still open as a plain file.
    for (const QString name : {"sun[1].fits", "sun.fits[compress]", "sun(2).fits", "mem:sun.fits",
                               "sun.fits+1"}) {
        SCOPED_TRACE(name.toStdString());
        const QString fileName = write(file, name);
        EXPECT_EQ(FailureOf(fileName), "no failure");
    }
    // A missing name with a "http:" prefix must fail as a file that cannot be opened.
    const QString missing = path("http:missing[1].fits");
    EXPECT_EQ(FailureOf(missing), "Cannot open file " + missing.toStdString());
    // A directory also fails with "Cannot open file".
    EXPECT_EQ(FailureOf(directory_.path()), "Cannot open file " + directory_.path().toStdString());
}

struct HostileCase {
    const char* name;
    Bytes file;
    std::string expected;  // after the file's name; a prefix when it ends in ": "
};

TEST_F(FitsFileTest, BrokenAndHostileFilesEndInAClearMessage) {
    // A valid 4 x 3 file of 16-bit samples: a 2880-byte header and 24 sample bytes padded to 2880.
    const Bytes good = Join({HeaderUnit(ImageCards(16, {4, 3})), Samples(16, std::vector<double>(12, 5))});
    const std::string allowed = "; only 2 (grey) or 3 with 3 planes (colour) can be opened";
    // A real header followed by one 2880-byte block of zeros. Any larger data than that runs past
    // the end of the file.
    const auto header = [](int bitpix, const std::vector<long long>& axes) {
        return Join({HeaderUnit(ImageCards(bitpix, axes)), Bytes(2880, 0)});
    };
    // 10000 x 10001 is 100,010,000 pixels, just over 100 million. 4294967296 is 2^32, so the
    // product 2^64 overflows 64 bits, yet it must still be reported as too large. 5000 x 5000 x 3
    // doubles is 600 MB in only 25 megapixels, so that case fails as incomplete.
    const HostileCase cases[] = {
        {"empty file", {}, " is not a FITS file"},
        {"wrong magic", [] {
             const std::string text = "SIMPLEX = T";
             return Bytes(text.begin(), text.end());
         }(), " is not a FITS file"},
        {"header only", Bytes(good.begin(), good.begin() + 2880),
         " is incomplete: its pixel data ends early"},
        {"truncated pixel data", Bytes(good.begin(), good.begin() + 2880 + 20),
         " is incomplete: its pixel data ends early"},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 1000),
         " is not a valid FITS file: "},
        {"a header without END",
         Join({HeaderUnit(ImageCards(16, {4, 3}), false), Samples(16, std::vector<double>(12, 5))}),
         " is not a valid FITS file: "},
        {"one axis", header(16, {12}), " has 1 axis" + allowed},
        {"four axes", header(16, {2, 2, 3, 1}), " has 4 axes" + allowed},
        {"two planes", header(16, {2, 2, 2}), " has 3 axes with 2 planes" + allowed},
        {"a width of 0", header(16, {0, 3}), " holds an empty picture"},
        {"just above 100 megapixels", header(8, {10000, 10001}),
         " is too large: 10000 x 10001 pixels (at most 100 megapixels)"},
        {"sizes whose product overflows", header(8, {4294967296LL, 4294967296LL}),
         " is too large: 4294967296 x 4294967296 pixels (at most 100 megapixels)"},
        {"declared far larger than the file", header(-64, {5000, 5000, 3}),
         " is incomplete: its pixel data ends early"},
        {"BITPIX 12", header(12, {2, 2}), " is not a valid FITS file: "},
        {"no picture at all", HeaderUnit({Card("SIMPLE", "T"), Card("BITPIX", "8"),
                                          Card("NAXIS", "0")}),
         " holds no picture"},
        {"a table only", Join({HeaderUnit({Card("SIMPLE", "T"), Card("BITPIX", "8"),
                                           Card("NAXIS", "0"), Card("EXTEND", "T")}),
                               HeaderUnit({Card("XTENSION", Text("BINTABLE")),
                                           Card("BITPIX", "8"), Card("NAXIS", "2"),
                                           Card("NAXIS1", "0"), Card("NAXIS2", "0"),
                                           Card("PCOUNT", "0"), Card("GCOUNT", "1"),
                                           Card("TFIELDS", "0")})}),
         " holds no picture"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = write(c.file, "sun.fits");
        const std::string expected = fileName.toStdString() + c.expected;
        const std::string message = FailureOf(fileName);
        // Where the expected text ends in ": ", the library's own reason follows it. Only the
        // prefix is fixed, and some reason must come after it.
        if (c.expected.ends_with(": ")) {
            EXPECT_TRUE(message.starts_with(expected)) << message;
            EXPECT_GT(message.size(), expected.size()) << "the reason in words";
        } else {
            EXPECT_EQ(message, expected);
        }
    }
}

TEST_F(FitsFileTest, MalformedNumbersInTheHeaderAreIgnored) {
    // Found by fuzzing: a long malformed BLANK value overran a buffer inside CFITSIO.
    auto cards = ImageCards(16, {2, 1});
    // The 60-byte BLANK value is not a number, and the load must ignore it. If -32768 were treated
    // as blank, only the value 100 would remain and a one-value range reads as 0. The 65535
    // expected below therefore shows BLANK was not applied.
    cards.push_back(Card("BLANK", std::string(60, '\x9F')));
    // A quoted text where a number is expected leaves the exposure unknown.
    cards.push_back(Card("EXPTIME", "'soon'"));
    // A doubled quote inside a FITS text stands for one quote.
    cards.push_back(Card("OBSERVER", "'O''Brien'"));
    const Picture picture =
        LoadFitsFile(write(Join({HeaderUnit(cards), Samples(16, {-32768, 100})})));
    EXPECT_TRUE(picture.pixels == PicturePixels(DeepGreyRows(2, {0, 65535})));
    EXPECT_FALSE(picture.facts.exposureSeconds.has_value());
    EXPECT_EQ(picture.facts.observer, "O'Brien");
}

TEST_F(FitsFileTest, FloatsThatAreAllNaNOrInfiniteReadAsBlack) {
    // No sample is finite, so there is no range to map. The result must equal a freshly made 2 x 2
    // DeepImage.
    const Bytes file = Join({HeaderUnit(ImageCards(-32, {2, 2})), Samples(-32, {kNaN, kInf, -kInf, kNaN})});
    const Picture picture = LoadFitsFile(write(file));
    EXPECT_TRUE(picture.pixels == PicturePixels(DeepImage(2, 2)));
}

}  // namespace
}  // namespace varno
