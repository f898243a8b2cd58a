// The observation time from its clues, and the ISO 8601 texts it is read from and written as.
#include "Unit2/ObservationTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace varno {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gregorian rule: every fourth year is a leap year, except century years that 400 does not divide.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12 because it indexes kDays; ValidDate checks that range before it
    // calls here.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a civil date (H. Hinnant's "days_from_civil").
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Counting years from March puts the leap day at the end of the year, so January and February
    // belong to the year before.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // An era is a 400-year cycle of 146097 days; subtracting 399 first makes the division round
    // down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(y - era * 400);
    // March becomes 0 and February 11; (153 m + 2) / 5 then gives the days before each month, e.g.
    // m = 1 gives 155 / 5 = 31.
    const auto monthFromMarch = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);
    const unsigned dayOfYear = (153 * monthFromMarch + 2) / 5 + static_cast<unsigned>(day) - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The constant moves the count so that the result is 0 at the epoch of UtcSecondsOf and
    // negative before it.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// A reader of fixed-width numbers and single characters.
class TextCursor {
  public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    std::optional<int> digits(std::size_t count) {
        // On any failure, whether too few characters or a non-digit, the position stays where it
        // was; count is at most 4 here, so value cannot overflow.
        if (at_ + count > text_.size()) {
            return std::nullopt;
        }
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!IsDigit(text_[at_ + i])) {
                return std::nullopt;
            }
            value = value * 10 + (text_[at_ + i] - '0');
        }
        at_ += count;
        return value;
    }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Past the end this yields '\0', which IsDigit and every separator test reject.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool done() const { return at_ >= text_.size(); }
    // The digits after a decimal point as a fraction; none when no digit follows.
    std::optional<double> fraction() {
        double value = 0.0;
        double scale = 0.1;
        const std::size_t start = at_;
        // Each digit adds its value times a falling power of ten, so "25" gives 0.25; the position
        // stays put when no digit is read.
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            value += (text_[at_] - '0') * scale;
            scale /= 10.0;
            ++at_;
        }
        return at_ > start ? std::optional<double>(value) : std::nullopt;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// "+02:00", "-0530", "+02" or "Z" as minutes east of Greenwich.
std::optional<int> ReadZone(TextCursor& cursor) {
    // A lower-case z is accepted as well.
    if (cursor.take('Z') || cursor.take('z')) {
        return 0;
    }
    const char sign = cursor.peek();
    if (sign != '+' && sign != '-') {
        return std::nullopt;
    }
    cursor.take(sign);
    const auto hours = cursor.digits(2);
    // Hours may be 0 to 23 and minutes 0 to 59; for example "-05:30" gives -(5 x 60 + 30) = -330.
    if (!hours || *hours > 23) {
        return std::nullopt;
    }
    int minutes = 0;
    // Minutes are read only when text remains, so a trailing "+02" means +120; the colon is
    // optional, so "+0530" and "+05:30" read alike.
    if (!cursor.done()) {
        const bool colon = cursor.take(':');
        const auto read = cursor.digits(2);
        if (!read || *read > 59) {
            return std::nullopt;
        }
        minutes = *read;
        (void)colon;
    }
    const int total = *hours * 60 + minutes;
    return sign == '-' ? -total : total;
}

