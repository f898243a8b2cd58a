// {date}, {time} and {name} in the corner texts, with doubled braces standing for braces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Unit2/CornerTextFields.h"
#include "Unit2/Failure.h"

namespace varno {
namespace {

// Shared by both expansion tests, in the order date, time, name; the expected strings below are
// built from these values.
const CornerTextFields kFields{"3rd May 2024", "08h 15m UT", "sun.bmp"};

// Doubled braces are read before fields: "{{{date}}}" gives "{" from "{{", the date from "{date}",
// then "}" from "}}".
TEST(ExpandCornerTextTest, FieldsAndBracesAreReplaced) {
    struct Row {
        std::string text;
        std::string expanded;
    };
    const std::vector<Row> rows{
        {"", ""},
        {"KVT Observatory", "KVT Observatory"},
        {"{date}", "3rd May 2024"},
        {"{time}, {date}", "08h 15m UT, 3rd May 2024"},
        {"{name}{name}", "sun.bmpsun.bmp"},
        {"{{date}}", "{date}"},
        {"{{{date}}}", "{3rd May 2024}"},
        {"a }} b {{", "a } b {"},
        {"\xB0 {time}", "\xB0 08h 15m UT"},  // other bytes of the code page stay
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ExpandCornerText(row.text, kFields), row.expanded) << row.text;
    }
}

// Field names must match exactly, so "{Date}" fails; in "{date}}" the field expands and the lone
// "}" is left unmatched.
TEST(ExpandCornerTextTest, FaultsAreNamed) {
    struct Row {
        std::string text;
        std::string named;  // a part of the message
    };
    const std::vector<Row> rows{
        {"{dat}", "{dat}"},
        {"{Date}", "{Date}"},
        {"{}", "{}"},
        {"open {date", "opening brace"},
        {"close }", "closing brace"},
        {"{date}}", "closing brace"},
    };
    for (const Row& row : rows) {
        try {
            ExpandCornerText(row.text, kFields);
            // Reached only when no Failure is thrown.
            ADD_FAILURE() << row.text << " was expanded";
        } catch (const Failure& failure) {
            const std::string message = failure.what();
            EXPECT_NE(message.find(row.named), std::string::npos) << message;
            // The message must quote the whole input text as well as the fault.
            EXPECT_NE(message.find(row.text), std::string::npos) << message;
        }
    }
}

// Only unescaped {date} or {time} count; {name}, escaped fields and bare words do not.
TEST(NamesPictureTimeTest, OnlyRealFieldsCount) {
    EXPECT_TRUE(NamesPictureTime("at {time}"));
    EXPECT_TRUE(NamesPictureTime("{date}"));
    EXPECT_FALSE(NamesPictureTime("{name}"));
    EXPECT_FALSE(NamesPictureTime("{{date}}"));
    EXPECT_FALSE(NamesPictureTime("date time"));
}

}  // namespace
}  // namespace varno
