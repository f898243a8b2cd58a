/*
 * Expands the brace fields of a corner text into the picture's and the Sun's values, and tells
 * whether a text names fields that need the picture's time or the Sun's ephemeris.
 * ExpandCornerText walks the text once, reading a doubled brace as one literal brace. It looks up
 * date, time and name directly and the Sun names through SunField, and throws Failure for an
 * unknown name or an unpaired brace. NamesAny scans with the same escape rule, so callers can tell
 * before expanding whether the time or ephemeris must be worked out.
 */
#include "Unit2/CornerTextFields.h"

#include <initializer_list>

#include "Unit2/Failure.h"

namespace varno {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Returns a pointer into fields rather than a copy, or null for any name that is not a Sun field,
// so the caller can try it after its own names.
const std::string* SunField(const SunTextFields& fields, std::string_view field) {
    if (field == "P") {
        return &fields.P;
    }
    if (field == "B0") {
        return &fields.B0;
    }
    if (field == "L0") {
        return &fields.L0;
    }
    if (field == "carrington") {
        return &fields.carrington;
    }
    if (field == "utc") {
        return &fields.utc;
    }
    return nullptr;
}

// Whether an unescaped "{" starts one of the names.
bool NamesAny(std::string_view text, std::initializer_list<std::string_view> names) {
    // Escaped braces cannot hide a field name: "{{date}}" does not name one.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '{') {
            continue;
        }
        // Steps over the second brace of "{{" too, so that brace cannot start a match of its own.
        if (at + 1 < text.size() && text[at + 1] == '{') {
            ++at;
            continue;
        }
        const std::string_view rest = text.substr(at);
        for (const std::string_view name : names) {
            // Each name carries its closing brace, so "{dates}" does not count as "{date}".
            if (rest.starts_with(name)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string ExpandCornerText(std::string_view text, const CornerTextFields& fields,
                             const SunTextFields& sun) {
    std::string expanded;
    expanded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Only a brace acts on this flag; any other character is copied whether doubled or not.
        const bool doubled = at + 1 < text.size() && text[at + 1] == c;
        if (c == '}') {
            if (!doubled) {
                throw Failure("A closing brace without its opening one in the corner text " +
                              Quoted(text) + " (write }} for a brace)");
            }
            expanded += '}';
            // Skips the second brace of "}}"; the loop's step moves past it.
            ++at;
        } else if (c == '{') {
            if (doubled) {
                expanded += '{';
                ++at;
                continue;
            }
            // Fields do not nest: the first "}" closes, so "{a{b}" names "a{b" and fails as
            // unknown.
            const std::size_t close = text.find('}', at);
            if (close == std::string_view::npos) {
                throw Failure("An opening brace without its closing one in the corner text " +
                              Quoted(text) + " (write {{ for a brace)");
            }
            // An empty "{}" gives an empty name and so the unknown-field failure.
            const std::string_view field = text.substr(at + 1, close - at - 1);
            if (field == "date") {
                expanded += fields.date;
            } else if (field == "time") {
                expanded += fields.time;
            } else if (field == "name") {
                expanded += fields.name;
            } else if (const std::string* sunField = SunField(sun, field)) {
                expanded += *sunField;
            } else {
                throw Failure("{" + std::string(field) + "} in the corner text " + Quoted(text) +
                              " is none of {date}, {time}, {name}, {P}, {B0}, {L0}, "
                              "{carrington} and {utc}");
            }
            // Jumps to the closing brace; the loop's increment then moves past it.
            at = close;
        } else {
            expanded += c;
        }
    }
    return expanded;
}

bool NamesPictureTime(std::string_view text) {
    // Example: "{{date}}" names nothing, but "{{{date}}}" does, since its third brace starts
    // "{date}"; expanding it gives the date between literal braces.
    return NamesAny(text, {"{date}", "{time}"});
}

bool NamesSunFields(std::string_view text) {
    return NamesAny(text, {"{P}", "{B0}", "{L0}", "{carrington}", "{utc}"});
}

}  // namespace varno
