// The words for what kind of file a picture came from.
#include "Unit2/Picture.h"

namespace varno {

std::string PictureKindText(const PictureSource& source) {
    return source.format + ", " + std::to_string(source.bitsPerSample) + "-bit " +
           (source.floatingPoint ? "float " : "") + (source.channels == 1 ? "grey" : "colour");
}

}  // namespace varno
