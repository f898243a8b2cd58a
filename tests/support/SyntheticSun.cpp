// A limb-darkened disk on a dark or bright sky, with optional spots, noise and colour.
#include "SyntheticSun.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace varno::testing {
namespace {

// Brightness of the disk at distance r from the centre, 0 outside.
double DiskBrightness(const SunOptions& o, double dx, double dy) {
    // The squared distance as a fraction of the squared radius, so 1 is the limb. The result is -1
    // outside the disk, and callers treat any negative value as sky.
    const double rr = (dx * dx + dy * dy) / (o.radius * o.radius);
    if (rr >= 1.0) {
        return -1.0;
    }
    // mu falls from 1 at the centre to 0 at the limb. With diskLevel 230 and limbDarkening 0.6,
    // the level goes from 230 at the centre to 230 * 0.4 = 92 at the edge.
    const double mu = std::sqrt(1.0 - rr);
    double level = o.diskLevel * (1.0 - o.limbDarkening * (1.0 - mu));
    for (const Sunspot& spot : o.spots) {
        // Spots use absolute pixel coordinates, so the offset is turned back into a position.
        // Overlapping spots multiply: two of level 0.3 give 0.09.
        const double sx = dx + o.centreX - spot.x;
        const double sy = dy + o.centreY - spot.y;
        if (sx * sx + sy * sy < spot.radius * spot.radius) {
            level *= spot.level;
        }
    }
    return level;
}

int ToByte(double v) {
    // Rounds half away from zero, then clamps: 255.6 becomes 255 and -3 becomes 0.
    return static_cast<int>(std::clamp(std::lround(v), 0L, 255L));
}

struct Rgb {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

double Smoothstep(double edge, double v) {
    // 0 below edge - 1.5, 1 above edge + 1.5, smooth between.
    const double t = std::clamp((v - edge + 1.5) / 3.0, 0.0, 1.0);
    // For edge 10, v = 8.5 gives 0, v = 10 gives t = 0.5 and so 0.5, and v = 11.5 gives 1.
    return t * t * (3.0 - 2.0 * t);
}

// The scene at one point with the disturbances: Sun, corona, prominences, Moon. (dx, dy) is the
// point relative to the disk centre.
Rgb Scene(const SunOptions& o, double dx, double dy) {
    const Disturbances& d = o.disturbances;
    const double x = dx + o.centreX;
    const double y = dy + o.centreY;
    // The Moon is tested first, so it covers the disk and the sky alike.
    if (d.moonRadius > 0.0 && (x - d.moonX) * (x - d.moonX) + (y - d.moonY) * (y - d.moonY) <
                                  d.moonRadius * d.moonRadius) {
        return {d.moonLevel, d.moonLevel, d.moonLevel};
    }
    const double level = DiskBrightness(o, dx, dy);
    // A level of exactly 0, such as under a spot of level 0, still counts as disk.
    if (level >= 0.0) {
        return {level * o.red, level * o.green, level * o.blue};
    }
    double sky = o.skyLevel;
    const double beyond = std::sqrt(dx * dx + dy * dy) - o.radius;
    if (d.coronaLevel != 0.0) {
        // At the limb, beyond is about 0 and the full coronaLevel is added; coronaScale pixels
        // further out, coronaLevel / e is added.
        sky += d.coronaLevel * std::exp(-beyond / d.coronaScale);
    }
    for (const Blob& blob : d.prominences) {
        // Prominences add to the sky, so overlapping ones add up.
        if ((x - blob.x) * (x - blob.x) + (y - blob.y) * (y - blob.y) < blob.radius * blob.radius) {
            sky += blob.level;
        }
    }
    return {sky, sky, sky};
}

// The light that reaches pixel (x, y): cloud and vignetting on the scene.
Rgb Transmitted(const SunOptions& o, Rgb scene, double x, double y) {
    const Disturbances& d = o.disturbances;
    double factor = 1.0;
    double glow = 0.0;
    if (d.cloudHalfWidth > 0.0) {
        const double angle = d.cloudAngle * 3.14159265358979323846 / 180.0;
        // The distance from the line through (cloudX, cloudY) with direction (cos, sin), measured
        // along its normal (-sin, cos).
        const double across =
            std::abs(-(x - d.cloudX) * std::sin(angle) + (y - d.cloudY) * std::cos(angle));
        const double in = 1.0 - Smoothstep(d.cloudHalfWidth, across);
        // in is 1 well inside the band and 0 from halfWidth + 1.5 outwards. With transmission 0.4,
        // in = 1 gives a factor of 0.4 and in = 0.5 gives 0.7.
        factor *= 1.0 - in * (1.0 - d.cloudTransmission);
        glow += in * d.cloudGlow;
    }
    if (d.vignetting != 0.0) {
        const double hx = o.width / 2.0;
        const double hy = o.height / 2.0;
        // rr is 0 at the picture's centre and 1 at its corners; these factors use the pixel's own
        // position, not the sub-pixel positions.
        const double rr = ((x - hx) * (x - hx) + (y - hy) * (y - hy)) / (hx * hx + hy * hy);
        factor *= 1.0 - d.vignetting * rr;
    }
    // The glow is added after both factors, so neither vignetting nor the cloud dims it.
    return {scene.red * factor + glow, scene.green * factor + glow, scene.blue * factor + glow};
}

// Calls store(x, y, red, green, blue) for every pixel, rows from the top, in levels 0..255.
template <class Store>
void Draw(const SunOptions& o, Store store) {
    // The generator is drawn once per pixel in row order, and only when noise is above 0, so a
    // given seed always gives the same noise.
    std::mt19937 random(o.seed);
    constexpr int kSub = 4;
    // An undisturbed pixel outside this square around the disk stays at skyLevel without
    // sub-sampling. Sub-samples sit at offsets -0.375, -0.125, 0.125 and 0.375 from the pixel
    // centre.
    const double reach = o.radius + 2.0;
    const bool disturbed = o.disturbances.any();
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x < o.width; ++x) {
            const double cx = x - o.centreX;
            const double cy = y - o.centreY;
            double red = o.skyLevel;
            double green = o.skyLevel;
            double blue = o.skyLevel;
            if (disturbed) {
                // Every pixel averaged over its sub-pixels: edges lie anywhere.
                Rgb sum;
                for (int sy = 0; sy < kSub; ++sy) {
                    for (int sx = 0; sx < kSub; ++sx) {
                        const Rgb v =
                            Scene(o, cx + (sx + 0.5) / kSub - 0.5, cy + (sy + 0.5) / kSub - 0.5);
                        sum.red += v.red;
                        sum.green += v.green;
                        sum.blue += v.blue;
                    }
                }
                const Rgb light = Transmitted(
                    o,
                    {sum.red / (kSub * kSub), sum.green / (kSub * kSub), sum.blue / (kSub * kSub)},
                    x, y);
                red = light.red;
                green = light.green;
                blue = light.blue;
            } else if (std::abs(cx) < reach && std::abs(cy) < reach) {
                double r = 0.0;
                double g = 0.0;
                double b = 0.0;
                for (int sy = 0; sy < kSub; ++sy) {
                    for (int sx = 0; sx < kSub; ++sx) {
                        const double dx = cx + (sx + 0.5) / kSub - 0.5;
                        const double dy = cy + (sy + 0.5) / kSub - 0.5;
                        const double level = DiskBrightness(o, dx, dy);
                        if (level < 0.0) {
                            r += o.skyLevel;
                            g += o.skyLevel;
                            b += o.skyLevel;
                        } else {
                            r += level * o.red;
                            g += level * o.green;
                            b += level * o.blue;
                        }
                    }
                }
                red = r / (kSub * kSub);
                green = g / (kSub * kSub);
                blue = b / (kSub * kSub);
            }
            if (o.noise > 0.0) {
                // Raw generator output keeps the pictures identical on every standard library.
                const double n = (static_cast<double>(random()) / 4294967295.0 - 0.5) * o.noise;
                red += n;
                green += n;
                blue += n;
            }
            store(x, y, red, green, blue);
        }
    }
}

