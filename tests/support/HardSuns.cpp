// The hard synthetic Suns: one per situation, each with its centre and radius off the pixel grid.
#include "HardSuns.h"

#include <algorithm>
#include <cmath>

namespace varno::testing {

// Every picture derives from one base disk scaled to the shorter side. Most cases start again from
// a copy of the base and change only what their situation needs.
std::vector<HardSun> HardSuns(int width, int height) {
    // The base disk is sized for a shorter side of 600 pixels. At the default 800 x 600 the scale
    // is 1, the centre is (413.37, 292.29) and the radius is 211.3.
    const double scale = std::min(width, height) / 600.0;
    SunOptions base;
    base.width = width;
    base.height = height;
    base.centreX = width / 2.0 + 13.37 * scale;
    base.centreY = height / 2.0 - 7.71 * scale;
    base.radius = 211.3 * scale;
    const double r = base.radius;
    const double cx = base.centreX;
    const double cy = base.centreY;
    std::vector<HardSun> suns;
    // Each case is named and marked clean or deep here; the defaults make a disturbed picture of
    // ordinary depth.
    const auto add = [&](std::string name, SunOptions o, bool clean = false, int deep = 0) {
        suns.push_back({std::move(name), std::move(o), clean, deep});
    };

    add("clean dark sky", base, true);
    SunOptions o = base;
    o.limbDarkening = 0.0;
    o.centreX += 0.31;
    add("clean flat disk", o, true);

    o = base;
    o.skyLevel = 255.0;
    add("bright sky", o);

    o = base;
    o.noise = 6.0;
    o.disturbances.coronaLevel = 45.0;
    o.disturbances.coronaScale = 35.0 * scale;
    add("corona glow", o);

    o = base;
    o.noise = 4.0;
    for (const double degrees : {20.0, 95.0, 160.0, 250.0, 300.0}) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        // Sizes grow with the angle, from 13 at 20 degrees to 27 at 300 degrees at scale 1. Each
        // one is centred 0.6 of its size beyond the limb.
        const double size = (12.0 + degrees / 20.0) * scale;
        o.disturbances.prominences.push_back({cx + (r + size * 0.6) * std::cos(a),
                                              cy + (r + size * 0.6) * std::sin(a), size, 160.0});
    }
    add("prominences", o);

    o = base;
    o.noise = 4.0;
    // The first two spots sit inside the disk; the last three lie on the limb or 6 pixels inside
    // it.
    o.spots = {{cx - 0.4 * r, cy + 0.3 * r, 30.0 * scale, 1.35},
               {cx + 0.2 * r, cy - 0.5 * r, 22.0 * scale, 1.3},
               {cx + r * std::cos(0.7), cy + r * std::sin(0.7), 14.0 * scale, 0.25},
               {cx + r * std::cos(3.6), cy + r * std::sin(3.6), 10.0 * scale, 0.3},
               {cx + (r - 6.0) * std::cos(5.0), cy + (r - 6.0) * std::sin(5.0), 9.0 * scale, 0.2}};
    add("plage and limb spots", o);

    o = base;
    o.noise = 4.0;
    o.disturbances.cloudX = cx - 0.3 * r;
    o.disturbances.cloudY = cy;
    o.disturbances.cloudAngle = 70.0;
    o.disturbances.cloudHalfWidth = 0.35 * r;
    o.disturbances.cloudTransmission = 0.45;
    o.disturbances.cloudGlow = 25.0;
    add("cloud band", o);

    o = base;
    o.noise = 4.0;
    o.disturbances.seeing = 2.5;
    add("seeing blur", o);

    o = base;
    o.noise = 4.0;
    o.disturbances.vignetting = 0.6;
    add("strong vignetting", o);

    o = base;
    o.diskLevel = 40.0;
    o.skyLevel = 25.0;
    o.limbDarkening = 0.0;
    o.noise = 8.0;
    add("low contrast", o);

    o = base;
    o.noise = 4.0;
    // The moon's centre is 1.2 radii from the Sun's and its radius is 1.02 radii, so it covers
    // part of the disk.
    o.disturbances.moonX = cx + 1.2 * r * std::cos(0.9);
    o.disturbances.moonY = cy + 1.2 * r * std::sin(0.9);
    o.disturbances.moonRadius = 1.02 * r;
    o.disturbances.moonLevel = 3.0;
    add("partial eclipse", o);

    // The crescent keeps the partial eclipse's noise, moon radius and moon level; only the moon's
    // centre moves, in to 0.45 radii.
    o.disturbances.moonX = cx + 0.45 * r * std::cos(2.2);
    o.disturbances.moonY = cy + 0.45 * r * std::sin(2.2);
    add("crescent", o);

    o = base;
    o.noise = 4.0;
    // At a width of 800 the centre is at x = 96.43 with a radius of 211.3, so the disk runs past
    // the left edge.
    o.centreX = 0.12 * width + 0.43;
    add("cut by the frame", o);

    o = base;
    o.noise = 4.0;
    // The centre lies 0.3 radii right of the frame, so only part of the disk is in the picture.
    o.centreX = width + 0.3 * r;
    o.centreY = 0.55 * height;
    add("centre beyond the frame", o);

    o = base;
    o.noise = 3.0;
    // 4095 is the largest level of a 12-bit picture.
    add("12-bit deep", o, false, 4095);

    o = base;
    o.noise = 6.0;
    o.red = 1.0;
    o.green = 0.64;
    o.blue = 0.22;
    add("colour", o);
    return suns;
}

}  // namespace varno::testing
