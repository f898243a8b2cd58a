// Where the Earth is seen from the Sun: the abridged VSOP87 series for the Earth's
// heliocentric ecliptic coordinates, as printed in Meeus, Astronomical Algorithms.
#pragma once

namespace varno {

// Heliocentric ecliptic coordinates referred to the mean ecliptic and equinox of the date,
// in the dynamical (VSOP87) frame: longitude and latitude in radians, distance in AU.
struct HeliocentricPosition {
    double longitude = 0.0;
    double latitude = 0.0;
    double distance = 1.0;
};

// julianMillennia: (JDE - 2451545) / 365250, time in terrestrial (dynamical) time.
HeliocentricPosition EarthHeliocentric(double julianMillennia);

}  // namespace varno
