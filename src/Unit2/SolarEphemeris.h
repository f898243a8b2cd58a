// The Sun's orientation and size as an observer on the Earth sees them at a moment in
// universal time: the ephemeris for physical observations of Meeus, Astronomical Algorithms
// (2nd ed.), chapters 25 and 29, with the difference between dynamical and universal time.
#pragma once

namespace varno {

// Years over which the ephemeris has been checked against published values.
inline constexpr int kFirstTestedYear = 1900;
inline constexpr int kLastTestedYear = 2100;

struct SolarEphemeris {
    double P = 0.0;             // position angle of the rotation axis' north end, degrees,
                                // east of celestial north (counter-clockwise on the sky)
    double B0 = 0.0;            // heliographic latitude of the disk centre, degrees
    double L0 = 0.0;            // Carrington longitude of the disk centre, degrees 0 .. 360
    double carrington = 0.0;    // Carrington rotation number with its fraction
    double radiusArcsec = 0.0;  // apparent radius of the disk, seconds of arc
    double distanceAu = 1.0;    // the Sun's distance from the Earth's centre
    double rightAscension = 0.0;  // apparent, degrees 0 .. 360 (true equator and equinox)
    double declination = 0.0;     // apparent, degrees
    double deltaTSeconds = 0.0;   // dynamical time minus universal time used
    bool outsideTestedRange = false;  // the year lies outside 1900 .. 2100
};

// utcSeconds: seconds since 1970-01-01T00:00:00 UT (universal time; the difference between
// UTC and UT1, under a second, is below the accuracy that matters here).
SolarEphemeris SolarEphemerisAt(double utcSeconds);

// The same for a Julian ephemeris day in dynamical time (deltaTSeconds is left 0 and the
// range flag unset).
SolarEphemeris SolarEphemerisAtDynamicalTime(double julianEphemerisDay);

// The Julian day of a moment given in seconds since 1970-01-01T00:00:00 UT.
double JulianDayOf(double utcSeconds);

// Dynamical minus universal time in seconds for a year with its fraction (2024.5 is mid-2024),
// from the polynomials of Espenak and Meeus; before 1600 and after 2150 the parabola
// -20 + 32 u^2 (u centuries from 1820).
double DeltaTSeconds(double year);

// Apparent sidereal time at Greenwich in degrees 0 .. 360 for a Julian day in UT.
double GreenwichSiderealDegrees(double julianDayUt);

}  // namespace varno
