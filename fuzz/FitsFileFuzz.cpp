// Loading arbitrary bytes as a FITS file: either a picture within the size limit or a Failure.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "PictureInvariants.h"
#include "Unit2/BmpHeader.h"
#include "Unit2/Failure.h"
#include "platform/FitsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    try {
        const varno::Picture picture = varno::LoadFitsBytes(bytes, QStringLiteral("fuzz.fits"));
        varno::fuzz::CheckPicture(picture);
    } catch (const varno::Failure&) {
        // A clear message: what a broken file must give.
    }
    return 0;
}
