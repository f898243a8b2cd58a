// Brightness profiles across the limb: the luminance of any picture at sub-pixel positions and
// the smoothed derivative whose strongest fall marks the limb. Shared by the precise finder and
// the quality check of a fit.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "Unit2/Image.h"

namespace varno {

// The luminance of a pixel in its own units (0..255 or 0..65535), Rec. 601 weights.
inline double Luminance(PackedColour c) {
    return 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
}
inline double Luminance(DeepColour c) {
    return 0.299 * DeepRedOf(c) + 0.587 * DeepGreenOf(c) + 0.114 * DeepBlueOf(c);
}

// The pixels of a picture as stored, one read at a time.
template <class Pixel>
class StoredPixels {
  public:
    explicit StoredPixels(const BasicImage<Pixel>& picture)
        : pixels_(picture.pixels().data()), width_(picture.width()) {}
    Pixel at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }

  private:
    const Pixel* pixels_;
    int width_;
};

// Reads the luminance of single pixels of a picture, and between them bilinearly. Converts
// only what it reads, so that a search along rays costs what it reads, not the whole picture.
// Pixels is StoredPixels or another source with at(x, y) of pixels inside the picture.
template <class Pixels>
class LuminanceReaderOf {
  public:
    template <class Picture>
    explicit LuminanceReaderOf(const Picture& picture)
        : pixels_(picture), width_(picture.width()), height_(picture.height()) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // (x, y) must lie in the picture.
    double at(int x, int y) const { return Luminance(pixels_.at(x, y)); }

    // True when a bilinear read at (x, y) stays at least `margin` pixels inside the picture.
    bool holds(double x, double y, double margin) const {
        return x >= margin && y >= margin && x <= width_ - 1 - margin && y <= height_ - 1 - margin;
    }

    // (x, y) must satisfy holds(x, y, 0) and the picture be at least 2 x 2.
    double bilinear(double x, double y) const {
        int x0 = static_cast<int>(x);
        int y0 = static_cast<int>(y);
        x0 = x0 >= width_ - 1 ? width_ - 2 : x0;
        y0 = y0 >= height_ - 1 ? height_ - 2 : y0;
        const double fx = x - x0;
        const double fy = y - y0;
        const double topLeft = at(x0, y0);
        const double bottomLeft = at(x0, y0 + 1);
        const double top = topLeft + fx * (at(x0 + 1, y0) - topLeft);
        const double bottom = bottomLeft + fx * (at(x0 + 1, y0 + 1) - bottomLeft);
        return top + fy * (bottom - top);
    }

  private:
    Pixels pixels_;
    int width_;
    int height_;
};

template <class Pixel>
using LuminanceReader = LuminanceReaderOf<StoredPixels<Pixel>>;

// The derivative of the profile smoothed by a Gaussian of sigma samples (the profile convolved
// with the derivative of that Gaussian), per sample. The first and last `Reach(sigma)` entries
// are left 0: the kernel does not fit there.
inline int DerivativeReach(double sigma) {
    return static_cast<int>(std::ceil(3.0 * sigma));
}
inline void SmoothedDerivative(std::span<const double> profile, double sigma,
                               std::vector<double>& derivative) {
    const int reach = DerivativeReach(sigma);
    thread_local std::vector<double> kernel;
    kernel.assign(static_cast<std::size_t>(2 * reach + 1), 0.0);
    double norm = 0.0;
    for (int k = -reach; k <= reach; ++k) {
        const double g = std::exp(-0.5 * k * k / (sigma * sigma));
        kernel[static_cast<std::size_t>(k + reach)] = -k * g;
        norm += k * k * g;
    }
    // Normalised so that a ramp of slope 1 gives 1.
    for (double& v : kernel) {
        v /= -norm;
    }
    const int n = static_cast<int>(profile.size());
    derivative.assign(profile.size(), 0.0);
    for (int i = reach; i < n - reach; ++i) {
        double sum = 0.0;
        for (int k = -reach; k <= reach; ++k) {
            sum += kernel[static_cast<std::size_t>(k + reach)] *
                   profile[static_cast<std::size_t>(i + k)];
        }
        derivative[static_cast<std::size_t>(i)] = sum;
    }
}

struct Fall {
    double position = 0.0;  // in samples, refined between them
    double strength = 0.0;  // how fast the profile falls there, per sample
};

// The strongest fall of the profile (the most negative derivative, times `polarity`) among
// samples first..last - 1, refined by a parabola through the derivative at its neighbours.
inline std::optional<Fall> StrongestFall(std::span<const double> derivative, int first, int last,
                                         double polarity) {
    first = std::max(first, 1);
    last = std::min(last, static_cast<int>(derivative.size()) - 1);
    int best = -1;
    double strongest = 0.0;
    for (int i = first; i < last; ++i) {
        const double fall = -polarity * derivative[static_cast<std::size_t>(i)];
        if (fall > strongest) {
            strongest = fall;
            best = i;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    const double left = -polarity * derivative[static_cast<std::size_t>(best - 1)];
    const double right = -polarity * derivative[static_cast<std::size_t>(best + 1)];
    const double curvature = left - 2.0 * strongest + right;
    double offset = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    offset = std::clamp(offset, -0.5, 0.5);
    return Fall{best + offset, strongest};
}

}  // namespace varno
