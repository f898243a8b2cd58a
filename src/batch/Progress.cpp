/*
 * Serialises all reporting under one mutex, since started and finished may come from worker
 * threads. Each finished report lands in its input's slot, and a report's text reaches standard
 * output only once every earlier slot has filled, so results appear in input order. On a terminal,
 * a single status line is erased with a carriage return and an ANSI erase-line before anything
 * else is written, then redrawn afterwards. finish collects the reports and prints the summary.
 */
#include "batch/Progress.h"

#include <ostream>

#include "Unit2/DiskAnalysis.h"

namespace varno::batch {

std::string Duration(std::chrono::seconds seconds) {
    // Negative durations show as "0:00"; 3723 s gives hours 1, minutes 2, seconds 3, so "1:02:03",
    // and 754 s gives "12:34".
    const long long total = seconds.count() < 0 ? 0 : seconds.count();
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    const auto two = [](long long v) {
        // A single digit gets a leading zero: 7 becomes "07".
        std::string digits(v < 10 ? 1 : 0, '0');
        digits += std::to_string(v);
        return digits;
    };
    if (hours > 0) {
        return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
    }
    return std::to_string(minutes) + ":" + two(secs);
}

namespace {

// The files whose disk fit is not good, when there are any.
void WriteFitsNotGood(std::ostream& err, const std::vector<FileReport>& reports) {
    std::vector<const FileReport*> notGood;
    for (const FileReport& report : reports) {
        if (!report.fitNote.empty()) {
            notGood.push_back(&report);
        }
    }
    if (notGood.empty()) {
        return;
    }
    err << "  fit not good: " << notGood.size() << '\n';
    for (const FileReport* report : notGood) {
        err << "    " << report->file << ": " << report->fitNote << '\n';
    }
}

}  // namespace

Progress::Progress(Console console, std::size_t total, bool quiet)
    : console_(console), total_(total), quiet_(quiet), reports_(total) {}

void Progress::clearLine() {
    if (lineShown_) {
        // The carriage return goes back to column 0 and ESC[K erases to the line's end, so the
        // progress line vanishes without scrolling.
        console_.err << "\r\x1b[K" << std::flush;
        lineShown_ = false;
    }
}

std::string Progress::counter() const {
    std::string text(1, '[');
    text += std::to_string(done_);
    text += '/';
    text += std::to_string(total_);
    text += "] ";
    return text;
}

void Progress::drawLine() {
    if (quiet_ || !console_.errIsTerminal) {
        return;
    }
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    std::string line = counter();
    line += current_ + "  " + Duration(duration_cast<seconds>(elapsed)) + " gone";
    // No estimate is shown before the first file or after the last; with 10 of 40 done in 60 s,
    // the time left is 60 × 30 / 10 = 180 s.
    if (done_ > 0 && done_ < total_) {
        const auto left =
            elapsed * static_cast<long long>(total_ - done_) / static_cast<long long>(done_);
        line += ", about " + Duration(duration_cast<seconds>(left)) + " left";
    }
    console_.err << "\r\x1b[K" << line << std::flush;
    lineShown_ = true;
}

void Progress::started(const std::string& file) {
    const std::scoped_lock lock(mutex_);
    current_ = file;
    drawLine();
}

void Progress::writeFileLine(const FileReport& report) {
    // On a terminal the moving line tells of the files done; the others keep a line each.
    const bool notDone = report.status != FileStatus::Done;
    if (quiet_ && !notDone) {
        return;
    }
    // A done file still gets its own line when no disk was found or it carries a note.
    if (console_.errIsTerminal && !notDone && report.diskFound && report.note.empty()) {
        return;
    }
    std::string line = counter();
    line += StatusWord(report.status);
    line += " " + report.file;
    if (!report.outputFile.empty()) {
        line += " -> " + report.outputFile;
    }
    if (notDone) {
        line += ": " + report.message;
    } else if (!report.diskFound) {
        line += " (" + std::string(kNoDiskFound) + ")";
    }
    if (!report.note.empty()) {
        line += " (note: " + report.note + ")";
    }
    console_.err << line << '\n';
}

void Progress::flushInOrder() {
    bool wrote = false;
    // The loop stops at the first empty slot: if file 2 finishes before file 1, its text waits
    // until file 1's report arrives, and then both print.
    while (nextToPrint_ < reports_.size() && reports_[nextToPrint_]) {
        const std::string& text = reports_[nextToPrint_]->standardOutput;
        if (!text.empty()) {
            // The progress line is cleared before writing to standard output, since both streams
            // may share the terminal.
            clearLine();
            console_.out << text;
            wrote = true;
        }
        ++nextToPrint_;
    }
    if (wrote) {
        console_.out << std::flush;
    }
}

void Progress::finished(std::size_t index, FileReport report) {
    const std::scoped_lock lock(mutex_);
    // done_ is counted before the file line is written, so that line's counter already includes
    // this file.
    ++done_;
    clearLine();
    writeFileLine(report);
    // The report is moved into its slot only after writeFileLine has used it.
    reports_[index] = std::move(report);
    flushInOrder();
    // The progress line is redrawn last, after all other output for this file.
    drawLine();
}

std::vector<FileReport> Progress::finish(bool creating) {
    const std::scoped_lock lock(mutex_);
    clearLine();
    std::vector<FileReport> reports;
    reports.reserve(reports_.size());
    // Slots that never received a finished call are left out of the result.
    for (std::optional<FileReport>& report : reports_) {
        if (report) {
            reports.push_back(std::move(*report));
        }
    }
    if (quiet_) {
        return reports;
    }
    std::map<FileStatus, std::vector<const FileReport*>> byStatus;
    std::size_t withoutDisk = 0;
    for (const FileReport& report : reports) {
        byStatus[report.status].push_back(&report);
        if (report.status == FileStatus::Done && !report.diskFound) {
            ++withoutDisk;
        }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_);
    std::ostream& err = console_.err;
    err << "Summary: " << reports.size() << (reports.size() == 1 ? " file" : " files") << " in "
        << Duration(elapsed) << '\n';
    err << "  " << (creating ? "done" : "read") << ": " << byStatus[FileStatus::Done].size();
    if (withoutDisk > 0) {
        err << " (" << withoutDisk << " without a disk found)";
    }
    err << '\n';
    // Creating lists refused, failed and skipped files with their messages, while reading lists
    // only failures; byStatus[] inserts empty lists, so each listed status prints even with a
    // count of 0.
    const std::vector<FileStatus> listed =
        creating ? std::vector{FileStatus::Refused, FileStatus::Failed, FileStatus::Skipped}
                 : std::vector{FileStatus::Failed};
    for (const FileStatus status : listed) {
        const auto& files = byStatus[status];
        err << "  " << StatusWord(status) << ": " << files.size() << '\n';
        for (const FileReport* report : files) {
            err << "    " << report->file << ": " << report->message << '\n';
        }
    }
    WriteFitsNotGood(err, reports);
    std::vector<const FileReport*> withTextsCut;
    for (const FileReport& report : reports) {
        if (!report.textsCut.empty()) {
            withTextsCut.push_back(&report);
        }
    }
    if (!withTextsCut.empty()) {
        err << "  texts cut by the output's edge: " << withTextsCut.size() << '\n';
        for (const FileReport* report : withTextsCut) {
            err << "    " << report->file << ": " << report->textsCut << '\n';
        }
    }
    err << std::flush;
    return reports;
}

}  // namespace varno::batch
