// The blurred limb-darkened edge and its least-squares fit (Levenberg-Marquardt).
#include "Unit2/LimbEdgeModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace varno {
namespace {

double Gauss(double t) {
    return std::exp(-0.5 * t * t) * (0.5 * std::numbers::inv_sqrtpi * std::numbers::sqrt2);
}

double GaussBelow(double t) {
    return 0.5 * std::erfc(-t / std::numbers::sqrt2);
}

// F(t), the square root blurred by the unit Gaussian: the integral over v > 0 of sqrt(v) times
// Gauss(t - v); its first two derivatives; and the same blur of v^1.5, whose derivative is
// 1.5 F. Tabled on [-kLow, kHigh], beyond by series.
class BlurredRoot {
  public:
    BlurredRoot() {
        for (std::size_t i = 0; i < kSize; ++i) {
            const double t = -kLow + static_cast<double>(i) / kPerUnit;
            // v = w * w takes the root's kink out of the integrand; Simpson's rule in w.
            const double top = std::sqrt(std::max(t, 0.0) + 10.0);
            constexpr int kIntervals = 400;
            const double h = top / kIntervals;
            double f = 0.0;
            double f1 = 0.0;
            double f2 = 0.0;
            double g32 = 0.0;
            for (int k = 0; k <= kIntervals; ++k) {
                const double w = k * h;
                const double weight = (k == 0 || k == kIntervals) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
                const double g = Gauss(t - w * w);
                f += weight * 2.0 * w * w * g;
                f1 += weight * g;
                f2 -= weight * (t - w * w) * g;
                g32 += weight * 2.0 * w * w * w * w * g;
            }
            values_[i] = {f * h / 3.0, f1 * h / 3.0, f2 * h / 3.0, g32 * h / 3.0};
        }
    }

    // F, F', F'' and the blurred v^1.5 at t.
    std::array<double, 4> at(double t) const {
        if (t <= -kLow) {
            return {0.0, 0.0, 0.0, 0.0};
        }
        if (t >= kHigh) {
            const double root = std::sqrt(t);
            const double inverse = 1.0 / t;
            const double i15 = inverse / root;  // t^-1.5
            const double i35 = i15 * inverse * inverse;
            return {root - i15 / 8.0 - 15.0 / 128.0 * i35,
                    0.5 / root + 3.0 / 16.0 * i15 * inverse + 105.0 / 256.0 * i35 * inverse,
                    -0.25 * i15 - 15.0 / 32.0 * i35,
                    t * root + 0.375 / root + 0.0703125 * i15 * inverse};
        }
        const double x = (t + kLow) * kPerUnit;
        const auto i = std::min(static_cast<std::size_t>(x), kSize - 2);
        const double f = x - static_cast<double>(i);
        const auto& a = values_[i];
        const auto& b = values_[i + 1];
        constexpr double h = 1.0 / kPerUnit;
        // Cubic Hermite for F (slopes F') and for F' (slopes F''); F'' linearly.
        const double h00 = (1.0 + 2.0 * f) * (1.0 - f) * (1.0 - f);
        const double h10 = f * (1.0 - f) * (1.0 - f);
        const double h01 = f * f * (3.0 - 2.0 * f);
        const double h11 = f * f * (f - 1.0);
        return {h00 * a[0] + h10 * h * a[1] + h01 * b[0] + h11 * h * b[1],
                h00 * a[1] + h10 * h * a[2] + h01 * b[1] + h11 * h * b[2], a[2] + f * (b[2] - a[2]),
                h00 * a[3] + h10 * h * 1.5 * a[0] + h01 * b[3] + h11 * h * 1.5 * b[0]};
    }

