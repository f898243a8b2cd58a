// How far a disk fit can be trusted: its limb points, their scatter and coverage, and whether
// the picture really has a limb where the fitted circle lies.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Unit2/DiskTypes.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Image.h"
#include "Unit2/RobustCircle.h"

namespace varno {

enum class Verdict { Good, Doubtful, Failed };

// "good", "doubtful" or "failed".
std::string_view VerdictWord(Verdict verdict);

struct FitQuality {
    int points = 0;         // limb points the fit used
    double rmsPx = 0.0;     // their RMS distance from the fitted circle, pixels
    double gapDeg = 360.0;  // the widest angle between neighbouring points, seen from the centre
    Verdict verdict = Verdict::Failed;
    std::string reason;  // why the verdict is not good, for the user; empty when good
};

// "good: 356 points, RMS 0.12 px, widest gap 2.0°" and the reason of a verdict that is not
// good, for a person to read (UTF-8).
std::string FitQualityText(const FitQuality& quality);

// The widest angle in degrees between neighbouring points seen from (x0, y0); 360 for none.
double LargestGapDegrees(std::span<const Point2> points, double x0, double y0);

// What the picture says about a fitted circle, independent of how the circle was found: the
// brightness profile across the circle at many angles, and where it falls most steeply.
// The check smooths its profiles by a Gaussian of this sigma, in pixels.
inline constexpr double kLimbCheckSmoothingPx = 1.0;
struct LimbCheck {
    int angles = 0;            // angles whose profile lies inside the picture
    int agreeing = 0;          // of them, those with a clear limb where the circle predicts it
    double centreShift = 0.0;  // how far the limb's centre lies from the fitted one, pixels
    double radiusShift = 0.0;  // how far the limb's radius differs from the fitted one, pixels
};
LimbCheck CheckLimb(const Image& picture, const DiskFit& fit);
LimbCheck CheckLimb(const DeepImage& picture, const DiskFit& fit);
LimbCheck CheckLimb(const NarrowingView& picture, const DiskFit& fit);

// The verdict from the figures: `used` are the limb points the fit kept, `raysTried` the rays
// that looked for one inside the picture.
FitQuality JudgeFit(std::span<const Point2> used, int raysTried, const DiskFit& fit,
                    const LimbCheck& limb);

// The quality of the classic analysis: its EdgeFound points against its fit, and the limb check
// on the picture it analysed (colour or grey). `found` is FindSolarDisk's answer.
FitQuality ClassicFitQuality(const Image& picture, const EdgeTable& table, const DiskFit& fit,
                             bool found);
// The same on the 8-bit view of a deep picture, read only where the check looks.
FitQuality ClassicFitQuality(const NarrowingView& picture, const EdgeTable& table,
                             const DiskFit& fit, bool found);

}  // namespace varno
