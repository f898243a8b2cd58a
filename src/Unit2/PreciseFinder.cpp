// The precise disk finder.
//
// Method: a coarse disk first (a block-averaged subsample of the picture split by Otsu's
// threshold, its boundary cells fitted by RANSAC), so that every ray looks at the right place.
// Then along rays from that centre the limb is where the brightness profile, smoothed by a
// Gaussian, falls most steeply (a one-dimensional Canny edge, Canny 1986), refined between
// samples by a parabola through the derivative peak. Rays whose window meets the picture's frame
// give no point. The points are fitted by RANSAC (Fischler and Bolles 1981) on random triples,
// then by geometric least squares with Tukey's biweight (iteratively reweighted Gauss-Newton,
// see Chernov, "Circular and Linear Regression", 2010), which gives outliers no weight at all.
// A second search along more rays, in a narrow window around that circle at a quarter pixel
// spacing, gives the circle of the steepest falls. Only pixels along the rays and the
// subsample are read.
//
// The steepest fall is not the edge: the disk's brightness rises inwards from the limb, and a
// blurred edge falls most steeply where the step's fall and that rise's add up, inside the edge
// (a blur of 3 px puts it 1.7 px inside on a strongly darkened disk of radius 100). Any
// darkening law in mu rises like sqrt(u) at u pixels inside the edge, so the pull grows like the
// blur to the power 1.5 and no correction from one measured slope holds. So the final points
// come from a model of the limb fitted by least squares (Levenberg-Marquardt): sky with a slope,
// a step, a sqrt(u) and a linear rise inside, all blurred by a Gaussian, in closed form but for
// the blurred root, which is tabled. The shape (blur, root and ramp per unit step) is the same
// all round the disk: it is fitted once, with everything free, to the typical profile across
// the circle (at every distance the mean of the middle half of the rays' values); then every
// ray's edge is fitted with that shape, its sky, slope and step free. A blurred curved edge
// looks like a straight one blur^2 / (2 r) further in; that is added back. The points are
// fitted by Tukey's biweight again.
#include "Unit2/PreciseFinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <span>

#include "Unit2/LimbEdgeModel.h"
#include "Unit2/LimbProfile.h"
#include "Unit2/RobustCircle.h"

