// Sky orientation arithmetic: parallactic angle, turns and flips, north up.
#include "Unit2/SkyOrientation.h"

#include <cmath>
#include <numbers>

#include "Unit2/SolarEphemeris.h"

namespace varno {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

double NormalisedAngle(double degrees) {
    double angle = std::fmod(degrees, 360.0);
    if (angle <= -180.0) {
        angle += 360.0;
    } else if (angle > 180.0) {
        angle -= 360.0;
    }
    return angle;
}

double ParallacticAngle(double utcSeconds, const ObservingSite& site) {
    const SolarEphemeris sun = SolarEphemerisAt(utcSeconds);
    const double localSidereal =
        GreenwichSiderealDegrees(JulianDayOf(utcSeconds)) + site.longitude;
    const double hourAngle = (localSidereal - sun.rightAscension) * kDegree;
    const double latitude = site.latitude * kDegree;
    const double declination = sun.declination * kDegree;
    // tan q = sin H / (tan phi cos delta - sin delta cos H), written without the tangent so
    // that the poles of the Earth give an answer.
    return std::atan2(std::sin(hourAngle) * std::cos(latitude),
                      std::sin(latitude) * std::cos(declination) -
                          std::cos(latitude) * std::sin(declination) * std::cos(hourAngle)) /
           kDegree;
}

SkyOrientation CameraSky(double cameraAngle, const std::optional<ObservingSite>& site,
                         double utcSeconds) {
    SkyOrientation sky{cameraAngle, false};
    if (site) {
        sky.northAngle -= ParallacticAngle(utcSeconds, *site);
    }
    sky.northAngle = NormalisedAngle(sky.northAngle);
    return sky;
}

double SolarNorthAngle(const SkyOrientation& sky, double P) {
    return NormalisedAngle(sky.mirrored ? sky.northAngle - P : sky.northAngle + P);
}

double NorthUpRotation(const SkyOrientation& sky, double P) {
    // Turning clockwise by the angle where solar north points brings it up.
    return SolarNorthAngle(sky, P);
}

SkyOrientation SkyAfterRotation(const SkyOrientation& sky, double clockwiseDegrees) {
    return {NormalisedAngle(sky.northAngle - clockwiseDegrees), sky.mirrored};
}

SkyOrientation SkyAfterTurn(const SkyOrientation& sky, PictureTurn turn) {
    switch (turn) {
        case PictureTurn::Flip:  // up becomes down: a direction a goes to 180 - a
            return {NormalisedAngle(180.0 - sky.northAngle), !sky.mirrored};
        case PictureTurn::Mirror:  // left becomes right: a goes to -a
            return {NormalisedAngle(-sky.northAngle), !sky.mirrored};
        case PictureTurn::QuarterClockwise:
            return SkyAfterRotation(sky, 90.0);
        case PictureTurn::QuarterCounterClockwise:
            return SkyAfterRotation(sky, -90.0);
        case PictureTurn::Half:
            break;
    }
    return SkyAfterRotation(sky, 180.0);
}

SkyOrientation SkyAfterPlan(const SkyOrientation& sky, const RotationPlan& plan) {
    SkyOrientation turned = sky;
    if (plan.residual) {
        turned = SkyAfterRotation(turned, *plan.residual);
    }
    for (const PictureTurn turn : plan.turns) {
        turned = SkyAfterTurn(turned, turn);
    }
    return turned;
}

}  // namespace varno
