// The corner texts' fields of the Sun: their formats and their expansion.
#include <gtest/gtest.h>

#include <string>

#include "Unit2/CornerTextFields.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/SunFields.h"

namespace varno {
namespace {

// Each field is rounded before it is written, angles to one decimal and the Carrington number to
// two. For example 238.63 becomes 238.6, 2283.9213 becomes 2283.92, and 08:15:42.7 loses its
// fraction to give 08:15:42.
TEST(SunFieldsTest, FormatsWithTheDegreeSignOfTheCornerTexts) {
    SolarEphemeris sun;
    sun.P = -23.64;
    sun.B0 = -0.04;  // rounds to 0.0, written without a minus
    sun.L0 = 238.63;
    sun.carrington = 2283.9213;
    const SunTextFields fields = SunFieldsOf(sun, *ParseIsoTime("2024-05-03T08:15:42.7Z"));
    EXPECT_EQ(fields.P, "P = -23.6\xB0");
    EXPECT_EQ(fields.B0, "B0 = 0.0\xB0");
    EXPECT_EQ(fields.L0, "L0 = 238.6\xB0");
    EXPECT_EQ(fields.carrington, "CR 2283.92");
    EXPECT_EQ(fields.utc, "2024-05-03 08:15:42 UT");
}

TEST(SunFieldsTest, CornerTextsExpandThem) {
    SunTextFields sun{"P = 1.0\xB0", "B0 = 2.0\xB0", "L0 = 3.0\xB0", "CR 4.00", "utc"};
    // The list gives the picture's own fields; {name} takes its third value "n", and each Sun
    // field is copied in unchanged.
    EXPECT_EQ(ExpandCornerText("{P} {B0} {L0} {carrington} {utc} {name}", {"d", "t", "n"}, sun),
              "P = 1.0\xB0 B0 = 2.0\xB0 L0 = 3.0\xB0 CR 4.00 utc n");
    EXPECT_TRUE(NamesSunFields("at {utc}"));
    EXPECT_TRUE(NamesSunFields("{carrington}"));
    // Doubled braces are not a field, so "{{P}}" names no Sun field.
    EXPECT_FALSE(NamesSunFields("{{P}}"));
    EXPECT_FALSE(NamesSunFields("{date} {name}"));
    // {P} is a Sun field and not the picture's time, so this check stays false.
    EXPECT_FALSE(NamesPictureTime("{P}"));
}

}  // namespace
}  // namespace varno
