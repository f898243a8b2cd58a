// Deep colours: 16 bits per channel packed as 0x0000BBBBGGGGRRRR, red in the low word.
#pragma once

#include <cstdint>

#include "Unit2/PackedColour.h"

namespace varno {

using DeepColour = std::uint64_t;

// What a read outside a deep picture yields: no colour has its top word set.
inline constexpr DeepColour kDeepOutside = ~DeepColour{0};
inline constexpr DeepColour kDeepBlack = 0;
inline constexpr int kDeepMax = 0xFFFF;

constexpr int DeepRedOf(DeepColour c) {
    return static_cast<int>(c & 0xFFFFu);
}
constexpr int DeepGreenOf(DeepColour c) {
    return static_cast<int>((c >> 16) & 0xFFFFu);
}
constexpr int DeepBlueOf(DeepColour c) {
    return static_cast<int>((c >> 32) & 0xFFFFu);
}

constexpr DeepColour PackDeepColour(int red, int green, int blue) {
    return static_cast<DeepColour>(static_cast<std::uint16_t>(red)) |
           (static_cast<DeepColour>(static_cast<std::uint16_t>(green)) << 16) |
           (static_cast<DeepColour>(static_cast<std::uint16_t>(blue)) << 32);
}

constexpr DeepColour DeepGrey(int level) {
    return PackDeepColour(level, level, level);
}

// An 8-bit colour widened without loss: every channel v becomes v x 257 (0 -> 0, 255 -> 65535),
// so that narrowing by 257 gives it back exactly.
constexpr DeepColour DeepFromPacked(PackedColour c) {
    return PackDeepColour(RedOf(c) * 257, GreenOf(c) * 257, BlueOf(c) * 257);
}

// The nearest 8-bit colour of a deep one: every channel rounded from v / 257.
constexpr PackedColour PackedFromDeep(DeepColour c) {
    const auto narrow = [](int v) { return (v + 128) / 257; };
    return PackColour(narrow(DeepRedOf(c)), narrow(DeepGreenOf(c)), narrow(DeepBlueOf(c)));
}

// The packed colour as a pixel of either picture type.
template <typename Pixel>
constexpr Pixel ColourAs(PackedColour c);
template <>
constexpr PackedColour ColourAs<PackedColour>(PackedColour c) {
    return c;
}
template <>
constexpr DeepColour ColourAs<DeepColour>(PackedColour c) {
    return DeepFromPacked(c);
}

}  // namespace varno
