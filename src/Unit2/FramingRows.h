// The row loops of exact framing: a general one for every kernel and depth, and a fast one
// for bilinear framing of 8-bit pictures. Each fills output rows [first, last).
#pragma once

#include "Unit2/Framing.h"

namespace varno::framing {

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last);

// The instruction sets the bilinear rows can run in; the rows above take the widest this
// processor has. All give the same pixels.
enum class BilinearLanes { Plain, Avx2, Avx512 };
bool BilinearLanesRun(BilinearLanes lanes);
void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last, BilinearLanes lanes);

template <typename Pixel>
void KernelRows(const BasicImage<Pixel>& picture, const FramingMap& map, FramingSampler sampler,
                BasicImage<Pixel>& output, int first, int last);

}  // namespace varno::framing
