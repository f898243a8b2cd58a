// Broken and hostile PNG, TIFF and JPEG files: each ends in a message that names the file and
// says what is wrong, before any picture is allocated for a size it cannot have; none crashes
// or hangs.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "NumberedPicture.h"
#include "PictureFixtures.h"
#include "Unit2/Failure.h"
#include "platform/PictureFile.h"

namespace varno {
namespace {

using testing::Bytes;

// Computes the standard PNG chunk CRC-32 one bit at a time with the reflected polynomial
// 0xEDB88320, starting from all ones and inverting the result, so no lookup table is needed.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only for odd values, with no branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Writes the most significant byte first, as PNG and JPEG headers store numbers; the caller must
// make sure bytes at, at+1, at+2 and at+3 exist.
void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// A 4 x 4 picture whose rows each hold 12 bytes of 0x80, so three bytes for each of the four
// pixels.
Bytes SmallPng() {
    std::vector<Bytes> rows(4, Bytes(12, 0x80));
    return testing::PngBytes({.width = 4, .height = 4}, rows);
}

// The PNG with another width and height in its header, and the header's CRC made right again.
Bytes PngOfSize(std::uint32_t width, std::uint32_t height) {
    Bytes png = SmallPng();
    // The signature takes bytes 0 to 7, the IHDR length 8 to 11 and "IHDR" 12 to 15, so width
    // starts at 16 and height at 20.
    PutBigEndian32(png, 16, width);  // after the signature, the length and "IHDR"
    PutBigEndian32(png, 20, height);
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and sits right
    // after them at 12 + 17 = 29; without it the file would fail on the CRC instead of on its
    // size.
    PutBigEndian32(png, 29, Crc32(png.data() + 12, 17));
    return png;
}

// Returns bytes.size() when the pattern does not occur, which EndlessJpeg's loop relies on to
// stop; from must not exceed bytes.size().
std::size_t Find(const Bytes& bytes, std::initializer_list<std::uint8_t> pattern,
                 std::size_t from = 0) {
    const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                pattern.begin(), pattern.end());
    return static_cast<std::size_t>(it - bytes.begin());
}

// Flips one bit of the IDAT chunk's CRC and leaves its data whole, so only the CRC check can find
// the damage; SmallPng must contain an IDAT chunk.
Bytes PngWithBadCrc() {
    Bytes png = SmallPng();
    const std::size_t idat = Find(png, {'I', 'D', 'A', 'T'});
    // The big-endian chunk length sits in the four bytes just before the type.
    const std::size_t length =
        (png[idat - 4] << 24) | (png[idat - 3] << 16) | (png[idat - 2] << 8) | png[idat - 1];
    // The CRC follows the 4-byte type and the length bytes of data.
    png[idat + 4 + length] ^= 0x01;  // the chunk's CRC
    return png;
}

// Fills the pixel data with exactly the bytes the spec needs, e.g. 4 x 4 pixels, 5 samples, 16
// bits: 4 * 4 * 5 * 2 = 160 bytes.
Bytes TiffOf(const testing::TiffSpec& spec) {
    const std::size_t bytes = static_cast<std::size_t>(spec.width) * spec.height *
                              spec.samplesPerPixel * (spec.bitsPerSample / 8);
    return testing::TiffBytes(spec, Bytes(bytes, 0x40));
}

// A little-endian TIFF with one tag of its first directory set to a LONG value.
Bytes WithTiffTag(Bytes tiff, std::uint16_t tag, std::uint32_t value) {
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(tiff[at] | (tiff[at + 1] << 8));
    };
    // Offset of the first directory, read little-endian from bytes 4 to 7; the TIFF must be
    // little-endian.
    const std::size_t ifd = tiff[4] | (tiff[5] << 8) | (tiff[6] << 16) | (tiff[7] << 24);
    for (std::size_t i = 0; i < u16(ifd); ++i) {
        // Each entry is 12 bytes after the 2-byte entry count: tag, type, value count, then the
        // value itself.
        const std::size_t entry = ifd + 2 + 12 * i;
        if (u16(entry) == tag) {
            // Every entry with the tag is rewritten, and a TIFF without that tag comes back
            // unchanged.
            tiff[entry + 2] = 4;  // LONG
            tiff[entry + 3] = 0;
            for (int k = 0; k < 4; ++k) {
                // A count of one, little-endian; a single LONG fits in the entry's 4 value bytes,
                // so the value is stored inline.
                tiff[entry + 4 + k] = k == 0 ? 1 : 0;  // one value
                tiff[entry + 8 + k] = static_cast<std::uint8_t>(value >> (8 * k));
            }
        }
    }
    return tiff;
}

