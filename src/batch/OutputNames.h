// Where `varno create` writes each output, decided for all inputs before any is worked on, so
// that no output replaces an input or another output of the same run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varno::batch {

// Whether the name ends in ".bmp", in any case.
bool EndsInBmp(const std::string& name);

// The extension of a picture type the tool writes (".bmp", ".png", ".tif", ".tiff", ".fits",
// ".fit", ".fts", ".jpg", ".jpeg", in any case) that ends the name, as it stands there.
std::optional<std::string> PictureExtensionOf(const std::string& name);

// The output's file name for an input: its name with the suffix put before its picture
// extension (in any case), or with the suffix and ".bmp" added when it has none. "sun.BMP"
// with "_c" gives "sun_c.BMP", "sun.png" gives "sun_c.png"; "sun.dat" gives "sun.dat_c.bmp".
// With an extension asked for (".tif"), that one takes the place of the input's.
std::string OutputFileName(const std::string& inputFileName, const std::string& suffix,
                           const std::optional<std::string>& extension = std::nullopt);

// Whether -o names the output file itself: one input and a name ending in a picture extension.
bool OutputIsFile(const std::string& output, std::size_t inputCount);

struct PlannedOutput {
    std::string path;                    // where to write (empty when not written)
    std::optional<std::string> failure;  // would replace an input or another output
    std::optional<std::string> skip;     // exists, and --overwrite was not given
};

// One plan per input, in order. Paths and names are in the file system's encoding; the
// directory is not created here.
std::vector<PlannedOutput> PlanOutputs(const std::vector<std::string>& inputs,
                                       const std::string& output, const std::string& suffix,
                                       bool overwrite,
                                       const std::optional<std::string>& extension = std::nullopt);

}  // namespace varno::batch
