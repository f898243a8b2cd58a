#include "Unit2/PixelOrder.h"

#include <algorithm>

#include "Unit2/ParallelRows.h"

namespace varno {
namespace {

// Independent 32-bit lanes: the compiler turns this loop into byte shuffles.
void ConvertSpan(std::span<PackedColour> pixels) {
    for (PackedColour& pixel : pixels) {
        pixel = PackedFromArgb(static_cast<std::uint32_t>(pixel));
    }
}

}  // namespace

void PackedFromArgbInPlace(std::span<PackedColour> pixels) {
    // Bands of 64 Ki pixels stand in for rows: the layout does not matter here.
    constexpr std::size_t kBand = 65536;
    const auto bands = static_cast<int>((pixels.size() + kBand - 1) / kBand);
    ForEachRowBand(bands, pixels.size(), [pixels](int first, int last) {
        const std::size_t begin = static_cast<std::size_t>(first) * kBand;
        const std::size_t end = std::min(pixels.size(), static_cast<std::size_t>(last) * kBand);
        ConvertSpan(pixels.subspan(begin, end - begin));
    });
}

}  // namespace varno