Bytes TiffOfSize(std::uint32_t width, std::uint32_t height) {
    // Tags 256 and 257 are the TIFF image width and length.
    return WithTiffTag(WithTiffTag(TiffOf({.width = 4, .height = 4}), 256, width), 257, height);
}

Bytes SmallJpeg() {
    return testing::JpegBytes(testing::NumberedPicture(16, 16), {});
}

// Finds the first FF C0 (baseline start-of-frame) marker: after the marker, its 2-byte length and
// 1-byte precision, height sits at +5 and width at +7, both big-endian.
Bytes JpegOfSize(int width, int height) {
    Bytes jpeg = SmallJpeg();
    const std::size_t sof = Find(jpeg, {0xFF, 0xC0});
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

// A progressive JPEG whose last scan is repeated without end: each repeat makes the decoder
// pass over the whole picture again.
Bytes EndlessJpeg() {
    Image flat(1024, 1024, PackColour(200, 150, 100));
    Bytes jpeg = testing::JpegBytes(flat, {.progressive = true});
    std::size_t lastScan = 0;
    // Visits each FF DA start-of-scan marker; when none follows, Find returns jpeg.size() and the
    // loop ends with lastScan at the last one.
    for (std::size_t at = Find(jpeg, {0xFF, 0xDA}); at < jpeg.size();
         at = Find(jpeg, {0xFF, 0xDA}, at + 2)) {
        lastScan = at;
    }
    // The last scan up to, but not including, the final two bytes, the FF D9 end-of-image marker.
    const Bytes scan(jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan), jpeg.end() - 2);
    Bytes endless(jpeg.begin(), jpeg.end() - 2);
    // 20000 copies of the scan make decoding take very long unless the reader stops early; the end
    // marker is put back afterwards.
    for (int i = 0; i < 20000; ++i) {
        endless.insert(endless.end(), scan.begin(), scan.end());
    }
    endless.insert(endless.end(), {0xFF, 0xD9});
    return endless;
}

// One hostile file: the name it is written under, a generator for its bytes, and the failure text
// expected when opening it.
struct HostileCase {
    const char* file;
    std::function<Bytes()> bytes;
    std::string message;  // the whole message, or its start when it ends in "..."
};

// Gives each test a fresh temporary directory; SetUp stops the test if it could not be made.
class HostilePictureFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(directory_.isValid()); }
    QTemporaryDir directory_;
};

