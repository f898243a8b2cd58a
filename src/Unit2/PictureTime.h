// When a picture was taken: from a date and time in its file name, or from a file time, and
// the two ways the corner texts write it ("3rd May 2024", "08h 15m UT").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varno {

// A moment in universal time, to the second.
struct PictureTime {
    int year = 1970;
    int month = 1;  // 1 .. 12
    int day = 1;    // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const PictureTime&, const PictureTime&) = default;
};

// The first date followed by a time of day in the name, in one of the forms cameras and
// capture programs write: the date as 2024-05-03, 2024_05_03, 2024.05.03 or 20240503; then
// "_", "-", "T", "." or a blank, or nothing; then the time as 08-15-00, 08_15_00, 08.15.00,
// 08:15:00 or 081500, the seconds optional (08-15, 0815). Digits may not run on either side
// of the two, and the date and time must exist (no 31st of April, no 24h). Nothing when the
// name holds no such pair.
std::optional<PictureTime> PictureTimeFromName(std::string_view fileName);

// The moment that many seconds after 1970-01-01 00:00:00 UT (before it when negative).
PictureTime PictureTimeFromUnixSeconds(std::int64_t seconds);

// "3rd May 2024": the day with its English ordinal ending, the month's name, the year.
std::string PictureDateText(const PictureTime& time);

// "08h 15m UT": hours and minutes of two digits; the seconds are dropped.
std::string PictureTimeText(const PictureTime& time);

}  // namespace varno
