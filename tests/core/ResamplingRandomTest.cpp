// The vector spans of the turn against the formulas, pixel by pixel, on many random
// pictures, angles and centres: every pixel must be the same, not merely close.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "Unit2/Resampling.h"

namespace varno {
namespace {

// Target pixel (x, y) takes its colour from the position found by turning it about (X0, Y0) with
// sine s and cosine c. Positions outside the picture take the top-left pixel's colour. Nearest
// neighbour rounds halves up through floor(xs + 0.5). Bilinear needs both u and u + 1 inside, so u
// = W - 1 already gives the fill. A 2 x 2 block of one colour keeps that colour; otherwise a grey
// is interpolated.
PackedColour Formula(const Image& ref, int x, int y, double s, double c, double X0, double Y0,
                     Sampler sampler) {
    const int W = ref.width();
    const int H = ref.height();
    const double xs = ((x - X0) * c + X0) + (y - Y0) * s;
    const double ys = ((y - Y0) * c + Y0) - (x - X0) * s;
    const PackedColour F = ref.pixel(0, 0);
    if (sampler == Sampler::NearestNeighbour) {
        const double u = std::floor(xs + 0.5);
        const double v = std::floor(ys + 0.5);
        return 0 <= u && u < W && 0 <= v && v < H ? ref.pixel(int(u), int(v)) : F;
    }
    const double u = std::floor(xs);
    const double v = std::floor(ys);
    if (u < 0 || u >= W - 1 || v < 0 || v >= H - 1) {
        return F;
    }
    const int iu = int(u);
    const int iv = int(v);
    const PackedColour p00 = ref.pixel(iu, iv);
    const PackedColour p10 = ref.pixel(iu + 1, iv);
    const PackedColour p01 = ref.pixel(iu, iv + 1);
    const PackedColour p11 = ref.pixel(iu + 1, iv + 1);
    if (p00 == p10 && p10 == p01 && p01 == p11) {
        return p00;
    }
    return GreyPixel(InterpolateGrey(iu, iu + 1, iv, iv + 1, p00, p10, p01, p11, xs, ys));
}

// Noise with patches of one colour, so that both branches of the bilinear sampler run.
Image RandomPicture(std::mt19937& random, int width, int height) {
    // Cells where (x / 7 + y / 5) % 3 is 0 repeat the current patch colour, which changes on one
    // pixel in four. This leaves runs of equal pixels among the noise.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> flat(0, 3);
    Image picture(width, height);
    PackedColour patch = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x / 7 + y / 5) % 3 == 0) {
                if (flat(random) == 0) {
                    patch = PackColour(byte(random), byte(random), byte(random));
                }
                picture.setPixel(x, y, patch);
            } else {
                picture.setPixel(x, y, PackColour(byte(random), byte(random), byte(random)));
            }
        }
    }
    return picture;
}

TEST(ResamplingRandom, EveryPixelIsTheFormulas) {
    // A fixed seed draws the same pictures, angles and centres on every run, so a failure repeats.
    std::mt19937 random(20261212);
    // Sides start at 2, so bilinear always has at least one 2 x 2 block.
    std::uniform_int_distribution<int> side(2, 300);
    std::uniform_real_distribution<double> angle(-100.0, 100.0);
    std::uniform_real_distribution<double> unit(-0.2, 1.2);
    for (int trial = 0; trial < 40; ++trial) {
        const int W = side(random);
        const int H = side(random);
        const Image picture = RandomPicture(random, W, H);
        // Every tenth trial turns by a whole number of degrees.
        const double L = trial % 10 == 0 ? std::round(angle(random)) : angle(random);
        // Centres on whole and half pixels too, where positions fall on pixel edges.
        double X0 = unit(random) * W;
        double Y0 = unit(random) * H;
        // On one trial in four, X0 falls on a half pixel and Y0 on a whole one.
        if (trial % 4 == 1) {
            X0 = std::round(X0 * 2.0) / 2.0;
            Y0 = std::round(Y0);
        }
        const double theta = L * std::numbers::pi * (1.0 / 180.0);
        const double s = std::sin(theta);
        const double c = std::cos(theta);
        for (const Sampler sampler : {Sampler::NearestNeighbour, Sampler::Bilinear}) {
            const Image turned = ResampleRotation(picture, L, X0, Y0, sampler);
            int differing = 0;
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    // Each differing pixel adds 1 through the bool, so one count covers the whole
                    // picture.
                    differing += turned.pixel(x, y) != Formula(picture, x, y, s, c, X0, Y0, sampler);
                }
            }
            EXPECT_EQ(differing, 0) << W << " x " << H << ", " << L << " degrees about (" << X0
                                    << ", " << Y0 << "), sampler " << int(sampler);
        }
    }
}

}  // namespace
}  // namespace varno
