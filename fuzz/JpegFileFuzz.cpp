// Reading arbitrary bytes as a JPEG file: either a sound picture within the size limit or a Failure.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "PictureInvariants.h"
#include "Unit2/Failure.h"
#include "platform/JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        varno::fuzz::CheckPicture(varno::ReadJpeg(std::span(data, size), "fuzz.jpeg"));
    } catch (const varno::Failure&) {
        // A clear message: what a broken file must give.
    }
    return 0;
}
