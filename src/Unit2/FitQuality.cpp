// The quality figures and the verdict of a disk fit.
#include "Unit2/FitQuality.h"

#include <cstdio>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Unit2/EightBitView.h"
#include "Unit2/LimbProfile.h"

namespace varno {
namespace {

// One profile every 2 degrees around the circle.
constexpr int kCheckAngles = 180;
constexpr double kCheckHalfWindow = 6.0;  // pixels either side of the circle
constexpr double kCheckStep = 0.5;
// The smoothing sigma in profile samples: 1.0 px at 0.5 px a sample gives 2 samples.
constexpr double kCheckSigma = kLimbCheckSmoothingPx / kCheckStep;  // in samples

// Population standard deviation: it divides by the count, not the count less one. Callers pass the
// `side` samples at a profile's ends, 6 each.
double SpreadOf(std::span<const double> samples) {
    double mean = 0.0;
    for (const double v : samples) {
        mean += v;
    }
    mean /= static_cast<double>(samples.size());
    double sum = 0.0;
    for (const double v : samples) {
        sum += (v - mean) * (v - mean);
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The range is clamped to the samples, and an empty range gives 0, so windows near a profile's end
// shrink instead of reading past it.
double MeanOf(std::span<const double> samples, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(samples.size()));
    if (last <= first) {
        return 0.0;
    }
    double sum = 0.0;
    for (int i = first; i < last; ++i) {
        sum += samples[static_cast<std::size_t>(i)];
    }
    return sum / (last - first);
}

// Offsets o(angle) of the limb from the circle, fitted as a + b cos + c sin: a is the radius
// error, (b, c) the centre error. Two rounds, the second without the angles the first misfits.
struct OffsetModel {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double at(double angle) const { return a + b * std::cos(angle) + c * std::sin(angle); }
};

// Least squares through the normal equations. Only the offsets marked in `use` add to the 3 x 3
// matrix and its right-hand column. A singular system (pivot below 1e-9, as with fewer than three
// distinct angles) returns the all-zero model, whose shifts are both 0.
OffsetModel FitOffsets(const std::vector<std::array<double, 2>>& offsets,
                       const std::vector<bool>& use) {
    std::array<std::array<double, 4>, 3> m{};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (!use[i]) {
            continue;
        }
        const double angle = offsets[i][0];
        const std::array<double, 3> row{1.0, std::cos(angle), std::sin(angle)};
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t c = 0; c < 3; ++c) {
                m[r][c] += row[r] * row[c];
            }
            m[r][3] += row[r] * offsets[i][1];
        }
    }
    // Gauss-Jordan with partial pivoting on a 3 x 4 system.
    for (std::size_t col = 0; col < 3; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 3; ++r) {
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) {
                pivot = r;
            }
        }
        std::swap(m[col], m[pivot]);
        if (std::abs(m[col][col]) < 1e-9) {
            return {};
        }
        for (std::size_t r = 0; r < 3; ++r) {
            if (r == col) {
                continue;
            }
            const double f = m[r][col] / m[col][col];
            for (std::size_t c = col; c < 4; ++c) {
                m[r][c] -= f * m[col][c];
            }
        }
    }
    // After the elimination the matrix is diagonal, so each unknown is its right side over its
    // diagonal.
    return {m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

// The pixels of the 8-bit view of a deep picture, narrowed as they are read.
class ViewPixels {
  public:
    // Keeps a pointer to the view, so the view must outlive this reader; each read narrows one
    // pixel.
    explicit ViewPixels(const NarrowingView& view) : view_(&view) {}
    PackedColour at(int x, int y) const { return view_->pixel(x, y); }

  private:
    const NarrowingView* view_;
};

// For each angle, a profile is sampled along the ray across the circle. Both ends of the profile
// give the noise and vote on the polarity. The strongest smoothed fall is taken as the limb where
// its step clears the noise. The offsets of those falls from the circle are fitted and checked for
// agreement.
template <class Reader, class Picture>
LimbCheck CheckLimbOf(const Picture& picture, const DiskFit& fit) {
    LimbCheck check;
    // A radius not above the half window, NaN included, or a non-finite centre gives the check
    // with 0 angles.
    if (picture.width() < 2 || picture.height() < 2 || !(fit.R > kCheckHalfWindow) ||
        !std::isfinite(fit.X0) || !std::isfinite(fit.Y0)) {
        return check;
    }
    const Reader reader(picture);
    const int reach = DerivativeReach(kCheckSigma);
    const double r0 = fit.R - kCheckHalfWindow - reach * kCheckStep;
    // With reach r the profile has 2 * (6 + 0.5 r) / 0.5 + 1 = 25 + 2r samples, and the circle is
    // its middle sample, 12 + r. The extra r samples at each end feed the smoothing.
    const int n = static_cast<int>(2.0 * (kCheckHalfWindow + reach * kCheckStep) / kCheckStep) + 1;
    std::vector<std::vector<double>> profiles;
    std::vector<double> angles;
    std::vector<double> inner;
    std::vector<double> outer;
    double vote = 0.0;
    // (6 - 3) / 0.5 = 6 samples: the outer 3 px at each end, away from the limb.
    const int side = static_cast<int>((kCheckHalfWindow - 3.0) / kCheckStep);  // samples per side
    for (int k = 0; k < kCheckAngles; ++k) {
        // (k + 0.5) places the angles at 1, 3, ..., 359 degrees, none on an axis.
        const double angle = 2.0 * std::numbers::pi * (k + 0.5) / kCheckAngles;
        const double dx = std::cos(angle);
        const double dy = std::sin(angle);
        const double r1 = r0 + (n - 1) * kCheckStep;
        // An angle is skipped unless the reader holds both ends of its ray.
        if (!reader.holds(fit.X0 + r0 * dx, fit.Y0 + r0 * dy, 0.0) ||
            !reader.holds(fit.X0 + r1 * dx, fit.Y0 + r1 * dy, 0.0)) {
            continue;
        }
        std::vector<double> profile(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const double r = r0 + i * kCheckStep;
            profile[static_cast<std::size_t>(i)] =
                reader.bilinear(fit.X0 + r * dx, fit.Y0 + r * dy);
        }
        const std::span<const double> all(profile);
        inner.push_back(SpreadOf(all.subspan(0, static_cast<std::size_t>(side))));
        outer.push_back(SpreadOf(all.subspan(static_cast<std::size_t>(n - side))));
        // Positive when the inside is brighter than the outside; summed over all angles into one
        // polarity.
        vote += MeanOf(all, 0, side) - MeanOf(all, n - side, n);
        profiles.push_back(std::move(profile));
        angles.push_back(angle);
    }
    check.angles = static_cast<int>(profiles.size());
    if (profiles.empty()) {
        return check;
    }
    // A bright disk on a dark sky gives +1 and a dark disk -1; a zero vote counts as bright.
    const double polarity = vote >= 0.0 ? 1.0 : -1.0;
    // The quieter side's median spread sets the noise.
    const double noise = std::min(MedianOf(inner), MedianOf(outer));
    const double centre = (fit.R - r0) / kCheckStep;  // the circle, in samples
    // 3 samples (1.5 px).
    const int third = static_cast<int>(1.5 / kCheckStep);
    std::vector<double> derivative;
    std::vector<std::array<double, 2>> offsets;
    for (std::size_t k = 0; k < profiles.size(); ++k) {
        SmoothedDerivative(profiles[k], kCheckSigma, derivative);
        // The fall is sought only where the smoothing has a full reach on both sides.
        const std::optional<Fall> fall = StrongestFall(derivative, reach, n - reach, polarity);
        if (!fall) {
            continue;
        }
        const int at = static_cast<int>(std::lround(fall->position));
        // Compares samples at-6..at-4 with at+4..at+6, skipping 1.5 px on either side of the fall.
        // The polarity makes a fall in the expected sense positive.
        const double step = polarity * (MeanOf(profiles[k], at - 2 * third, at - third) -
                                        MeanOf(profiles[k], at + third + 1, at + 2 * third + 1));
        // With noise 2 levels, the step must exceed 8.
        if (step > 0.0 && step > 4.0 * noise) {
            // The offset in pixels: a fall at sample 14 with the circle at sample 12 gives +1 px,
            // the limb 1 px outside the circle.
            offsets.push_back({angles[k], (fall->position - centre) * kCheckStep});
        }
    }
    // Three unknowns need three offsets; with fewer, `agreeing` stays 0 and JudgeFit sees no
    // support.
    if (offsets.size() < 3) {
        return check;
    }
    std::vector<bool> use(offsets.size(), true);
    OffsetModel model = FitOffsets(offsets, use);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // The second round keeps only the offsets within 1 px of the first model.
        use[i] = std::abs(offsets[i][1] - model.at(offsets[i][0])) <= 1.0;
    }
    // With fewer than 3 kept, the first-round model stands.
    if (std::count(use.begin(), use.end(), true) >= 3) {
        model = FitOffsets(offsets, use);
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Agreement is counted over every offset against the final model, the dropped ones
        // included.
        check.agreeing += std::abs(offsets[i][1] - model.at(offsets[i][0])) <= 1.0 ? 1 : 0;
    }
    check.centreShift = std::hypot(model.b, model.c);
    check.radiusShift = std::abs(model.a);
    return check;
}

