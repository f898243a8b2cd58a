// The orthographic projection of the solar sphere onto the picture.
#include "Unit2/HeliographicProjection.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace varno {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

double SolarNorthAngle(const HeliographicGeometry& geometry) {
    // Solar north on the screen comes from the sky's orientation and P together.
    return SolarNorthAngle(geometry.sky, geometry.P);
}

ProjectedPoint ProjectAnywhere(double latitude, double longitude,
                               const HeliographicGeometry& geometry) {
    const double phi = latitude * kDegree;
    // Longitude is taken relative to the central longitude, so the central meridian has lambda =
    // 0.
    const double lambda = (longitude - geometry.centralLongitude) * kDegree;
    const double b0 = geometry.B0 * kDegree;
    // On the sky with solar north up: x towards the west limb, y towards north, z towards us.
    const double west = std::cos(phi) * std::sin(lambda);
    // The sphere is tilted by B0 about the east-west axis. With B0 = 0, lat = lon = 0 gives west
    // 0, north 0, z 1: the disk centre. With B0 = 7, the same point moves south by sin 7 of a
    // radius.
    const double north = std::sin(phi) * std::cos(b0) - std::cos(phi) * std::cos(lambda) * std::sin(b0);
    const double towardsUs =
        std::sin(phi) * std::sin(b0) + std::cos(phi) * std::cos(lambda) * std::cos(b0);
    // Solar north on the screen (y downwards), and west a quarter turn clockwise from it, or
    // counter-clockwise in a mirror image.
    const double s = SolarNorthAngle(geometry) * kDegree;
    // A unit vector towards solar north: s = 0 gives (0, -1), straight up.
    const double northX = -std::sin(s);
    const double northY = -std::cos(s);
    const double side = geometry.sky.mirrored ? -1.0 : 1.0;
    // West is north turned a quarter clockwise on the screen: s = 0 gives (1, 0), to the right, or
    // (-1, 0) in a mirrored sky.
    const double westX = side * std::cos(s);
    const double westY = side * -std::sin(s);
    const DiskFit& disk = geometry.disk;
    // The unit-sphere offsets are scaled by R and moved to the disk centre; z stays in units of
    // the radius.
    return {{disk.X0 + disk.R * (west * westX + north * northX),
             disk.Y0 + disk.R * (west * westY + north * northY)},
            towardsUs};
}

std::optional<PlanePoint> ProjectHeliographic(double latitude, double longitude,
                                                const HeliographicGeometry& geometry) {
    const ProjectedPoint projected = ProjectAnywhere(latitude, longitude, geometry);
    // Only the far side is refused; a point on the limb (z = 0) is kept.
    if (projected.z < 0.0) {
        return std::nullopt;
    }
    return projected.point;
}

HeliographicGeometry GeometryAfterTurn(const HeliographicGeometry& geometry, PictureTurn turn,
                                       int width, int height) {
    HeliographicGeometry turned = geometry;
    const double x = geometry.disk.X0;
    const double y = geometry.disk.Y0;
    // Mirroring uses the last index, so x maps to W - 1 - x: with W = 100, x = 10 becomes 89.
    const double lastX = width - 1.0;
    const double lastY = height - 1.0;
    switch (turn) {
        case PictureTurn::Flip:
            turned.disk.Y0 = lastY - y;
            break;
        case PictureTurn::Mirror:
            turned.disk.X0 = lastX - x;
            break;
        case PictureTurn::Half:
            turned.disk.X0 = lastX - x;
            turned.disk.Y0 = lastY - y;
            break;
        case PictureTurn::QuarterClockwise:  // old (x, y) lands on new (H - 1 - y, x)
            // After a quarter turn the new width is the old height, so the old height's last index
            // sets the new x.
            turned.disk.X0 = lastY - y;
            turned.disk.Y0 = x;
            break;
        case PictureTurn::QuarterCounterClockwise:  // old (x, y) lands on new (y, W - 1 - x)
            turned.disk.X0 = y;
            turned.disk.Y0 = lastX - x;
            break;
    }
    turned.sky = SkyAfterTurn(geometry.sky, turn);
    return turned;
}

HeliographicGeometry GeometryAfterRotation(const HeliographicGeometry& geometry,
                                           double clockwiseDegrees) {
    HeliographicGeometry turned = geometry;
    // The rotation is about the disk centre, so centre and radius stay put and only the sky turns.
    turned.sky = SkyAfterRotation(geometry.sky, clockwiseDegrees);
    return turned;
}

HeliographicGeometry GeometryAfterPlan(const HeliographicGeometry& geometry,
                                       const RotationPlan& plan, int width, int height) {
    HeliographicGeometry turned = geometry;
    // The residual rotation is applied before the exact turns.
    if (plan.residual) {
        turned = GeometryAfterRotation(turned, *plan.residual);
    }
    for (const PictureTurn turn : plan.turns) {
        turned = GeometryAfterTurn(turned, turn, width, height);
        // Quarter turns swap width and height, so each later turn uses the picture's current size:
        // a 100 x 50 picture turned a quarter and then mirrored is mirrored with width 50.
        if (turn == PictureTurn::QuarterClockwise || turn == PictureTurn::QuarterCounterClockwise) {
            std::swap(width, height);
        }
    }
    return turned;
}

HeliographicGeometry GeometryAfterCut(const HeliographicGeometry& geometry, double originX,
                                      double originY) {
    HeliographicGeometry cut = geometry;
    // A cut only shifts the centre; the radius and the sky are unchanged.
    cut.disk.X0 -= originX;
    cut.disk.Y0 -= originY;
    return cut;
}

}  // namespace varno
