// Where `varno create` writes each output, decided for all inputs before any is worked on, so
// that no output replaces an input or another output of the same run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varno::batch {

// Whether the name ends in ".bmp", in any case.
bool EndsInBmp(const std::string& name);

// The output's file name for an input: its name with the suffix put before ".bmp" (in any
// case), or with the suffix and ".bmp" added when it does not end so. "sun.BMP" with "_c"
// gives "sun_c.BMP"; "sun.dat" gives "sun.dat_c.bmp".
std::string OutputFileName(const std::string& inputFileName, const std::string& suffix);

// Whether -o names the output file itself: one input and a name ending in ".bmp".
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
                                       bool overwrite);

}  // namespace varno::batch
