// Loading arbitrary bytes as a FITS file: either a picture within the size limit or a Failure.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "Unit2/BmpHeader.h"
#include "Unit2/Failure.h"
#include "platform/FitsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    try {
        const varno::Picture picture = varno::LoadFitsBytes(bytes, QStringLiteral("fuzz.fits"));
        const auto pixels = static_cast<std::int64_t>(picture.width()) * picture.height();
        if (pixels <= 0 || pixels > varno::kMaxPicturePixels) {
            std::abort();  // a loaded picture always has pixels, and never more than the limit
        }
        if (const auto* deep = std::get_if<varno::DeepImage>(&picture.pixels)) {
            for (varno::DeepColour colour : deep->pixels()) {
                if ((colour >> 48) != 0) {
                    std::abort();  // every pixel is a deep colour
                }
            }
        } else {
            for (varno::PackedColour colour : std::get<varno::Image>(picture.pixels).pixels()) {
                if ((colour & ~0xFFFFFF) != 0) {
                    std::abort();
                }
            }
        }
    } catch (const varno::Failure&) {
        // A clear message: what a broken file must give.
    }
    return 0;
}
