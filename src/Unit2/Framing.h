// Exact framing: one resampling pass that puts the disk centre on the output's centre, scales
// the disk to a chosen radius and turns, mirrors or flips the picture, keeping its colours.
#pragma once

#include <optional>
#include <string_view>

#include "Unit2/Image.h"

namespace varno {

// The kernels of exact framing. All keep colour (each channel on its own) and the picture's
// depth; outside the picture is black.
enum class FramingSampler {
    Bilinear,  // 2 x 2 source pixels
    Bicubic,   // 4 x 4, Keys' cubic convolution with a = -0.5 (Catmull-Rom): sharper
    Lanczos3,  // 6 x 6, the windowed sinc of three lobes: sharpest, a little ringing
};

// "bilinear", "bicubic", "lanczos3", or nothing for another word.
std::optional<FramingSampler> FramingSamplerNamed(std::string_view name);

// Pixel centres lie on whole coordinates: pixel (x, y) covers x - 0.5 .. x + 0.5. The centre
// of an output of width x height pixels is then ((width - 1) / 2, (height - 1) / 2): a
// pixel's centre for odd sizes, the meeting point of the middle four pixels for even ones.
struct FramingRequest {
    double X0 = 0.0;  // the disk centre in the picture, pixels from the top-left pixel's centre
    double Y0 = 0.0;
    double scale = 1.0;  // output pixels per picture pixel: N / R gives the disk radius N
    double angle = 0.0;  // degrees; positive turns clockwise on the screen
    bool mirror = false;  // left and right swapped in the output, after the turn
    bool flip = false;    // top and bottom swapped in the output, after the turn
    int width = 0;        // of the output
    int height = 0;
};

// The source position of output pixel (x, y): xs = ax x + bx y + cx, ys = ay x + by y + cy.
// One affine map for the shift, scale, turn, mirror and flip together.
struct FramingMap {
    double ax = 1.0;
    double bx = 0.0;
    double cx = 0.0;
    double ay = 0.0;
    double by = 1.0;
    double cy = 0.0;
};

// The map that sends the output's centre to (X0, Y0). Turning follows the rotation of the
// picture (a quarter turn moves what lay right of the centre below it); with angle 0, scale 1
// and no mirror or flip it is a pure shift, so a whole shift copies pixels unchanged.
FramingMap FramingMapOf(const FramingRequest& request);

// The output of the request, every pixel sampled once from the picture through the map, rows
// shared among the cores. Throws std::invalid_argument for a negative size or a scale that is
// not a positive finite number.
Image ExactFraming(const Image& picture, const FramingRequest& request, FramingSampler sampler);
DeepImage ExactFraming(const DeepImage& picture, const FramingRequest& request,
                       FramingSampler sampler);

}  // namespace varno
