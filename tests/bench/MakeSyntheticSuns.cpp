// Writes a session of synthetic colour Suns as 24-bit BMP files, for timing `varno create`.
// Usage: make_synthetic_suns DIR COUNT [WIDTH [HEIGHT]]   (default 2048 x 2048; HEIGHT
// defaults to WIDTH)
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "SyntheticSun.h"
#include "platform/BmpWriter.h"

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_synthetic_suns DIR COUNT [WIDTH [HEIGHT]]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const int width = argc > 3 ? std::atoi(argv[3]) : 2048;
    const int height = argc > 4 ? std::atoi(argv[4]) : width;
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
            std::snprintf(name, sizeof name, "/sun_2024-05-03_08-%02d-%02d.bmp", i / 60, i % 60);
            varno::SaveBmp(varno::testing::DrawSyntheticSun(sun),
                           directory + QString::fromLatin1(name));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_synthetic_suns: %s\n", failure.what());
        return 1;
    }
    return 0;
}
