// PNG, TIFF and JPEG files made by the libraries themselves, with every option a test needs,
// for the readers' tests and the fuzzers' seeds.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "Unit2/Image.h"

namespace varno::testing {

struct PngSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette;
    Bytes paletteAlpha;                                     // tRNS of a palette picture
    std::optional<std::array<std::uint16_t, 3>> transparentColour;  // tRNS of grey (first) or RGB
};
// Rows of samples as the file stores them: 16-bit ones big-endian, fewer than 8 bits packed
// from the high bit.
Bytes PngBytes(const PngSpec& spec, const std::vector<Bytes>& rows);

struct TiffSpec {
    int width = 0;
    int height = 0;
    int bitsPerSample = 8;
    int samplesPerPixel = 1;
    int sampleFormat = 1;  // SAMPLEFORMAT_UINT
    int photometric = 1;   // PHOTOMETRIC_MINISBLACK
    int compression = 1;   // COMPRESSION_NONE
    bool separatePlanes = false;
    int tileSize = 0;  // tiles of this many pixels square (a multiple of 16); 0: strips
    int rowsPerStrip = 0;  // 0: libtiff's default
    std::vector<std::uint16_t> extraSamples;
    int pages = 1;  // later pages hold other samples (all bits set)
};
// Samples interleaved pixel by pixel in the machine's byte order.
Bytes TiffBytes(const TiffSpec& spec, const Bytes& samples);

struct JpegSpec {
    bool progressive = false;
    bool grey = false;  // one channel, from the red of each pixel
    bool cmyk = false;  // four channels: red, green, blue and 0 as C, M, Y, K
    int quality = 95;
    Bytes app1;  // written as an APP1 marker when not empty
};
Bytes JpegBytes(const Image& picture, const JpegSpec& spec);

// An EXIF block ("Exif\0\0" ...) made with libexif holding the orientation, and the
// observation time when given.
Bytes ExifBlock(int orientation, const std::string& dateTimeOriginal = {},
                const std::string& offsetTimeOriginal = {});

template <typename Sample>
void PutSample(Bytes& bytes, Sample value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(Sample));
    std::memcpy(bytes.data() + at, &value, sizeof(Sample));
}

}  // namespace varno::testing
