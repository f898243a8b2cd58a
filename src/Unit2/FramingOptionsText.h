// Exact framing and the corner texts' style in the options file, for the window to keep.
#pragma once

#include <string_view>

#include "Unit2/CornerPlacement.h"
#include "Unit2/FramedOutput.h"
#include "Unit2/OptionsText.h"

namespace varno {

namespace option_keys {
inline constexpr std::string_view kCentre = "output.centre";    // "cut" or "exact"
inline constexpr std::string_view kRadius = "output.radius";    // 0: the picture's scale
inline constexpr std::string_view kSampler = "output.sampler";  // bilinear bicubic lanczos3
inline constexpr std::string_view kAnchor = "texts.anchor";     // "top-left" or "corners"
inline constexpr std::string_view kTextPoints = "texts.points";  // 4 .. 400, default 12
}  // namespace option_keys

// What the store holds, each missing or unreadable value at its default. A sampler stored
// counts as chosen only together with an exact centre or a radius, so that an options file
// alone never leaves the 1:1 cut.
FramingOptions FramingOptionsOf(const OptionStore& store);
TextStyle TextStyleOf(const OptionStore& store);

void StoreFramingOptions(OptionStore& store, const FramingOptions& options);
void StoreTextStyle(OptionStore& store, const TextStyle& style);

}  // namespace varno
