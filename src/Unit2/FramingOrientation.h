// The Sun's orientation through exact framing: how the framing's turn, mirror and flip move
// the sky, the framing turn that also brings solar north up, and the heliographic geometry of
// the framed output, so that the grid and compass drawn on it stay true.
#pragma once

#include "Unit2/FramedOutput.h"
#include "Unit2/Framing.h"
#include "Unit2/HeliographicProjection.h"
#include "Unit2/SkyOrientation.h"

namespace varno {

// The sky after the framing's turn: the clockwise turn first, then the mirror and the flip.
SkyOrientation SkyAfterFraming(const SkyOrientation& sky, const FramingTurn& turn);

// The turn with solar north brought up after it, folded into the same pass.
FramingTurn WithNorthUp(const FramingTurn& turn, const SkyOrientation& sky, double P);

// The geometry on the output of the request: the disk's centre carried through the framing
// map, its radius scaled, the sky turned, mirrored and flipped as the pixels were.
HeliographicGeometry GeometryAfterFraming(const HeliographicGeometry& geometry,
                                          const FramingRequest& request);

}  // namespace varno
