// The Sun's orientation choices as "key = value" entries.
#include "Unit2/SunOptionsText.h"

#include <cstdio>

namespace varno {

SunChoices SunChoicesOf(const OptionStore& store) {
    SunChoices choices;
    // A missing key gives an empty time, which stands for the time the picture tells.
    choices.time = store.text(option_keys::kSunTime).value_or(std::string());
    choices.northUp = store.flag(option_keys::kSunNorthUp, false);
    // Each number read takes a default, then the lowest and highest values accepted.
    choices.cameraAngle = store.number(option_keys::kSunCameraAngle, 0.0, -360.0, 360.0);
    choices.altAzimuth = store.flag(option_keys::kSunAltAzimuth, false);
    choices.latitude = store.number(option_keys::kSunLatitude, 0.0, -90.0, 90.0);
    // The range from -180 to 360 accepts longitudes written either from -180 to 180 or from 0 to
    // 360.
    choices.longitude = store.number(option_keys::kSunLongitude, 0.0, -180.0, 360.0);
    choices.grid = store.flag(option_keys::kSunGrid, false);
    choices.gridStep = store.number(option_keys::kSunGridStep, kDefaultGridStep, 1.0, 90.0);
    choices.compass = store.flag(option_keys::kSunCompass, false);
    // Comparing the optional text with "solar" is false when the key is missing, so an absent or
    // unknown value gives Celestial.
    choices.compassNorth = store.text(option_keys::kSunCompassNorth) == "solar"
                               ? CompassNorth::Solar
                               : CompassNorth::Celestial;
    // A missing key leaves the default colour, and so does text that ColourOfHexText refuses.
    if (const auto text = store.text(option_keys::kSunOverlayColour)) {
        choices.overlayColour = ColourOfHexText(*text).value_or(kDefaultOverlayColour);
    }
    return choices;
}

// Every field is written, including an empty time, so reading the store back with SunChoicesOf
// gives equal choices.
void StoreSunChoices(OptionStore& store, const SunChoices& choices) {
    store.set(option_keys::kSunTime, choices.time);
    store.setFlag(option_keys::kSunNorthUp, choices.northUp);
    store.setNumber(option_keys::kSunCameraAngle, choices.cameraAngle);
    store.setFlag(option_keys::kSunAltAzimuth, choices.altAzimuth);
    store.setNumber(option_keys::kSunLatitude, choices.latitude);
    store.setNumber(option_keys::kSunLongitude, choices.longitude);
    store.setFlag(option_keys::kSunGrid, choices.grid);
    store.setNumber(option_keys::kSunGridStep, choices.gridStep);
    store.setFlag(option_keys::kSunCompass, choices.compass);
    store.set(option_keys::kSunCompassNorth,
              choices.compassNorth == CompassNorth::Solar ? "solar" : "celestial");
    store.set(option_keys::kSunOverlayColour, ColourHexText(choices.overlayColour));
}

// Eight bytes hold '#', six upper-case digits and the terminator.
std::string ColourHexText(PackedColour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(colour), GreenOf(colour),
                  BlueOf(colour));
    return text;
}

// Exactly seven characters with '#' first; the digits may be either case.
std::optional<PackedColour> ColourOfHexText(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text.substr(1)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        // Six digits build at most 0xFFFFFF, so the int cannot overflow; "#00FF80" gives 0x00FF80,
        // which is split into red 0x00, green 0xFF and blue 0x80 for PackColour.
        value = value * 16 + digit;
    }
    return PackColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

}  // namespace varno
