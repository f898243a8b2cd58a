// Synthetic Suns with a known disk in the situations that make a limb hard to find: shared by
// the finder's tests and its benchmark.
#pragma once

#include <string>
#include <vector>

#include "SyntheticSun.h"

namespace varno::testing {

struct HardSun {
    std::string name;
    SunOptions options;
    bool clean = false;    // no disturbance: the finder must be at its most exact
    int deepMaxLevel = 0;  // > 0: drawn as a deep picture with this largest level
};

// Clean dark sky, bright sky, corona, seeing blur, prominences, plage and limb spots, a cloud band,
// vignetting, low contrast, a partial eclipse and a crescent, disks cut by the frame, 12-bit deep
// data and colour; width x height pictures, the disk about 0.35 of the shorter side in radius.
std::vector<HardSun> HardSuns(int width = 800, int height = 600);

}  // namespace varno::testing
