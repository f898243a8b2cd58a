// FindSolarDisk: the limb search along 360 rays and the circle fit with outlier rejection.
#pragma once

#include <string_view>

#include "Unit2/DiskTypes.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Image.h"

namespace varno {

// What the user is told when the analysis leaves no edge point.
inline constexpr std::string_view kNoDiskFound = "Edge of solar disk could not be found.";

// Searches the limb of the solar disk in the picture and fits a circle to it, overwriting
// table and fit. Returns whether an edge point was left after the fit; when none was, the
// table holds only (0, 0, EdgeNone) entries and the fit its last finite values. Shows nothing.
bool FindSolarDisk(const Image& picture, EdgeTable& table, DiskFit& fit);

// The same analysis of the grey version of a coloured picture (the picture after
// ConvertToGrey), reading only the pixels it needs instead of converting all of them.
bool FindSolarDiskInGrey(const Image& picture, EdgeTable& table, DiskFit& fit);

// Both on the 8-bit view of a deep picture, read only where the analysis looks.
bool FindSolarDisk(const NarrowingView& picture, EdgeTable& table, DiskFit& fit);
bool FindSolarDiskInGrey(const NarrowingView& picture, EdgeTable& table, DiskFit& fit);

}  // namespace varno
