// The name Save As proposes for an output: the input's name with "_out" before its extension.
#pragma once

#include <string>
#include <string_view>

namespace varno {

// "sun_0815.bmp" gives "sun_0815_out.bmp"; a name without an extension, or any other
// extension, gets "_out.bmp" ("sun.fits" gives "sun_out.bmp"); an empty name gives "out.bmp".
// The saved file is always a BMP file.
std::string ProposedOutputName(std::string_view inputFileName);

}  // namespace varno
