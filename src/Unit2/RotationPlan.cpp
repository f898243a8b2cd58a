// The rotation decision of "Rotate Image" and its application to the reference picture.
#include "Unit2/RotationPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Unit2/Turns.h"

namespace varno {

// Any position counts, so the two-turn plans for bands beyond 270 degrees, whose first turn is a
// quarter, also report true.
bool RotationPlan::turnsAQuarter() const noexcept {
    return std::ranges::any_of(turns, [](PictureTurn turn) {
        return turn == PictureTurn::QuarterClockwise ||
               turn == PictureTurn::QuarterCounterClockwise;
    });
}

// Flip and mirror return before the angle is examined, so their plan keeps the angle as given,
// unchecked, with angleChanged false.
RotationPlan PlanRotation(RotationMode mode, double rotationAngle) {
    RotationPlan plan;
    plan.angle = rotationAngle;
    if (mode == RotationMode::Flip) {
        plan.turns = {PictureTurn::Flip};
        return plan;
    }
    if (mode == RotationMode::Mirror) {
        plan.turns = {PictureTurn::Mirror};
        return plan;
    }
    // Exact comparisons: 90.0000001 is resampled, not turned.
    double a = rotationAngle;
    // Matched before the bands below: 180 left to them would resample a residual of 90 and then
    // turn a clockwise quarter, instead of making one exact half turn.
    if (a == 180.0 || a == -180.0) {
        plan.turns = {PictureTurn::Half};
        return plan;
    }
    if (a == 90.0) {
        plan.turns = {PictureTurn::QuarterClockwise};
        return plan;
    }
    if (a == -90.0) {
        plan.turns = {PictureTurn::QuarterCounterClockwise};
        return plan;
    }
    // Infinity minus 360 is still infinity and its sine is not a number: such an angle, like
    // one that is not a number, has no turn to give.
    if (a == 0.0 || !std::isfinite(a)) {
        return plan;
    }
    // Only one step of 360: 800 becomes 440, which then falls in the last band with a residual of
    // 170.
    if (a > 360.0) {
        a -= 360.0;
    }
    if (a < -360.0) {
        a += 360.0;
    }
    plan.angle = a;
    plan.angleChanged = a != rotationAngle;
    // Bands of 90 degrees, each taking whole turns off the angle: -200 lies below -180, so it
    // resamples -20 and then makes a half turn.
    if (a < -270.0) {
        plan.residual = a + 270.0;
        plan.turns = {PictureTurn::QuarterCounterClockwise, PictureTurn::Half};
    } else if (a < -180.0) {
        plan.residual = a + 180.0;
        plan.turns = {PictureTurn::Half};
    } else if (a < -90.0) {
        plan.residual = a + 90.0;
        plan.turns = {PictureTurn::QuarterCounterClockwise};
    } else if (a <= 90.0) {
        plan.residual = a;
    } else if (a <= 180.0) {
        plan.residual = a - 90.0;
        plan.turns = {PictureTurn::QuarterClockwise};
    } else if (a <= 270.0) {
        plan.residual = a - 180.0;
        plan.turns = {PictureTurn::Half};
    } else {
        plan.residual = a - 270.0;
        plan.turns = {PictureTurn::QuarterClockwise, PictureTurn::Half};
    }
    // Beyond about 5.7e307 degrees the radians overflow and the turn would fill the whole
    // picture with one colour: keep the picture instead.
    if (!std::isfinite(*plan.residual * std::numbers::pi)) {
        plan.residual.reset();
        plan.turns.clear();
    }
    return plan;
}

namespace {

template <typename Picture>
Picture TurnOf(const Picture& picture, PictureTurn turn) {
    switch (turn) {
        case PictureTurn::Flip:
            return Flip(picture);
        case PictureTurn::Mirror:
            return Mirror(picture);
        case PictureTurn::QuarterClockwise:
            return Rotation90(picture, true);
        case PictureTurn::QuarterCounterClockwise:
            return Rotation90(picture, false);
        case PictureTurn::Half:
            return Rotation180(picture);
    }
    // Reached only for a value outside the enumerators, which leaves the picture unchanged.
    return picture;
}

template <typename Picture>
Picture PlanApplied(const Picture& reference, const RotationPlan& plan, const DiskFit& fit,
                    Sampler sampler) {
    // The residual is resampled before any turn, because (fit.X0, fit.Y0) are in the reference
    // picture's coordinates, which a turn would move. SkyAfterPlan follows the same order.
    Picture picture = reference;
    if (plan.residual) {
        picture = ResampleRotation(picture, *plan.residual, fit.X0, fit.Y0, sampler);
    }
    for (const PictureTurn turn : plan.turns) {
        picture = TurnOf(picture, turn);
    }
    return picture;
}

}  // namespace

// Each public overload forwards to the shared template for its picture type.
Image ApplyTurn(const Image& picture, PictureTurn turn) {
    return TurnOf(picture, turn);
}

DeepImage ApplyTurn(const DeepImage& picture, PictureTurn turn) {
    return TurnOf(picture, turn);
}

Image ApplyRotationPlan(const Image& reference, const RotationPlan& plan, const DiskFit& fit,
                        Sampler sampler) {
    return PlanApplied(reference, plan, fit, sampler);
}

DeepImage ApplyRotationPlan(const DeepImage& reference, const RotationPlan& plan,
                            const DiskFit& fit, Sampler sampler) {
    return PlanApplied(reference, plan, fit, sampler);
}

}  // namespace varno
