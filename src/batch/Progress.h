// What a command shows while it works, on standard error: on a terminal one line that is
// rewritten in place (files done of all, the current file, time gone and time left), else one
// line per file; at the end a summary. Results go to standard output in the inputs' order.
#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "batch/FileReport.h"

namespace varno::batch {

struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
};

class Progress {
  public:
    // quiet: no progress and no summary; the message of a file not done is still written.
    Progress(Console console, std::size_t total, bool quiet);

    // Both may be called from any thread.
    void started(const std::string& file);
    void finished(std::size_t index, FileReport report);

    // Ends the progress line and writes the summary; returns the reports in input order.
    std::vector<FileReport> finish(bool creating);

  private:
    std::string counter() const;  // "[3/40] "
    void clearLine();
    void drawLine();
    void writeFileLine(const FileReport& report);
    void flushInOrder();

    Console console_;
    std::size_t total_;
    bool quiet_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::size_t done_ = 0;
    std::string current_;
    bool lineShown_ = false;
    std::vector<std::optional<FileReport>> reports_;
    std::size_t nextToPrint_ = 0;
};

// "0:07", "12:34" or "1:02:03".
std::string Duration(std::chrono::seconds seconds);

}  // namespace varno::batch
