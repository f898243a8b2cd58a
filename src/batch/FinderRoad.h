// The road of one picture with a chosen disk finder: the classic finder takes the window's road
// unchanged, the precise one the same steps with its own fit at every analysis.
#pragma once

#include "Unit2/DiskFinder.h"
#include "batch/PictureRoad.h"

namespace varno::batch {

// As CreateFromPicture, every analysis (the input's, after the turn, the output's) made by
// `finder`. For the classic finder it is CreateFromPicture itself. The overlays of the precise
// finder are its kept points as crosses and its circle.
CreatedOutput CreateWithFinder(Image picture, const OutputOptions& options, bool rotate,
                               Finder finder);

}  // namespace varno::batch
