// The limb of a limb-darkened disk blurred by a Gaussian, fitted to a brightness profile across
// it by least squares: where the disk really ends, not where its blurred brightness falls
// most steeply.
#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace varno {

// The shape of a limb, common to the whole disk. Inside, at u pixels from the edge, the disk's
// brightness is I (1 + sqrtShare sqrt(u - u^2 / 2 r) + rampShare u) above the sky, r the edge's
// distance from the disk's centre: a limb-darkening law in mu = cos(angle from the disk centre)
// rises like mu = sqrt(2 u / r - u^2 / r^2) just inside the edge, and mu^2 like u. The picture
// blurs it by a Gaussian of sigma `blur` pixels. The profiles' distances count from the disk's
// centre.
struct LimbShape {
    double blur = 0.5;
    double sqrtShare = 0.0;  // per sqrt(pixel)
    double rampShare = 0.0;  // per pixel
};

// Samples of the brightness along a ray outwards: values[i] at distance first + i * step.
struct RayProfile {
    std::span<const double> values;
    double first = 0.0;
    double step = 1.0;
};

struct LimbEdgeFit {
    double edge = 0.0;  // distance of the edge along the ray
    LimbShape shape;
    double height = 0.0;  // the brightness step I at the edge (negative: a disk darker than sky)
};

// The edge and the limb's shape, all free, starting from an edge guess; none when the fit does
// not settle within the profile.
std::optional<LimbEdgeFit> FitLimbEdgeAndShape(const RayProfile& profile, double edgeGuess);

// A limb of known shape, at distance `radius` from the disk's centre, tabled across its edge:
// the blurred profile of a unit step and its slope at u pixels inside the edge, for |u| up to
// `reach` (beyond: 0 outside, a straight continuation inside). Fits many rays' edges quickly.
class LimbTemplate {
  public:
    LimbTemplate(const LimbShape& shape, double radius, double reach);
    const LimbShape& shape() const { return shape_; }
    // The profile and its slope by u.
    std::pair<double, double> at(double u) const;

  private:
    LimbShape shape_;
    double reach_;
    std::vector<std::pair<double, double>> table_;
};

// The edge alone, for a known shape; none when it does not settle near the guess.
std::optional<LimbEdgeFit> FitLimbEdge(const RayProfile& profile, double edgeGuess,
                                       const LimbTemplate& limb);

// How far inside the edge a limb of this shape falls most steeply once smoothed further by a
// Gaussian of sigma `smoothing` pixels: where a search for the steepest fall finds it.
double SteepestFallInside(const LimbShape& shape, double smoothing);

}  // namespace varno
