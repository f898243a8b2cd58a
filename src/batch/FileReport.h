// How one file of a command ended, and what it leaves for standard output.
#pragma once

#include <string>

namespace varno::batch {

enum class FileStatus {
    Done,     // analysed, or its output written
    Refused,  // "Create Image" refused the size; nothing written
    Failed,   // could not be read or written, or would have replaced an input
    Skipped,  // its output exists and --overwrite was not given
};

struct FileReport {
    std::string file;  // the input as given
    FileStatus status = FileStatus::Done;
    std::string message;         // why it was not done
    bool diskFound = true;       // whether the input's disk was found (when it was read)
    std::string outputFile;      // the file written
    std::string standardOutput;  // its analysis texts or JSON line, printed in input order
};

}  // namespace varno::batch
