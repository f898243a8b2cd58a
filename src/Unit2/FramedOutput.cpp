// Exact framing of the output image: size checks, the one resampling pass, the border.
#include "Unit2/FramedOutput.h"

#include <algorithm>

#include "Unit2/DiskAnalysis.h"

namespace varno {

// When PlanRotation turns nothing, there is no turn. Flip and Mirror drop the angle, and any other
// mode turns by the whole angle.
FramingTurn FramingTurnOf(RotationMode mode, double angle) {
    if (PlanRotation(mode, angle).turnsNothing()) {
        return {};
    }
    switch (mode) {
        case RotationMode::Flip:
            return {0.0, false, true};
        case RotationMode::Mirror:
            return {0.0, true, false};
        case RotationMode::None:
            break;
    }
    return {angle, false, false};
}

FramingTurn FollowedBy(const FramingTurn& first, const FramingTurn& then) {
    // Mirror and flip together make a half turn rather than a reflection, so the sense is kept. A
    // first turn that mirrored followed by 30 degrees gives -30 degrees with the mirror kept; two
    // mirrors cancel.
    const bool reflected = first.mirror != first.flip;
    return {first.angle + (reflected ? -then.angle : then.angle), first.mirror != then.mirror,
            first.flip != then.flip};
}

namespace {

template <typename Pixel>
void PaintBorderOn(BasicImage<Pixel>& output, const OutputFrame& frame) {
    // Rows within B of the top or bottom are filled whole, and the others only their B pixels at
    // each side.
    const Pixel colour = ColourAs<Pixel>(frame.BorderColour);
    if (!frame.BorderOn || frame.BorderWidth <= 0) {
        return;
    }
    const int W = output.width();
    const int H = output.height();
    // Clamped in 64 bits to the larger side before the cast to int, so any width past that fills
    // the whole output.
    const auto B = static_cast<int>(std::min<std::int64_t>(frame.BorderWidth, std::max(W, H)));
    for (int y = 0; y < H; ++y) {
        const auto row = output.mutableRow(y);
        if (y < B || y >= H - B) {
            std::fill(row.begin(), row.end(), colour);
            continue;
        }
        std::fill(row.begin(), row.begin() + std::min(B, W), colour);
        std::fill(row.end() - std::min(B, W), row.end(), colour);
    }
}

// The refusals are checked in order, the first one that applies wins. The border is painted after
// sampling, so it is never resampled.
template <typename Picture>
FramedCutOf<Picture> FrameOutput(const Picture& picture, const DiskFit& fit, bool diskFound,
                                 const OutputFrame& frame, const FramingOptions& options,
                                 const FramingTurn& turn) {
    FramedCutOf<Picture> cut;
    const OutputSize size = OutputSizeOf(frame);
    if (size.SX <= 0) {
        cut.refusal = std::string(kIncreaseXSize);
    } else if (size.SY <= 0) {
        cut.refusal = std::string(kIncreaseYSize);
    } else if (size.SX > kMostFramedSide || size.SY > kMostFramedSide) {
        cut.refusal = std::string(kFramedTooLarge);
    } else if (!diskFound || !(fit.R > 0.0)) {
        cut.refusal = std::string(kNoDiskFound);
    }
    if (cut.refusal) {
        return cut;
    }
    cut.output =
        ExactFraming(picture, FramingRequestOf(fit, frame, options, turn), options.sampler);
    PaintBorderOn(cut.output, frame);
    return cut;
}

}  // namespace

FramingRequest FramingRequestOf(const DiskFit& fit, const OutputFrame& frame,
                                const FramingOptions& options, const FramingTurn& turn) {
    const OutputSize size = OutputSizeOf(frame);
    FramingRequest request;
    request.X0 = fit.X0;
    request.Y0 = fit.Y0;
    // A chosen radius of 500 on a fitted R of 250 gives scale 2.0, an enlargement; 0 keeps 1.0.
    request.scale = options.radius > 0 ? options.radius / fit.R : 1.0;
    request.angle = turn.angle;
    request.mirror = turn.mirror;
    request.flip = turn.flip;
    // FrameOutput caps the size at 30000 before it builds this request, so the casts fit in int
    // there.
    request.width = static_cast<int>(size.SX);
    request.height = static_cast<int>(size.SY);
    return request;
}

void PaintBorder(Image& output, const OutputFrame& frame) {
    PaintBorderOn(output, frame);
}

void PaintBorder(DeepImage& output, const OutputFrame& frame) {
    PaintBorderOn(output, frame);
}

FramedCut FrameOutputImage(const Image& picture, const DiskFit& fit, bool diskFound,
                           const OutputFrame& frame, const FramingOptions& options,
                           const FramingTurn& turn) {
    return FrameOutput(picture, fit, diskFound, frame, options, turn);
}

FramedCutOf<DeepImage> FrameOutputImage(const DeepImage& picture, const DiskFit& fit,
                                        bool diskFound, const OutputFrame& frame,
                                        const FramingOptions& options, const FramingTurn& turn) {
    return FrameOutput(picture, fit, diskFound, frame, options, turn);
}

}  // namespace varno
