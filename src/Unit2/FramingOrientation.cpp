// Sky and geometry through the framing map.
#include "Unit2/FramingOrientation.h"

namespace varno {

SkyOrientation SkyAfterFraming(const SkyOrientation& sky, const FramingTurn& turn) {
    // The clockwise rotation comes first, then the mirror, then the flip; these do not commute, so
    // this order must match how the pixels are framed.
    SkyOrientation framed = SkyAfterRotation(sky, turn.angle);
    if (turn.mirror) {
        framed = SkyAfterTurn(framed, PictureTurn::Mirror);
    }
    if (turn.flip) {
        framed = SkyAfterTurn(framed, PictureTurn::Flip);
    }
    return framed;
}

FramingTurn WithNorthUp(const FramingTurn& turn, const SkyOrientation& sky, double P) {
    // North-up is measured on the sky as the framing leaves it, after its own mirror and flip, so
    // the extra turn is a plain rotation appended after them.
    const double northUp = NorthUpRotation(SkyAfterFraming(sky, turn), P);
    FramingTurn combined = FollowedBy(turn, {northUp, false, false});
    // Keeps the summed angle in the normalised range after the two rotations add.
    combined.angle = NormalisedAngle(combined.angle);
    return combined;
}

HeliographicGeometry GeometryAfterFraming(const HeliographicGeometry& geometry,
                                          const FramingRequest& request) {
    // The map sends output pixels to picture positions; its inverse carries the disk along.
    const FramingMap map = FramingMapOf(request);
    // Cramer's rule solves picture = c + u (ax, ay) + v (bx, by) for the disk centre's output
    // position (u, v).
    const double determinant = map.ax * map.by - map.bx * map.ay;
    const double dx = geometry.disk.X0 - map.cx;
    const double dy = geometry.disk.Y0 - map.cy;
    HeliographicGeometry framed = geometry;
    framed.disk.X0 = (map.by * dx - map.bx * dy) / determinant;
    framed.disk.Y0 = (map.ax * dy - map.ay * dx) / determinant;
    framed.disk.R = geometry.disk.R * request.scale;
    framed.sky = SkyAfterFraming(geometry.sky, {request.angle, request.mirror, request.flip});
    return framed;
}

}  // namespace varno
