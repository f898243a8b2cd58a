// The output of exact framing: the disk centred to a fraction of a pixel, scaled to a chosen
// radius and turned in one resampling pass, then the border painted over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Unit2/DiskTypes.h"
#include "Unit2/Framing.h"
#include "Unit2/OutputCut.h"
#include "Unit2/RotationPlan.h"

namespace varno {

// The choices of the exact road; without any of them the output is cut 1:1 as always.
struct FramingOptions {
    bool exactCentre = false;  // the disk centre on the output's centre, not on a whole pixel
    std::int32_t radius = 0;   // the disk's radius in output pixels; 0 keeps the picture's scale
    FramingSampler sampler = FramingSampler::Bilinear;
    bool samplerChosen = false;  // a framing kernel was named

    bool exact() const { return exactCentre || radius > 0 || samplerChosen; }
    friend bool operator==(const FramingOptions&, const FramingOptions&) = default;
};

// The largest output side the exact road makes.
inline constexpr std::int64_t kMostFramedSide = 30000;
inline constexpr std::string_view kFramedTooLarge =
    "The requested output image size is too large - at most 30000 pixels a side";

// The turn a press of "Rotate Image" would make, as one turn of the framing: the whole angle
// (quarter and half turns included), or a flip or a mirror, which ignore the angle.
struct FramingTurn {
    double angle = 0.0;
    bool mirror = false;
    bool flip = false;
};
// An angle the press would not turn by (not a number, say) gives no turn.
FramingTurn FramingTurnOf(RotationMode mode, double angle);

// The one turn that makes `first` and then `then`: a mirror or a flip reverses the sense of a
// turn made after it, and two reflections of one kind undo each other.
FramingTurn FollowedBy(const FramingTurn& first, const FramingTurn& then);

// Refusal or the framed output: the output size as for the cut (XSize, YSize and twice the
// border), sampled around the fitted disk, then the border bands painted. Refused when no
// disk was found, or for a size of 0 or less (the cut's "increase" texts) or above
// kMostFramedSide. Parts beyond the picture are black.
template <typename Picture>
struct FramedCutOf {
    std::optional<std::string> refusal;
    Picture output;
};
using FramedCut = FramedCutOf<Image>;
FramedCut FrameOutputImage(const Image& picture, const DiskFit& fit, bool diskFound,
                           const OutputFrame& frame, const FramingOptions& options,
                           const FramingTurn& turn);
// The same at 16 bits per channel; the border colour widened.
FramedCutOf<DeepImage> FrameOutputImage(const DeepImage& picture, const DiskFit& fit,
                                        bool diskFound, const OutputFrame& frame,
                                        const FramingOptions& options, const FramingTurn& turn);

// The request FrameOutputImage samples with: the output size of the frame, centred on the
// fitted disk, scaled to the chosen radius, turned, mirrored or flipped by the turn.
FramingRequest FramingRequestOf(const DiskFit& fit, const OutputFrame& frame,
                                const FramingOptions& options, const FramingTurn& turn);

// The four border bands of the frame, when it is on, over the output.
void PaintBorder(Image& output, const OutputFrame& frame);
void PaintBorder(DeepImage& output, const OutputFrame& frame);

}  // namespace varno
