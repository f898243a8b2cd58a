// Reading arbitrary bytes as a TIFF file: either a sound picture within the size limit or a Failure.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "PictureInvariants.h"
#include "Unit2/Failure.h"
#include "platform/TiffFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        varno::fuzz::CheckPicture(varno::ReadTiff(std::span(data, size), "fuzz.tiff"));
    } catch (const varno::Failure&) {
        // A clear message: what a broken file must give.
    }
    return 0;
}
