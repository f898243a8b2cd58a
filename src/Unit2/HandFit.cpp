// Hit testing, dragging and nudging of the disk circle.
#include "Unit2/HandFit.h"

#include <algorithm>
#include <cmath>

namespace varno {
namespace {

// Steps of a tenth add up without drifting from the tenths the labels show.
double OnTenths(double value) {
    // Snaps only when the value lies within 1e-6 tenths of a whole tenth: 0.1 + 0.2 gives
    // 0.30000000000000004, whose tenths round to 3, so 0.3 comes back; 0.25 stays as it is.
    const double tenths = std::round(value * 10.0);
    return std::abs(tenths - value * 10.0) < 1e-6 ? tenths / 10.0 : value;
}

}  // namespace

FitHandle HandleAt(const DiskFit& fit, PicturePoint point, double reach) {
    const double distance = std::hypot(point.X - fit.X0, point.Y - fit.Y0);
    // A NaN or infinite centre or point takes no handle.
    if (!std::isfinite(distance)) {
        return FitHandle::None;
    }
    // The centre is tested first, so it wins where centre and rim zones overlap.
    if (distance <= reach) {
        return FitHandle::Centre;
    }
    if (std::abs(distance - fit.R) <= reach) {
        return FitHandle::Rim;
    }
    return FitHandle::None;
}

DiskFit DraggedFit(const DiskFit& start, FitHandle handle, PicturePoint from, PicturePoint to) {
    DiskFit fit = start;
    switch (handle) {
        case FitHandle::Centre:
            // The centre moves by the pointer's displacement, not onto it, so the grip's offset
            // from the centre is kept.
            fit.X0 = start.X0 + (to.X - from.X);
            fit.Y0 = start.Y0 + (to.Y - from.Y);
            break;
        case FitHandle::Rim:
            fit.R = std::max(std::hypot(to.X - start.X0, to.Y - start.Y0), kSmallestRadius);
            break;
        case FitHandle::None:
            break;
    }
    return fit;
}

DiskFit NudgedFit(const DiskFit& fit, int dx, int dy, bool radius, double step) {
    DiskFit nudged = fit;
    if (radius) {
        // With dx - dy, right (dx = 1) and up (dy = -1) both grow the radius: R 10 with step 0.1
        // and the up key gives 10.1. The floor is applied after snapping.
        nudged.R = std::max(OnTenths(fit.R + (dx - dy) * step), kSmallestRadius);
    } else {
        nudged.X0 = OnTenths(fit.X0 + dx * step);
        nudged.Y0 = OnTenths(fit.Y0 + dy * step);
    }
    return nudged;
}

}  // namespace varno
