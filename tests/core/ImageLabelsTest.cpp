// The six texts of the "Input Image" group and the "0.0" number pattern behind four of them.
#include <gtest/gtest.h>

#include <limits>

#include "Unit2/ImageLabels.h"

namespace varno {
namespace {

TEST(ImageLabelsTest, ShowsSizeCentreFromOneRadiusAndDiameter) {
    const ImageLabelTexts texts = UpdateImageLabels(800, 600, {255.0, 299.5, 150.0}, '.');
    EXPECT_EQ(texts, (ImageLabelTexts{"XSize = 800", "YSize = 600", "X0 = 256.0", "Y0 = 300.5",
                                      "R = 150.0", "D(mm) = 101.6"}));
}

TEST(ImageLabelsTest, UsesTheSeparatorPassedIn) {
    const ImageLabelTexts texts = UpdateImageLabels(520, 420, {259.25, 209.75, 200.05}, ',');
    EXPECT_EQ(texts.Label1, "X0 = 260,3");
    EXPECT_EQ(texts.Label2, "Y0 = 210,8");
    EXPECT_EQ(texts.Label3, "R = 200,1");
    EXPECT_EQ(texts.Label12, "D(mm) = 135,5");  // 400.1 x 25.4 / 75 = 135.5005...
}

TEST(ImageLabelsTest, TheCentreIsCountedFromOneInExtendedPrecision) {
    // 1.45 is stored a little below 1.45; adding 1 with a 64-bit mantissa keeps that, so the
    // label rounds down. A sum rounded to double would land a little above 2.45 and round up.
    EXPECT_EQ(UpdateImageLabels(1, 1, {1.45, 0.0, 0.0}, '.').Label1, "X0 = 2.4");
}

struct DecimalCase {
    long double value;
    const char* expected;
};

TEST(ImageLabelsTest, OneDecimalRoundsTheEighteenDigitTextHalfAwayFromZero) {
    const DecimalCase cases[] = {
        {0.0L, "0.0"},
        {0.25L, "0.3"},  // exactly half: away from zero, not to even
        {-0.25L, "-0.3"},
        {2.35L, "2.4"},
        {0.95L, "1.0"},
        {99.95L, "100.0"},  // the carry runs through every digit
        {-99.96L, "-100.0"},
        {0.04L, "0.0"},
        {0.05L, "0.1"},
        {-0.04L, "0.0"},  // rounds to zero: no sign
        {0.009L, "0.0"},
        {7.0L, "7.0"},
        {1234567.25L, "1234567.3"},
        {1e20L, "100000000000000000000.0"},
        // 0.15 with a 64-bit mantissa lies just below 0.15 but its 18 digits read 0.15...0,
        // which rounds up; the double nearest 0.15 lies far enough below to round down.
        {0.15L, "0.2"},
        {static_cast<long double>(0.15), "0.1"},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(FormatOneDecimal(c.value, '.'), c.expected) << static_cast<double>(c.value);
    }
}

TEST(ImageLabelsTest, ValuesThatAreNoNumbersAreNamed) {
    EXPECT_EQ(FormatOneDecimal(std::numeric_limits<long double>::quiet_NaN(), '.'), "NAN");
    EXPECT_EQ(FormatOneDecimal(std::numeric_limits<long double>::infinity(), '.'), "INF");
    EXPECT_EQ(FormatOneDecimal(-std::numeric_limits<long double>::infinity(), '.'), "-INF");
}

}  // namespace
}  // namespace varno
