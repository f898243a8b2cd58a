// The picture's date and time from its file name or a file time, and their corner-text form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Unit2/PictureTime.h"

namespace varno {
namespace {

TEST(PictureTimeFromNameTest, CommonFormsAreRead) {
    struct Row {
        std::string name;
        PictureTime time;
    };
    // Dashes, underscores, dots, colons, spaces, a T or no separator all read. Missing seconds
    // become 0, and non-digit text may stand before and after.
    const std::vector<Row> rows{
        {"2024-05-03_08-15-00.bmp", {2024, 5, 3, 8, 15, 0}},
        {"20240503_081500.bmp", {2024, 5, 3, 8, 15, 0}},
        {"sun_2024-05-03T08:15:42.bmp", {2024, 5, 3, 8, 15, 42}},
        {"Sun 2024.05.03 08.15.bmp", {2024, 5, 3, 8, 15, 0}},
        {"20240503081559", {2024, 5, 3, 8, 15, 59}},
        {"IMG_0042_2024_12_31-23_59_59.bmp", {2024, 12, 31, 23, 59, 59}},
        {"2000-02-29_00-00.bmp", {2000, 2, 29, 0, 0, 0}},  // a leap day
    };
    for (const Row& row : rows) {
        const std::optional<PictureTime> time = PictureTimeFromName(row.name);
        ASSERT_TRUE(time) << row.name;
        EXPECT_EQ(*time, row.time) << row.name;
    }
}

TEST(PictureTimeFromNameTest, NamesWithoutAValidDateAndTimeGiveNothing) {
    // Names with a date but no time, or with fields the calendar or clock does not allow, give
    // nothing. So do those whose digits run on past the date or time, and a long bare digit run.
    for (const std::string name : {
             "sun.bmp",
             "2024-05-03.bmp",            // a date alone
             "2024-05-03_24-00-00.bmp",   // no 24h
             "2023-02-29_08-00-00.bmp",   // not a leap year
             "2024-04-31_08-00-00.bmp",   // April has 30 days
             "2024-13-01_08-00-00.bmp",   // no month 13
             "2024-05-03_08-60.bmp",      // no minute 60
             "2024-05-0308-15-00.bmp",    // the date's separators differ
             "12024-05-03_08-15-00.bmp",  // digits run on before the date
             "2024-05-03_08-15-007.bmp",  // and after the time
             "1234567890123456.bmp",
         }) {
        EXPECT_FALSE(PictureTimeFromName(name)) << name;
    }
}

TEST(PictureTimeFromUnixSecondsTest, CivilDatesInUniversalTime) {
    struct Row {
        std::int64_t seconds;
        PictureTime time;
    };
    // -1 gives the last second of 1969, so negative counts fall on the day before the epoch.
    // 4102444799 is beyond the 32-bit signed range, hence std::int64_t.
    const std::vector<Row> rows{
        {0, {1970, 1, 1, 0, 0, 0}},
        {1714724100, {2024, 5, 3, 8, 15, 0}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {4102444799, {2099, 12, 31, 23, 59, 59}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PictureTimeFromUnixSeconds(row.seconds), row.time) << row.seconds;
    }
}

TEST(PictureTimeTextTest, WrittenLikeTheDefaultTexts) {
    struct Row {
        int day;
        std::string date;
    };
    // 1, 21 and 31 take "st", 2 and 22 "nd", 3 and 23 "rd", and 11, 12 and 13 "th" like the rest.
    const std::vector<Row> rows{{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};
    for (const Row& row : rows) {
        EXPECT_EQ(PictureDateText({2024, 5, row.day, 0, 0, 0}), row.date + " May 2024");
    }
    EXPECT_EQ(PictureDateText({2002, 1, 1, 8, 0, 0}), "1st January 2002");
    EXPECT_EQ(PictureDateText({1999, 12, 3, 0, 0, 0}), "3rd December 1999");
    // Hours and minutes are zero-padded to two digits. Seconds are dropped, not rounded: 23:05:59
    // gives 05m.
    EXPECT_EQ(PictureTimeText({2002, 1, 1, 8, 0, 0}), "08h 00m UT");
    EXPECT_EQ(PictureTimeText({2024, 5, 3, 23, 5, 59}), "23h 05m UT");
}

}  // namespace
}  // namespace varno
