// Which way the sky lies in a picture, how turns and flips change that, and the turn that
// brings the Sun's north up.
//
// Angles on the screen are degrees counter-clockwise from up as the picture is seen (x to the
// right, y downwards). The program's rotation angle is the opposite sense: a positive
// RotationAngle turns the picture clockwise on the screen.
#pragma once

#include <optional>

#include "Unit2/RotationPlan.h"

namespace varno {

struct SkyOrientation {
    double northAngle = 0.0;  // where celestial north points, counter-clockwise from up
    // False: east lies 90 degrees counter-clockwise from north, as on the sky seen directly;
    // true: clockwise, a mirror image (a flip or a mirror of the picture, a diagonal).
    bool mirrored = false;

    friend bool operator==(const SkyOrientation&, const SkyOrientation&) = default;
};

// An observer's place on the Earth, degrees: latitude north positive, longitude east positive.
struct ObservingSite {
    double latitude = 0.0;
    double longitude = 0.0;
};

// The parallactic angle of the Sun at the site and moment: the position angle of the zenith
// seen from the Sun's centre, degrees east of north (-180 .. 180); positive after noon.
double ParallacticAngle(double utcSeconds, const ObservingSite& site);

// The sky in a picture as the camera took it. cameraAngle is where celestial north points,
// counter-clockwise from up, for a camera on an equatorial mount. On an alt-azimuth mount
// (a site given) cameraAngle is the same angle for the Sun on the meridian, i.e. with the
// camera's up towards the zenith north lies at cameraAngle - parallactic angle: the sky turns
// clockwise in the picture as the Sun moves west. The picture as taken is not mirrored.
SkyOrientation CameraSky(double cameraAngle, const std::optional<ObservingSite>& site,
                         double utcSeconds);

// Where the north end of the Sun's rotation axis points: P further from celestial north
// towards east.
double SolarNorthAngle(const SkyOrientation& sky, double P);

// The rotation angle (clockwise, -180 < angle <= 180) that turns solar north to up.
double NorthUpRotation(const SkyOrientation& sky, double P);

// The sky after turning the picture clockwise by degrees (about any point).
SkyOrientation SkyAfterRotation(const SkyOrientation& sky, double clockwiseDegrees);

// The sky after one exact turn.
SkyOrientation SkyAfterTurn(const SkyOrientation& sky, PictureTurn turn);

// The sky after one press of "Rotate Image" with the plan: the residual, then the turns.
SkyOrientation SkyAfterPlan(const SkyOrientation& sky, const RotationPlan& plan);

// An angle brought into -180 < angle <= 180.
double NormalisedAngle(double degrees);

}  // namespace varno
