#include "Unit2/ImageLabels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varno {
namespace {

// The decimal digits of |value| with 18 significant digits and the power of ten of the
// first: value = 0.d1 d2 ... d18 x 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

DecimalDigits EighteenDigits(long double magnitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    DecimalDigits result;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            result.digits.push_back(*p);
        }
    }
    result.exponent = std::atoi(p + 1) + 1;
    return result;
}

}  // namespace

std::string FormatOneDecimal(long double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    const bool negative = std::signbit(value);
    DecimalDigits decimal = EighteenDigits(std::fabs(value));

    // The digits that stay are the whole part and the tenth: exponent + 1 of them, with
    // zeros in front when the value is below 0.1; the digit after them decides the rounding.
    const int keep = decimal.exponent + 1;
    std::string kept;
    bool roundUp = false;
    if (keep >= 1) {
        kept = decimal.digits.substr(0, static_cast<std::size_t>(keep));
        kept.resize(static_cast<std::size_t>(keep), '0');
        roundUp = keep < static_cast<int>(decimal.digits.size()) && decimal.digits[keep] >= '5';
    } else {
        kept = "0";
        roundUp = keep == 0 && decimal.digits[0] >= '5';
    }
    if (kept.size() == 1) {
        kept = "0" + kept;  // the whole part is 0
    }
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[i] == '9'; --i) {
            kept[i] = '0';
        }
        if (i < 0) {
            kept = "1" + kept;
        } else {
            ++kept[i];
        }
    }
    std::string text = kept.substr(0, kept.size() - 1);
    text.push_back(decimalSeparator);
    text.push_back(kept.back());
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    return negative && !allZero ? "-" + text : text;
}

ImageLabelTexts UpdateImageLabels(int width, int height, const DiskFit& fit,
                                  char decimalSeparator) {
    // Each value is worked out with a 64-bit mantissa before it is formatted.
    const long double x0 = static_cast<long double>(fit.X0) + 1.0L;
    const long double y0 = static_cast<long double>(fit.Y0) + 1.0L;
    const long double r = fit.R;
    const long double diameter = ((r * 2.0L) * 25.4L) * (1.0L / 75.0L);
    return ImageLabelTexts{
        "XSize = " + std::to_string(width),
        "YSize = " + std::to_string(height),
        "X0 = " + FormatOneDecimal(x0, decimalSeparator),
        "Y0 = " + FormatOneDecimal(y0, decimalSeparator),
        "R = " + FormatOneDecimal(r, decimalSeparator),
        "D(mm) = " + FormatOneDecimal(diameter, decimalSeparator),
    };
}

}  // namespace varno
