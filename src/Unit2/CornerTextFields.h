// Corner texts that name facts of the picture: {date}, {time} and {name} are replaced by the
// picture's own, and {P}, {B0}, {L0}, {carrington} and {utc} by the Sun's orientation at its
// time, so that one set of options annotates a whole session.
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

// The replacements that need the Sun's ephemeris at the picture's time.
struct SunTextFields {
    std::string P;           // "P = -23.6\xB0" (degree sign of Windows-1252)
    std::string B0;          // "B0 = -3.8\xB0"
    std::string L0;          // "L0 = 28.4\xB0"
    std::string carrington;  // "CR 2283.92"
    std::string utc;         // "2024-05-03 08:15:00 UT"
};

// The text with its fields replaced and "{{" and "}}" written as one brace; a
// text without braces comes back as it stands. Throws Failure naming the fault for any other
// name in braces and for a brace without its partner.
std::string ExpandCornerText(std::string_view text, const CornerTextFields& fields,
                             const SunTextFields& sun = {});

// Whether the text names {date} or {time}, which need the picture's time.
bool NamesPictureTime(std::string_view text);

// Whether the text names {P}, {B0}, {L0}, {carrington} or {utc}, which need the picture's
// time and the Sun's ephemeris for it.
bool NamesSunFields(std::string_view text);

}  // namespace varno