// One decimal: 2.345 becomes 23.45, which rounds to 23, giving 2.3. to_string gives "2.300000",
// cut after the first digit past the point to "2.3".
std::string Figure(double value) {
    const double rounded = std::round(value * 10.0) / 10.0;
    std::string text = std::to_string(rounded);
    return text.substr(0, text.find('.') + 2);
}

}  // namespace

// Any value that is none of the three enumerators also reads "failed".
std::string_view VerdictWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::Good:
            return "good";
        case Verdict::Doubtful:
            return "doubtful";
        case Verdict::Failed:
            break;
    }
    return "failed";
}

// Angles from atan2 in degrees lie within -180..180. After sorting, the wrap-around gap is first +
// 360 - last. For -170, 10 and 100 the gaps are 90 (wrap), 180 and 90, giving 180. A single point
// gives 360.
double LargestGapDegrees(std::span<const Point2> points, double x0, double y0) {
    if (points.empty()) {
        return 360.0;
    }
    std::vector<double> angles;
    angles.reserve(points.size());
    for (const Point2 p : points) {
        angles.push_back(std::atan2(p.y - y0, p.x - x0) * 180.0 / std::numbers::pi);
    }
    std::sort(angles.begin(), angles.end());
    double gap = angles.front() + 360.0 - angles.back();
    for (std::size_t i = 1; i < angles.size(); ++i) {
        gap = std::max(gap, angles[i] - angles[i - 1]);
    }
    return gap;
}

