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

// The word the summary, the progress lines and the JSON status use: "done", "refused",
// "failed" or "skipped".
constexpr const char* StatusWord(FileStatus status) {
    switch (status) {
        case FileStatus::Done:
            return "done";
        case FileStatus::Refused:
            return "refused";
        case FileStatus::Failed:
            return "failed";
        case FileStatus::Skipped:
            break;
    }
    return "skipped";
}

struct FileReport {
    std::string file;  // the input as given
    FileStatus status = FileStatus::Done;
    std::string message;         // why it was not done
    bool diskFound = true;       // whether the input's disk was found (when it was read)
    std::string outputFile;      // the file written
    std::string standardOutput;  // its analysis texts or JSON line, printed in input order
    std::string note;            // what the user should know though it was done
    std::string fitNote;  // "doubtful: why" when the input's fit is not good, for the summary
    std::string textsCut;        // which corner texts the output's edges cut, if any
};

}  // namespace varno::batch