namespace varno {
namespace {

constexpr int kSmallestSide = 16;
constexpr double kCoarseCells = 320.0;  // cells along the longer side of the subsample

struct CoarseDisk {
    Circle circle;
    double polarity = 1.0;  // +1: the disk is brighter than the sky; -1: darker
    int cell = 1;           // pixels per cell of the subsample
    double contrast = 0.0;  // between the mean levels of disk and sky in the subsample
};

// A limb point's step must be at least this share of the disk's contrast against the sky: the
// brightness of the disk itself falls towards the limb, but not in steps like that.
constexpr double kLeastStepOfContrast = 0.1;

std::size_t GridIndex(int gx, int gy, int gw) {
    return static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) +
           static_cast<std::size_t>(gx);
}

// Otsu's threshold (Otsu 1979) of values between lo and hi, in 256 bins.
double OtsuThreshold(const std::vector<double>& values, double lo, double hi) {
    constexpr int kBins = 256;
    std::array<double, kBins> histogram{};
    const double width = (hi - lo) / kBins;
    for (const double v : values) {
        const int bin = std::clamp(static_cast<int>((v - lo) / width), 0, kBins - 1);
        histogram[static_cast<std::size_t>(bin)] += 1.0;
    }
    const double total = static_cast<double>(values.size());
    double sumAll = 0.0;
    for (int i = 0; i < kBins; ++i) {
        sumAll += i * histogram[static_cast<std::size_t>(i)];
    }
    double weightBelow = 0.0;
    double sumBelow = 0.0;
    double best = -1.0;
    int threshold = kBins / 2;
    for (int i = 0; i < kBins; ++i) {
        weightBelow += histogram[static_cast<std::size_t>(i)];
        sumBelow += i * histogram[static_cast<std::size_t>(i)];
        const double weightAbove = total - weightBelow;
        if (weightBelow == 0.0 || weightAbove == 0.0) {
            continue;
        }
        const double meanBelow = sumBelow / weightBelow;
        const double meanAbove = (sumAll - sumBelow) / weightAbove;
        const double between =
            weightBelow * weightAbove * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (between > best) {
            best = between;
            threshold = i;
        }
    }
    return lo + (threshold + 1) * width;
}

template <class Pixel>
std::optional<CoarseDisk> FindCoarseDisk(const LuminanceReader<Pixel>& reader) {
    const int w = reader.width();
    const int h = reader.height();
    const int cell = std::max(1, static_cast<int>(std::ceil(std::max(w, h) / kCoarseCells)));
    const int gw = w / cell;
    const int gh = h / cell;
    const int taps = std::min(cell, 4);
    std::vector<double> grid(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
    for (int gy = 0; gy < gh; ++gy) {
        const int y = gy * cell + cell / 2;
        for (int gx = 0; gx < gw; ++gx) {
            double sum = 0.0;
            for (int t = 0; t < taps; ++t) {
                // Neighbours in one cache line: the subsample costs a line per cell.
                sum += reader.at(gx * cell + (cell - taps) / 2 + t, y);
            }
            grid[GridIndex(gx, gy, gw)] = sum / taps;
        }
    }
    // A 3 x 3 box blur against the noise of single pixels.
    std::vector<double> smooth(grid.size());
    for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
            double sum = 0.0;
            int count = 0;
            for (int j = std::max(0, gy - 1); j <= std::min(gh - 1, gy + 1); ++j) {
                for (int i = std::max(0, gx - 1); i <= std::min(gw - 1, gx + 1); ++i) {
                    sum += grid[GridIndex(i, j, gw)];
                    ++count;
                }
            }
            smooth[GridIndex(gx, gy, gw)] = sum / count;
        }
    }
    const auto [lo, hi] = std::minmax_element(smooth.begin(), smooth.end());
    if (!(*hi > *lo)) {
        return std::nullopt;
    }
    const double threshold = OtsuThreshold(smooth, *lo, *hi);
    const auto value = [&](int gx, int gy) { return smooth[GridIndex(gx, gy, gw)]; };
    // The sky is what most of the picture's border shows.
    int borderAbove = 0;
    int border = 0;
    for (int gx = 0; gx < gw; ++gx) {
        borderAbove += (value(gx, 0) > threshold ? 1 : 0) + (value(gx, gh - 1) > threshold ? 1 : 0);
        border += 2;
    }
    for (int gy = 0; gy < gh; ++gy) {
        borderAbove += (value(0, gy) > threshold ? 1 : 0) + (value(gw - 1, gy) > threshold ? 1 : 0);
        border += 2;
    }
    CoarseDisk coarse;
    coarse.cell = cell;
    double above = 0.0;
    double below = 0.0;
    int aboveCount = 0;
    for (const double v : smooth) {
        (v > threshold ? above : below) += v;
        aboveCount += v > threshold ? 1 : 0;
    }
    const int belowCount = static_cast<int>(smooth.size()) - aboveCount;
    if (aboveCount == 0 || belowCount == 0) {
        return std::nullopt;
    }
    coarse.contrast = above / aboveCount - below / belowCount;
    const bool brightSky = 2 * borderAbove > border;
    const auto bright = [&](int gx, int gy) { return value(gx, gy) > threshold; };
    // Boundary cells of the bright class, not on the subsample's own border (the frame).
    std::vector<Point2> boundary;
    for (int gy = 1; gy < gh - 1; ++gy) {
        for (int gx = 1; gx < gw - 1; ++gx) {
            if (bright(gx, gy) && (!bright(gx - 1, gy) || !bright(gx + 1, gy) ||
                                   !bright(gx, gy - 1) || !bright(gx, gy + 1))) {
                boundary.push_back({gx * cell + (cell - 1) / 2.0, gy * cell + cell / 2.0});
            }
        }
    }
    // A picture of noise has boundary cells everywhere: a few thousand tell as much as all.
    constexpr std::size_t kMostBoundary = 3000;
    if (boundary.size() > kMostBoundary) {
        std::vector<Point2> fewer;
        const double stride = static_cast<double>(boundary.size()) / kMostBoundary;
        for (std::size_t i = 0; i < kMostBoundary; ++i) {
            fewer.push_back(boundary[static_cast<std::size_t>(i * stride)]);
        }
        boundary = std::move(fewer);
    }
    ConsensusLimits limits;
    limits.tolerance = cell + 0.5;
    limits.minRadius = 4.0 * cell;
    limits.maxRadius = 2.0 * std::max(w, h);
    limits.rounds = 500;
    // The share of bright cells inside a circle and in a ring outside it.
    const auto brightShares = [&](const Circle& circle) {
        int inside = 0;
        int insideBright = 0;
        int outside = 0;
        int outsideBright = 0;
        const double margin = 2.0 * cell;
        for (int gy = 0; gy < gh; ++gy) {
            for (int gx = 0; gx < gw; ++gx) {
                const double d = std::hypot(gx * cell + (cell - 1) / 2.0 - circle.x,
                                            gy * cell + cell / 2.0 - circle.y) -
                                 circle.r;
                if (d < -margin) {
                    ++inside;
                    insideBright += bright(gx, gy) ? 1 : 0;
                } else if (d > margin && d < circle.r) {
                    ++outside;
                    outsideBright += bright(gx, gy) ? 1 : 0;
                }
            }
        }
        return std::pair{inside > 0 ? static_cast<double>(insideBright) / inside : 0.0,
                         outside > 0 ? static_cast<double>(outsideBright) / outside : 0.0};
    };
    // A circle brighter inside than around it is a bright disk, whatever most of the frame
    // shows (a disk may fill most of it). One darker inside is a dark disk on a bright sky
    // when the sky is bright, else a hole in the bright disk, such as the Moon in an eclipse:
    // then its boundary is left out and the next best circle is taken.
    constexpr int kTries = 3;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::optional<Consensus> found = ConsensusCircle(boundary, limits);
        if (!found || found->support < 8) {
            return std::nullopt;
        }
        const auto [insideBright, outsideBright] = brightShares(found->circle);
        if (insideBright >= outsideBright || brightSky) {
            coarse.circle = found->circle;
            coarse.polarity = insideBright >= outsideBright ? 1.0 : -1.0;
            return coarse;
        }
        std::erase_if(boundary, [&](Point2 p) {
            return std::abs(CircleResidual(found->circle, p)) <= limits.tolerance;
        });
    }
    return std::nullopt;
}

