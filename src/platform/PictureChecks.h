// What every picture reader checks and says before it allocates a picture.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace varno {

// The file's name without its directory, as the readers' messages show it.
std::string ShownName(const QString& fileName);

// Refuses a picture of more than 100 megapixels, or of no pixels, before anything is allocated:
// "NAME is too large: W x H pixels (at most 100 megapixels)",
// "NAME is damaged: it declares a picture of W x H pixels".
void CheckPictureSize(const std::string& name, std::int64_t width, std::int64_t height);

}  // namespace varno
