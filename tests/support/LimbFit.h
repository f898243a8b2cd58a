// A sub-pixel measure of a disk in a picture, for judging resampling: the limb found on many
// rays where the brightness crosses a level, and a least-squares circle through those points.
#pragma once

#include "Unit2/Image.h"

namespace varno::testing {

struct MeasuredDisk {
    double x = 0.0;  // centre, pixels from the top-left pixel's centre
    double y = 0.0;
    double radius = 0.0;
};

// Walks 720 rays outwards from (x, y) between radius - reach and radius + reach, reading the
// green channel bilinearly every 1/64 pixel, and takes the first fall through level on each,
// placed by linear interpolation; then fits a circle to the points by algebraic least squares
// (Kasa). A flat disk with an anti-aliased limb crosses half-way between disk and sky on its
// true edge.
MeasuredDisk MeasureDisk(const Image& picture, double x, double y, double radius, double level,
                         double reach = 6.0);

}  // namespace varno::testing