// A limb point's step between the levels either side must be this many times the noise.
constexpr double kLeastStepOverNoise = 4.0;

double MeanOf(std::span<const double> samples) {
    double sum = 0.0;
    for (const double v : samples) {
        sum += v;
    }
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

double SpreadOf(std::span<const double> samples) {
    const double mean = MeanOf(samples);
    double sum = 0.0;
    for (const double v : samples) {
        sum += (v - mean) * (v - mean);
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

struct RaySearch {
    int rays = 0;             // rays spread evenly over the full turn
    double halfWindow = 0.0;  // pixels either side of the circle's radius
    double step = 1.0;        // pixels between samples
    double sigma = 1.0;       // pixels of smoothing
    bool nearest = false;     // whole-pixel reads of the nearest pixel instead of bilinear ones
};

struct RayPoints {
    std::vector<Point2> points;
    int tried = 0;  // rays whose window held a long enough profile inside the picture
};

// The strongest fall along every ray from the circle's centre within the window around its
// radius. Samples must stay a pixel inside the picture; a fall within the smoothing's reach of
// where the picture cut the window gives no point, so the frame never makes one.
template <class Pixel>
RayPoints SearchAlongRays(const LuminanceReader<Pixel>& reader, const Circle& around,
                          const RaySearch& search, double polarity, double leastStep) {
    RayPoints found;
    const double sigma = search.sigma / search.step;
    const int reach = DerivativeReach(sigma);
    const double r0 = std::max(0.0, around.r - search.halfWindow);
    const int n = static_cast<int>((around.r + search.halfWindow - r0) / search.step) + 1;
    std::vector<double> profile;
    std::vector<double> derivative;
    std::vector<Point2> candidates;
    std::vector<double> steps;
    std::vector<double> spreads;
    profile.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < search.rays; ++k) {
        const double angle = 2.0 * std::numbers::pi * (k + 0.5) / search.rays;
        const double dx = std::cos(angle);
        const double dy = std::sin(angle);
        // The ray meets the picture in one stretch: the samples inside it.
        profile.clear();
        int first = -1;
        bool cutAtEnd = false;
        for (int i = 0; i < n; ++i) {
            const double r = r0 + i * search.step;
            const double x = around.x + r * dx;
            const double y = around.y + r * dy;
            if (!reader.holds(x, y, 1.0)) {
                if (first >= 0) {
                    cutAtEnd = true;
                    break;
                }
                continue;
            }
            if (first < 0) {
                first = i;
            }
            profile.push_back(search.nearest ? reader.at(static_cast<int>(std::lround(x)),
                                                         static_cast<int>(std::lround(y)))
                                             : reader.bilinear(x, y));
        }
        const int size = static_cast<int>(profile.size());
        if (size < 2 * reach + 5) {
            continue;
        }
        ++found.tried;
        SmoothedDerivative(profile, sigma, derivative);
        const std::optional<Fall> fall =
            StrongestFall(derivative, reach + 1, size - reach - 1, polarity);
        if (!fall) {
            continue;
        }
        // A fall close to where the frame cut the profile may be the brightness of the disk
        // still falling towards a limb that lies beyond the picture.
        const double room = std::max(6.0, 4.0 * search.sigma) / search.step;
        if ((first > 0 && fall->position < room) ||
            (cutAtEnd && fall->position > size - 1 - room)) {
            continue;
        }
        // The fall must be a step, not noise: compare the levels either side of it.
        const int at = static_cast<int>(std::lround(fall->position));
        const std::span<const double> all(profile);
        const int gap =
            static_cast<int>(std::ceil(std::max(2.0, 2.0 * search.sigma) / search.step));
        const int side = static_cast<int>(std::ceil(2.5 / search.step));
        if (at - gap - side < 0 || at + gap + side >= size) {
            continue;
        }
        const auto before =
            all.subspan(static_cast<std::size_t>(at - gap - side), static_cast<std::size_t>(side));
        const auto after =
            all.subspan(static_cast<std::size_t>(at) + static_cast<std::size_t>(gap) + 1,
                        static_cast<std::size_t>(side));
        steps.push_back(polarity * (MeanOf(before) - MeanOf(after)));
        spreads.push_back(std::min(SpreadOf(before), SpreadOf(after)));
        const double r = r0 + (first + fall->position) * search.step;
        candidates.push_back({around.x + r * dx, around.y + r * dy});
    }
    // The noise of the picture: the typical spread of the levels beside the falls.
    const double noise = MedianOf(spreads);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (steps[i] > leastStep && steps[i] > kLeastStepOverNoise * noise) {
            found.points.push_back(candidates[i]);
        }
    }
    return found;
}

// Samples along the ray from `centre` in direction (dx, dy) between distances from and to;
// false when they would leave the picture.
template <class Pixel>
bool SampleRay(const LuminanceReader<Pixel>& reader, Point2 centre, Point2 direction, double from,
               double to, double step, std::vector<double>& samples) {
    if (from < 0.0 ||
        !reader.holds(centre.x + from * direction.x, centre.y + from * direction.y, 1.0) ||
        !reader.holds(centre.x + to * direction.x, centre.y + to * direction.y, 1.0)) {
        return false;
    }
    const int n = static_cast<int>((to - from) / step) + 1;
    samples.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double r = from + i * step;
        samples[static_cast<std::size_t>(i)] =
            reader.bilinear(centre.x + r * direction.x, centre.y + r * direction.y);
    }
    return true;
}

