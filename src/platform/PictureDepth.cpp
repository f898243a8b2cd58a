// Depth conversion for saving and the grey test of the writers.
#include "platform/PictureDepth.h"

#include <algorithm>

namespace varno {

PicturePixels AtDepth(const PicturePixels& pixels, int depth) {
    if (depth == 8) {
        // Only a deep picture needs narrowing here. An Image asked for at 8 falls through to the
        // copy at the end.
        if (const auto* deep = std::get_if<DeepImage>(&pixels)) {
            // Uninitialised storage is enough, since both images have the same size and the
            // transform writes every pixel.
            Image narrow = Image::Uninitialised(deep->width(), deep->height());
            std::ranges::transform(deep->pixels(), narrow.mutablePixels().begin(),
                                   [](DeepColour c) { return PackedFromDeep(c); });
            return narrow;
        }
    } else if (depth == 16) {
        if (const auto* packed = std::get_if<Image>(&pixels)) {
            DeepImage wide = DeepImage::Uninitialised(packed->width(), packed->height());
            std::ranges::transform(packed->pixels(), wide.mutablePixels().begin(),
                                   [](PackedColour c) { return DeepFromPacked(c); });
            return wide;
        }
    }
    // Reached when the picture already has the depth asked for, or when the depth is neither 8 nor
    // 16. In both cases the picture comes back unchanged.
    return pixels;
}

bool IsGreyPicture(const Image& picture) {
    // all_of is true for a picture with no pixels, so an empty picture counts as grey.
    return std::ranges::all_of(picture.pixels(), [](PackedColour c) {
        return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c);
    });
}

bool IsGreyPicture(const DeepImage& picture) {
    return std::ranges::all_of(picture.pixels(), [](DeepColour c) {
        return DeepRedOf(c) == DeepGreenOf(c) && DeepGreenOf(c) == DeepBlueOf(c);
    });
}

}  // namespace varno

namespace varno {

void CompositeOverBlack(std::span<PackedColour> pixels) {
    for (PackedColour& pixel : pixels) {
        const auto c = static_cast<std::uint32_t>(pixel);
        // The alpha is in the top byte. For example, alpha 128 over a channel of 255 gives (255 *
        // 128 + 127) / 255 = 128.
        const std::uint32_t alpha = c >> 24;
        const auto over = [alpha](std::uint32_t v) {
            return static_cast<int>((v * alpha + 127) / 255);
        };
        // Only the three colour channels are passed on, so the alpha byte is dropped.
        pixel = PackColour(over(c & 0xFF), over((c >> 8) & 0xFF), over((c >> 16) & 0xFF));
    }
}

void CompositeOverBlack(std::span<DeepColour> pixels) {
    for (DeepColour& pixel : pixels) {
        // The alpha is in the top 16 bits. 65535 keeps a channel as it is, 0 turns it black, and
        // adding 32767 rounds to the nearest value.
        const DeepColour alpha = pixel >> 48;
        const auto over = [alpha](DeepColour v) {
            return static_cast<int>((v * alpha + 32767) / 65535);
        };
        pixel = PackDeepColour(over(pixel & 0xFFFF), over((pixel >> 16) & 0xFFFF),
                               over((pixel >> 32) & 0xFFFF));
    }
}

}  // namespace varno
