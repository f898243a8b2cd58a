// The analysis of one picture as a JSON object: what `varno analyse --json` prints per file.
#pragma once

#include <string>
#include <string_view>

#include "Unit2/Picture.h"
#include "Unit2/DiskFinder.h"
#include "Unit2/PictureAnalysis.h"

namespace varno::batch {

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters escaped.
std::string JsonString(std::string_view utf8);

// A double written with the fewest digits that read back to the same value; null when it is
// not finite, which JSON cannot hold.
std::string JsonNumber(double value);

// {"file", "width", "height", "is_colour", "found", "X0", "Y0", "R" (counted from 0),
//  "labels": {"Label4", "Label5", "Label1", "Label2", "Label3", "Label12"},
//  "edge_table": {"x": [360], "y": [360], "state": [360]}} on one line, for a
// picture of width x height pixels. fileUtf8 is the name as given.
// What kind of file a picture came from: ,"format":"PNG","bit_depth":16,"channels":3 (with the
// leading comma, to follow the fields of AnalysisJson).
std::string SourceJsonFields(const PictureSource& source);

std::string AnalysisJson(std::string_view fileUtf8, int width, int height,
                         const PictureAnalysis& analysis);

// The same object with "finder" and "quality": {"points", "rms_px", "gap_deg", "verdict"}
// added at its end.
std::string AnalysisJson(std::string_view fileUtf8, int width, int height,
                         const CheckedAnalysis& checked, Finder finder);

// "verdict: reason" of a fit that is not good; empty for a good one.
std::string FitNote(const FitQuality& quality);

}  // namespace varno::batch
