// Texts of the Sun's orientation for the corner texts.
#include "Unit2/SunFields.h"

#include <cstdio>

#include "Unit2/ObservationTime.h"

namespace varno {

// Formats with a fixed number of decimals, then drops a leading minus when only '-', '0' and '.'
// remain, so -0.04 with one decimal becomes "0.0" rather than "-0.0", and -0.4 with none becomes
// "0".
std::string FixedText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

SunTextFields SunFieldsOf(const SolarEphemeris& sun, double utcSeconds) {
    SunTextFields fields;
    // One byte, 0xB0, appended after each angle rather than a multi-byte sequence.
    constexpr char kDegreeSign = '\xB0';
    fields.P = "P = " + FixedText(sun.P, 1) + kDegreeSign;
    fields.B0 = "B0 = " + FixedText(sun.B0, 1) + kDegreeSign;
    fields.L0 = "L0 = " + FixedText(sun.L0, 1) + kDegreeSign;
    fields.carrington = "CR " + FixedText(sun.carrington, 2);
    const PictureTime time = PictureTimeOf(utcSeconds);
    char buffer[48];
    // The 48-byte buffer holds the 23 characters of "YYYY-MM-DD hh:mm:ss UT" with room to spare.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d UT", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    fields.utc = buffer;
    return fields;
}

}  // namespace varno
