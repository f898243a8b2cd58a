// Correcting the found disk by hand: which part of the circle the pointer holds, where a drag
// moves it, and the nudges of centre and radius by the arrow keys.
#pragma once

#include "Unit2/DiskTypes.h"
#include "Unit2/PictureView.h"

namespace varno {

// What a press on the picture takes hold of.
enum class FitHandle { None, Centre, Rim };

// The centre when the point lies within `reach` picture pixels of it, else the rim when the
// point lies within `reach` of the circle, else nothing. A small circle whose rim lies within
// reach of its centre is held by the centre.
FitHandle HandleAt(const DiskFit& fit, PicturePoint point, double reach);

// The fit while the handle taken at `from` is dragged to `to`: the centre follows the pointer
// by the same distance; the rim passes through the pointer (radius at least kSmallestRadius).
DiskFit DraggedFit(const DiskFit& start, FitHandle handle, PicturePoint from, PicturePoint to);

inline constexpr double kSmallestRadius = 0.5;

// One arrow key: the centre moves by (dx, dy) steps; with `radius` the radius grows by dx - dy
// steps instead (right and up make it larger). `step` is 1 or 0.1 pixel.
DiskFit NudgedFit(const DiskFit& fit, int dx, int dy, bool radius, double step);

}  // namespace varno
