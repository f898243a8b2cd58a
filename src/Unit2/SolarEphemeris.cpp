// The solar ephemeris: the apparent Sun (VSOP87, FK5, nutation, aberration), then the
// rotation axis, the central meridian and the Carrington rotation.
#include "Unit2/SolarEphemeris.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Unit2/EarthPosition.h"

namespace varno {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDegree = std::numbers::pi / 180.0;

double Wrap360(double degrees) {
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0.0 ? wrapped + 360.0 : wrapped;
}

double SinDeg(double degrees) {
    return std::sin(degrees * kDegree);
}
double CosDeg(double degrees) {
    return std::cos(degrees * kDegree);
}
double TanDeg(double degrees) {
    return std::tan(degrees * kDegree);
}

// Nutation in longitude and obliquity, seconds of arc (Meeus 22, to 0.5" and 0.1").
struct Nutation {
    double longitude = 0.0;
    double obliquity = 0.0;
};

Nutation NutationAt(double T) {
    const double node = 125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000.0;
    const double sunMean = 280.4665 + 36000.7698 * T;
    const double moonMean = 218.3165 + 481267.8813 * T;
    return {-17.20 * SinDeg(node) - 1.32 * SinDeg(2 * sunMean) - 0.23 * SinDeg(2 * moonMean) +
                0.21 * SinDeg(2 * node),
            9.20 * CosDeg(node) + 0.57 * CosDeg(2 * sunMean) + 0.10 * CosDeg(2 * moonMean) -
                0.09 * CosDeg(2 * node)};
}

// Mean obliquity of the ecliptic, degrees (Meeus 22.2).
double MeanObliquity(double T) {
    const double arcsec = 84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T;
    return arcsec / 3600.0;
}

struct Vector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector operator-() const { return {-x, -y, -z}; }
};

double Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector UnitVector(double rightAscension, double declination) {
    return {CosDeg(declination) * CosDeg(rightAscension),
            CosDeg(declination) * SinDeg(rightAscension), SinDeg(declination)};
}

Vector EclipticToEquatorial(double longitude, double latitude, double obliquity) {
    const Vector ecliptic = UnitVector(longitude, latitude);
    return {ecliptic.x, ecliptic.y * CosDeg(obliquity) - ecliptic.z * SinDeg(obliquity),
            ecliptic.y * SinDeg(obliquity) + ecliptic.z * CosDeg(obliquity)};
}

// The precession of the equator from J2000 to the mean equator of a date (Meeus 21.2-21.4).
class Precession {
  public:
    explicit Precession(double T) {
        const double zeta = (2306.2181 * T + 0.30188 * T * T + 0.017998 * T * T * T) / 3600.0;
        const double z = (2306.2181 * T + 1.09468 * T * T + 0.018203 * T * T * T) / 3600.0;
        const double theta = (2004.3109 * T - 0.42665 * T * T - 0.041833 * T * T * T) / 3600.0;
        const double cz = CosDeg(zeta), sz = SinDeg(zeta);
        const double cZ = CosDeg(z), sZ = SinDeg(z);
        const double ct = CosDeg(theta), st = SinDeg(theta);
        m_[0] = {cZ * ct * cz - sZ * sz, -cZ * ct * sz - sZ * cz, -cZ * st};
        m_[1] = {sZ * ct * cz + cZ * sz, -sZ * ct * sz + cZ * cz, -sZ * st};
        m_[2] = {st * cz, -st * sz, ct};
    }
    Vector fromJ2000(const Vector& v) const { return {Dot(m_[0], v), Dot(m_[1], v), Dot(m_[2], v)}; }
    Vector toJ2000(const Vector& v) const {
        return {m_[0].x * v.x + m_[1].x * v.y + m_[2].x * v.z,
                m_[0].y * v.x + m_[1].y * v.y + m_[2].y * v.z,
                m_[0].z * v.x + m_[1].z * v.y + m_[2].z * v.z};
    }

  private:
    Vector m_[3];
};

double YearOf(double julianDay) {
    return 2000.0 + (julianDay - kJ2000) / 365.25;
}

}  // namespace

double JulianDayOf(double utcSeconds) {
    return 2440587.5 + utcSeconds / 86400.0;
}

