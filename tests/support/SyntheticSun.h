// Synthetic photographs of the Sun with a known centre and radius, for tests and samples.
#pragma once

#include <cstdint>
#include <vector>

#include "Unit2/Image.h"

namespace varno::testing {

struct Sunspot {
    double x = 0.0;  // centre, pixels
    double y = 0.0;
    double radius = 0.0;
    double level = 0.3;  // brightness relative to the disk around it
};

// A round patch drawn over the sky beyond the limb (a prominence) or, with level below the sky,
// nothing new: level is added to the sky there.
struct Blob {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double level = 0.0;
};

// What stands between the Sun and the camera or happens in the camera: all off by default.
struct Disturbances {
    double coronaLevel = 0.0;   // glow added to the sky just outside the limb...
    double coronaScale = 20.0;  // ...falling by e every this many pixels
    std::vector<Blob> prominences;
    // A cloud band: the points within halfWidth of the line through (x, y) at `angle` degrees
    // are dimmed to `transmission` and brightened by `glow`, with soft edges of 3 pixels.
    double cloudX = 0.0;
    double cloudY = 0.0;
    double cloudAngle = 0.0;
    double cloudHalfWidth = 0.0;
    double cloudTransmission = 1.0;
    double cloudGlow = 0.0;
    double vignetting = 0.0;  // 0.5: the corners get half the light of the picture's centre
    // The Moon in a partial eclipse: a disk of `moonLevel` in front of Sun and sky.
    double moonX = 0.0;
    double moonY = 0.0;
    double moonRadius = 0.0;
    double moonLevel = 0.0;
    double seeing = 0.0;  // sigma in pixels of a Gaussian blur by air and optics, before the noise

    bool any() const {
        return coronaLevel != 0.0 || !prominences.empty() || cloudHalfWidth > 0.0 ||
               vignetting != 0.0 || moonRadius > 0.0;
    }
};

struct SunOptions {
    int width = 800;
    int height = 600;
    double centreX = 399.5;  // the true disk centre, pixels counted from 0
    double centreY = 299.5;
    double radius = 200.0;
    double diskLevel = 230.0;    // grey level at the disk centre
    double skyLevel = 8.0;       // grey level of the sky; 255 gives a bright sky
    double limbDarkening = 0.6;  // 0: flat disk
    double noise = 0.0;          // amplitude of uniform noise in grey levels
    std::uint32_t seed = 1;
    // Colour of the disk as factors on red, green and blue; all 1 gives a grey picture.
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    std::vector<Sunspot> spots;  // a level above 1 draws plage
    Disturbances disturbances;
};

// The orange, slightly noisy Sun the benchmarks time: off the centre, 0.42 of the shorter side
// in radius.
SunOptions BenchmarkSunOptions(int width, int height);

// Draws the picture with the limb anti-aliased by 4 x 4 sub-pixels, so that the disk edge
// is where the options say to well below a pixel.
Image DrawSyntheticSun(const SunOptions& options);

// The same picture at 16 bits per channel: every level of the options is scaled by
// maxLevel / 255 and rounded, not clipped to bytes (4095: 12-bit camera data).
DeepImage DrawDeepSyntheticSun(const SunOptions& options, int maxLevel);

}  // namespace varno::testing
