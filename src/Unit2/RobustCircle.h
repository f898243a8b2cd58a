// Circle fits that hold against outliers: consensus on random triples, an algebraic fit and a
// geometric fit with robust weights. Pure geometry on points; knows nothing of pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace varno {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

struct Circle {
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
};

// The upper median of the values (the lower half's largest for an even count); 0 for none.
double MedianOf(std::vector<double> values);

// Distance of p from the circle line: positive outside, negative inside.
double CircleResidual(const Circle& circle, Point2 p);

// The circle through three points; none when they are (nearly) on one line.
std::optional<Circle> CircleThrough(Point2 a, Point2 b, Point2 c);

// Kasa's algebraic fit (least squares on x^2 + y^2 + Dx + Ey + F = 0), on coordinates taken
// relative to the points' mean for stability. Biased on short arcs, so it only starts the
// geometric fit. None for fewer than three points or points on one line.
std::optional<Circle> AlgebraicCircleFit(std::span<const Point2> points);

// What a consensus search is allowed to accept.
struct ConsensusLimits {
    double tolerance = 1.0;  // a point within this distance of a circle supports it
    double minRadius = 1.0;
    double maxRadius = 1e9;
    int rounds = 400;
    std::uint32_t seed = 12345;  // fixed: the same points give the same circle on every run
};

struct Consensus {
    Circle circle;
    int support = 0;  // points within the tolerance
};

// RANSAC (Fischler and Bolles 1981): circles through random triples of points, the one most
// points lie near wins, then an algebraic fit to its supporters. A triple is drawn from the
// raw output of a Mersenne Twister, so that the result is the same with every standard library.
std::optional<Consensus> ConsensusCircle(std::span<const Point2> points,
                                         const ConsensusLimits& limits);

struct RobustCircleFit {
    Circle circle;
    double scale = 0.0;  // robust spread of the residuals (1.4826 x their median absolute value)
    std::vector<double> residuals;  // of every point, in their order
};

// Geometric least squares (Gauss-Newton on the distances of the points from the circle) with
// Tukey's biweight (c = 4.685 robust spreads), by iteratively reweighted least squares, starting
// from `start`. Points far from the circle get no weight, so they cannot pull it. The spread
// never counts as less than minScale pixels. None when the weighted points cannot fix a circle.
std::optional<RobustCircleFit> FitCircleTukey(std::span<const Point2> points, Circle start,
                                              double minScale);

}  // namespace varno
