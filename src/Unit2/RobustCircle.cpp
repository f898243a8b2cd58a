// Consensus, algebraic and robust geometric circle fits.
#include "Unit2/RobustCircle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace varno {
namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;
using Vector3 = std::array<double, 3>;

// Solves A s = b by Cramer's rule; none when A is (nearly) singular.
std::optional<Vector3> Solve3(const Matrix3& a, const Vector3& b) {
    // Cofactor expansion of a 3 x 3 determinant along its first row, used for both the system's
    // determinant and each of Cramer's numerators.
    const auto det = [](const Matrix3& m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    double norm = 0.0;
    for (const auto& row : a) {
        for (const double v : row) {
            norm = std::max(norm, std::abs(v));
        }
    }
    // The threshold grows with the cube of the largest entry, as a 3 x 3 determinant does: entries
    // near 1000 give a cut-off of 1e-14 x 1e9 = 1e-5. An all-zero matrix gives 0 <= 0 and so no
    // solution, and a NaN or infinite determinant is rejected too.
    if (!std::isfinite(d) || std::abs(d) <= 1e-14 * norm * norm * norm) {
        return std::nullopt;
    }
    Vector3 s{};
    // Cramer's rule: component c is the determinant with column c replaced by b, divided by d.
    for (std::size_t c = 0; c < 3; ++c) {
        Matrix3 m = a;
        for (std::size_t r = 0; r < 3; ++r) {
            m[r][c] = b[r];
        }
        s[c] = det(m) / d;
    }
    return s;
}

// Median absolute residual, taken about zero rather than about the residuals' median, times
// 1.4826, which makes it estimate the standard deviation of normally spread residuals. No
// residuals give 0.
double RobustScale(const std::vector<double>& residuals) {
    std::vector<double> absolute(residuals.size());
    std::transform(residuals.begin(), residuals.end(), absolute.begin(),
                   [](double v) { return std::abs(v); });
    return 1.4826 * MedianOf(std::move(absolute));
}

}  // namespace

// Signed: positive outside the circle, negative inside.
double CircleResidual(const Circle& circle, Point2 p) {
    return std::hypot(p.x - circle.x, p.y - circle.y) - circle.r;
}

std::optional<Circle> CircleThrough(Point2 a, Point2 b, Point2 c) {
    const double bx = b.x - a.x;
    const double by = b.y - a.y;
    const double cx = c.x - a.x;
    const double cy = c.y - a.y;
    // d is twice the cross product of b - a and c - a, so it is zero for collinear or repeated
    // points. d^2 = 4 |b-a|^2 |c-a|^2 sin^2 of the angle at a, so the test rejects angles whose
    // squared sine is below 2.5e-13. Example: a (0, 0), b (2, 0), c (0, 2) give d = 8 and centre
    // (1, 1) with radius sqrt 2.
    const double d = 2.0 * (bx * cy - by * cx);
    const double scale = (bx * bx + by * by) * (cx * cx + cy * cy);
    if (d == 0.0 || d * d < 1e-12 * scale) {
        return std::nullopt;
    }
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    return Circle{a.x + ux, a.y + uy, std::hypot(ux, uy)};
}

std::optional<Circle> AlgebraicCircleFit(std::span<const Point2> points) {
    if (points.size() < 3) {
        return std::nullopt;
    }
    // Working about the mean of the points keeps u and v small, which keeps the sums in the normal
    // equations well scaled.
    double mx = 0.0;
    double my = 0.0;
    for (const Point2 p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= static_cast<double>(points.size());
    my /= static_cast<double>(points.size());
    // Normal equations of u^2 + v^2 + D u + E v + F = 0 in u = x - mx, v = y - my.
    Matrix3 a{};
    Vector3 b{};
    for (const Point2 p : points) {
        const double u = p.x - mx;
        const double v = p.y - my;
        const double z = u * u + v * v;
        const std::array<double, 3> row{u, v, 1.0};
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t c = 0; c < 3; ++c) {
                a[r][c] += row[r] * row[c];
            }
            b[r] -= row[r] * z;
        }
    }
    const std::optional<Vector3> s = Solve3(a, b);
    if (!s) {
        return std::nullopt;
    }
    // From u^2 + v^2 + D u + E v + F = 0 the centre is (-D/2, -E/2) and r^2 = cu^2 + cv^2 - F.
    const double cu = -(*s)[0] / 2.0;
    const double cv = -(*s)[1] / 2.0;
    const double rr = cu * cu + cv * cv - (*s)[2];
    // Written as !(rr > 0) so that a NaN is rejected as well as a zero or negative value.
    if (!(rr > 0.0) || !std::isfinite(rr)) {
        return std::nullopt;
    }
    return Circle{mx + cu, my + cv, std::sqrt(rr)};
}

