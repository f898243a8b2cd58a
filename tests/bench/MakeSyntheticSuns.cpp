// Writes a session of synthetic colour Suns as 24-bit BMP files, for timing `varno create`,
// or as TIFF files of 8 or 16 bits per channel (the same Sun; 16-bit ones carry the noise of
// a camera in their low byte).
// Usage: make_synthetic_suns DIR COUNT [WIDTH [HEIGHT [bmp|tif8|tif16]]]   (default 2048 x
// 2048 BMP; HEIGHT defaults to WIDTH)
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "SyntheticSun.h"
#include "platform/BmpWriter.h"
#include "platform/PictureFile.h"

namespace {

// The 8-bit Sun widened to 16 bits, with noise in the low byte as a camera gives it.
varno::DeepImage Deepened(const varno::Image& eight, std::uint32_t seed) {
    varno::DeepImage deep = varno::DeepImage::Uninitialised(eight.width(), eight.height());
    std::uint32_t state = seed * 2654435761u + 12345u;
    const auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 24);
    };
    for (std::size_t i = 0; i < eight.pixelCount(); ++i) {
        const varno::PackedColour c = eight.pixels()[i];
        const auto channel = [&](int v) { return std::min(65535, v * 256 + noise()); };
        deep.mutablePixels()[i] = varno::PackDeepColour(
            channel(varno::RedOf(c)), channel(varno::GreenOf(c)), channel(varno::BlueOf(c)));
    }
    return deep;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_synthetic_suns DIR COUNT [WIDTH [HEIGHT]]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const int width = argc > 3 ? std::atoi(argv[3]) : 2048;
    const int height = argc > 4 ? std::atoi(argv[4]) : width;
    const std::string kind = argc > 5 ? argv[5] : "bmp";
    if (kind != "bmp" && kind != "tif8" && kind != "tif16") {
        std::fprintf(stderr, "make_synthetic_suns: the kind is bmp, tif8 or tif16\n");
        return 2;
    }
    const int size = std::min(width, height);
    if (count < 1 || size < 16 || !QDir().mkpath(directory)) {
        std::fprintf(stderr, "make_synthetic_suns: bad count, size or directory\n");
        return 2;
    }
    try {
        for (int i = 0; i < count; ++i) {
            // A session: the disk drifts a little from picture to picture, the noise differs.
            varno::testing::SunOptions sun;
            sun.width = width;
            sun.height = height;
            sun.centreX = width * 0.5 + (i % 7) * 3.25 - 9.0;
            sun.centreY = height * 0.5 - (i % 5) * 2.75 + 5.0;
            sun.radius = size * 0.4;
            sun.red = 1.0;
            sun.green = 0.78;
            sun.blue = 0.45;
            sun.noise = 4.0;
            sun.seed = static_cast<std::uint32_t>(i + 1);
            sun.spots = {{sun.centreX + size * 0.1, sun.centreY - size * 0.05, size * 0.01, 0.3}};
            char name[64];
            std::snprintf(name, sizeof name, "/sun_2024-05-03_08-%02d-%02d.%s", i / 60, i % 60,
                          kind == "bmp" ? "bmp" : "tif");
            const QString file = directory + QString::fromLatin1(name);
            const varno::Image picture = varno::testing::DrawSyntheticSun(sun);
            if (kind == "bmp") {
                varno::SaveBmp(picture, file);
            } else if (kind == "tif8") {
                varno::SavePicture(file, picture, varno::PictureFormat::Tiff, {});
            } else {
                varno::SavePicture(file, Deepened(picture, sun.seed), varno::PictureFormat::Tiff,
                                   {});
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_synthetic_suns: %s\n", failure.what());
        return 1;
    }
    return 0;
}
