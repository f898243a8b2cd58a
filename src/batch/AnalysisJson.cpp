/*
 * Builds the JSON text of one picture's analysis by appending fields to a std::string by hand.
 * JsonString and JsonNumber turn text and doubles into JSON literals, and every other value goes
 * out through std::to_string or a fixed true/false word. The plain AnalysisJson writes the file
 * name, size, fit and label texts, and the edge table as three arrays of equal length. The checked
 * overload builds that object, drops its closing brace and appends the finder and quality fields
 * inside it. SourceJsonFields likewise yields fields that start with a comma, so they can be
 * spliced after other fields.
 */
#include "batch/AnalysisJson.h"

#include <charconv>
#include <cmath>

#include "batch/PictureRoad.h"

namespace varno::batch {
namespace {

template <class Field>
void AppendIntegers(std::string& json, const EdgeTable& table, Field field) {
    json += '[';
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A comma goes before every element but the first, so no trailing comma is left.
        if (i > 0) {
            json += ',';
        }
        json += std::to_string(field(table[i]));
    }
    json += ']';
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string json = "\"";
    for (const char c : utf8) {
        // The byte is tested as unsigned so that UTF-8 continuation and lead bytes (0x80 and
        // above) are copied unchanged; as a signed char they would be negative and taken for
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xF];
        } else {
            json += c;
        }
    }
    json += '"';
    return json;
}

std::string JsonNumber(double value) {
    // std::to_chars would write inf or nan, which are not JSON numbers, so such values become
    // null.
    if (!std::isfinite(value)) {
        return "null";
    }
    // 32 bytes exceed the longest shortest-round-trip form of a double (24 characters). to_chars
    // writes no terminator, so the string is built from the range up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::string SourceJsonFields(const PictureSource& source) {
    return ",\"format\":" + JsonString(source.format) +
           ",\"bit_depth\":" + std::to_string(source.bitsPerSample) +
           ",\"channels\":" + std::to_string(source.channels);
}

std::string AnalysisJson(std::string_view fileUtf8, int width, int height,
                         const PictureAnalysis& analysis) {
    // The label texts come from UpdateImageLabels with the picture size and the fit, so the JSON
    // carries exactly the strings that function yields.
    const ImageLabelTexts labels = UpdateImageLabels(width, height, analysis.fit, kLabelSeparator);
    std::string json = "{\"file\":" + JsonString(fileUtf8);
    json += ",\"width\":" + std::to_string(width);
    json += ",\"height\":" + std::to_string(height);
    // Wrapping the key in std::string makes + concatenate; two string literals alone cannot be
    // added.
    json += std::string(",\"is_colour\":") + (analysis.isColour ? "true" : "false");
    json += std::string(",\"found\":") + (analysis.found ? "true" : "false");
    json += ",\"X0\":" + JsonNumber(analysis.fit.X0);
    json += ",\"Y0\":" + JsonNumber(analysis.fit.Y0);
    json += ",\"R\":" + JsonNumber(analysis.fit.R);
    json += ",\"labels\":{\"Label4\":" + JsonString(labels.Label4);
    json += ",\"Label5\":" + JsonString(labels.Label5);
    json += ",\"Label1\":" + JsonString(labels.Label1);
    json += ",\"Label2\":" + JsonString(labels.Label2);
    json += ",\"Label3\":" + JsonString(labels.Label3);
    json += ",\"Label12\":" + JsonString(labels.Label12);
    json += "},\"edge_table\":{\"x\":";
    // The table goes out column by column: entry i of the x, y and state arrays all belong to
    // table row i.
    AppendIntegers(json, analysis.table, [](const EdgeEntry& e) { return e.x; });
    json += ",\"y\":";
    AppendIntegers(json, analysis.table, [](const EdgeEntry& e) { return e.y; });
    json += ",\"state\":";
    // state is cast to std::int32_t so std::to_string receives a plain integer.
    AppendIntegers(json, analysis.table,
                   [](const EdgeEntry& e) { return static_cast<std::int32_t>(e.state); });
    // Closes edge_table and then the whole object.
    json += "}}";
    return json;
}

std::string AnalysisJson(std::string_view fileUtf8, int width, int height,
                         const CheckedAnalysis& checked, Finder finder) {
    std::string json = AnalysisJson(fileUtf8, width, height, checked.analysis);
    // The plain overload always ends in '}'. Dropping it reopens the object so that the added
    // fields land inside it, and the final "}}" closes quality and the object again.
    json.pop_back();  // its closing brace
    const FitQuality& quality = checked.quality;
    json += ",\"finder\":" + JsonString(FinderWord(finder));
    json += ",\"quality\":{\"points\":" + std::to_string(quality.points);
    json += ",\"rms_px\":" + JsonNumber(quality.rmsPx);
    json += ",\"gap_deg\":" + JsonNumber(quality.gapDeg);
    json += ",\"verdict\":" + JsonString(VerdictWord(quality.verdict));
    json += "}}";
    return json;
}

std::string FitNote(const FitQuality& quality) {
    // A Good verdict gives an empty string; any other gives the verdict's word, a colon and the
    // reason.
    if (quality.verdict == Verdict::Good) {
        return {};
    }
    return std::string(VerdictWord(quality.verdict)) + ": " + quality.reason;
}

}  // namespace varno::batch