double DeltaTSeconds(double year) {
    const double y = year;
    if (y < 1600.0 || y >= 2150.0) {
        const double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    }
    if (y < 1700.0) {
        const double t = y - 1600.0;
        return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
    }
    if (y < 1800.0) {
        const double t = y - 1700.0;
        return 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * t * t * t -
               t * t * t * t / 1174000.0;
    }
    if (y < 1860.0) {
        const double t = y - 1800.0;
        return 13.72 - 0.332447 * t + 0.0068612 * std::pow(t, 2) + 0.0041116 * std::pow(t, 3) -
               0.00037436 * std::pow(t, 4) + 0.0000121272 * std::pow(t, 5) -
               0.0000001699 * std::pow(t, 6) + 0.000000000875 * std::pow(t, 7);
    }
    if (y < 1900.0) {
        const double t = y - 1860.0;
        return 7.62 + 0.5737 * t - 0.251754 * std::pow(t, 2) + 0.01680668 * std::pow(t, 3) -
               0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174.0;
    }
    if (y < 1920.0) {
        const double t = y - 1900.0;
        return -2.79 + 1.494119 * t - 0.0598939 * std::pow(t, 2) + 0.0061966 * std::pow(t, 3) -
               0.000197 * std::pow(t, 4);
    }
    if (y < 1941.0) {
        const double t = y - 1920.0;
        return 21.20 + 0.84493 * t - 0.076100 * std::pow(t, 2) + 0.0020936 * std::pow(t, 3);
    }
    if (y < 1961.0) {
        const double t = y - 1950.0;
        return 29.07 + 0.407 * t - std::pow(t, 2) / 233.0 + std::pow(t, 3) / 2547.0;
    }
    if (y < 1986.0) {
        const double t = y - 1975.0;
        return 45.45 + 1.067 * t - std::pow(t, 2) / 260.0 - std::pow(t, 3) / 718.0;
    }
    if (y < 2005.0) {
        const double t = y - 2000.0;
        return 63.86 + 0.3345 * t - 0.060374 * std::pow(t, 2) + 0.0017275 * std::pow(t, 3) +
               0.000651814 * std::pow(t, 4) + 0.00002373599 * std::pow(t, 5);
    }
    if (y < 2050.0) {
        const double t = y - 2000.0;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
}

double GreenwichSiderealDegrees(double julianDayUt) {
    const double T = (julianDayUt - kJ2000) / 36525.0;
    const double mean = 280.46061837 + 360.98564736629 * (julianDayUt - kJ2000) +
                        0.000387933 * T * T - T * T * T / 38710000.0;
    // The equation of the equinoxes turns mean into apparent sidereal time.
    const Nutation nutation = NutationAt(T);
    const double obliquity = MeanObliquity(T) + nutation.obliquity / 3600.0;
    return Wrap360(mean + nutation.longitude / 3600.0 * CosDeg(obliquity));
}

SolarEphemeris SolarEphemerisAt(double utcSeconds) {
    const double jd = JulianDayOf(utcSeconds);
    const double year = YearOf(jd);
    const double deltaT = DeltaTSeconds(year);
    SolarEphemeris sun = SolarEphemerisAtDynamicalTime(jd + deltaT / 86400.0);
    sun.deltaTSeconds = deltaT;
    sun.outsideTestedRange = year < kFirstTestedYear || year >= kLastTestedYear + 1;
    return sun;
}

SolarEphemeris SolarEphemerisAtDynamicalTime(double jde) {
    SolarEphemeris sun;
    const double T = (jde - kJ2000) / 36525.0;

    // The geometric Sun: the Earth seen from the Sun, turned round (Meeus 25, VSOP87).
    const HeliocentricPosition heliocentric = EarthHeliocentric(T / 10.0);
    const double earthDistance = heliocentric.distance;
    double longitude = Wrap360(heliocentric.longitude / kDegree + 180.0);
    double latitude = -heliocentric.latitude / kDegree;
    // From the VSOP87 frame to FK5.
    const double shifted = longitude - 1.397 * T - 0.00031 * T * T;
    longitude += -0.09033 / 3600.0;
    latitude += 0.03916 / 3600.0 * (CosDeg(shifted) - SinDeg(shifted));
    sun.distanceAu = earthDistance;

    const Nutation nutation = NutationAt(T);
    const double aberration = -20.4898 / 3600.0 / earthDistance;
    const double apparent = longitude + aberration + nutation.longitude / 3600.0;
    const double obliquity = MeanObliquity(T) + nutation.obliquity / 3600.0;

    sun.rightAscension =
        Wrap360(std::atan2(SinDeg(apparent) * CosDeg(obliquity) - TanDeg(latitude) * SinDeg(obliquity),
                           CosDeg(apparent)) /
                kDegree);
    sun.declination = std::asin(SinDeg(latitude) * CosDeg(obliquity) +
                                CosDeg(latitude) * SinDeg(obliquity) * SinDeg(apparent)) /
                      kDegree;

    // The rotation axis and the prime meridian of the Sun as the IAU fixes them: the pole at
    // right ascension 286.13 and declination 63.87 (J2000), the Carrington prime meridian
    // 84.176 degrees past the axis' ascending node on the J2000 equator at J2000, turning
    // 14.1844 degrees a day (Carrington's sidereal period of 25.38 days).
    const Vector pole = UnitVector(286.13, 63.87);
    const Vector node = UnitVector(286.13 + 90.0, 0.0);
    const Vector towardsNinety = Cross(pole, node);
    const Precession precession(T);

    // The disk centre is the point of the Sun facing the Earth: the geometric direction from
    // the Sun to the Earth (aberration moves the whole picture, not the point facing us).
    const Vector sunMeanOfDate = EclipticToEquatorial(longitude, latitude, MeanObliquity(T));
    const Vector earth = precession.toJ2000(-sunMeanOfDate);
    sun.B0 = std::asin(std::clamp(Dot(earth, pole), -1.0, 1.0)) / kDegree;
    const double earthLongitude = std::atan2(Dot(earth, towardsNinety), Dot(earth, node)) / kDegree;
    // The Sun turns at the moment the light left it, one light time before it is seen.
    const double lightDays = 0.0057755183 * earthDistance;
    const double primeMeridian = 84.176 + 14.1844000 * (jde - lightDays - kJ2000);
    sun.L0 = Wrap360(earthLongitude - primeMeridian);

    // P against the true celestial north of the date: the pole's direction carried to the
    // mean equator of the date, then through the nutation to the true one.
    const Vector poleMeanOfDate = precession.fromJ2000(pole);
    const double poleEclipticLongitude = std::atan2(
        poleMeanOfDate.y * CosDeg(MeanObliquity(T)) + poleMeanOfDate.z * SinDeg(MeanObliquity(T)),
        poleMeanOfDate.x) / kDegree;
    const double poleEclipticLatitude =
        std::asin(std::clamp(poleMeanOfDate.z * CosDeg(MeanObliquity(T)) -
                                 poleMeanOfDate.y * SinDeg(MeanObliquity(T)),
                             -1.0, 1.0)) /
        kDegree;
    const Vector poleTrue = EclipticToEquatorial(
        poleEclipticLongitude + nutation.longitude / 3600.0, poleEclipticLatitude, obliquity);
    const double poleRa = std::atan2(poleTrue.y, poleTrue.x) / kDegree;
    const double poleDec = std::asin(std::clamp(poleTrue.z, -1.0, 1.0)) / kDegree;
    const double hourDifference = poleRa - sun.rightAscension;
    sun.P = std::atan2(CosDeg(poleDec) * SinDeg(hourDifference),
                       SinDeg(poleDec) * CosDeg(sun.declination) -
                           CosDeg(poleDec) * SinDeg(sun.declination) * CosDeg(hourDifference)) /
            kDegree;

    // Rotation n began when L0 last passed 360; the mean synodic period places the count.
    const double fraction = (360.0 - sun.L0) / 360.0;
    const double estimate = (jde - 2398140.2270) / 27.2752316;
    sun.carrington = std::round(estimate - fraction) + fraction;

    constexpr double kRadiusAtOneAu = 959.63;  // seconds of arc
    sun.radiusArcsec = kRadiusAtOneAu / earthDistance;
    return sun;
}

}  // namespace varno
