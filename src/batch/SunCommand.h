// `varno sun TIME`, the observation time of the files of `analyse` and `create`, and their
// JSON and note texts.
#pragma once

#include <optional>
#include <string>

#include "Unit2/ObservationTime.h"
#include "Unit2/SolarEphemeris.h"
#include "batch/CommandLine.h"
#include "batch/Progress.h"

namespace varno::batch {

// Prints P, B0, L0, carrington, radius_arcsec and utc as lines or one JSON object; a time
// outside 1900 to 2100 adds a note on standard error. Returns the exit status 0.
int RunSun(const SunCommand& command, Console console);

// {"P":..,"B0":..,"L0":..,"carrington":..,"radius_arcsec":..,"utc":".."}
std::string SunJson(const SolarEphemeris& sun, double utcSeconds);

// The time of a file: given, else from the picture's header facts, its name, its
// modification time. fileSystemName is the file as given. Nothing only when the file's
// modification time cannot be read either.
std::optional<ObservationTime> FileObservationTime(const std::string& fileSystemName,
                                                   const std::optional<double>& given,
                                                   const PictureFacts& facts);

// {"utc":"2024-05-03T08:15:00Z","source":"name"} with "note" when there is one.
std::string TimeJson(const ObservationTime& time);

// What the user should know about the time and the values computed for it: the time's own
// note and, outside 1900 to 2100, that the values are out of their tested range. Empty when
// there is nothing to say.
std::string TimeNote(const ObservationTime& time, const SolarEphemeris* sun);

// "... lies outside 1900 to 2100: the values are out of their tested range".
std::string OutOfRangeNote(double utcSeconds);

}  // namespace varno::batch