// Blurs the levels by a Gaussian of sigma pixels, row and column passes, edges repeated.
void GaussianBlur(std::vector<Rgb>& levels, int width, int height, double sigma) {
    // The kernel reaches ceil(3 sigma) pixels each way: sigma 1.2 gives reach 4 and 9 weights.
    // Dividing by the sum makes the weights total 1, so flat areas keep their level.
    const int reach = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> kernel;
    double sum = 0.0;
    for (int k = -reach; k <= reach; ++k) {
        kernel.push_back(std::exp(-0.5 * k * k / (sigma * sigma)));
        sum += kernel.back();
    }
    for (double& v : kernel) {
        v /= sum;
    }
    std::vector<Rgb> pass(levels.size());
    const auto at = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    // The first pass blurs along rows and the second along columns. Each pass reads levels and
    // writes pass, and the swap makes the result the next pass's input, so levels holds the final
    // picture after the second swap.
    for (const bool rows : {true, false}) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgb v;
                for (int k = -reach; k <= reach; ++k) {
                    const int xx = rows ? std::clamp(x + k, 0, width - 1) : x;
                    const int yy = rows ? y : std::clamp(y + k, 0, height - 1);
                    const double w = kernel[static_cast<std::size_t>(k + reach)];
                    v.red += w * levels[at(xx, yy)].red;
                    v.green += w * levels[at(xx, yy)].green;
                    v.blue += w * levels[at(xx, yy)].blue;
                }
                pass[at(x, y)] = v;
            }
        }
        levels.swap(pass);
    }
}

