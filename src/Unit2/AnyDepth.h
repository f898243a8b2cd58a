// The road's steps for a picture of either depth: each takes the picture as it is (8-bit or
// deep) and does what the step of that depth does.
#pragma once

#include "Unit2/DiskFinder.h"
#include "Unit2/DiskTypes.h"
#include "Unit2/Picture.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/PixelRect.h"
#include "Unit2/Resampling.h"
#include "Unit2/RotationPlan.h"

namespace varno {

// Bits per channel: 8 or 16.
int DepthOf(const PicturePixels& picture);

PictureAnalysis AnalysePicture(const PicturePixels& picture);
// With the finder chosen: the classic one is exactly AnalysePicture.
CheckedAnalysis AnalyseWithFinder(const PicturePixels& picture, Finder finder);
PixelRect DrawEdgeCrosses(PicturePixels& working, const EdgeTable& table);
PixelRect DrawFittedCircle(PicturePixels& working, const DiskFit& fit);
// A working picture of another depth than the reference becomes a copy of the reference.
PixelRect RestoreMarkedArea(PicturePixels& working, const PicturePixels& reference,
                            const PixelRect& area);
PicturePixels ApplyRotationPlan(const PicturePixels& reference, const RotationPlan& plan,
                                const DiskFit& fit, Sampler sampler);

// What the screen shows: the picture itself at 8 bits, a deep one with every channel rounded
// from v / 257.
Image ScreenPicture(const PicturePixels& picture);
// Brings the screen picture of a deep picture up to date inside area, after a drawing there.
void RefreshScreenPicture(Image& screen, const DeepImage& picture, const PixelRect& area);
// The picture at 8 or 16 bits per channel: narrowing rounds v / 257, widening gives v x 257.
PicturePixels WithDepth(const PicturePixels& picture, int bits);

}  // namespace varno
