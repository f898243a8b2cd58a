// Zoom steps, placement and coordinate mapping of the picture view.
#include "Unit2/PictureView.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Unit2/WindowFitting.h"

namespace varno {
namespace {

// Steps are powers of the square root of 2: step n is 2^(n/2).
constexpr int kLowestStep = -10;  // 1/32
// Step -10 gives 2^-5 = 1/32, step 8 gives 2^4 = 16, and step 0 gives exactly 1.
constexpr int kHighestStep = 8;   // 16

double StepScale(int step) {
    return std::pow(2.0, step / 2.0);
}

// A little slack so that a scale a rounding below a step counts as that step.
constexpr double kStepSlack = 1e-9;

int ShownSize(int size, double scale) {
    // The slack lets a product a rounding below a whole number reach it. The size never falls
    // below 1 pixel, so 3 px at 1/32 is still 1, and it never exceeds the int range.
    const double shown = std::floor(size * scale + 1e-9);
    return std::max(1, static_cast<int>(std::min(shown, 2147483647.0)));
}

}  // namespace

ZoomChoice ZoomIn(double shownScale) {
    for (int step = kLowestStep; step <= kHighestStep; ++step) {
        // This is the first step clearly above the shown scale. The slack makes a scale a hair
        // below a step count as that step, so 0.99999999999 moves to 1.414 rather than 1. A fitted
        // 0.6 moves to 0.707.
        if (StepScale(step) > shownScale * (1.0 + kStepSlack)) {
            return {false, StepScale(step)};
        }
    }
    // Every choice returned is a fixed scale, never Fit. At 16 or beyond, zooming in stays at 16.
    return {false, kLargestZoom};
}

ZoomChoice ZoomOut(double shownScale) {
    for (int step = kHighestStep; step >= kLowestStep; --step) {
        // This is the mirror of ZoomIn: the first step clearly below the shown scale, or 1/32 at
        // the bottom.
        if (StepScale(step) < shownScale * (1.0 - kStepSlack)) {
            return {false, StepScale(step)};
        }
    }
    return {false, kSmallestZoom};
}

std::string ZoomWord(ZoomChoice choice) {
    if (choice.Fit) {
        return "fit";
    }
    char text[32];
    // Without a format, to_chars writes the shortest text that reads back as the same double. 0.5
    // gives "50".
    const auto end = std::to_chars(text, text + sizeof text, choice.Scale * 100.0).ptr;
    return std::string(text, end);
}

ZoomChoice ZoomFromWord(std::optional<std::string_view> word) {
    if (!word || *word == "fit") {
        return {};
    }
    double percent = 0.0;
    const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), percent);
    const double scale = percent / 100.0;
    // The whole word must be the number. Trailing text, a value that is not finite, or a scale
    // outside 1/32 .. 16 (with the same slack) gives Fit.
    if (error != std::errc() || end != word->data() + word->size() || !std::isfinite(scale) ||
        scale < kSmallestZoom * (1.0 - kStepSlack) || scale > kLargestZoom * (1.0 + kStepSlack)) {
        return {};
    }
    return {false, scale};
}

double FitScale(int pictureWidth, int pictureHeight, const PictureArea& area) {
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        // A picture without a size shows at 1:1.
        return 1.0;
    }
    // An empty area side counts as 1 pixel, so the scale stays positive. A 1000 x 500 picture in a
    // 500 x 400 area gives 0.5 across and 0.8 down, so the scale is 0.5. The scale is clamped
    // between 1/2048 and 1.
    const double across = static_cast<double>(std::max(area.width(), 1)) / pictureWidth;
    const double down = static_cast<double>(std::max(area.height(), 1)) / pictureHeight;
    return std::clamp(std::min(across, down), kSmallestZoom / 64.0, 1.0);
}

PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int specifiedLeft,
                              int specifiedTop, ZoomChoice choice, const PictureArea& area) {
    PicturePlacement placement;
    placement.Scale = choice.Fit ? FitScale(pictureWidth, pictureHeight, area) : choice.Scale;
    // Fit gives exactly 1.0 only when the clamp caps it, and step 0 is pow(2, 0) = 1 exactly.
    if (placement.Scale == 1.0) {
        // The sums are widened so that a place near the int limit plus a width cannot overflow.
        const bool inside = specifiedLeft >= area.Left && specifiedTop >= area.Top &&
                            static_cast<long long>(specifiedLeft) + pictureWidth <= area.Right &&
                            static_cast<long long>(specifiedTop) + pictureHeight <= area.Bottom;
        if (inside) {
            placement.Left = specifiedLeft;
            placement.Top = specifiedTop;
            placement.Width = placement.ShownWidth = pictureWidth;
            placement.Height = placement.ShownHeight = pictureHeight;
            return placement;
        }
    }
    placement.ShownWidth = ShownSize(pictureWidth, placement.Scale);
    placement.ShownHeight = ShownSize(pictureHeight, placement.Scale);
    // The control is cut to the area but is at least 1 pixel, and the rest of the picture is
    // reached through the offsets.
    placement.Width = std::min(placement.ShownWidth, std::max(area.width(), 1));
    placement.Height = std::min(placement.ShownHeight, std::max(area.height(), 1));
    placement.Left = area.Left;
    // WorkingImageTop centres in the band from 8; the area may start lower.
    placement.Top = std::max(area.Top, WorkingImageTop(placement.Height) - 8 + area.Top);
    return placement;
}

int ClampOffset(int offset, int shownSize, int controlSize) {
    // A picture shown no larger than the control gets offset 0. A picture shown 800 pixels wide in
    // a 500-pixel control allows offsets 0 .. 300.
    return std::clamp(offset, 0, std::max(shownSize - controlSize, 0));
}

PicturePoint ViewToPicture(double viewX, double viewY, double scale, int offsetX, int offsetY) {
    // This maps pixel centres. At scale 2 with no offset, view pixels 0 and 1 land at -0.25 and
    // 0.25, the two halves of picture pixel 0.
    return {(viewX + 0.5 + offsetX) / scale - 0.5, (viewY + 0.5 + offsetY) / scale - 0.5};
}

PicturePoint PictureToView(PicturePoint point, double scale, int offsetX, int offsetY) {
    // This exactly undoes ViewToPicture for the same scale and offsets.
    return {(point.X + 0.5) * scale - 0.5 - offsetX, (point.Y + 0.5) * scale - 0.5 - offsetY};
}

int AnchoredOffset(double pictureCoordinate, double newScale, double viewCoordinate) {
    // This solves PictureToView at newScale for the offset that puts the point at viewCoordinate.
    // The clamp keeps lround's result within int.
    const double offset = (pictureCoordinate + 0.5) * newScale - 0.5 - viewCoordinate;
    return static_cast<int>(std::lround(std::clamp(offset, -1e9, 1e9)));
}

}  // namespace varno
