// Where a point of the Sun's surface lies in a picture: the orthographic projection of the
// fitted disk with the Sun's tilt (B0), its axis' position angle (P) and the sky's
// orientation in the picture, and how turns, flips and cuts carry that geometry along.
#pragma once

#include <optional>

#include "Unit2/DiskTypes.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SkyOrientation.h"

namespace varno {

struct HeliographicGeometry {
    DiskFit disk;        // centre and radius in the picture's pixels
    double B0 = 0.0;     // heliographic latitude of the disk centre, degrees
    double P = 0.0;      // position angle of the rotation axis, degrees east of north
    SkyOrientation sky;  // celestial north in the picture, mirrored or not
    // Longitudes are counted from this one westwards: 0 counts from the central meridian;
    // L0 of the moment gives Carrington longitudes.
    double centralLongitude = 0.0;
};

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// The picture position of heliographic latitude and longitude (degrees; longitude grows
// towards the west limb), or nothing when the point lies on the far side of the Sun.
std::optional<PlanePoint> ProjectHeliographic(double latitude, double longitude,
                                                const HeliographicGeometry& geometry);

// The same, and where a point on the far side would lie (for the limb crossing): z > 0 on the
// visible side, z = 0 on the limb, in units of the radius.
struct ProjectedPoint {
    PlanePoint point;
    double z = 0.0;
};
ProjectedPoint ProjectAnywhere(double latitude, double longitude,
                               const HeliographicGeometry& geometry);

// Where solar north points in the picture, counter-clockwise from up.
double SolarNorthAngle(const HeliographicGeometry& geometry);

// The geometry after an exact turn of a picture of width x height pixels (before the turn).
HeliographicGeometry GeometryAfterTurn(const HeliographicGeometry& geometry, PictureTurn turn,
                                       int width, int height);

// After a resampled turn about the disk centre, clockwise by degrees (the centre stays).
HeliographicGeometry GeometryAfterRotation(const HeliographicGeometry& geometry,
                                           double clockwiseDegrees);

// After one press of "Rotate Image" with the plan on a picture of width x height pixels.
HeliographicGeometry GeometryAfterPlan(const HeliographicGeometry& geometry,
                                       const RotationPlan& plan, int width, int height);

// After a cut whose pixel (0, 0) was the picture's (originX, originY).
HeliographicGeometry GeometryAfterCut(const HeliographicGeometry& geometry, double originX,
                                      double originY);

}  // namespace varno