TEST_F(HostilePictureFilesTest, EachEndsInAClearMessage) {
    const std::string tooLarge = " is too large: ";
    const std::string limit = " pixels (at most 100 megapixels)";
    const HostileCase cases[] = {
        // PNG
        {"sun.png", [] { const Bytes p = SmallPng(); return Bytes(p.begin(), p.begin() + 60); },
         "sun.png is damaged: the file ends early"},
        {"sun.png", [] { const Bytes p = SmallPng(); return Bytes(p.begin(), p.begin() + 20); },
         "sun.png is damaged: the file ends early"},
        {"sun.png", PngWithBadCrc, "sun.png is damaged: CRC error"},
        {"sun.png", [] { Bytes p = SmallPng(); p[3] = 'X'; return p; },
         "sun.png is not a picture the program can open: its content is no BMP, PNG, TIFF, JPEG "
         "or FITS file"},
        {"sun.png", [] { return PngOfSize(10000, 10001); },
         "sun.png" + tooLarge + "10000 x 10001" + limit},
        {"sun.png", [] { return PngOfSize(0x7FFFFFFF, 0x7FFFFFFF); },
         "sun.png" + tooLarge + "2147483647 x 2147483647" + limit},
        {"sun.png", [] { return PngOfSize(65536, 65536); },
         "sun.png" + tooLarge + "65536 x 65536" + limit},
        {"sun.png", [] { return PngOfSize(0, 4); }, "sun.png is damaged: ..."},
        // TIFF
        {"sun.tif", [] { const Bytes t = TiffOf({.width = 40, .height = 30}); return Bytes(t.begin(), t.begin() + 600); },
         "sun.tif is damaged: ..."},
        {"sun.tif", [] { const Bytes t = TiffOf({.width = 4, .height = 4}); return Bytes(t.begin(), t.begin() + 6); },
         "sun.tif is damaged: ..."},
        {"sun.tif", [] { Bytes garbage(64, 0xEE); garbage[0] = 'I'; garbage[1] = 'I'; garbage[2] = 42; garbage[3] = 0; return garbage; },
         "sun.tif is damaged: ..."},
        {"sun.tif", [] { return TiffOfSize(10000, 10001); }, "sun.tif" + tooLarge + "10000 x 10001" + limit},
        {"sun.tif", [] { return TiffOfSize(65536, 65536); }, "sun.tif" + tooLarge + "65536 x 65536" + limit},
        // libtiff itself refuses sizes whose strips it cannot count.
        {"sun.tif", [] { return TiffOfSize(0xFFFFFFFF, 0xFFFFFFFF); }, "sun.tif is damaged: ..."},
        {"sun.tif", [] { return WithTiffTag(TiffOf({.width = 4, .height = 4}), 277, 0); },
         "sun.tif ..."},
        {"sun.tif", [] { return TiffOf({.width = 4, .height = 4, .bitsPerSample = 16, .samplesPerPixel = 5, .photometric = 2, .extraSamples = {0, 0}}); },
         "sun.tif is a 16-bit TIFF with 5 samples per pixel, which is not supported"},
        {"sun.tif", [] { return TiffOf({.width = 4, .height = 4, .bitsPerSample = 16, .samplesPerPixel = 4, .photometric = 2, .extraSamples = {0}}); },
         "sun.tif is a 16-bit TIFF with 4 samples per pixel, which is not supported"},
        {"sun.tif", [] { return WithTiffTag(TiffOf({.width = 4, .height = 4, .bitsPerSample = 16}), 258, 12); },
         "sun.tif is a 12-bit TIFF, which is not supported"},
        {"sun.tif", [] { return TiffOf({.width = 4, .height = 4, .samplesPerPixel = 4, .photometric = 5}); },
         "sun.tif is a TIFF in CMYK colour model, which is not supported"},
        // JPEG
        {"sun.jpg", [] { const Bytes j = SmallJpeg(); return Bytes(j.begin(), j.end() - 100); },
         "sun.jpg is damaged: the file ends early"},
        {"sun.jpg", [] { const Bytes j = SmallJpeg(); return Bytes(j.begin(), j.begin() + 40); },
         "sun.jpg is damaged: the file ends early"},
        {"sun.jpg", [] { Bytes j(5000, 0x55); j[0] = 0xFF; j[1] = 0xD8; j[2] = 0xFF; return j; },
         "sun.jpg is damaged: ..."},
        {"sun.jpg", [] { return JpegOfSize(10000, 10001); }, "sun.jpg" + tooLarge + "10000 x 10001" + limit},
        {"sun.jpg", [] { return JpegOfSize(65500, 65500); }, "sun.jpg" + tooLarge + "65500 x 65500" + limit},
        {"sun.jpg", [] { return JpegOfSize(65535, 65535); }, "sun.jpg is damaged: ..."},
        {"sun.jpg", [] { return JpegOfSize(0, 16); }, "sun.jpg is damaged: ..."},
        {"sun.jpg", EndlessJpeg, "sun.jpg is damaged: ..."},
        // A few bytes that declare a large picture: the decoder would make up nearly all of it.
        {"sun.jpg", [] { return JpegOfSize(4000, 4000); },
         "sun.jpg is damaged: its coded data ends before the picture is complete"},
        {"sun.jpg", [] { return testing::JpegBytes(testing::NumberedPicture(8, 8), {.cmyk = true}); },
         "sun.jpg is a CMYK JPEG, which is not supported"},
    };
    for (const HostileCase& c : cases) {
        // Bytes are built per case, just before they are written, so only one case's data is held
        // at a time.
        const Bytes bytes = c.bytes();
        // Several cases share a file name, so the expected message tells which case failed.
        SCOPED_TRACE(c.message);
        const QString file = directory_.filePath(c.file);
        // Each case overwrites the same path, e.g. sun.png, in the temporary directory.
        testing::WriteBytes(file.toStdString(), bytes);
        // Stays "no failure" when OpenPicture returns, so a file that opens fails both kinds of
        // check.
        std::string message = "no failure";
        // Only Failure is caught; any other exception escapes and fails the test.
        try {
            (void)OpenPicture(file);
        } catch (const Failure& failure) {
            message = failure.what();
        }
        if (c.message.ends_with("...")) {
            // The prefix is the expected text without "..."; e.g. "sun.png is damaged: " must
            // start the message.
            EXPECT_TRUE(message.starts_with(c.message.substr(0, c.message.size() - 3))) << message;
            // Longer than the prefix plus three, so at least four characters must follow the
            // prefix: a bare prefix does not pass.
            EXPECT_GT(message.size(), c.message.size()) << message;
        } else {
            // Cases without "..." must match the whole message exactly.
            EXPECT_EQ(message, c.message);
        }
    }
}

}  // namespace
}  // namespace varno