bool ValidDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// A date and time with the given separators ('\0': none), then an optional zone.
struct ReadTime {
    // Already moved to UT by the zone, when one was read.
    double utcSeconds = 0.0;
    bool hadZone = false;
};
std::optional<ReadTime> ReadDateTime(std::string_view text, char dateSeparator,
                                     std::string_view betweenSeparators, char timeSeparator,
                                     bool zoneAllowed) {
    TextCursor cursor(text);
    const auto year = cursor.digits(4);
    // A separator is demanded only when it is not '\0', which lets the same code read the basic
    // form that has none.
    if (!year || (dateSeparator != '\0' && !cursor.take(dateSeparator))) {
        return std::nullopt;
    }
    const auto month = cursor.digits(2);
    if (!month || (dateSeparator != '\0' && !cursor.take(dateSeparator))) {
        return std::nullopt;
    }
    const auto day = cursor.digits(2);
    const char between = cursor.peek();
    // The character between date and time must be one of betweenSeparators; the extended form
    // passes "T ", which also allows a space.
    if (!day || between == '\0' || betweenSeparators.find(between) == std::string_view::npos) {
        return std::nullopt;
    }
    cursor.take(between);
    const auto hour = cursor.digits(2);
    if (!hour || (timeSeparator != '\0' && !cursor.take(timeSeparator))) {
        return std::nullopt;
    }
    const auto minute = cursor.digits(2);
    if (!minute) {
        return std::nullopt;
    }
    double second = 0.0;
    // With a separator, seconds follow only after it; without one, any further digit starts them,
    // so "T0815Z" has no seconds and "T081500Z" has.
    const bool secondsFollow = timeSeparator != '\0' ? cursor.take(timeSeparator) : IsDigit(cursor.peek());
    if (secondsFollow) {
        const auto whole = cursor.digits(2);
        // Second 60 is refused, so a leap second cannot be read.
        if (!whole || *whole > 59) {
            return std::nullopt;
        }
        second = *whole;
        // A point or a comma may start the fraction; one with no digit after it fails the whole
        // text.
        if (cursor.take('.') || cursor.take(',')) {
            const auto fraction = cursor.fraction();
            if (!fraction) {
                return std::nullopt;
            }
            second += *fraction;
        }
    }
    int zoneMinutes = 0;
    bool hadZone = false;
    // Whatever follows the time must be one complete zone; when zones are not allowed, any
    // leftover text fails.
    if (!cursor.done()) {
        const auto zone = zoneAllowed ? ReadZone(cursor) : std::nullopt;
        if (!zone || !cursor.done()) {
            return std::nullopt;
        }
        zoneMinutes = *zone;
        hadZone = true;
    }
    // The ranges are checked only once every field is read, since February's length needs the
    // year.
    if (!ValidDate(*year, *month, *day) || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    // Subtracting the offset turns local time into UT: 10:15 at +02:00 gives 08:15.
    return ReadTime{UtcSecondsOf(*year, *month, *day, *hour, *minute, second) - zoneMinutes * 60.0,
                    hadZone};
}

// Adds "what 'value' says" to the note, parted from what it held by "; ".
void AddNote(std::string& note, std::string_view what, std::string_view value = {},
             std::string_view says = {}) {
    // what is always appended; value and says are added only when says is not empty.
    if (!note.empty()) {
        note += "; ";
    }
    note += what;
    if (!says.empty()) {
        note += " '";
        note += value;
        note += "' ";
        note += says;
    }
}

// The middle of the exposure from the FITS header, or nothing (and why, in the note).
std::optional<double> FitsTime(const PictureFacts& facts, std::string& note) {
    // A missing DATE-OBS leaves no note, so the later clues are tried silently.
    if (!facts.dateObs) {
        return std::nullopt;
    }
    const std::optional<double> start = ParseIsoTime(*facts.dateObs);
    if (!start) {
        AddNote(note, "FITS DATE-OBS", *facts.dateObs, "is no date and time");
        return std::nullopt;
    }
    if (facts.dateEnd) {
        const std::optional<double> end = ParseIsoTime(*facts.dateEnd);
        // For a start of 100 s and an end of 160 s this gives 130; an end that cannot be read or
        // lies before the start is noted, and EXPTIME is tried instead.
        if (end && *end >= *start) {
            return (*start + *end) / 2.0;
        }
        AddNote(note, "FITS DATE-END", *facts.dateEnd, "is not used");
    }
    // A missing, non-finite or negative EXPTIME leaves the start itself as the time.
    if (facts.exposureSeconds && std::isfinite(*facts.exposureSeconds) &&
        *facts.exposureSeconds >= 0.0) {
        return *start + *facts.exposureSeconds / 2.0;
    }
    return *start;
}

std::optional<double> ExifTime(const PictureFacts& facts, std::string& note) {
    if (!facts.exifDateTime) {
        return std::nullopt;
    }
    // EXIF writes the date with colons and a space before the time; zones are refused here because
    // the offset has its own field.
    const auto local = ReadDateTime(*facts.exifDateTime, ':', " ", ':', false);
    if (!local) {
        AddNote(note, "EXIF DateTimeOriginal", *facts.exifDateTime, "is no date and time");
        return std::nullopt;
    }
    if (facts.exifTimeOffset) {
        TextCursor cursor(*facts.exifTimeOffset);
        const std::optional<int> zone = ReadZone(cursor);
        // The offset text must hold nothing but a zone; +05:30, which is 330 minutes, subtracts
        // 19800 seconds.
        if (zone && cursor.done()) {
            return local->utcSeconds - *zone * 60.0;
        }
        // An offset that cannot be read leaves two notes: this one and the following one saying
        // that UT is assumed.
        AddNote(note, "EXIF OffsetTimeOriginal", *facts.exifTimeOffset, "is no offset");
    }
    AddNote(note, "the EXIF time has no offset from UT and is taken as UT");
    return local->utcSeconds;
}

}  // namespace

