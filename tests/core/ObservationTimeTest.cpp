// The observation time: ISO 8601 texts, and the clues weighed in their order of precedence.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Unit2/ObservationTime.h"

namespace varno {
namespace {

// 2024-05-03T08:15:00Z in seconds since 1970.
constexpr double kMay3 = 1714724100.0;

// Each row must come out as the same instant once its zone offset is taken off. 10:15 at +02:00
// and 03:45 at -04:30 both reach 08:15 UT, and +16:00 carries 00:15 on the 4th back to 08:15 on
// the 3rd. A text with no zone counts as UT, a comma works as the decimal mark like a point, the
// basic form reads like the extended one, and instants before 1970 are negative.
TEST(ParseIsoTimeTest, FormsAndZonesAreRead) {
    struct Row {
        std::string text;
        double utc;
    };
    const std::vector<Row> rows{
        {"2024-05-03T08:15:00Z", kMay3},
        {"2024-05-03T10:15:00+02:00", kMay3},
        {"2024-05-03T03:45:00-04:30", kMay3},
        {"2024-05-03T10:15:00+0200", kMay3},
        {"2024-05-03T10:15+02", kMay3},
        {"2024-05-03 08:15:00", kMay3},  // no zone: UT
        {"2024-05-03T08:15Z", kMay3},
        {"2024-05-03T08:15:00.25Z", kMay3 + 0.25},
        {"2024-05-03T08:15:00,5", kMay3 + 0.5},
        {"20240503T081500Z", kMay3},
        {"2024-05-04T00:15:00+16:00", kMay3},  // the day before in UT
        {"1970-01-01T00:00:00Z", 0.0},
        {"1899-12-31T23:59:59Z", -2208988801.0},
        {"2000-02-29T12:00:00Z", 951825600.0},
    };
    for (const Row& row : rows) {
        const std::optional<double> utc = ParseIsoTime(row.text);
        // ASSERT ends the whole test on a failed parse, before the next line dereferences an empty
        // optional.
        ASSERT_TRUE(utc) << row.text;
        EXPECT_DOUBLE_EQ(*utc, row.utc) << row.text;
    }
}

// Refused: a date alone, an hour without minutes, impossible fields (month 13, 29 February 2023,
// hour 24, minute 60, second 61), an offset of 25 hours, text after the zone, and a decimal point
// with no digits.
TEST(ParseIsoTimeTest, TextsThatAreNoMomentAreRefused) {
    for (const std::string text :
         {"", "2024-05-03", "2024-05-03T", "2024-05-03T08", "2024-13-03T08:15:00Z",
          "2023-02-29T08:15:00Z", "2024-05-03T24:00:00Z", "2024-05-03T08:60:00Z",
          "2024-05-03T08:15:61Z", "2024-05-03T08:15:00+25:00", "2024-05-03T08:15:00 UT",
          "2024-05-03T08:15:00Zulu", "03/05/2024 08:15", "now", "2024-05-03T08:15:00.Z"}) {
        EXPECT_FALSE(ParseIsoTime(text)) << text;
    }
}

// The fraction is written as three decimals, and only when it is not zero. 59.9996 s rounds up to
// a whole minute and carries into the minute field. -1 is the last second of 1969, and 12.5 s
// reads back exactly.
TEST(IsoTimeTextTest, WritesUtWithMillisecondsOnlyWhenThereAreAny) {
    EXPECT_EQ(IsoTimeText(kMay3), "2024-05-03T08:15:00Z");
    EXPECT_EQ(IsoTimeText(kMay3 + 0.25), "2024-05-03T08:15:00.250Z");
    EXPECT_EQ(IsoTimeText(kMay3 + 59.9996), "2024-05-03T08:16:00Z");
    EXPECT_EQ(IsoTimeText(-1.0), "1969-12-31T23:59:59Z");
    EXPECT_EQ(*ParseIsoTime(IsoTimeText(kMay3 + 12.5)), kMay3 + 12.5);
}

// Every clue present, then the best one taken away in turn: the next one in the order
// given, fits, exif, name, mtime answers.
TEST(FindObservationTimeTest, CluesAnswerInTheirOrderOfPrecedence) {
    TimeClues clues;
    clues.given = kMay3;
    clues.facts.dateObs = "2024-05-03T09:00:00";
    clues.facts.exposureSeconds = 20.0;
    clues.facts.exifDateTime = "2024:05:03 12:00:00";
    clues.facts.exifTimeOffset = "+02:00";
    clues.fileName = "sun_2024-05-03_11-30-00.bmp";
    clues.modifiedSeconds = kMay3 + 7200.0;

    struct Step {
        TimeSource source;
        double utc;
    };
    // Worked values: DATE-OBS 09:00:00 plus half of 20 s is 09:00:10, which is 45 min 10 s after
    // kMay3. The name's 11:30 is read as UT, 3 h 15 min after kMay3.
    const std::vector<Step> steps{
        {TimeSource::Given, kMay3},
        {TimeSource::Fits, kMay3 + 45 * 60 + 10},      // DATE-OBS + EXPTIME / 2
        {TimeSource::Exif, kMay3 + 1 * 3600 + 45 * 60},  // 12:00 at +02:00 is 10:00 UT
        {TimeSource::Name, kMay3 + 3 * 3600 + 15 * 60},
        {TimeSource::Mtime, kMay3 + 7200.0},
    };
    for (const Step& step : steps) {
        const std::optional<ObservationTime> time = FindObservationTime(clues);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->source, step.source) << TimeSourceWord(step.source);
        EXPECT_DOUBLE_EQ(time->utcSeconds, step.utc) << TimeSourceWord(step.source);
        // After each check the clue that answered is taken away, so the next pass reaches the next
        // one. The name is replaced by one without a date rather than cleared.
        switch (step.source) {
            case TimeSource::Given:
                clues.given.reset();
                break;
            case TimeSource::Fits:
                clues.facts.dateObs.reset();
                break;
            case TimeSource::Exif:
                clues.facts.exifDateTime.reset();
                break;
            case TimeSource::Name:
                clues.fileName = "sun.bmp";
                break;
            case TimeSource::Mtime:
                // Only the mtime answer is checked for a note that names the modification time.
                EXPECT_NE(time->note.find("modification time"), std::string::npos) << time->note;
                clues.modifiedSeconds.reset();
                break;
        }
    }
    // With given, DATE-OBS, EXIF date and dated name gone and no mtime, there is no answer at all.
    EXPECT_FALSE(FindObservationTime(clues));
}

TEST(FindObservationTimeTest, FitsGivesTheMiddleOfTheExposure) {
    struct Row {
        std::optional<std::string> end;
        std::optional<double> exposure;
        double utc;
    };
    // DATE-END 10 s after the start gives +5 s even though EXPTIME 100 would give +50. Without an
    // end, half the exposure is used, and with neither the start itself. An end before the start
    // or an unreadable end is passed over, falling back to EXPTIME if present.
    const std::vector<Row> rows{
        {"2024-05-03T08:15:10.0", 100.0, kMay3 + 5.0},  // DATE-END wins over EXPTIME
        {std::nullopt, 0.5, kMay3 + 0.25},
        {std::nullopt, std::nullopt, kMay3},
        {"2024-05-03T08:14:00", 4.0, kMay3 + 2.0},  // an end before the start is not used
        {"garbage", std::nullopt, kMay3},
    };
    for (const Row& row : rows) {
        TimeClues clues;
        clues.facts.dateObs = "2024-05-03T08:15:00.000";
        clues.facts.dateEnd = row.end;
        clues.facts.exposureSeconds = row.exposure;
        const std::optional<ObservationTime> time = FindObservationTime(clues);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->source, TimeSource::Fits);
        EXPECT_DOUBLE_EQ(time->utcSeconds, row.utc) << row.end.value_or("-");
    }
}

