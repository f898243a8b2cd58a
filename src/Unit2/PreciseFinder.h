// The precise disk finder: limb points to a fraction of a pixel along many rays, and a circle
// fit that outliers (corona, prominences, the Moon's limb, the picture's frame) cannot pull.
// Works on any picture at its full depth, colour or grey.
#pragma once

#include <optional>
#include <vector>

#include "Unit2/DiskTypes.h"
#include "Unit2/FitQuality.h"
#include "Unit2/Image.h"

namespace varno {

struct LimbPoint {
    double x = 0.0;  // pixels of the picture, counted from 0
    double y = 0.0;
    bool kept = false;  // used by the final fit; false: rejected as off the circle
};

struct PreciseDisk {
    DiskFit fit;
    std::vector<LimbPoint> points;  // every limb point of the last search, kept or rejected
    FitQuality quality;
};

// None when the picture shows no disk that enough limb points agree on.
std::optional<PreciseDisk> FindDiskPrecisely(const Image& picture);
std::optional<PreciseDisk> FindDiskPrecisely(const DeepImage& picture);

// The kept points as a table of whole-pixel points, at most one per whole degree (the nearest
// in angle), in the table's own directions: for the crosses of the overlay and the JSON.
EdgeTable EdgeTableOf(const PreciseDisk& disk);

}  // namespace varno
