// Corner texts that name facts of the picture: {date}, {time} and {name} are replaced by the
// picture's own, so that one set of options annotates a whole session.
#pragma once

#include <string>
#include <string_view>

namespace varno {

// The replacements, as bytes of the corner texts' code page.
struct CornerTextFields {
    std::string date;  // "3rd May 2024"
    std::string time;  // "08h 15m UT"
    std::string name;  // the picture's file name
};

// The text with {date}, {time} and {name} replaced and "{{" and "}}" written as one brace; a
// text without braces comes back as it stands. Throws Failure naming the fault for any other
// name in braces and for a brace without its partner.
std::string ExpandCornerText(std::string_view text, const CornerTextFields& fields);

// Whether the text names {date} or {time}, which need the picture's time.
bool NamesPictureTime(std::string_view text);

}  // namespace varno
