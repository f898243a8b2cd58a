// When a picture was taken, in universal time, and where that was learnt: given by the user,
// a FITS header, an EXIF header, the file name or the file's modification time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Unit2/Picture.h"
#include "Unit2/PictureTime.h"

namespace varno {

// In order of precedence.
enum class TimeSource { Given, Fits, Exif, Name, Mtime };

// "given", "fits", "exif", "name" or "mtime".
std::string_view TimeSourceWord(TimeSource source);

struct ObservationTime {
    double utcSeconds = 0.0;  // since 1970-01-01T00:00:00 UT
    TimeSource source = TimeSource::Mtime;
    std::string note;  // what the user should know about it; empty when nothing

    friend bool operator==(const ObservationTime&, const ObservationTime&) = default;
};

// What a picture tells about its time; the caller reads the file, this only weighs the clues.
struct TimeClues {
    std::optional<double> given;  // --time or typed in the window, seconds since 1970 UT
    PictureFacts facts;           // FITS DATE-OBS, DATE-END, EXPTIME; EXIF date and offset
    std::string fileName;         // the name alone, without its directory
    std::optional<double> modifiedSeconds;  // the file's modification time, since 1970 UT
};

// The first clue that holds a time, in the order given, FITS, EXIF, name, modification time:
// FITS gives the middle of the exposure (halfway to DATE-END, else DATE-OBS plus half of
// EXPTIME); EXIF DateTimeOriginal is local time, made UT by OffsetTimeOriginal, or taken as
// UT with a note when there is no offset. Header values that cannot be read are passed over
// and named in the note. Nothing when no clue holds a time.
std::optional<ObservationTime> FindObservationTime(const TimeClues& clues);

// An ISO 8601 date and time: 2024-05-03T08:15:00Z, 2024-05-03T10:15:00+02:00,
// 2024-05-03 08:15:00.25, 20240503T081500Z; the seconds may be left out; without a zone it is
// UT. The date and time must exist. Nothing when the text is none of these.
std::optional<double> ParseIsoTime(std::string_view text);

// "2024-05-03T08:15:00Z", with milliseconds when the time has a fraction of a second
// ("2024-05-03T08:15:00.250Z").
std::string IsoTimeText(double utcSeconds);

// The moment to the second (rounded down), for the corner texts' date and time.
PictureTime PictureTimeOf(double utcSeconds);

// Seconds since 1970-01-01T00:00:00 UT of a date and time that exist (not checked here).
double UtcSecondsOf(int year, int month, int day, int hour, int minute, double second);

}  // namespace varno
