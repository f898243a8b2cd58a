// Turned and scaled passes read the source along slanted lines, in an order no hardware
// prefetcher foresees, and wait on memory at nearly every step. The output rows a few rows
// further down read nearly the same places shifted by a fixed offset in the pixel store, so
// the passes ask for those while they blend the current ones.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace varno {

// How many output rows ahead the passes fetch: far enough to cover a trip to memory, near
// enough that the lines are still in the caches when their row comes.
inline constexpr int kPrefetchRowsAhead = 4;

// The offset in a picture's pixel store (of the given width) from a source position to the
// one kPrefetchRowsAhead output rows further down, for a map that moves the source position
// by (dx, dy) per output row.
inline std::ptrdiff_t PrefetchOffset(int width, double dx, double dy) {
    // A map that is not a number, or moves far beyond any picture per row, fetches nothing.
    constexpr double kFar = 1e6;
    if (!(std::abs(dx) < kFar && std::abs(dy) < kFar)) {
        return 0;
    }
    return static_cast<std::ptrdiff_t>(std::lround(kPrefetchRowsAhead * dy)) * width +
           static_cast<std::ptrdiff_t>(std::lround(kPrefetchRowsAhead * dx));
}

// A hint about pixels that may lie beyond the picture: counted in addresses, not pointers,
// since a prefetch never reads memory, even where none is mapped.
template <typename Pixel>
inline void PrefetchPixel(const Pixel* near, std::ptrdiff_t offset) {
    const auto address = reinterpret_cast<std::uintptr_t>(near) +
                         static_cast<std::uintptr_t>(offset) * sizeof(Pixel);
    __builtin_prefetch(reinterpret_cast<const void*>(address));
}

}  // namespace varno
