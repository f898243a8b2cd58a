// The corner texts' fields of the Sun's orientation: {P}, {B0}, {L0}, {carrington}, {utc}.
#pragma once

#include <string>

#include "Unit2/CornerTextFields.h"
#include "Unit2/SolarEphemeris.h"

namespace varno {

// P, B0, L0 (one decimal and the degree sign of Windows-1252, byte 0xB0), carrington (two
// decimals) and utc ("2024-05-03 08:15:00 UT") for the moment.
SunTextFields SunFieldsOf(const SolarEphemeris& sun, double utcSeconds);

// "-23.6": fixed decimals without a minus before a zero ("-0.0" is "0.0").
std::string FixedText(double value, int decimals);

}  // namespace varno
