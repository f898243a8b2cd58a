// Spreads independent rows of a picture operation over the processor's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace varno {

// The most threads one picture operation may use, for the whole process: by default one per
// core. A program that works on several pictures side by side, each on a thread of its own,
// sets 1 so that the pictures, not their rows, share the cores. Results never depend on it.
void SetPictureThreadLimit(int threads);
int PictureThreadLimit();

// How many threads ForEachRowBand uses for a job of this many pixels: one for small
// pictures, where starting a thread costs more than it saves, else one per core, within the
// picture thread limit.
int RowBandWorkers(std::size_t pixels);

// Calls work(first, last) for contiguous bands of rows that together cover [0, rows), the
// bands shared among RowBandWorkers threads (the calling one included), and returns when all
// are done. Bands must not write to the same memory, and work must not throw. Threads that
// cannot be started leave their share to the others.
void ForEachRowBand(int rows, std::size_t pixels, const std::function<void(int, int)>& work);

}  // namespace varno
