// The blurred limb model: its edge and shape recovered from profiles blurred by brute force,
// and where its steepest fall lies against the first-order theory.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Unit2/LimbEdgeModel.h"

namespace varno {
namespace {

struct Limb {
    double edge;  // and the disk's radius
    double sky;
    double step;
    double root;  // brightness above the step per sqrt(pixel) inside the edge
    double ramp;  // per pixel
    double blur;
};

// The limb's profile blurred by summing the sharp profile over a fine grid under the Gaussian,
// independent of the model's closed forms; samples every `step` pixels from `first`.
std::vector<double> BlurredProfile(const Limb& limb, double first, double step, int count) {
    std::vector<double> values;
    constexpr double kFine = 1.0 / 512.0;
    for (int i = 0; i < count; ++i) {
        const double x = first + i * step;
        double sum = 0.0;
        double weights = 0.0;
        const int reach = static_cast<int>(8.0 * limb.blur / kFine);
        for (int k = -reach; k <= reach; ++k) {
            const double v = k * kFine;
            const double w = std::exp(-0.5 * v * v / (limb.blur * limb.blur));
            const double u = limb.edge - (x + v);
            const double sharp =
                limb.sky + (u > 0.0
                                ? limb.step + limb.root * std::sqrt(u - u * u / (2.0 * limb.edge)) +
                                      limb.ramp * u
                                : 0.0);
            sum += w * sharp;
            weights += w;
        }
        values.push_back(sum / weights);
    }
    return values;
}

TEST(LimbEdgeModelTest, FindsTheEdgeAndShapeOfBlurredLimbs) {
    const Limb limbs[] = {
        {100.37, 8.0, 150.0, 0.0, 0.0, 0.6},     // flat and sharp
        {100.37, 8.0, 23.0, 29.0, 0.5, 0.6},     // strongly darkened, small disk
        {201.81, 8.0, 23.0, 29.0, 0.5, 3.0},     // the same, blurred
        {60.12, 255.0, -160.0, 20.0, 0.2, 1.5},  // darker than a bright sky
    };
    for (const Limb& limb : limbs) {
        const double first = limb.edge - 16.0;
        const std::vector<double> values = BlurredProfile(limb, first, 0.5, 61);
        const RayProfile profile{values, first, 0.5};
        const std::optional<LimbEdgeFit> free = FitLimbEdgeAndShape(profile, limb.edge - 1.2);
        ASSERT_TRUE(free) << limb.edge;
        EXPECT_NEAR(free->edge, limb.edge, 0.002);
        EXPECT_NEAR(free->shape.blur, limb.blur, 0.002);
        // The model's root is mu's to its second term: the shares come out within a percent.
        EXPECT_NEAR(free->shape.sqrtShare, limb.root / limb.step,
                    0.002 + 0.01 * std::abs(limb.root / limb.step));
        EXPECT_NEAR(free->height, limb.step, 0.005 * std::abs(limb.step));
        const LimbShape shape{limb.blur, limb.root / limb.step, limb.ramp / limb.step};
        const LimbTemplate tabled(shape, limb.edge, 40.0);
        const std::optional<LimbEdgeFit> fixed = FitLimbEdge(profile, limb.edge + 1.5, tabled);
        ASSERT_TRUE(fixed) << limb.edge;
        EXPECT_NEAR(fixed->edge, limb.edge, 0.002);
    }
}

TEST(LimbEdgeModelTest, SteepestFallLiesInsideTheEdgeAsTheFirstOrderTheorySays) {
    // A slope g inside a step of 1, blurred by s in all: the fall peaks g s^2 inside the edge.
    const double s2 = 1.2 * 1.2 + 1.0;
    EXPECT_NEAR(SteepestFallInside({1.2, 0.0, 0.01}, 1.0), 0.01 * s2, 0.0005);
    // A rise of a sqrt(u): the slope's average under the weight u exp(-u^2 / 2 s^2) / s^2,
    // 2^(-5/4) Gamma(3/4) a s^1.5.
    const double s = std::sqrt(s2);
    const double expected = std::pow(2.0, -1.25) * std::tgamma(0.75) * 0.02 * std::pow(s, 1.5);
    EXPECT_NEAR(SteepestFallInside({1.2, 0.02, 0.0}, 1.0), expected, 0.02 * expected);
    EXPECT_NEAR(SteepestFallInside({0.5, 0.0, 0.0}, 1.0), 0.0, 1e-6);
}

}  // namespace
}  // namespace varno