  private:
    static constexpr double kLow = 9.0;
    static constexpr double kHigh = 9.0;
    static constexpr double kPerUnit = 32.0;
    static constexpr std::size_t kSize = static_cast<std::size_t>((kLow + kHigh) * kPerUnit) + 1;
    std::array<std::array<double, 4>, kSize> values_{};
};

const BlurredRoot& Root() {
    static const BlurredRoot root;
    return root;
}

// The three parts of a blurred limb at u pixels inside the edge, blur s, at distance r from the
// disk's centre: the step, the root and the ramp; with their derivatives by u and by s. The
// root is sqrt(u - u^2 / (2 r)), as mu on a sphere, to its second term: sqrt(u) - u^1.5 / 4 r.
struct Parts {
    std::array<double, 3> value;
    std::array<double, 3> byU;
    std::array<double, 3> byS;
};

Parts PartsAt(double u, double s, double r) {
    const double t = u / s;
    const double root = std::sqrt(s);
    const double g = Gauss(t);
    const double below = GaussBelow(t);
    const std::array<double, 4> blurred = Root().at(t);
    const double f = blurred[0];
    const double f1 = blurred[1];
    const double f32 = blurred[3];
    const double curve = 1.0 / (4.0 * r);
    Parts p;
    p.value = {below, root * (f - curve * s * f32), s * (t * below + g)};
    p.byU = {g / s, f1 / root - curve * 1.5 * root * f, below};
    p.byS = {-g * t / s, 0.5 * f / root - f1 * t / root - curve * 1.5 * root * (f32 - f * t), g};
    return p;
}

// Solves a x = b for a small symmetric positive system by Gaussian elimination with pivoting;
// false when it is singular.
template <std::size_t N>
bool Solve(std::array<std::array<double, N>, N> a, std::array<double, N>& b) {
    for (std::size_t c = 0; c < N; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < N; ++r) {
            if (std::abs(a[r][c]) > std::abs(a[pivot][c])) {
                pivot = r;
            }
        }
        if (!(std::abs(a[pivot][c]) > 1e-300)) {
            return false;
        }
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < N; ++r) {
            const double m = a[r][c] / a[c][c];
            for (std::size_t k = c; k < N; ++k) {
                a[r][k] -= m * a[c][k];
            }
            b[r] -= m * b[c];
        }
    }
    for (std::size_t c = N; c-- > 0;) {
        double sum = b[c];
        for (std::size_t k = c + 1; k < N; ++k) {
            sum -= a[c][k] * b[k];
        }
        b[c] = sum / a[c][c];
    }
    return std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); });
}

template <std::size_t N>
using Params = std::array<double, N>;

// A model of the profile is called as model(p, x, gradient): its value at distance x for the
// parameters p, and its derivatives by them in gradient.

