// The framing map and the pass over the output's rows.
#include "Unit2/Framing.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Unit2/FramingRows.h"
#include "Unit2/ParallelRows.h"

namespace varno {
namespace {

template <typename Pixel>
BasicImage<Pixel> FrameRows(const BasicImage<Pixel>& picture, const FramingRequest& request,
                            FramingSampler sampler) {
    if (request.width < 0 || request.height < 0) {
        throw std::invalid_argument("A framed output cannot have a negative size");
    }
    if (!(request.scale > 0.0) || !std::isfinite(request.scale)) {
        throw std::invalid_argument("The framing scale must be a positive number");
    }
    if (picture.empty()) {
        return BasicImage<Pixel>(request.width, request.height);
    }
    auto output = BasicImage<Pixel>::Uninitialised(request.width, request.height);
    if (output.empty()) {
        return output;
    }
    output.mutablePixels();  // a store of its own before the threads write into it
    const FramingMap map = FramingMapOf(request);
    ForEachRowBand(output.height(), output.pixelCount(), [&](int first, int last) {
        if constexpr (std::is_same_v<Pixel, PackedColour>) {
            if (sampler == FramingSampler::Bilinear) {
                framing::BilinearPackedRows(picture, map, output, first, last);
                return;
            }
        }
        framing::KernelRows(picture, map, sampler, output, first, last);
    });
    return output;
}

}  // namespace

std::optional<FramingSampler> FramingSamplerNamed(std::string_view name) {
    if (name == "bilinear") {
        return FramingSampler::Bilinear;
    }
    if (name == "bicubic") {
        return FramingSampler::Bicubic;
    }
    if (name == "lanczos3") {
        return FramingSampler::Lanczos3;
    }
    return std::nullopt;
}

FramingMap FramingMapOf(const FramingRequest& request) {
    // Backwards from an output offset (dx, dy) from the output's centre: undo the mirror and
    // the flip, then the scale, then the turn as the rotation of the picture undoes it.
    const double theta = request.angle * std::numbers::pi * (1.0 / 180.0);
    // Whole quarter turns get exact sines and cosines, so they move pixels without blur.
    double s = std::sin(theta);
    double c = std::cos(theta);
    if (const double quarters = request.angle / 90.0; quarters == std::floor(quarters)) {
        const auto q = static_cast<long long>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0));
        constexpr double kSines[4] = {0.0, 1.0, 0.0, -1.0};
        constexpr double kCosines[4] = {1.0, 0.0, -1.0, 0.0};
        s = kSines[q];
        c = kCosines[q];
    }
    const double mx = request.mirror ? -1.0 : 1.0;
    const double my = request.flip ? -1.0 : 1.0;
    const double k = 1.0 / request.scale;
    const double centreX = (request.width - 1) / 2.0;
    const double centreY = (request.height - 1) / 2.0;
    FramingMap map;
    map.ax = c * k * mx;
    map.bx = s * k * my;
    map.ay = -s * k * mx;
    map.by = c * k * my;
    map.cx = request.X0 - map.ax * centreX - map.bx * centreY;
    map.cy = request.Y0 - map.ay * centreX - map.by * centreY;
    return map;
}

Image ExactFraming(const Image& picture, const FramingRequest& request, FramingSampler sampler) {
    return FrameRows(picture, request, sampler);
}

DeepImage ExactFraming(const DeepImage& picture, const FramingRequest& request,
                       FramingSampler sampler) {
    return FrameRows(picture, request, sampler);
}

}  // namespace varno
