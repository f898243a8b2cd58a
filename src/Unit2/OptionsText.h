// The options file: every option beyond the settings and directory files, as readable
// "key = value" lines, so that a newer program's options survive an older one and a person
// can read and edit the file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varno {

inline constexpr std::string_view kOptionsFileName = "VarnoCreatorOptions_v10.txt";

// Keys of the options. Values are UTF-8 texts; booleans are written "true"/"false".
namespace option_keys {
inline constexpr std::string_view kFinder = "finder";           // "classic" or "precise"
inline constexpr std::string_view kZoom = "view.zoom";          // "fit" or a percentage
inline constexpr std::string_view kRecentPrefix = "recent.";    // recent.1 .. recent.8
inline constexpr std::string_view kSaveFormat = "save.format";  // bmp png tif fits jpg
inline constexpr std::string_view kJpegQuality = "save.jpeg_quality";
}  // namespace option_keys

// Options by key. Reading keeps every key, known or not, and writing puts them back sorted,
// so a key this program does not know is never lost.
class OptionStore {
  public:
    std::optional<std::string> text(std::string_view key) const;
    // The value when it reads as the type and lies in range, else the fallback.
    bool flag(std::string_view key, bool fallback) const;
    int whole(std::string_view key, int fallback, int lowest, int highest) const;
    double number(std::string_view key, double fallback, double lowest, double highest) const;

    // A line end in a value is written as a blank, and blanks around it are dropped.
    void set(std::string_view key, std::string_view value);
    void setFlag(std::string_view key, bool value);
    void setWhole(std::string_view key, int value);
    void setNumber(std::string_view key, double value);
    void erase(std::string_view key);

    // The values of prefix1, prefix2, ... up to the first missing number.
    std::vector<std::string> list(std::string_view prefix) const;
    void setList(std::string_view prefix, const std::vector<std::string>& values);

    const std::map<std::string, std::string, std::less<>>& entries() const noexcept {
        return entries_;
    }
    friend bool operator==(const OptionStore&, const OptionStore&) = default;

  private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// Lines "key = value"; blank lines and lines starting with '#' are comments; a line without
// '=' is passed over. Blanks around keys and values are dropped. Any bytes at all give a
// store: what cannot be read is left out. Time linear in the size of the text.
OptionStore ReadOptionsText(std::string_view bytes);

// A comment line naming the file's purpose, then one "key = value" line per key, sorted, each
// ended by LF.
std::string OptionsText(const OptionStore& options);

}  // namespace varno