// Levenberg-Marquardt from p, until the nonlinear parameters move less than `settle`; the first
// `Linear` parameters are first solved for with the others fixed, since the others' derivatives
// vanish while those are 0.
template <std::size_t N, std::size_t Linear, class Model, class Valid>
std::optional<Params<N>> LeastSquares(const RayProfile& profile, Params<N> p, Model model,
                                      Valid valid, double settle) {
    const auto normal = [&](const Params<N>& at, std::size_t count,
                            std::array<std::array<double, N>, N>& jtj, Params<N>& jtr) {
        jtj = {};
        jtr = {};
        double sum = 0.0;
        for (std::size_t i = 0; i < profile.values.size(); ++i) {
            const double x = profile.first + static_cast<double>(i) * profile.step;
            std::array<double, N> j{};
            const double r = profile.values[i] - model(at, x, j);
            sum += r * r;
            for (std::size_t a = 0; a < count; ++a) {
                jtr[a] += j[a] * r;
                for (std::size_t b = 0; b <= a; ++b) {
                    jtj[a][b] += j[a] * j[b];
                }
            }
        }
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = 0; b < a; ++b) {
                jtj[b][a] = jtj[a][b];
            }
        }
        return sum;
    };
    {
        std::array<std::array<double, N>, N> jtj;
        Params<N> jtr;
        normal(p, Linear, jtj, jtr);
        std::array<std::array<double, Linear>, Linear> a{};
        Params<Linear> b{};
        for (std::size_t r = 0; r < Linear; ++r) {
            b[r] = jtr[r];
            for (std::size_t c = 0; c < Linear; ++c) {
                a[r][c] = jtj[r][c];
            }
        }
        if (!Solve(a, b)) {
            return std::nullopt;
        }
        for (std::size_t r = 0; r < Linear; ++r) {
            p[r] += b[r];
        }
    }
    double lambda = 1e-3;
    std::array<std::array<double, N>, N> jtj;
    Params<N> jtr;
    double cost = normal(p, N, jtj, jtr);
    constexpr int kMostTries = 40;
    for (int tries = 0; tries < kMostTries; ++tries) {
        auto damped = jtj;
        for (std::size_t a = 0; a < N; ++a) {
            damped[a][a] *= 1.0 + lambda;
        }
        Params<N> delta = jtr;
        if (!Solve(damped, delta)) {
            return std::nullopt;
        }
        Params<N> next = p;
        for (std::size_t a = 0; a < N; ++a) {
            next[a] += delta[a];
        }
        if (!valid(next)) {
            lambda *= 10.0;
            continue;
        }
        bool settled = true;
        for (std::size_t a = Linear; a < N; ++a) {
            settled = settled && std::abs(delta[a]) < settle;
        }
        std::array<std::array<double, N>, N> nextJtj;
        Params<N> nextJtr;
        const double nextCost = normal(next, N, nextJtj, nextJtr);
        if (nextCost <= cost) {
            p = next;
            cost = nextCost;
            jtj = nextJtj;
            jtr = nextJtr;
            lambda = std::max(lambda / 4.0, 1e-7);
            if (settled) {
                return p;
            }
        } else if (settled) {
            return p;  // at the minimum, where rounding decides whether a step helps
        } else {
            lambda *= 8.0;
        }
    }
    return p;
}

double Middle(const RayProfile& profile) {
    return profile.first + 0.5 * static_cast<double>(profile.values.size() - 1) * profile.step;
}

bool Inside(const RayProfile& profile, double edge) {
    const double last =
        profile.first + static_cast<double>(profile.values.size() - 1) * profile.step;
    return edge > profile.first + 1.0 && edge < last - 1.0;
}

constexpr double kLeastBlur = 0.1;
constexpr double kMostBlur = 15.0;

}  // namespace

std::optional<LimbEdgeFit> FitLimbEdgeAndShape(const RayProfile& profile, double edgeGuess) {
    if (profile.values.size() < 12) {
        return std::nullopt;
    }
    const double middle = Middle(profile);
    // sky, sky slope, step, root, ramp, edge, blur
    const auto model = [middle](const Params<7>& p, double x, Params<7>& j) {
        const Parts parts = PartsAt(p[5] - x, p[6], p[5]);
        j = {1.0,
             x - middle,
             parts.value[0],
             parts.value[1],
             parts.value[2],
             p[2] * parts.byU[0] + p[3] * parts.byU[1] + p[4] * parts.byU[2],
             p[2] * parts.byS[0] + p[3] * parts.byS[1] + p[4] * parts.byS[2]};
        return p[0] + p[1] * j[1] + p[2] * j[2] + p[3] * j[3] + p[4] * j[4];
    };
    const auto valid = [&](const Params<7>& p) {
        return p[6] >= kLeastBlur && p[6] <= kMostBlur && Inside(profile, p[5]);
    };
    const std::optional<Params<7>> p =
        LeastSquares<7, 5>(profile, {0.0, 0.0, 0.0, 0.0, 0.0, edgeGuess, 1.0}, model, valid, 1e-5);
    if (!p || (*p)[2] == 0.0 || !valid(*p)) {
        return std::nullopt;
    }
    const Params<7>& q = *p;
    return LimbEdgeFit{q[5], {q[6], q[3] / q[2], q[4] / q[2]}, q[2]};
}

constexpr double kTablePerPixel = 32.0;

