// What every picture a reader returns must be: not empty, within the size limit, and every
// pixel a colour of its depth with the unused top bits clear, and a gathered scale the
// picture's own.
#pragma once

#include <cstdlib>

#include "Unit2/BmpHeader.h"
#include "Unit2/EightBitView.h"
#include "Unit2/Picture.h"

namespace varno::fuzz {

inline void CheckPicture(const Picture& picture) {
    const auto pixels = static_cast<std::int64_t>(picture.width()) * picture.height();
    if (pixels <= 0 || pixels > kMaxPicturePixels) {
        std::abort();
    }
    if (const auto* deep = std::get_if<DeepImage>(&picture.pixels)) {
        for (const DeepColour colour : deep->pixels()) {
            if ((colour >> 48) != 0) {
                std::abort();
            }
        }
        // A scale the reader gathered as it read is the picture's own.
        if (picture.deepScale) {
            const EightBitScale own = EightBitScaleOf(*deep);
            if (picture.deepScale->widenedEightBit != own.widenedEightBit ||
                picture.deepScale->significantBits != own.significantBits) {
                std::abort();
            }
        }
    } else {
        for (const PackedColour colour : std::get<Image>(picture.pixels).pixels()) {
            if ((colour & ~0xFFFFFF) != 0) {
                std::abort();
            }
        }
    }
    if (picture.source.channels == 1) {  // grey pictures hold R = G = B
        const bool grey = std::visit(
            [](const auto& p) {
                for (const auto c : p.pixels()) {
                    const auto word = static_cast<std::uint64_t>(c);
                    const int bits = sizeof(c) * 2;
                    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
                    if ((word & mask) != ((word >> bits) & mask) ||
                        (word & mask) != ((word >> (2 * bits)) & mask)) {
                        return false;
                    }
                }
                return true;
            },
            picture.pixels);
        if (!grey) {
            std::abort();
        }
    }
}

}  // namespace varno::fuzz
