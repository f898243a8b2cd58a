// Proposing an output's file name from its input's.
#include "Unit2/OutputProposal.h"

namespace varno {

std::string ProposedOutputName(std::string_view inputFileName) {
    std::string_view stem = inputFileName;
    // A leading dot belongs to the name (".sun" has no extension).
    if (const std::size_t dot = stem.rfind('.'); dot != std::string_view::npos && dot > 0) {
        stem = stem.substr(0, dot);
    }
    if (stem.empty()) {
        return "out.bmp";
    }
    return std::string(stem) + "_out.bmp";
}

}  // namespace varno
