// Large PNG and TIFF files are read with more than one thread (strips inflated side by side,
// rows widened behind the inflating one): the pixels must come out as the file holds them,
// and a file damaged in any band must fail with its name, on every thread count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PictureFixtures.h"
#include "Unit2/Failure.h"
#include "Unit2/ParallelRows.h"
#include "platform/PngFile.h"
#include "platform/TiffFile.h"

namespace varno {
namespace {

using testing::Bytes;

// Above the size from which pictures are shared among threads.
constexpr int kWidth = 1100;
constexpr int kHeight = 1000;

int SampleValue(int pixel, int channel) {
    return static_cast<int>((std::int64_t{pixel} * 7919 + channel * 30011 + 3) % 65536);
}

DeepImage NumberedDeep(int channels) {
    DeepImage picture(kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int red = SampleValue(i, 0);
        picture.mutablePixels()[static_cast<std::size_t>(i)] =
            channels == 1 ? DeepGrey(red)
                          : PackDeepColour(red, SampleValue(i, 1), SampleValue(i, 2));
    }
    return picture;
}

Bytes PngOf(int channels) {
    std::vector<Bytes> rows;
    for (int y = 0; y < kHeight; ++y) {
        Bytes row;
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int v = SampleValue(y * kWidth + x, c);
                row.push_back(static_cast<std::uint8_t>(v >> 8));
                row.push_back(static_cast<std::uint8_t>(v));
            }
        }
        rows.push_back(std::move(row));
    }
    return testing::PngBytes(
        {.width = kWidth, .height = kHeight, .bitDepth = 16, .colourType = channels == 1 ? 0 : 2},
        rows);
}

Bytes TiffOf(int channels, bool separatePlanes) {
    Bytes samples;  // interleaved also for planes: the fixture sorts them out
    for (int i = 0; i < kWidth * kHeight; ++i) {
        for (int c = 0; c < channels; ++c) {
            testing::PutSample<std::uint16_t>(samples,
                                              static_cast<std::uint16_t>(SampleValue(i, c)));
        }
    }
    return testing::TiffBytes({.width = kWidth,
                               .height = kHeight,
                               .bitsPerSample = 16,
                               .samplesPerPixel = channels,
                               .photometric = channels == 1 ? 1 : 2,
                               .compression = 8,  // Deflate
                               .separatePlanes = separatePlanes,
                               .rowsPerStrip = 7},
                              samples);
}

struct LargeFile {
    const char* name;
    Bytes bytes;
    int channels;
    bool tiff;
};

// Written once for all the tests: drawing them takes longer than reading them.
const std::vector<LargeFile>& LargeFiles() {
    static const std::vector<LargeFile> files{{"16-bit RGB PNG", PngOf(3), 3, false},
            {"16-bit grey PNG", PngOf(1), 1, false},
            {"16-bit RGB TIFF", TiffOf(3, false), 3, true},
            {"16-bit RGB TIFF in planes", TiffOf(3, true), 3, true},
            {"16-bit grey TIFF", TiffOf(1, false), 1, true}};
    return files;
}

Picture Read(const LargeFile& file, const Bytes& bytes) {
    return file.tiff ? ReadTiff(bytes, "large.tif") : ReadPng(bytes, "large.png");
}

class LargePictureReadingTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { SetPictureThreadLimit(GetParam()); }
    void TearDown() override { SetPictureThreadLimit(saved_); }

  private:
    int saved_ = PictureThreadLimit();
};

TEST_P(LargePictureReadingTest, EveryPixelComesOutAsStored) {
    for (const LargeFile& file : LargeFiles()) {
        SCOPED_TRACE(file.name);
        const Picture read = Read(file, file.bytes);
        ASSERT_TRUE(std::holds_alternative<DeepImage>(read.pixels));
        EXPECT_TRUE(std::get<DeepImage>(read.pixels) == NumberedDeep(file.channels));
    }
}

// Damage early and late in the file reaches the first and the last band of rows.
TEST_P(LargePictureReadingTest, DamageInAnyBandFailsWithTheFileName) {
    for (const LargeFile& file : LargeFiles()) {
        for (const double where : {0.2, 0.75}) {
            SCOPED_TRACE(std::string(file.name) + " damaged at " + std::to_string(where));
            Bytes damaged = file.bytes;
            const auto at = static_cast<std::size_t>(static_cast<double>(damaged.size()) * where);
            std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(at), 64, std::uint8_t{0xFF});
            try {
                Read(file, damaged);
                ADD_FAILURE() << "a damaged file was read";
            } catch (const Failure& failure) {
                const std::string name = file.tiff ? "large.tif" : "large.png";
                EXPECT_NE(std::string(failure.what()).find(name), std::string::npos)
                    << failure.what();
            }
            // A file cut short in the middle of its pixels.
            Bytes cut(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(at));
            EXPECT_THROW(Read(file, cut), Failure);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, LargePictureReadingTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Threads";
                         });

}  // namespace
}  // namespace varno
