// The options file's text: what a person may write by hand reads, and nothing is lost.
#include "Unit2/OptionsText.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

// Keys the program does not know survive writing and reading. A value containing '=' comes back
// whole, so a line splits at its first '='. List items with spaces survive too.
TEST(OptionsText, RoundTripKeepsEveryKeyKnownOrNot) {
    OptionStore options;
    options.set("finder", "precise");
    options.set("some.future.option", "value with = sign");
    options.setFlag("grid", true);
    options.setNumber("camera_angle", -12.25);
    options.setList("recent.", {"/a/b.tif", "/c d/e f.png"});
    const OptionStore back = ReadOptionsText(OptionsText(options));
    EXPECT_EQ(back, options);
    EXPECT_EQ(back.text("some.future.option"), "value with = sign");
    EXPECT_EQ(back.list("recent."), (std::vector<std::string>{"/a/b.tif", "/c d/e f.png"}));
}

TEST(OptionsText, HandWrittenLinesReadLeniently) {
    // The text mixes CRLF, lone CR and LF endings, a comment, a blank line and spaces around key
    // and value. The lines without '=' or without a key are dropped, leaving finder, zoom, angle
    // and bad.
    const OptionStore options = ReadOptionsText(
        "# comment\r\n\n  finder   =precise  \r\nno equals sign here\n= no key\nzoom=150\r"
        "angle = 1e400\nbad = 12x\n");
    EXPECT_EQ(options.text("finder"), "precise");
    EXPECT_EQ(options.whole("zoom", 100, 10, 1600), 150);
    // Each reader returns its fallback when the value is not finite, not a whole number, or
    // outside the given range (150 against 10..120).
    EXPECT_EQ(options.number("angle", 7.0, -360.0, 360.0), 7.0) << "not finite: the fallback";
    EXPECT_EQ(options.whole("bad", 3, 0, 10), 3);
    EXPECT_EQ(options.whole("zoom", 100, 10, 120), 100) << "out of range: the fallback";
    EXPECT_EQ(options.entries().size(), 4U);
}

TEST(OptionsText, ValuesCannotBreakTheirLine) {
    OptionStore options;
    options.set("text", "first\nsecond\rthird");
    options.set("bad=key", "x");
    options.set("#hidden", "x");
    // Line breaks inside a value become spaces. The keys containing '=' or starting with '#' do
    // not come back, so only "text" remains.
    const OptionStore back = ReadOptionsText(OptionsText(options));
    EXPECT_EQ(back.text("text"), "first second third");
    EXPECT_EQ(back.entries().size(), 1U);
}

TEST(OptionsText, ShorterListRemovesTheRest) {
    OptionStore options;
    options.setList("recent.", {"a", "b", "c"});
    // The second setList replaces the whole list, so no key such as recent.2 from the longer one
    // is left over.
    options.setList("recent.", {"z"});
    EXPECT_EQ(options.list("recent."), std::vector<std::string>{"z"});
    EXPECT_FALSE(options.text("recent.2"));
}

TEST(OptionsText, BinaryGarbageGivesAStore) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        // 37 is odd, so i * 37 mod 256 runs through every byte value, including CR, LF, '=' and
        // '#'. Whatever store that gives must write and read back unchanged.
        garbage += static_cast<char>((i * 37) & 0xFF);
    }
    const OptionStore options = ReadOptionsText(garbage);
    EXPECT_EQ(ReadOptionsText(OptionsText(options)), options);
}

}  // namespace
}  // namespace varno
