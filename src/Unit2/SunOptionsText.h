// The Sun's orientation as the window keeps it in the options file: the observation time typed
// by the user, the camera, north up, and the grid and compass with their colour.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Unit2/Compass.h"
#include "Unit2/OptionsText.h"
#include "Unit2/PackedColour.h"
#include "Unit2/SkyOrientation.h"

namespace varno {

namespace option_keys {
inline constexpr std::string_view kSunTime = "sun.time";  // ISO 8601; empty: the picture's
inline constexpr std::string_view kSunNorthUp = "sun.north_up";
inline constexpr std::string_view kSunCameraAngle = "sun.camera_angle";  // degrees
inline constexpr std::string_view kSunAltAzimuth = "sun.alt_azimuth";    // a site is used
inline constexpr std::string_view kSunLatitude = "sun.latitude";         // degrees north
inline constexpr std::string_view kSunLongitude = "sun.longitude";       // degrees east
inline constexpr std::string_view kSunGrid = "sun.grid";
inline constexpr std::string_view kSunGridStep = "sun.grid_step";          // 1 .. 90 degrees
inline constexpr std::string_view kSunCompass = "sun.compass";
inline constexpr std::string_view kSunCompassNorth = "sun.compass_north";  // celestial solar
inline constexpr std::string_view kSunOverlayColour = "sun.overlay_colour";  // #RRGGBB
}  // namespace option_keys

inline constexpr double kDefaultGridStep = 15.0;
inline constexpr PackedColour kDefaultOverlayColour = 0x00FF00;  // green

struct SunChoices {
    std::string time;  // as typed; empty: the time the picture tells
    bool northUp = false;
    double cameraAngle = 0.0;  // celestial north in the picture as taken, counter-clockwise
    bool altAzimuth = false;   // the site below is used for the parallactic angle
    double latitude = 0.0;     // the site, degrees north
    double longitude = 0.0;    // degrees east
    bool grid = false;
    double gridStep = kDefaultGridStep;
    bool compass = false;
    CompassNorth compassNorth = CompassNorth::Celestial;
    PackedColour overlayColour = kDefaultOverlayColour;

    // Whether the Sun's position angles are needed at all.
    bool needsEphemeris() const { return northUp || grid || compass; }
    friend bool operator==(const SunChoices&, const SunChoices&) = default;
};

// Each missing or unreadable value at its default; numbers out of range are refused the
// same way (camera angle -360 .. 360, latitude -90 .. 90, longitude -180 .. 360).
SunChoices SunChoicesOf(const OptionStore& store);
void StoreSunChoices(OptionStore& store, const SunChoices& choices);

// The overlay colours offered by name, as the tool names them.
struct NamedColour {
    std::string_view name;
    PackedColour colour;
};
inline constexpr std::array<NamedColour, 8> kOverlayColours{{
    {"green", 0x00FF00},
    {"red", 0x0000FF},
    {"yellow", 0x00FFFF},
    {"cyan", 0xFFFF00},
    {"magenta", 0xFF00FF},
    {"blue", 0xFF0000},
    {"white", kWhite},
    {"black", kBlack},
}};

// "#RRGGBB", and back; nothing for any other text.
std::string ColourHexText(PackedColour colour);
std::optional<PackedColour> ColourOfHexText(std::string_view text);

}  // namespace varno
