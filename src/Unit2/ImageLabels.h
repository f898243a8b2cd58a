// The six texts of the "Input Image" group: the working picture's size and the fitted disk.
#pragma once

#include <string>

#include "Unit2/DiskTypes.h"

namespace varno {

struct ImageLabelTexts {
    std::string Label4;   // "XSize = " and the width
    std::string Label5;   // "YSize = " and the height
    std::string Label1;   // "X0 = " and the centre's column counted from 1
    std::string Label2;   // "Y0 = " and its row counted from 1
    std::string Label3;   // "R = " and the radius in pixels
    std::string Label12;  // "D(mm) = " and the diameter at 75 pixels per inch
    friend bool operator==(const ImageLabelTexts&, const ImageLabelTexts&) = default;
};

// The texts after an open, a create or a rotation, in the order they are written.
ImageLabelTexts UpdateImageLabels(int width, int height, const DiskFit& fit, char decimalSeparator);

// A number in the pattern "0.0": at least one digit before the separator and exactly one
// after it. The value is first written with 18 significant digits, as a 64-bit mantissa
// holds them, and that decimal text is rounded half away from zero, so 0.05 gives "0.1"
// and -0.05 gives "-0.1". A value that rounds to zero is written without a sign.
std::string FormatOneDecimal(long double value, char decimalSeparator);

}  // namespace varno