LimbCheck CheckLimb(const Image& picture, const DiskFit& fit) {
    return CheckLimbOf<LuminanceReader<PackedColour>>(picture, fit);
}
LimbCheck CheckLimb(const DeepImage& picture, const DiskFit& fit) {
    return CheckLimbOf<LuminanceReader<DeepColour>>(picture, fit);
}
LimbCheck CheckLimb(const NarrowingView& picture, const DiskFit& fit) {
    return CheckLimbOf<LuminanceReaderOf<ViewPixels>>(picture, fit);
}

FitQuality JudgeFit(std::span<const Point2> used, int raysTried, const DiskFit& fit,
                    const LimbCheck& limb) {
    // The checks run in order, failures first, then doubts; the first one that matches decides.
    FitQuality quality;
    quality.points = static_cast<int>(used.size());
    quality.gapDeg = LargestGapDegrees(used, fit.X0, fit.Y0);
    double sum = 0.0;
    for (const Point2 p : used) {
        const double d = CircleResidual({fit.X0, fit.Y0, fit.R}, p);
        sum += d * d;
    }
    quality.rmsPx = used.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(used.size()));
    // The share of in-picture angles that found the limb where the circle predicts it: 45 of 180
    // is 0.25.
    const double support = limb.angles > 0 ? static_cast<double>(limb.agreeing) / limb.angles : 0.0;
    const double kept = raysTried > 0 ? static_cast<double>(used.size()) / raysTried : 0.0;
    // Centre and radius errors summed: 2.0 + 1.5 = 3.5 fails, though each alone is under 3.
    const double shift = limb.centreShift + limb.radiusShift;
    const auto percent = [](double share) { return std::to_string(std::lround(share * 100.0)); };

    // Sets the verdict and reason on `quality` and returns a copy of it.
    const auto verdict = [&quality](Verdict v, std::string reason) {
        quality.verdict = v;
        quality.reason = std::move(reason);
        return quality;
    };
    if (quality.points < 6) {
        return verdict(Verdict::Failed, "too few limb points");
    }
    // No angle's profile lay inside the picture.
    if (limb.angles == 0) {
        return verdict(Verdict::Failed, "the fitted circle lies outside the picture");
    }
    if (support < 0.25) {
        return verdict(Verdict::Failed,
                       "no limb at the fitted circle (" + percent(support) + " % of it)");
    }
    if (shift > 3.0) {
        return verdict(Verdict::Failed,
                       "the limb lies " + Figure(shift) + " px off the fitted circle");
    }
    if (quality.rmsPx > 3.0) {
        return verdict(Verdict::Failed, "limb points scatter " + Figure(quality.rmsPx) + " px");
    }
    if (support < 0.5) {
        return verdict(Verdict::Doubtful,
                       "a limb at only " + percent(support) + " % of the fitted circle");
    }
    // Either shift alone above 0.75 px is doubtful, even when their sum passes the failure test.
    if (limb.centreShift > 0.75 || limb.radiusShift > 0.75) {
        return verdict(Verdict::Doubtful,
                       "the limb lies " + Figure(shift) + " px off the fitted circle");
    }
    if (quality.rmsPx > 1.0) {
        return verdict(Verdict::Doubtful, "limb points scatter " + Figure(quality.rmsPx) + " px");
    }
    if (quality.gapDeg > 150.0) {
        return verdict(
            Verdict::Doubtful,
            "no limb points over " + std::to_string(std::lround(quality.gapDeg)) + " degrees");
    }
    if (quality.points < 24) {
        return verdict(Verdict::Doubtful, "few limb points");
    }
    // Under 30 % of the rays tried kept a point.
    if (kept < 0.3) {
        return verdict(Verdict::Doubtful,
                       "only " + percent(kept) + " % of the rays found the limb");
    }
    return verdict(Verdict::Good, "");
}

