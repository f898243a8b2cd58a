// The options file's text: "key = value" lines in, sorted lines out.
#include "Unit2/OptionsText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace varno {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trimmed(std::string_view text) {
    // Newlines are not in kBlanks, so they survive here for OneLine to replace; empty or all-blank
    // text gives an empty view.
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string OneLine(std::string_view value) {
    // Line breaks inside become spaces, so a value cannot split the "key = value" line it is
    // written into; trimming again removes those that ended up at either end.
    std::string line(Trimmed(value));
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return std::string(Trimmed(line));
}

}  // namespace

std::optional<std::string> OptionStore::text(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool OptionStore::flag(std::string_view key, bool fallback) const {
    const auto value = text(key);
    // Only the exact texts "true", "1", "false" and "0" count; any other text, or a missing key,
    // gives fallback.
    if (value == "true" || value == "1") {
        return true;
    }
    if (value == "false" || value == "0") {
        return false;
    }
    return fallback;
}

int OptionStore::whole(std::string_view key, int fallback, int lowest, int highest) const {
    const auto value = text(key);
    if (!value) {
        return fallback;
    }
    int result = 0;
    const char* end = value->data() + value->size();
    // A leading '+', trailing characters, a value beyond int or one outside lowest to highest
    // (inclusive) gives fallback; "12" within 0 to 20 gives 12, "12px" gives fallback.
    const auto [next, error] = std::from_chars(value->data(), end, result);
    if (error != std::errc{} || next != end || result < lowest || result > highest) {
        return fallback;
    }
    return result;
}

double OptionStore::number(std::string_view key, double fallback, double lowest,
                           double highest) const {
    const auto value = text(key);
    if (!value) {
        return fallback;
    }
    double result = 0.0;
    const char* end = value->data() + value->size();
    // from_chars reads "." whatever the locale; "inf" and "nan" parse but isfinite turns them
    // down.
    const auto [next, error] = std::from_chars(value->data(), end, result);
    if (error != std::errc{} || next != end || !std::isfinite(result) || result < lowest ||
        result > highest) {
        return fallback;
    }
    return result;
}

void OptionStore::set(std::string_view key, std::string_view value) {
    const std::string name = OneLine(key);
    // A key that is empty, holds '=' or starts with '#' is dropped, since reading would split at
    // the first '=' or skip the line as a comment; a value may hold '='. A repeated key replaces
    // the earlier value.
    if (name.empty() || name.find('=') != std::string::npos || name.front() == '#') {
        return;
    }
    entries_.insert_or_assign(name, OneLine(value));
}

void OptionStore::setFlag(std::string_view key, bool value) {
    set(key, value ? "true" : "false");
}

void OptionStore::setWhole(std::string_view key, int value) {
    set(key, std::to_string(value));
}

void OptionStore::setNumber(std::string_view key, double value) {
    // The shortest text that reads back to the same double, "." whatever the locale.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    set(key, error == std::errc{} ? std::string_view(buffer, static_cast<std::size_t>(end - buffer))
                                  : std::string_view("0"));
}

void OptionStore::erase(std::string_view key) {
    const auto found = entries_.find(key);
    if (found != entries_.end()) {
        entries_.erase(found);
    }
}

std::vector<std::string> OptionStore::list(std::string_view prefix) const {
    std::vector<std::string> values;
    // Reads prefix1, prefix2 and so on, and stops at the first missing number, so a gap hides all
    // entries after it.
    for (int i = 1;; ++i) {
        const auto value = text(std::string(prefix) + std::to_string(i));
        if (!value) {
            return values;
        }
        values.push_back(*value);
    }
}

void OptionStore::setList(std::string_view prefix, const std::vector<std::string>& values) {
    // The run from prefix1 is removed before writing, so a shorter new list leaves no old tail for
    // list to return.
    for (int i = 1; text(std::string(prefix) + std::to_string(i)); ++i) {
        erase(std::string(prefix) + std::to_string(i));
    }
    int i = 1;
    for (const std::string& value : values) {
        set(std::string(prefix) + std::to_string(i++), value);
    }
}

OptionStore ReadOptionsText(std::string_view bytes) {
    OptionStore options;
    while (!bytes.empty()) {
        // A line ends at either \r or \n, so a CRLF pair leaves an empty line between them, which
        // is skipped.
        const auto end = bytes.find_first_of("\r\n");
        const std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + 1);
        const std::string_view content = Trimmed(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        const auto equals = content.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // The key is what lies before the first '=' and the value everything after it; set trims
        // both.
        options.set(content.substr(0, equals), content.substr(equals + 1));
    }
    return options;
}

std::string OptionsText(const OptionStore& options) {
    // The heading starts with '#', so ReadOptionsText skips it when the text is read back.
    std::string text =
        "# Varno Image Creator: options beyond the settings file, one \"key = value\" a line.\n";
    // Lines appear in the order that entries() yields them.
    for (const auto& [key, value] : options.entries()) {
        text += key;
        text += " = ";
        text += value;
        text += '\n';
    }
    return text;
}

}  // namespace varno
