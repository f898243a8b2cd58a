// The general framing rows: a separable kernel of 2, 4 or 6 taps per axis, each channel
// accumulated in double precision, pixels outside the picture counting as black.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Unit2/FramingRows.h"

namespace varno::framing {
namespace {

constexpr int kMostTaps = 6;

// The channels of a pixel type and its largest channel value.
template <typename Pixel>
struct Channels;
template <>
struct Channels<PackedColour> {
    static constexpr double kMax = 255.0;
    static std::array<double, 3> Of(PackedColour c) {
        return {double(RedOf(c)), double(GreenOf(c)), double(BlueOf(c))};
    }
    static PackedColour Pack(int r, int g, int b) { return PackColour(r, g, b); }
};
template <>
struct Channels<DeepColour> {
    static constexpr double kMax = 65535.0;
    static std::array<double, 3> Of(DeepColour c) {
        return {double(DeepRedOf(c)), double(DeepGreenOf(c)), double(DeepBlueOf(c))};
    }
    static DeepColour Pack(int r, int g, int b) { return PackDeepColour(r, g, b); }
};

// Taps before the sample's own pixel and taps in all.
struct KernelShape {
    int before = 0;
    int taps = 2;
};

KernelShape ShapeOf(FramingSampler sampler) {
    switch (sampler) {
        case FramingSampler::Bicubic:
            return {1, 4};
        case FramingSampler::Lanczos3:
            return {2, 6};
        case FramingSampler::Bilinear:
            break;
    }
    return {0, 2};
}

double Sinc(double t) {
    const double a = std::numbers::pi * t;
    return std::sin(a) / a;
}

// The weight of a source pixel at distance t from the sample point.
double Weight(FramingSampler sampler, double t) {
    t = std::abs(t);
    switch (sampler) {
        case FramingSampler::Bicubic: {
            constexpr double a = -0.5;
            if (t <= 1.0) {
                return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
            }
            return t < 2.0 ? ((a * t - 5.0 * a) * t + 8.0 * a) * t - 4.0 * a : 0.0;
        }
        case FramingSampler::Lanczos3:
            return t < 3.0 ? Sinc(t) * Sinc(t / 3.0) : 0.0;
        case FramingSampler::Bilinear:
            break;
    }
    return t < 1.0 ? 1.0 - t : 0.0;
}

// The weights of the taps around a sample whose offset from its pixel is f (0 <= f < 1),
// summing to 1. At f = 0 every kernel gives the pixel itself exactly.
void Weights(FramingSampler sampler, KernelShape shape, double f, std::array<double, kMostTaps>& w) {
    if (f == 0.0) {
        std::fill(w.begin(), w.end(), 0.0);
        w[static_cast<std::size_t>(shape.before)] = 1.0;
        return;
    }
    double sum = 0.0;
    for (int k = 0; k < shape.taps; ++k) {
        w[static_cast<std::size_t>(k)] = Weight(sampler, f + shape.before - k);
        sum += w[static_cast<std::size_t>(k)];
    }
    for (int k = 0; k < shape.taps; ++k) {
        w[static_cast<std::size_t>(k)] /= sum;
    }
}

int ToChannel(double v, double most) {
    return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, most));
}

}  // namespace

template <typename Pixel>
void KernelRows(const BasicImage<Pixel>& picture, const FramingMap& map, FramingSampler sampler,
                BasicImage<Pixel>& output, int first, int last) {
    using C = Channels<Pixel>;
    const KernelShape shape = ShapeOf(sampler);
    const int W = picture.width();
    const int H = picture.height();
    // A sample further than this outside the picture touches no pixel of it.
    const double reachBefore = -(shape.taps - shape.before);
    const double reachAfterX = W + shape.before;
    const double reachAfterY = H + shape.before;
    std::array<double, kMostTaps> wx{};
    std::array<double, kMostTaps> wy{};
    for (int y = first; y < last; ++y) {
        const double rowX = map.bx * y + map.cx;
        const double rowY = map.by * y + map.cy;
        const auto out = output.mutableRow(y);
        for (int x = 0; x < output.width(); ++x) {
            const double xs = map.ax * x + rowX;
            const double ys = map.ay * x + rowY;
            if (!(xs > reachBefore && xs < reachAfterX && ys > reachBefore && ys < reachAfterY)) {
                out[static_cast<std::size_t>(x)] = PixelTraits<Pixel>::kBlack;
                continue;
            }
            const double fu = std::floor(xs);
            const double fv = std::floor(ys);
            const int u0 = static_cast<int>(fu) - shape.before;
            const int v0 = static_cast<int>(fv) - shape.before;
            Weights(sampler, shape, xs - fu, wx);
            Weights(sampler, shape, ys - fv, wy);
            const int kFirst = std::max(0, -u0);
            const int kLast = std::min(shape.taps, W - u0);
            const int jFirst = std::max(0, -v0);
            const int jLast = std::min(shape.taps, H - v0);
            std::array<double, 3> sum{};
            for (int j = jFirst; j < jLast; ++j) {
                const auto row = picture.row(v0 + j);
                std::array<double, 3> across{};
                for (int k = kFirst; k < kLast; ++k) {
                    const int u = u0 + k;  // inside the row: the kernel's reach was clipped
                    const auto c = C::Of(row[static_cast<std::size_t>(u)]);
                    const double w = wx[static_cast<std::size_t>(k)];
                    across[0] += w * c[0];
                    across[1] += w * c[1];
                    across[2] += w * c[2];
                }
                const double w = wy[static_cast<std::size_t>(j)];
                sum[0] += w * across[0];
                sum[1] += w * across[1];
                sum[2] += w * across[2];
            }
            out[static_cast<std::size_t>(x)] =
                C::Pack(ToChannel(sum[0], C::kMax), ToChannel(sum[1], C::kMax),
                        ToChannel(sum[2], C::kMax));
        }
    }
}

template void KernelRows(const Image&, const FramingMap&, FramingSampler, Image&, int, int);
template void KernelRows(const DeepImage&, const FramingMap&, FramingSampler, DeepImage&, int, int);

}  // namespace varno::framing