std::optional<Consensus> ConsensusCircle(std::span<const Point2> points,
                                         const ConsensusLimits& limits) {
    const auto n = static_cast<std::uint32_t>(points.size());
    if (n < 3) {
        return std::nullopt;
    }
    // The same seed and the same points always give the same result.
    std::mt19937 random(limits.seed);
    const auto supportOf = [&](const Circle& circle) {
        int support = 0;
        for (const Point2 p : points) {
            support += std::abs(CircleResidual(circle, p)) <= limits.tolerance ? 1 : 0;
        }
        return support;
    };
    std::optional<Consensus> best;
    for (int round = 0; round < limits.rounds; ++round) {
        const std::uint32_t i = random() % n;
        const std::uint32_t j = random() % n;
        const std::uint32_t k = random() % n;
        // A draw that repeats an index uses up its round, so rounds counts attempts, not circles
        // tried.
        if (i == j || j == k || i == k) {
            continue;
        }
        const std::optional<Circle> circle = CircleThrough(points[i], points[j], points[k]);
        if (!circle || circle->r < limits.minRadius || circle->r > limits.maxRadius) {
            continue;
        }
        const int support = supportOf(*circle);
        // Strictly greater keeps the earliest of equally supported circles.
        if (!best || support > best->support) {
            best = Consensus{*circle, support};
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // The supporters fix the circle better than any three of them.
    std::vector<Point2> supporters;
    for (const Point2 p : points) {
        if (std::abs(CircleResidual(best->circle, p)) <= limits.tolerance) {
            supporters.push_back(p);
        }
    }
    if (const std::optional<Circle> refined = AlgebraicCircleFit(supporters)) {
        if (refined->r >= limits.minRadius && refined->r <= limits.maxRadius) {
            const int support = supportOf(*refined);
            // The refit is kept on equal support as well, so it wins ties against the three-point
            // circle.
            if (support >= best->support) {
                best = Consensus{*refined, support};
            }
        }
    }
    return best;
}

std::optional<RobustCircleFit> FitCircleTukey(std::span<const Point2> points, Circle start,
                                              double minScale) {
    constexpr double kTukey = 4.685;
    constexpr int kIterations = 40;
    if (points.size() < 3) {
        return std::nullopt;
    }
    RobustCircleFit fit{start, 0.0, std::vector<double>(points.size())};
    const auto measure = [&] {
        for (std::size_t i = 0; i < points.size(); ++i) {
            fit.residuals[i] = CircleResidual(fit.circle, points[i]);
        }
        // minScale keeps the limit positive when nearly all residuals are zero.
        fit.scale = std::max(minScale, RobustScale(fit.residuals));
    };
    measure();
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        // Tukey biweight: residuals at or beyond 4.685 scales get weight 0. With scale 1, a
        // residual of 2.3425 gives u = 0.5 and w = 0.75^2 = 0.5625.
        const double limit = kTukey * fit.scale;
        Matrix3 a{};
        Vector3 g{};
        int weighted = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double u = fit.residuals[i] / limit;
            if (std::abs(u) >= 1.0) {
                continue;
            }
            const double w = (1.0 - u * u) * (1.0 - u * u);
            const double dx = points[i].x - fit.circle.x;
            const double dy = points[i].y - fit.circle.y;
            const double d = std::hypot(dx, dy);
            // A point at the centre has no defined direction, so it gets no gradient.
            if (d == 0.0) {
                continue;
            }
            // Derivatives of d - r by x0, y0, r.
            const std::array<double, 3> j{-dx / d, -dy / d, -1.0};
            for (std::size_t r = 0; r < 3; ++r) {
                for (std::size_t c = 0; c < 3; ++c) {
                    a[r][c] += w * j[r] * j[c];
                }
                // Accumulating A = J^T W J and g = -J^T W r makes the solved step a weighted
                // Gauss-Newton step.
                g[r] -= w * j[r] * fit.residuals[i];
            }
            ++weighted;
        }
        // Fewer than three weighted points cannot fix three unknowns.
        if (weighted < 3) {
            return std::nullopt;
        }
        const std::optional<Vector3> step = Solve3(a, g);
        if (!step) {
            return std::nullopt;
        }
        fit.circle.x += (*step)[0];
        fit.circle.y += (*step)[1];
        fit.circle.r += (*step)[2];
        if (!std::isfinite(fit.circle.x) || !std::isfinite(fit.circle.y) || !(fit.circle.r > 0.0)) {
            return std::nullopt;
        }
        // Measuring before the convergence test makes the returned residuals and scale belong to
        // the returned circle.
        measure();
        // The loop stops once the step's summed absolute size drops below 1e-7, or after 40
        // iterations.
        if (std::abs((*step)[0]) + std::abs((*step)[1]) + std::abs((*step)[2]) < 1e-7) {
            break;
        }
    }
    return fit;
}

// Takes the vector by value, so nth_element reorders only the copy. An even count gives the upper
// middle value, e.g. {1, 2, 3, 4} gives 3. An empty vector gives 0.
double MedianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace varno