struct ModelledLimb {
    std::vector<Point2> points;
    double shift = 0.0;  // from the circle of the steepest falls out to the limb's edge
    LimbShape shape;
};

// The mean of the middle half of the values (which it reorders): spots and prominences on a few
// rays do not move it, and unlike a median it does not take the steps of a picture's whole levels.
double MiddleMean(std::vector<double>& values) {
    const std::size_t quarter = values.size() / 4;
    const auto low = values.begin() + static_cast<std::ptrdiff_t>(quarter);
    const auto high = values.end() - static_cast<std::ptrdiff_t>(quarter);
    std::nth_element(values.begin(), low, values.end());
    std::nth_element(low, high - 1, values.end());
    double sum = 0.0;
    for (auto v = low; v != high; ++v) {
        sum += *v;
    }
    return sum / static_cast<double>(high - low);
}

// The limb points of a blurred, limb-darkened limb on the rays through `found` (steepest falls
// around `circle`). First the limb's shape, with everything free, from the typical profile
// across `circle`: at every distance the mean of the middle half of the rays' values, which
// spots and prominences on a few of them do not move, and which keeps its shape where the light
// of the whole profile changes from ray to ray (vignetting, cloud). Then every ray's edge, with
// that shape, from the profile around its steepest fall.
template <class Pixel>
ModelledLimb ModelLimb(const LuminanceReader<Pixel>& reader, const Circle& circle,
                       std::span<const Point2> found, double polarity) {
    ModelledLimb limb;
    const Point2 centre{circle.x, circle.y};
    std::vector<Point2> directions;
    std::vector<double> falls;  // the steepest fall's distance on every ray
    directions.reserve(found.size());
    falls.reserve(found.size());
    for (const Point2 p : found) {
        const double r = std::hypot(p.x - centre.x, p.y - centre.y);
        directions.push_back({(p.x - centre.x) / r, (p.y - centre.y) / r});
        falls.push_back(r);
    }
    // Every ray's profile across the circle, one after another; rays that leave the picture
    // have none.
    constexpr double kStep = 0.5;
    std::vector<double> profiles;
    std::vector<std::size_t> rays;
    std::size_t length = 0;
    const auto sample = [&](double inside, double outside) {
        profiles.clear();
        rays.clear();
        std::vector<double> samples;
        for (std::size_t k = 0; k < directions.size(); ++k) {
            if (SampleRay(reader, centre, directions[k], circle.r - inside, circle.r + outside,
                          kStep, samples)) {
                profiles.insert(profiles.end(), samples.begin(), samples.end());
                rays.push_back(k);
                length = samples.size();
            }
        }
    };
    const auto typicalFitOf = [&](double inside, double outside) -> std::optional<LimbEdgeFit> {
        sample(inside, outside);
        if (rays.size() < 8) {
            return std::nullopt;
        }
        std::vector<double> typical;
        typical.reserve(length);
        std::vector<double> values(rays.size());
        for (std::size_t i = 0; i < length; ++i) {
            for (std::size_t k = 0; k < rays.size(); ++k) {
                values[k] = profiles[k * length + i];
            }
            typical.push_back(MiddleMean(values));
        }
        std::optional<LimbEdgeFit> fit =
            FitLimbEdgeAndShape({typical, circle.r - inside, kStep}, circle.r);
        if (!fit || polarity * fit->height <= 0.0 || std::abs(fit->edge - circle.r) > 4.0) {
            return std::nullopt;
        }
        return fit;
    };
    // A wide blur makes step and darkening look alike near the edge: a longer stretch of the
    // disk tells them apart.
    double inside = 14.0;
    std::optional<LimbEdgeFit> typicalFit = typicalFitOf(inside, 12.0);
    if (typicalFit && typicalFit->shape.blur > 1.0) {
        const double blur = typicalFit->shape.blur;
        inside = std::clamp(8.0 * blur, 14.0, std::max(14.0, 0.25 * circle.r));
        typicalFit = typicalFitOf(inside, std::max(12.0, 4.0 * blur + 6.0));
    }
    if (!typicalFit) {
        return limb;
    }
    limb.shape = typicalFit->shape;
    limb.shift = typicalFit->edge - circle.r;
    // Each ray's edge from its own profile.
    const double first = circle.r - inside;
    const double reach =
        static_cast<double>(length) * kStep + 2.0 * (3.0 + 2.0 * limb.shape.blur) + 4.0;
    const LimbTemplate tabled(limb.shape, typicalFit->edge, reach);
    // The blur spreads the disk's light over a curved edge: the profile across it looks like
    // that of a straight edge shape.blur^2 / (2 r) further in.
    const double curved = limb.shape.blur * limb.shape.blur / (2.0 * typicalFit->edge);
    for (std::size_t k = 0; k < rays.size(); ++k) {
        const std::span<const double> profile(profiles.data() + k * length, length);
        const Point2 direction = directions[rays[k]];
        const std::optional<LimbEdgeFit> fit =
            FitLimbEdge({profile, first, kStep}, falls[rays[k]] + limb.shift, tabled);
        if (fit && polarity * fit->height > 0.0) {
            const double at = fit->edge + curved;
            limb.points.push_back({centre.x + at * direction.x, centre.y + at * direction.y});
        }
    }
    return limb;
}