std::string_view TimeSourceWord(TimeSource source) {
    switch (source) {
        case TimeSource::Given:
            return "given";
        case TimeSource::Fits:
            return "fits";
        case TimeSource::Exif:
            return "exif";
        case TimeSource::Name:
            return "name";
        case TimeSource::Mtime:
            // Breaking out lets Mtime, and any value outside the enumerators, reach the "mtime"
            // below.
            break;
    }
    return "mtime";
}

double UtcSecondsOf(int year, int month, int day, int hour, int minute, double second) {
    // For day 1 at 01:02:03.5 this gives 86400 + 3600 + 120 + 3.5 = 90123.5.
    return static_cast<double>(DaysFromCivil(year, month, day)) * 86400.0 + hour * 3600.0 +
           minute * 60.0 + second;
}

std::optional<double> ParseIsoTime(std::string_view text) {
    // The extended form is tried first, then the basic one, which allows only "T" between date and
    // time.
    if (auto extended = ReadDateTime(text, '-', "T ", ':', true)) {
        return extended->utcSeconds;
    }
    if (auto basic = ReadDateTime(text, '\0', "T", '\0', true)) {
        return basic->utcSeconds;
    }
    return std::nullopt;
}

PictureTime PictureTimeOf(double utcSeconds) {
    // floor also rounds negatives down: -0.5 s gives -1, the last whole second before the epoch.
    return PictureTimeFromUnixSeconds(static_cast<std::int64_t>(std::floor(utcSeconds)));
}

std::string IsoTimeText(double utcSeconds) {
    // Rounding to whole milliseconds before the split carries 59.9996 s into the next minute
    // instead of printing a fraction of 1000; floor keeps the fraction in 0 to 999 before the
    // epoch, e.g. -0.25 s gives whole -1 and fraction 750.
    const double milliseconds = std::round(utcSeconds * 1000.0);
    const auto whole = static_cast<std::int64_t>(std::floor(milliseconds / 1000.0));
    const auto fraction = static_cast<int>(milliseconds - static_cast<double>(whole) * 1000.0);
    const PictureTime time = PictureTimeFromUnixSeconds(whole);
    char buffer[48];
    if (fraction == 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", time.year,
                      time.month, time.day, time.hour, time.minute, time.second);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", time.year,
                      time.month, time.day, time.hour, time.minute, time.second, fraction);
    }
    return buffer;
}

std::optional<ObservationTime> FindObservationTime(const TimeClues& clues) {
    // The note gathers remarks from every clue tried before the one used, so an EXIF time can
    // still carry a note about an unreadable DATE-OBS.
    ObservationTime found;
    if (clues.given) {
        // A given time returns at once with an empty note.
        found.utcSeconds = *clues.given;
        found.source = TimeSource::Given;
        return found;
    }
    if (const auto fits = FitsTime(clues.facts, found.note)) {
        found.utcSeconds = *fits;
        found.source = TimeSource::Fits;
        return found;
    }
    if (const auto exif = ExifTime(clues.facts, found.note)) {
        found.utcSeconds = *exif;
        found.source = TimeSource::Exif;
        return found;
    }
    if (const auto name = PictureTimeFromName(clues.fileName)) {
        // The time in the file name is taken as UT and adds no note.
        found.utcSeconds =
            UtcSecondsOf(name->year, name->month, name->day, name->hour, name->minute, name->second);
        found.source = TimeSource::Name;
        return found;
    }
    if (clues.modifiedSeconds) {
        found.utcSeconds = *clues.modifiedSeconds;
        found.source = TimeSource::Mtime;
        AddNote(found.note, "the time is the file's modification time, no better clue was found");
        return found;
    }
    return std::nullopt;
}

}  // namespace varno