// Draw, with the seeing's blur between the scene and the noise when there is one.
template <class Store>
void Render(const SunOptions& o, Store store) {
    if (o.disturbances.seeing <= 0.0) {
        Draw(o, store);
        return;
    }
    // The scene is drawn without noise and blurred, then the noise is added, so the noise itself
    // stays sharp.
    SunOptions sharp = o;
    sharp.noise = 0.0;
    std::vector<Rgb> levels(static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height));
    Draw(sharp, [&](int x, int y, double red, double green, double blue) {
        levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(o.width) +
               static_cast<std::size_t>(x)] = {red, green, blue};
    });
    GaussianBlur(levels, o.width, o.height, o.disturbances.seeing);
    // A fresh generator from the same seed, drawn once per pixel in the same row order as Draw,
    // gives the same noise as the picture without seeing.
    std::mt19937 random(o.seed);
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x < o.width; ++x) {
            const Rgb v = levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(o.width) +
                                 static_cast<std::size_t>(x)];
            const double n = o.noise > 0.0
                                 ? (static_cast<double>(random()) / 4294967295.0 - 0.5) * o.noise
                                 : 0.0;
            store(x, y, v.red + n, v.green + n, v.blue + n);
        }
    }
}

}  // namespace

Image DrawSyntheticSun(const SunOptions& o) {
    Image picture(o.width, o.height);
    Render(o, [&](int x, int y, double red, double green, double blue) {
        picture.mutableRow(y)[static_cast<std::size_t>(x)] =
            PackColour(ToByte(red), ToByte(green), ToByte(blue));
    });
    return picture;
}

DeepImage DrawDeepSyntheticSun(const SunOptions& o, int maxLevel) {
    DeepImage picture(o.width, o.height);
    // The levels are scaled from 0..255 to 0..maxLevel before rounding. With 4095, diskLevel 230
    // becomes 230 * 16.0588 = 3693.5, rounded to 3694, and results are clamped to 0..maxLevel.
    const double scale = maxLevel / 255.0;
    const auto level = [&](double v) {
        return static_cast<int>(
            std::clamp(std::lround(v * scale), 0L, static_cast<long>(maxLevel)));
    };
    Render(o, [&](int x, int y, double red, double green, double blue) {
        picture.mutableRow(y)[static_cast<std::size_t>(x)] =
            PackDeepColour(level(red), level(green), level(blue));
    });
    return picture;
}

SunOptions BenchmarkSunOptions(int width, int height) {
    SunOptions o;
    o.width = width;
    o.height = height;
    // For 800 x 600, the centre is (417.3, 288.4) and the radius 252, and noise 6 spreads the
    // levels by ±3.
    o.centreX = width / 2.0 + 17.3;
    o.centreY = height / 2.0 - 11.6;
    o.radius = 0.42 * std::min(width, height);
    o.red = 1.0;
    o.green = 0.64;
    o.blue = 0.22;
    o.noise = 6.0;
    return o;
}

}  // namespace varno::testing