// The points marked as a robust fit judges them: kept within three of its spreads (at least
// 0.3 px) of its circle, rejected beyond.
std::vector<LimbPoint> MarkedByFit(std::span<const Point2> points, const RobustCircleFit& fit) {
    const double keep = std::max(3.0 * fit.scale, 0.3);
    std::vector<LimbPoint> marked;
    marked.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        marked.push_back({points[i].x, points[i].y, std::abs(fit.residuals[i]) <= keep});
    }
    return marked;
}

std::vector<Point2> KeptOf(std::span<const LimbPoint> marked) {
    std::vector<Point2> kept;
    for (const LimbPoint& point : marked) {
        if (point.kept) {
            kept.push_back({point.x, point.y});
        }
    }
    return kept;
}

int RaysFor(double radius, double spacing, int least, int most) {
    return std::clamp(static_cast<int>(2.0 * std::numbers::pi * radius / spacing), least, most);
}

template <class Pixel>
std::optional<PreciseDisk> FindPrecisely(const BasicImage<Pixel>& picture) {
    if (picture.width() < kSmallestSide || picture.height() < kSmallestSide) {
        return std::nullopt;
    }
    const LuminanceReader<Pixel> reader(picture);
    const std::optional<CoarseDisk> coarse = FindCoarseDisk(reader);
    if (!coarse) {
        return std::nullopt;
    }
    const double polarity = coarse->polarity;
    const double leastStep = kLeastStepOfContrast * coarse->contrast;

    // A wide search at whole pixels: the coarse radius may be far off where a corona or the
    // Moon changed the disk's outline in the subsample.
    RaySearch wide;
    wide.rays = RaysFor(coarse->circle.r, 2.0, 48, 180);
    wide.halfWindow = 0.15 * coarse->circle.r + 3.0 * coarse->cell;
    wide.step = 1.0;
    wide.sigma = 1.5;
    wide.nearest = true;
    const RayPoints first = SearchAlongRays(reader, coarse->circle, wide, polarity, leastStep);
    ConsensusLimits limits;
    limits.tolerance = 2.0;
    limits.minRadius = 0.5 * coarse->circle.r;
    limits.maxRadius = 1.6 * coarse->circle.r + 2.0 * coarse->cell;
    const std::optional<Consensus> consensus = ConsensusCircle(first.points, limits);
    const int leastSupport = std::max(8, first.tried / 10);
    if (!consensus || consensus->support < leastSupport) {
        return std::nullopt;
    }
    std::optional<RobustCircleFit> fit = FitCircleTukey(first.points, consensus->circle, 0.3);
    if (!fit) {
        return std::nullopt;
    }

    // A narrow search at a quarter pixel around the fitted circle, along more rays.
    RaySearch narrow;
    narrow.rays = RaysFor(fit->circle.r, 2.0, 64, 1440);
    narrow.halfWindow = std::clamp(3.0 * fit->scale + 3.0, 8.0, 14.0);
    narrow.step = 0.25;
    narrow.sigma = 0.5;
    const RayPoints fine = SearchAlongRays(reader, fit->circle, narrow, polarity, leastStep);
    fit = FitCircleTukey(fine.points, fit->circle, 0.05);
    if (!fit) {
        return std::nullopt;
    }

    // The steepest falls lie inside the edge of a limb-darkened or blurred limb: the edge itself
    // on the rays of the points the fit kept, from a model of the limb.
    const int leastPoints = std::max(8, fine.tried / 10);
    std::vector<Point2> last = fine.points;
    std::vector<LimbPoint> rejected;
    double checkInside = 0.0;  // where the limb check will find the steepest fall
    {
        const std::vector<LimbPoint> marked = MarkedByFit(fine.points, *fit);
        std::copy_if(marked.begin(), marked.end(), std::back_inserter(rejected),
                     [](const LimbPoint& point) { return !point.kept; });
        const ModelledLimb limb = ModelLimb(reader, fit->circle, KeptOf(marked), polarity);
        Circle start = fit->circle;
        start.r += limb.shift;
        std::optional<RobustCircleFit> modelled =
            static_cast<int>(limb.points.size()) >= leastPoints
                ? FitCircleTukey(limb.points, start, 0.05)
                : std::nullopt;
        if (modelled) {
            fit = std::move(modelled);
            last = limb.points;
            checkInside = SteepestFallInside(limb.shape, kLimbCheckSmoothingPx);
        } else {
            rejected.clear();
        }
    }

    PreciseDisk disk;
    disk.fit = {fit->circle.x, fit->circle.y, fit->circle.r};
    disk.points = MarkedByFit(last, *fit);
    const std::vector<Point2> kept = KeptOf(disk.points);
    disk.points.insert(disk.points.end(), rejected.begin(), rejected.end());
    if (static_cast<int>(kept.size()) < leastPoints) {
        return std::nullopt;
    }
    // The check looks for the steepest fall: with the circle where it lies.
    const DiskFit steepest{disk.fit.X0, disk.fit.Y0, disk.fit.R - checkInside};
    disk.quality = JudgeFit(kept, fine.tried, disk.fit, CheckLimb(picture, steepest));
    return disk;
}

}  // namespace

