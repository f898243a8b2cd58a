// The solar ephemeris against the worked examples of Meeus, measured Delta T, the classic
// trigonometric solution of the rotation axis and the yearly extremes of P and B0.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Unit2/EarthPosition.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/SolarEphemeris.h"

namespace varno {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double AngleDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// Meeus, Astronomical Algorithms, example 25.b (1992 Oct 13.0 TD): the Earth by VSOP87.
TEST(SolarEphemerisTest, EarthSeriesGiveTheWorkedExample) {
    const HeliocentricPosition earth = EarthHeliocentric((2448908.5 - 2451545.0) / 365250.0);
    EXPECT_NEAR(std::remainder(earth.longitude / kDegree, 360.0), 19.907372, 2e-6);
    EXPECT_NEAR(earth.latitude / kDegree, -0.000179, 2e-6);
    EXPECT_NEAR(earth.distance, 0.99760775, 2e-8);
}

// The same example's apparent place: 13h13m30.749s, -7d47m01.74s (true equator and equinox).
TEST(SolarEphemerisTest, ApparentPlaceOfTheWorkedExample) {
    const SolarEphemeris sun = SolarEphemerisAtDynamicalTime(2448908.5);
    EXPECT_NEAR(sun.rightAscension, (13.0 + 13.0 / 60.0 + 30.749 / 3600.0) * 15.0, 0.0003);
    EXPECT_NEAR(sun.declination, -(7.0 + 47.0 / 60.0 + 1.74 / 3600.0), 0.0003);
    EXPECT_NEAR(sun.radiusArcsec, 959.63 / 0.99760775, 0.01);
}

// Published physical ephemerides, each to 0.01 degree (the radius to 0.1", the rotation to
// 0.0001 where known).
TEST(SolarEphemerisTest, PublishedPhysicalEphemerides) {
    struct Row {
        std::string what;
        double jde;
        double P;
        double B0;
        double L0;
    };
    const std::vector<Row> rows{
        // Meeus, example 29.a: 1992 October 13.0 TD.
        {"Meeus 29.a", 2448908.5, 26.27, 5.99, 238.63},
    };
    for (const Row& row : rows) {
        const SolarEphemeris sun = SolarEphemerisAtDynamicalTime(row.jde);
        EXPECT_NEAR(sun.P, row.P, 0.01) << row.what;
        EXPECT_NEAR(sun.B0, row.B0, 0.01) << row.what;
        EXPECT_NEAR(AngleDifference(sun.L0, row.L0), 0.0, 0.01) << row.what;
    }
}

// Dynamical minus universal time as measured (Astronomical Almanac, IERS), where the
// polynomials are fitted: within half a second.
TEST(SolarEphemerisTest, DeltaTFollowsTheMeasuredValues) {
    struct Row {
        double year;
        double seconds;
    };
    for (const Row& row : std::vector<Row>{
             {1900.0, -2.72}, {1950.0, 29.15}, {1975.0, 45.48}, {2000.0, 63.83}, {2005.0, 64.69}}) {
        EXPECT_NEAR(DeltaTSeconds(row.year), row.seconds, 0.5) << row.year;
    }
}

// The polynomials meet where they take over from each other: a slip in one coefficient
// opens a step of seconds (of a hundredth of a degree in L0 per minute).
TEST(SolarEphemerisTest, DeltaTHasNoStepsBetweenItsPieces) {
    for (const double year : {1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0,
                              2005.0, 2050.0}) {
        EXPECT_NEAR(DeltaTSeconds(year - 1e-6), DeltaTSeconds(year + 1e-6), 1.0) << year;
    }
}

// P and B0 by Meeus' trigonometric formulas (chapter 29) from the apparent place computed
// here: an independent solution of the geometry of the axis, which agrees with the vector
// solution to a few thousandths of a degree wherever the rotation elements agree (the node
// K of the solar equator moves with the ecliptic, the IAU pole stays fixed: they part by
// about 0.01 degree a century from 2000).
TEST(SolarEphemerisTest, AxisAgreesWithTheTrigonometricSolution) {
    for (double jde = 2433282.5; jde < 2469807.5; jde += 97.3) {  // 1950 .. 2050
        const SolarEphemeris sun = SolarEphemerisAtDynamicalTime(jde);
        const double T = (jde - 2451545.0) / 36525.0;
        const double epsilon =
            23.4392911 - 0.0130042 * T;  // the mean obliquity; nutation changes P by < 0.003
        // The apparent longitude from the right ascension and declination.
        const double lambda =
            std::atan2(std::sin(sun.rightAscension * kDegree) * std::cos(epsilon * kDegree) +
                           std::tan(sun.declination * kDegree) * std::sin(epsilon * kDegree),
                       std::cos(sun.rightAscension * kDegree)) /
            kDegree;
        const double K = 73.6667 + 1.3958333 * (jde - 2396758.0) / 36525.0;
        const double I = 7.25;
        const double x = std::atan(-std::cos(lambda * kDegree) * std::tan(epsilon * kDegree));
        const double y = std::atan(-std::cos((lambda - K) * kDegree) * std::tan(I * kDegree));
        const double P = (x + y) / kDegree;
        const double B0 = std::asin(std::sin((lambda - K) * kDegree) * std::sin(I * kDegree)) / kDegree;
        const double tolerance = 0.004 + 0.01 * std::abs(T);
        EXPECT_NEAR(sun.P, P, tolerance) << jde;
        EXPECT_NEAR(sun.B0, B0, tolerance) << jde;
    }
}

double Utc(int year, int month, int day) {
    return UtcSecondsOf(year, month, day, 0, 0, 0.0);
}

// Over 2024 day by day: B0 crosses 0 on June 6-7 and December 7-8, reaches -7.25 near March 6
// and +7.25 near September 8; P peaks at +26.3 near October 11 and -26.3 near April 7.
TEST(SolarEphemerisTest, YearlyExtremesFallOnTheirDays) {
    double bMin = 90.0, bMax = -90.0, pMin = 90.0, pMax = -90.0;
    int bMinDay = 0, bMaxDay = 0, pMinDay = 0, pMaxDay = 0;
    std::vector<int> zeroDays;
    double previousB0 = SolarEphemerisAt(Utc(2024, 1, 1)).B0;
    for (int day = 1; day < 366; ++day) {
        const SolarEphemeris sun = SolarEphemerisAt(Utc(2024, 1, 1) + day * 86400.0);
        if (sun.B0 < bMin) { bMin = sun.B0; bMinDay = day; }
        if (sun.B0 > bMax) { bMax = sun.B0; bMaxDay = day; }
        if (sun.P < pMin) { pMin = sun.P; pMinDay = day; }
        if (sun.P > pMax) { pMax = sun.P; pMaxDay = day; }
        if ((previousB0 < 0.0) != (sun.B0 < 0.0)) {
            zeroDays.push_back(day);
        }
        previousB0 = sun.B0;
    }
    // Day numbers of 2024 counted from January 1 = 0 (a leap year).
    const auto dayOf = [](int month, int day) {
        return static_cast<int>((Utc(2024, month, day) - Utc(2024, 1, 1)) / 86400.0);
    };
    EXPECT_NEAR(bMin, -7.25, 0.01);
    EXPECT_NEAR(bMax, 7.25, 0.01);
    EXPECT_NEAR(bMinDay, dayOf(3, 6), 2);
    EXPECT_NEAR(bMaxDay, dayOf(9, 8), 2);
    ASSERT_EQ(zeroDays.size(), 2u);
    EXPECT_NEAR(zeroDays[0], dayOf(6, 7), 1);
    EXPECT_NEAR(zeroDays[1], dayOf(12, 8), 1);
    EXPECT_NEAR(pMax, 26.3, 0.06);
    EXPECT_NEAR(pMin, -26.3, 0.06);
    EXPECT_NEAR(pMaxDay, dayOf(10, 11), 2);
    EXPECT_NEAR(pMinDay, dayOf(4, 7), 2);
}

// Meeus (chapter 29) gives the start of Carrington rotation C as
// JDE = 2398140.2270 + 27.2752316 C + 0.1454 sin M - 0.0085 sin 2M - 0.0141 cos 2M,
// M = 281.96 + 26.882476 C: there L0 passes 360 and the count is C exactly.
TEST(SolarEphemerisTest, CarringtonRotationsStartWhereTheCountSaysSo) {
    for (const int C : {1, 500, 1000, 1861, 2000, 2283, 2500, 3300}) {
        const double M = (281.96 + 26.882476 * C) * kDegree;
        const double jde = 2398140.2270 + 27.2752316 * C + 0.1454 * std::sin(M) -
                           0.0085 * std::sin(2 * M) - 0.0141 * std::cos(2 * M);
        const SolarEphemeris sun = SolarEphemerisAtDynamicalTime(jde);
        // The rotation elements of the IAU drift from Carrington's by 0.1 degree a century.
        const double years = std::abs(jde - 2451545.0) / 365.25;
        EXPECT_NEAR(sun.carrington, C, 0.0002 + 0.000003 * years) << C;
        // Its fraction is the part of the turn done.
        const double fraction = sun.carrington - std::floor(sun.carrington);
        EXPECT_NEAR(std::remainder(fraction - (360.0 - sun.L0) / 360.0, 1.0), 0.0, 1e-9) << C;
    }
}

TEST(SolarEphemerisTest, YearsOutside1900To2100AreFlagged) {
    struct Row {
        double utc;
        bool outside;
    };
    for (const Row& row : std::vector<Row>{{Utc(1899, 12, 31), true},
                                           {Utc(1900, 1, 1) + 3600.0, false},
                                           {Utc(2024, 5, 3), false},
                                           {Utc(2100, 12, 31), false},
                                           {Utc(2101, 1, 2), true}}) {
        const SolarEphemeris sun = SolarEphemerisAt(row.utc);
        EXPECT_EQ(sun.outsideTestedRange, row.outside) << IsoTimeText(row.utc);
        EXPECT_TRUE(std::isfinite(sun.P) && std::isfinite(sun.L0)) << IsoTimeText(row.utc);
    }
}

// Universal time is turned into dynamical time: the same moment in UT lies Delta T earlier
// than in TD, which the central meridian shows at the synodic 13.2 degrees a day.
TEST(SolarEphemerisTest, UniversalTimeAddsDeltaT) {
    const double utc = Utc(1992, 10, 13);
    const SolarEphemeris ut = SolarEphemerisAt(utc);
    const SolarEphemeris td = SolarEphemerisAtDynamicalTime(JulianDayOf(utc));
    EXPECT_NEAR(ut.deltaTSeconds, 59.0, 1.0);
    EXPECT_NEAR(AngleDifference(td.L0, ut.L0), ut.deltaTSeconds / 86400.0 * 360.0 / 27.2753, 1e-4);
}

}  // namespace
}  // namespace varno
