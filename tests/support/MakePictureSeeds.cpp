// Writes the small PNG, TIFF and JPEG files the picture fuzzers start from:
// make_picture_seeds DIRECTORY (it fills DIRECTORY/png, DIRECTORY/tiff and DIRECTORY/jpeg).
#include <filesystem>
#include <iostream>

#include "NumberedPicture.h"
#include "PictureFixtures.h"

namespace fs = std::filesystem;
using namespace varno;
using namespace varno::testing;

namespace {

Bytes Samples(int width, int height, int channels, int bytes) {
    Bytes out;
    for (int i = 0; i < width * height * channels; ++i) {
        if (bytes == 1) {
            PutSample<std::uint8_t>(out, static_cast<std::uint8_t>(i * 37));
        } else if (bytes == 2) {
            PutSample<std::uint16_t>(out, static_cast<std::uint16_t>(i * 4099));
        } else {
            PutSample<float>(out, static_cast<float>(i) * 0.25F - 3.0F);
        }
    }
    return out;
}

std::vector<Bytes> Rows(int width, int height, int rowBytes) {
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y) {
        Bytes row;
        for (int i = 0; i < rowBytes; ++i) {
            row.push_back(static_cast<std::uint8_t>(y * 31 + i * 7));
        }
        rows.push_back(row);
    }
    (void)width;
    return rows;
}

}  // namespace

int WriteSeeds(const fs::path& root);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_picture_seeds DIRECTORY\n";
        return 2;
    }
    try {
        return WriteSeeds(argv[1]);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
}

int WriteSeeds(const fs::path& root) {
    for (const char* sub : {"png", "tiff", "jpeg"}) {
        fs::create_directories(root / sub);
    }
    const auto put = [&](const char* sub, const char* name, const Bytes& bytes) {
        WriteBytes((root / sub / name).string(), bytes);
    };
    put("png", "rgb8.png", PngBytes({.width = 5, .height = 4}, Rows(5, 4, 15)));
    put("png", "grey16.png", PngBytes({.width = 4, .height = 3, .bitDepth = 16, .colourType = 0},
                                      Rows(4, 3, 8)));
    put("png", "grey1.png",
        PngBytes({.width = 9, .height = 2, .bitDepth = 1, .colourType = 0}, Rows(9, 2, 2)));
    put("png", "palette-trns.png",
        PngBytes({.width = 4,
                  .height = 2,
                  .bitDepth = 4,
                  .colourType = 3,
                  .palette = {{1, 2, 3}, {200, 100, 50}, {9, 9, 9}},
                  .paletteAlpha = {0, 128}},
                 {{0x01, 0x20}, {0x12, 0x00}}));
    put("png", "rgba16-interlaced.png",
        PngBytes({.width = 9, .height = 9, .bitDepth = 16, .colourType = 6, .interlaced = true},
                 Rows(9, 9, 72)));
    put("png", "grey-alpha8.png",
        PngBytes({.width = 3, .height = 3, .bitDepth = 8, .colourType = 4}, Rows(3, 3, 6)));

    put("tiff", "grey8.tif", TiffBytes({.width = 6, .height = 4}, Samples(6, 4, 1, 1)));
    put("tiff", "rgb16-lzw.tif",
        TiffBytes({.width = 5, .height = 4, .bitsPerSample = 16, .samplesPerPixel = 3,
                   .photometric = 2, .compression = 5, .rowsPerStrip = 2},
                  Samples(5, 4, 3, 2)));
    put("tiff", "tiles-deflate.tif",
        TiffBytes({.width = 20, .height = 17, .bitsPerSample = 16, .compression = 8,
                   .tileSize = 16},
                  Samples(20, 17, 1, 2)));
    put("tiff", "float32.tif",
        TiffBytes({.width = 4, .height = 3, .bitsPerSample = 32, .sampleFormat = 3},
                  Samples(4, 3, 1, 4)));
    put("tiff", "planar-packbits.tif",
        TiffBytes({.width = 4, .height = 3, .samplesPerPixel = 3, .photometric = 2,
                   .compression = 32773, .separatePlanes = true},
                  Samples(4, 3, 3, 1)));
    put("tiff", "rgba8-two-pages.tif",
        TiffBytes({.width = 3, .height = 3, .samplesPerPixel = 4, .photometric = 2,
                   .extraSamples = {2}, .pages = 2},
                  Samples(3, 3, 4, 1)));

    const Image picture = NumberedPicture(16, 16);
    put("jpeg", "baseline.jpg", JpegBytes(picture, {}));
    put("jpeg", "progressive.jpg", JpegBytes(picture, {.progressive = true}));
    put("jpeg", "grey.jpg", JpegBytes(picture, {.grey = true, .quality = 50}));
    put("jpeg", "exif.jpg",
        JpegBytes(NumberedPicture(8, 5),
                  {.app1 = ExifBlock(6, "2024:05:03 08:15:00", "+02:00")}));
    return 0;
}