TEST(FindObservationTimeTest, UnreadableHeadersAreNamedAndPassedOver) {
    TimeClues clues;
    clues.facts.dateObs = "13/05/94";
    clues.facts.exifDateTime = "2024:05:03 10:15:00";
    clues.facts.exifTimeOffset = "+02:00";
    // The unreadable DATE-OBS does not stop the search: EXIF 10:15 at +02:00 is 08:15 UT and
    // answers, and the note quotes the header's name and its text.
    const std::optional<ObservationTime> time = FindObservationTime(clues);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->source, TimeSource::Exif);
    EXPECT_DOUBLE_EQ(time->utcSeconds, kMay3);
    EXPECT_NE(time->note.find("DATE-OBS '13/05/94'"), std::string::npos) << time->note;
}

TEST(FindObservationTimeTest, ExifWithoutAnOffsetIsTakenAsUtAndSaysSo) {
    TimeClues clues;
    clues.facts.exifDateTime = "2024:05:03 08:15:00";
    // A missing offset and one of only spaces and a colon are both treated as absent: the time is
    // taken as UT and a note says so.
    for (const std::optional<std::string>& offset :
         {std::optional<std::string>(), std::optional<std::string>("   :  ")}) {
        clues.facts.exifTimeOffset = offset;
        const std::optional<ObservationTime> time = FindObservationTime(clues);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->source, TimeSource::Exif);
        EXPECT_DOUBLE_EQ(time->utcSeconds, kMay3);
        EXPECT_NE(time->note.find("taken as UT"), std::string::npos) << time->note;
    }
    // A real offset of -05:00 adds five hours, 08:15 local being 13:15 UT, and leaves the note
    // empty.
    clues.facts.exifTimeOffset = "-05:00";
    EXPECT_DOUBLE_EQ(FindObservationTime(clues)->utcSeconds, kMay3 + 5 * 3600);
    EXPECT_TRUE(FindObservationTime(clues)->note.empty());
}

TEST(TimeSourceWordTest, TheWordsOfTheReports) {
    EXPECT_EQ(TimeSourceWord(TimeSource::Given), "given");
    EXPECT_EQ(TimeSourceWord(TimeSource::Fits), "fits");
    EXPECT_EQ(TimeSourceWord(TimeSource::Exif), "exif");
    EXPECT_EQ(TimeSourceWord(TimeSource::Name), "name");
    EXPECT_EQ(TimeSourceWord(TimeSource::Mtime), "mtime");
}

}  // namespace
}  // namespace varno
