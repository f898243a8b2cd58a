// Ray crossings and a Kasa circle fit: a yardstick independent of the program's own finder.
#include "LimbFit.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace varno::testing {
namespace {

// Samples the green channel by bilinear interpolation between the four surrounding pixels. Pixels
// outside the picture count as 0, so a limb at the frame's edge still gives a downward crossing.
double GreenAt(const Image& picture, double x, double y) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto u = static_cast<int>(fx);
    const auto v = static_cast<int>(fy);
    const double ax = x - fx;
    const double ay = y - fy;
    const auto g = [&](int i, int j) {
        return picture.contains(i, j) ? double(GreenOf(picture.pixel(i, j))) : 0.0;
    };
    return (1 - ay) * ((1 - ax) * g(u, v) + ax * g(u + 1, v)) +
           ay * ((1 - ax) * g(u, v + 1) + ax * g(u + 1, v + 1));
}

// Solves the 3 x 3 system by Cramer's rule.
std::array<double, 3> Solve3(const std::array<std::array<double, 4>, 3>& m) {
    const auto det = [](double a, double b, double c, double d, double e, double f, double g,
                        double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double d = det(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1],
                         m[2][2]);
    // Each unknown is the determinant with its column replaced by the right-hand column m[i][3],
    // divided by the system's determinant.
    std::array<double, 3> r{};
    for (int k = 0; k < 3; ++k) {
        std::array<std::array<double, 3>, 3> a{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                a[i][j] = j == k ? m[i][3] : m[i][j];
            }
        }
        r[k] = det(a[0][0], a[0][1], a[0][2], a[1][0], a[1][1], a[1][2], a[2][0], a[2][1],
                   a[2][2]) /
               d;
    }
    return r;
}

}  // namespace

// Casts 720 rays from the guessed centre, one every half degree. On each ray it finds where the
// green level first falls through level between radius - reach and radius + reach, then fits a
// circle to those points.
MeasuredDisk MeasureDisk(const Image& picture, double x, double y, double radius, double level,
                         double reach) {
    constexpr int kRays = 720;
    constexpr double kStep = 1.0 / 64.0;
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i < kRays; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kRays;
        const double dx = std::cos(a);
        const double dy = std::sin(a);
        double previous = GreenAt(picture, x + dx * (radius - reach), y + dy * (radius - reach));
        for (double r = radius - reach + kStep; r <= radius + reach; r += kStep) {
            const double value = GreenAt(picture, x + dx * r, y + dy * r);
            if (previous >= level && value < level) {
                // Interpolates linearly between the two samples: with previous 200, value 100 and
                // level 150, t is 0.5 and the crossing lies half a step back.
                const double t = (previous - level) / (previous - value);
                const double at = r - kStep + t * kStep;
                points.push_back({x + dx * at, y + dy * at});
                break;
            }
            previous = value;
        }
    }
    // Fewer than 360 crossings means the guess or the level misses most of the limb.
    if (points.size() < kRays / 2) {
        throw std::runtime_error("MeasureDisk: the limb was not found on most rays");
    }
    // x^2 + y^2 = 2 a x + 2 b y + c, in coordinates about the starting centre.
    std::array<std::array<double, 4>, 3> m{};
    // Accumulates the normal equations of the least-squares fit, working relative to the starting
    // centre so the sums stay small.
    for (const auto& p : points) {
        const double px = p[0] - x;
        const double py = p[1] - y;
        const std::array<double, 3> row{px, py, 1.0};
        const double rhs = px * px + py * py;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                m[i][j] += row[i] * row[j];
            }
            m[i][3] += row[i] * rhs;
        }
    }
    const auto s = Solve3(m);
    const double a = s[0] / 2.0;
    const double b = s[1] / 2.0;
    // The solution holds 2a, 2b and c, so the centre moves by half of each of the first two, and
    // the radius is the square root of c + a² + b².
    return {x + a, y + b, std::sqrt(s[2] + a * a + b * b)};
}

}  // namespace varno::testing