std::optional<PreciseDisk> FindDiskPrecisely(const Image& picture) {
    return FindPrecisely(picture);
}

std::optional<PreciseDisk> FindDiskPrecisely(const DeepImage& picture) {
    return FindPrecisely(picture);
}

EdgeTable EdgeTableOf(const PreciseDisk& disk) {
    EdgeTable table{};
    std::array<double, kRayCount> nearest{};
    nearest.fill(1.0);
    for (const LimbPoint& point : disk.points) {
        if (!point.kept) {
            continue;
        }
        // Ray i leaves the centre in the direction (sin i, cos i).
        double degrees =
            std::atan2(point.x - disk.fit.X0, point.y - disk.fit.Y0) * 180.0 / std::numbers::pi;
        degrees = degrees < 0.0 ? degrees + 360.0 : degrees;
        const int ray = static_cast<int>(std::lround(degrees)) % kRayCount;
        const double off = std::abs(degrees - std::round(degrees));
        auto& entry = table[static_cast<std::size_t>(ray)];
        if (off < nearest[static_cast<std::size_t>(ray)]) {
            nearest[static_cast<std::size_t>(ray)] = off;
            entry = {static_cast<std::int32_t>(std::floor(point.x + 0.5)),
                     static_cast<std::int32_t>(std::floor(point.y + 0.5)), EdgeState::EdgeFound};
        }
    }
    return table;
}

}  // namespace varno
