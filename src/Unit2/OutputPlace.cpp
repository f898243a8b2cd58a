// The place of a framed output in the window.
#include "Unit2/OutputPlace.h"

#include <algorithm>
#include <cstdint>

namespace varno {

ImagePlace ShownOutputPlace(int pictureWidth, int pictureHeight, int outputWidth,
                            int outputHeight) {
    const std::int64_t left = 300 + (std::int64_t{pictureWidth} - outputWidth) / 2;
    const std::int64_t top =
        8 + (std::max<std::int64_t>(pictureHeight, 502) - outputHeight) / 2;
    return {static_cast<int>(std::max<std::int64_t>(left, 0)),
            static_cast<int>(std::max<std::int64_t>(top, 0))};
}

}  // namespace varno