namespace {

// Only EdgeFound entries count, and only when the disk was found. Otherwise `used` is empty and
// the verdict is "too few limb points".
template <class Picture>
FitQuality ClassicQualityOf(const Picture& picture, const EdgeTable& table, const DiskFit& fit,
                            bool found) {
    std::vector<Point2> used;
    if (found) {
        for (const EdgeEntry& entry : table) {
            if (entry.state == EdgeState::EdgeFound) {
                used.push_back({static_cast<double>(entry.x), static_cast<double>(entry.y)});
            }
        }
    }
    // The four axis rays never have a point.
    constexpr int kClassicRays = kRayCount - 4;
    return JudgeFit(used, kClassicRays, fit, CheckLimb(picture, fit));
}

}  // namespace

FitQuality ClassicFitQuality(const Image& picture, const EdgeTable& table, const DiskFit& fit,
                             bool found) {
    return ClassicQualityOf(picture, table, fit, found);
}

FitQuality ClassicFitQuality(const NarrowingView& picture, const EdgeTable& table,
                             const DiskFit& fit, bool found) {
    return ClassicQualityOf(picture, table, fit, found);
}

std::string FitQualityText(const FitQuality& quality) {
    // snprintf cuts the figures to the 96-byte buffer. The degree sign is a multi-byte character
    // in UTF-8.
    char figures[96];
    std::snprintf(figures, sizeof figures, ": %d points, RMS %.2f px, widest gap %.1f\u00B0",
                  quality.points, quality.rmsPx, quality.gapDeg);
    std::string text = std::string(VerdictWord(quality.verdict)) + figures;
    if (!quality.reason.empty()) {
        text += " (" + quality.reason + ")";
    }
    return text;
}

}  // namespace varno