LimbTemplate::LimbTemplate(const LimbShape& shape, double radius, double reach)
    : shape_(shape), reach_(reach) {
    const auto count = static_cast<std::size_t>(2.0 * reach * kTablePerPixel) + 2;
    table_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double u = -reach + static_cast<double>(i) / kTablePerPixel;
        const Parts parts = PartsAt(u, shape.blur, radius);
        table_.emplace_back(
            parts.value[0] + shape.sqrtShare * parts.value[1] + shape.rampShare * parts.value[2],
            parts.byU[0] + shape.sqrtShare * parts.byU[1] + shape.rampShare * parts.byU[2]);
    }
}

std::pair<double, double> LimbTemplate::at(double u) const {
    if (u <= -reach_) {
        return {0.0, 0.0};
    }
    const double x = (u + reach_) * kTablePerPixel;
    if (x >= static_cast<double>(table_.size() - 1)) {
        const double last = static_cast<double>(table_.size() - 1) / kTablePerPixel - reach_;
        const auto [value, slope] = table_.back();
        return {value + slope * (u - last), slope};
    }
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    const auto [a, da] = table_[i];
    const auto [b, db] = table_[i + 1];
    constexpr double h = 1.0 / kTablePerPixel;
    // Cubic Hermite for the profile, its slope linearly.
    const double h00 = (1.0 + 2.0 * f) * (1.0 - f) * (1.0 - f);
    const double h10 = f * (1.0 - f) * (1.0 - f);
    const double h01 = f * f * (3.0 - 2.0 * f);
    const double h11 = f * f * (f - 1.0);
    return {h00 * a + h10 * h * da + h01 * b + h11 * h * db, da + f * (db - da)};
}

std::optional<LimbEdgeFit> FitLimbEdge(const RayProfile& profile, double edgeGuess,
                                       const LimbTemplate& limb) {
    if (profile.values.size() < 8) {
        return std::nullopt;
    }
    const double middle = Middle(profile);
    // sky, sky slope, step, edge
    const auto model = [&](const Params<4>& p, double x, Params<4>& j) {
        const auto [b, bu] = limb.at(p[3] - x);
        j = {1.0, x - middle, b, p[2] * bu};
        return p[0] + p[1] * j[1] + p[2] * b;
    };
    const double room = 3.0 + 2.0 * limb.shape().blur;
    const auto valid = [&](const Params<4>& p) {
        return Inside(profile, p[3]) && std::abs(p[3] - edgeGuess) <= room;
    };
    const std::optional<Params<4>> p =
        LeastSquares<4, 3>(profile, {0.0, 0.0, 0.0, edgeGuess}, model, valid, 1e-3);
    if (!p || !valid(*p)) {
        return std::nullopt;
    }
    return LimbEdgeFit{(*p)[3], limb.shape(), (*p)[2]};
}

double SteepestFallInside(const LimbShape& shape, double smoothing) {
    const double s = std::sqrt(shape.blur * shape.blur + smoothing * smoothing);
    const double root = std::sqrt(s);
    // The fall per pixel at u inside the edge, for a unit step.
    const auto fall = [&](double u) {
        const double t = u / s;
        return Gauss(t) / s + shape.sqrtShare * Root().at(t)[1] / root +
               shape.rampShare * GaussBelow(t);
    };
    constexpr int kSteps = 400;
    const double from = -2.0 * s;
    const double step = 6.0 * s / kSteps;
    int best = 0;
    for (int i = 1; i <= kSteps; ++i) {
        if (fall(from + i * step) > fall(from + best * step)) {
            best = i;
        }
    }
    if (best == 0 || best == kSteps) {
        return from + best * step;
    }
    const double left = fall(from + (best - 1) * step);
    const double middle = fall(from + best * step);
    const double right = fall(from + (best + 1) * step);
    const double curvature = left - 2.0 * middle + right;
    const double offset = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    return from + (best + offset) * step;
}

}  // namespace varno
