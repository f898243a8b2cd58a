// The inner loops of ResampleRotation: one span of result pixels on one row at a time, in a
// plain version and versions for processors with AVX2 and AVX-512. All give the same pixels.
#pragma once

#include "Unit2/DeepColour.h"
#include "Unit2/PackedColour.h"

#include <cstddef>

namespace varno::resampling {

struct SourcePicture {
    const PackedColour* pixels = nullptr;
    int width = 0;
    int height = 0;
    PackedColour fill = 0;  // the picture's pixel (0, 0)
    // How far in the pixel store the source of the same result column lies a few result rows
    // further down: what the spans ask the caches to fetch while they blend (0: nothing).
    std::ptrdiff_t ahead = 0;
};

// count result pixels out[0 .. count - 1] whose source positions are
// xs = columnX[k] + rowX and ys = rowY - columnY[k].
struct Span {
    const double* columnX = nullptr;
    const double* columnY = nullptr;
    double rowX = 0.0;
    double rowY = 0.0;
    PackedColour* out = nullptr;
    int count = 0;
};

void NearestSpan(const SourcePicture& source, const Span& span);
void BilinearSpan(const SourcePicture& source, const Span& span);

// Whether the AVX2 spans may run here: the processor has AVX2 and every pixel index of the
// picture fits the 32-bit lanes of its gathers.
bool CanUseAvx2(const SourcePicture& source);
void NearestSpanAvx2(const SourcePicture& source, const Span& span);
void BilinearSpanAvx2(const SourcePicture& source, const Span& span);

// Whether the AVX-512 spans may run here: AVX-512 F and VL, and what CanUseAvx2 asks.
bool CanUseAvx512(const SourcePicture& source);
void NearestSpanAvx512(const SourcePicture& source, const Span& span);
void BilinearSpanAvx512(const SourcePicture& source, const Span& span);

// The bilinear span of a deep picture: the sums of the 8-bit one on the blue channel's 16 bits.
// The AVX-512 version does the first count / 8 x 8 pixels of the span, with the same sums,
// and returns how many; the caller does the rest with the plain one.
struct DeepSourcePicture {
    const DeepColour* pixels = nullptr;
    int width = 0;
    int height = 0;
    DeepColour fill = 0;
    std::ptrdiff_t ahead = 0;  // as in SourcePicture
};
struct DeepSpan {
    const double* columnX = nullptr;
    const double* columnY = nullptr;
    double rowX = 0.0;
    double rowY = 0.0;
    DeepColour* out = nullptr;
    int count = 0;
};
void DeepBilinearSpan(const DeepSourcePicture& source, const DeepSpan& span);
bool CanUseAvx512(const DeepSourcePicture& source);
int DeepBilinearSpanAvx512(const DeepSourcePicture& source, const DeepSpan& span);

}  // namespace varno::resampling
