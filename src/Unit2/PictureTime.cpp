/*
 * Finds when a picture was taken from its file name, turns seconds since 1970 into a civil date
 * and time, and writes both as the corner texts. PictureTimeFromName tries each start of a digit
 * run and hands it to ReadDateAndTime, which reads a date triple and a time triple with ReadTriple
 * over a NameCursor and then rejects moments that do not exist, using DaysInMonth. NameCursor's
 * digits consume nothing when they fail, and ReadTriple copies the cursor before the optional
 * seconds so it can step back. PictureTimeFromUnixSeconds splits off the time of day first and
 * gives the day count to CivilFromDays.
 */
#include "Unit2/PictureTime.h"

#include <array>
#include <cstddef>

namespace varno {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A left-to-right reader of one candidate date and time inside a file name.
class NameCursor {
  public:
    NameCursor(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    // Exactly count digits as a number, or nothing (and the cursor unmoved).
    std::optional<int> digits(std::size_t count) {
        if (at_ + count > text_.size()) {
            return std::nullopt;
        }
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[at_ + i];
            if (!IsDigit(c)) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        // The cursor moves only after all the digits are read, so a failed read leaves it where it
        // was.
        at_ += count;
        return value;
    }

    // One of the characters, which is consumed; '\0' when the next character is none of them.
    char oneOf(std::string_view characters) {
        if (at_ < text_.size() && characters.find(text_[at_]) != std::string_view::npos) {
            return text_[at_++];
        }
        return '\0';
    }

    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool atDigit() const { return at_ < text_.size() && IsDigit(text_[at_]); }

  private:
    std::string_view text_;
    std::size_t at_;
};

struct DayOfYear {
    int year = 0;
    int month = 0;
    int day = 0;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct Triple {
    std::array<int, 3> numbers{};
    char separator = '\0';  // none: the digits run on
};

// Three numbers of the given widths joined by one separator used twice, or by none at all.
// The third may be left out when allowed (a time without seconds).
std::optional<Triple> ReadTriple(NameCursor& cursor, std::size_t firstWidth,
                                 std::string_view separators, bool thirdOptional) {
    const auto first = cursor.digits(firstWidth);
    if (!first) {
        return std::nullopt;
    }
    // Read before the second number. When none of the separators is here, separator stays '\0' and
    // the digits must run on, as in 20240503.
    const char separator = cursor.oneOf(separators);
    const auto second = cursor.digits(2);
    if (!second) {
        return std::nullopt;
    }
    // Kept so that a missing third number returns the cursor to the end of the second, not past a
    // dangling separator. With the seconds optional, "08-15-x" gives 08:15 with the cursor at
    // "-x".
    NameCursor beforeThird = cursor;
    // A separated triple must repeat its separator. So "08-1500" reads only 08 and 15, and the
    // caller then rejects it because a digit follows.
    if (separator == '\0' || cursor.take(separator)) {
        if (const auto third = cursor.digits(2)) {
            return Triple{{*first, *second, *third}, separator};
        }
    }
    if (!thirdOptional) {
        return std::nullopt;
    }
    cursor = beforeThird;
    return Triple{{*first, *second, 0}, separator};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table is indexed by month - 1, so the month must already lie in 1 .. 12. 1900 gets 28
    // days in February and 2000 gets 29.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

std::optional<PictureTime> ReadDateAndTime(std::string_view name, std::size_t at) {
    NameCursor cursor(name, at);
    const auto date = ReadTriple(cursor, 4, "-_.", false);
    if (!date) {
        return std::nullopt;
    }
    // A date written with separators is parted from its time too.
    if (cursor.oneOf("_-T. ") == '\0' && date->separator != '\0') {
        return std::nullopt;
    }
    const auto time = ReadTriple(cursor, 2, "-_.:", true);
    // A digit right after the time means the pair is part of a longer number. "20240503_0815001"
    // reads 08, 15, 00 and then finds "1".
    if (!time || cursor.atDigit()) {
        return std::nullopt;
    }
    const auto& [year, month, day] = date->numbers;
    const auto& [hour, minute, second] = time->numbers;
    const PictureTime found{year, month, day, hour, minute, second};
    // The month is checked before DaysInMonth is reached, because || stops early. "2023-02-29
    // 10:00" fails because 2023 has 28 February days.
    if (found.month < 1 || found.month > 12 || found.day < 1 ||
        found.day > DaysInMonth(found.year, found.month) || found.hour > 23 || found.minute > 59 ||
        found.second > 59) {
        return std::nullopt;
    }
    return found;
}

// Days since 1970-01-01 to the civil date, for the proleptic Gregorian calendar (the
// algorithm of H. Hinnant's "chrono-Compatible Low-Level Date Algorithms").
DayOfYear CivilFromDays(std::int64_t days) {
    // Days are counted from 0000-03-01, so each 400-year era of 146097 days starts in March and
    // the leap day ends its year. Trace for 0: days 719468, era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306, monthFromMarch 10, giving day 1, month 1, year 369 + 1600 + 1 = 1970.
    days += 719468;
    // Floor division, so that negative day counts fall into the era before.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthFromMarch = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const unsigned month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::string TwoDigits(int value) {
    // Only the last two digits are written. 5 gives "05", and 123 gives "23".
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::optional<PictureTime> PictureTimeFromName(std::string_view fileName) {
    for (std::size_t at = 0; at < fileName.size(); ++at) {
        // Only the first digit of each digit run is tried, so no date is read from the middle of a
        // number such as 120240503. The leftmost valid pair wins.
        if (!IsDigit(fileName[at]) || (at > 0 && IsDigit(fileName[at - 1]))) {
            continue;
        }
        if (const auto found = ReadDateAndTime(fileName, at)) {
            return found;
        }
    }
    return std::nullopt;
}

PictureTime PictureTimeFromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t kDay = 86400;
    std::int64_t days = seconds / kDay;
    std::int64_t ofDay = seconds % kDay;
    // Division truncates towards zero, so a negative count leaves a negative remainder. -1 becomes
    // day -1 at 86399 s, which is 1969-12-31 23:59:59.
    if (ofDay < 0) {
        ofDay += kDay;
        --days;
    }
    const DayOfYear date = CivilFromDays(days);
    return {date.year,
            date.month,
            date.day,
            static_cast<int>(ofDay / 3600),
            static_cast<int>(ofDay / 60 % 60),
            static_cast<int>(ofDay % 60)};
}

std::string PictureDateText(const PictureTime& time) {
    constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    const int lastTwo = time.day % 100;
    const char* ending = "th";
    // 11, 12 and 13 (and 111 and so on) take "th" whatever their last digit. 21 gives "st", 22
    // "nd" and 23 "rd".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (time.day % 10) {
            case 1:
                ending = "st";
                break;
            case 2:
                ending = "nd";
                break;
            case 3:
                ending = "rd";
                break;
            default:
                break;
        }
    }
    // The modulo keeps the index inside the table for any month value.
    const auto month = static_cast<std::size_t>(time.month - 1) % kMonths.size();
    return std::to_string(time.day) + ending + " " + kMonths[month] + " " +
           std::to_string(time.year);
}

std::string PictureTimeText(const PictureTime& time) {
    // The seconds are cut, not rounded: 08:15:59 gives "08h 15m UT".
    return TwoDigits(time.hour) + "h " + TwoDigits(time.minute) + "m UT";
}

}  // namespace varno
