// The precise finder's centre and radius errors on clean synthetic Suns with a known disk: limb
// darkening, disk size, blur of the picture, noise, sky and depth varied one grid at a time.
// Usage: limb_accuracy [radius...] (default 100 400 1500); prints one line per picture and the
// largest errors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/PreciseFinder.h"

namespace {

// One point of the grid: how much darker the limb is, the disk's radius, the seeing blur, the
// noise level, a bright or dark sky, and 16 bits instead of 8.
struct Case {
    double darkening = 0.0;
    double radius = 0.0;
    double blur = 0.0;
    double noise = 0.0;
    bool brightSky = false;
    bool deep = false;
};

varno::testing::SunOptions OptionsOf(const Case& c) {
    varno::testing::SunOptions o;
    // The picture leaves room for the disk, its blurred edge and a margin: radius 400 with blur
    // 1.5 gives 800 + 12 + 60 = 872 rows and 892 columns.
    const int side = static_cast<int>(2.0 * c.radius + 8.0 * c.blur + 60.0);
    o.width = side + 20;
    o.height = side;
    // The true centre and radius are moved off whole and half pixels, so an error that rounds to
    // the pixel grid still shows in the results.
    o.centreX = o.width / 2.0 + 0.37;
    o.centreY = o.height / 2.0 - 0.21;
    o.radius = c.radius + 0.13;
    o.limbDarkening = c.darkening;
    o.noise = c.noise;
    // A bright sky puts the background at the top 8-bit level, a dark one at 8.
    o.skyLevel = c.brightSky ? 255.0 : 8.0;
    o.disturbances.seeing = c.blur;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> radii;
    // std::atof returns 0 for an argument that is not a number, so such an argument becomes a
    // radius of 0.
    for (int i = 1; i < argc; ++i) {
        radii.push_back(std::atof(argv[i]));
    }
    if (radii.empty()) {
        radii = {100.0, 400.0, 1500.0};
    }
    double worstCentre = 0.0;
    double worstRadius = 0.0;
    int missed = 0;
    std::printf("%5s %6s %5s %5s %6s %5s %8s %8s %s\n", "ld", "radius", "blur", "noise", "sky",
                "bits", "centre", "radius", "verdict");
    // Every combination is drawn: for each radius, 4 blurs × 4 darkenings × 2 noises × 2 skies × 2
    // depths makes 128 pictures.
    for (const double radius : radii) {
        for (const double blur : {0.0, 0.7, 1.5, 3.0}) {
            for (const double darkening : {0.0, 0.3, 0.6, 0.9}) {
                for (const double noise : {0.0, 4.0}) {
                    for (const bool brightSky : {false, true}) {
                        for (const bool deep : {false, true}) {
                            const Case c{darkening, radius, blur, noise, brightSky, deep};
                            const varno::testing::SunOptions o = OptionsOf(c);
                            // A deep case is drawn with levels up to 65535 and goes to the 16-bit
                            // overload of the finder; any other case goes to the 8-bit one.
                            const std::optional<varno::PreciseDisk> disk =
                                deep
                                    ? varno::FindDiskPrecisely(
                                          varno::testing::DrawDeepSyntheticSun(o, 65535))
                                    : varno::FindDiskPrecisely(varno::testing::DrawSyntheticSun(o));
                            std::printf("%5.1f %6.0f %5.1f %5.0f %6s %5d ", darkening, radius, blur,
                                        noise, brightSky ? "bright" : "dark", deep ? 16 : 8);
                            // A picture with no disk found adds only to the count of misses and
                            // never to the largest errors.
                            if (!disk) {
                                std::printf("%8s %8s none\n", "-", "-");
                                ++missed;
                                continue;
                            }
                            const double centre =
                                std::hypot(disk->fit.X0 - o.centreX, disk->fit.Y0 - o.centreY);
                            const double radiusError = disk->fit.R - o.radius;
                            worstCentre = std::max(worstCentre, centre);
                            // The radius error is printed with its sign, but its absolute value is
                            // what counts toward the largest one.
                            worstRadius = std::max(worstRadius, std::abs(radiusError));
                            std::printf(
                                "%8.3f %+8.3f %s\n", centre, radiusError,
                                std::string(varno::VerdictWord(disk->quality.verdict)).c_str());
                            // Each line is flushed as soon as it is written, so the results so far
                            // can be seen while large pictures are still being drawn.
                            std::fflush(stdout);
                        }
                    }
                }
            }
        }
    }
    // The largest errors are taken over the found disks only, with the misses counted beside them.
    std::printf("largest centre error %.3f, largest radius error %.3f, %d not found\n", worstCentre,
                worstRadius, missed);
    return 0;
}
