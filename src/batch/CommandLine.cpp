/*
 * Turns the argument list of the varno tool into a Command: a help request, or an analyse, create,
 * animate or sun command with its options. ParseCommandLine reads the first argument as the
 * command name and hands one ArgumentReader to the matching Parse function, which takes the
 * arguments in order. Options are dispatched through Take helpers that return false when an
 * argument is not theirs, so shared options are tried as a chain. Every error throws UsageError
 * through Wrong with a message that names the option and its text, so parsing stops at the first
 * problem. Create options that change picture settings are kept as OptionChange values in
 * command.changes, in the order given.
 */
#include "batch/CommandLine.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "Unit2/Failure.h"
#include "Unit2/HeliographicGrid.h"
#include "Unit2/ObservationTime.h"
#include "Unit2/NumericText.h"
#include "batch/OutputNames.h"
#include "platform/Windows1252.h"

namespace varno::batch {
namespace {

// Upper bound for --jobs; values from 1 up to this one are accepted.
constexpr int kMostJobs = 64;
// The order fixes the corner index that CornerOf returns: tl is 0, tr 1, bl 2 and br 3.
constexpr std::array<std::string_view, 4> kCornerNames{"tl", "tr", "bl", "br"};

// Every usage error goes through here. Being [[noreturn]] lets callers such as ColourValue and
// ParseCommandLine end without returning a value.
[[noreturn]] void Wrong(const std::string& message) {
    throw UsageError(message);
}

// The arguments one after another, with "--name=value" split into the name and its value.
class ArgumentReader {
  public:
    // Only a reference to args is held, so the vector must outlive the reader; ParseCommandLine
    // keeps both in one scope.
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    bool done() const { return next_ >= args_.size(); }

    // The next argument; an attached "=value" is kept for value().
    std::string take() {
        // Each take first discards any value still attached to the previous argument. Options that
        // take none call noValue, so a stray "=value" on them is reported rather than lost.
        std::string arg = args_[next_++];
        attached_.reset();
        // Only arguments starting with "--" are split. "--size=10x20" gives --size with the value
        // 10x20, while "-j=4" stays whole and is then an unknown option.
        if (arg.starts_with("--")) {
            // The first '=' splits, so "--text-tl=a=b" keeps "a=b" as the value.
            if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
                attached_ = arg.substr(equals + 1);
                arg.resize(equals);
            }
        }
        return arg;
    }

    // The value of the option just taken: attached, or the next argument.
    std::string value(const std::string& option) {
        if (attached_) {
            // std::exchange hands back the attached value and empties it, so it can be used only
            // once.
            return *std::exchange(attached_, std::nullopt);
        }
        // A value missing at the end, as in "create a.png -o", is a usage error.
        if (done()) {
            Wrong(option + " needs a value");
        }
        // The next argument is taken whatever it looks like, so "-o --json" names the output
        // "--json".
        return args_[next_++];
    }

    // A value only if one is attached or the next argument passes the test.
    template <class Test>
    std::optional<std::string> optionalValue(Test test) {
        if (attached_) {
            return std::exchange(attached_, std::nullopt);
        }
        // With nothing attached, the next argument is taken only when test accepts it; otherwise
        // it stays for the main loop. test may also throw, as IsRotationValue does.
        if (!done() && test(args_[next_])) {
            return args_[next_++];
        }
        return std::nullopt;
    }

    // An option that takes no value must not have one attached.
    void noValue(const std::string& option) const {
        // Called right after take, so "--json=yes" fails here.
        if (attached_) {
            Wrong(option + " takes no value");
        }
    }

  private:
    const std::vector<std::string>& args_;
    // Index of the next unread argument in args_.
    std::size_t next_ = 0;
    // The text after '=' in the last argument taken, if any.
    std::optional<std::string> attached_;
};

// Any text that ParseWholeNumber rejects becomes a usage error naming both the option and the
// text.
std::int32_t WholeNumber(const std::string& option, std::string_view text) {
    const std::optional<std::int32_t> number = ParseWholeNumber(text);
    if (!number) {
        Wrong(option + ": '" + std::string(text) + "' is not a valid integer value");
    }
    return *number;
}

std::pair<std::int32_t, std::int32_t> NumberPair(const std::string& option, const std::string& text,
                                                 char separator, const char* form) {
    // Splits at the first separator: "640x480" gives 640 and 480, while "1x2x3" gives 1 and the
    // text "2x3", which WholeNumber then judges.
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) {
        Wrong(option + ": '" + text + "' is not of the form " + form);
    }
    return {WholeNumber(option, std::string_view(text).substr(0, at)),
            WholeNumber(option, std::string_view(text).substr(at + 1))};
}

PackedColour ColourValue(const std::string& option, const std::string& text) {
    // Matching is exact, so "Black" is rejected.
    if (text == "black") {
        return kBlack;
    }
    if (text == "white") {
        return kWhite;
    }
    Wrong(option + ": '" + text + "' is neither black nor white");
}

std::string CornerTextBytes(const std::string& option, const std::string& text) {
    // The text is decoded from the local 8-bit encoding, and every character is checked against
    // Windows-1252 before conversion. A character outside that code page is a usage error and
    // never reaches ToWindows1252.
    const QString unicode = QString::fromLocal8Bit(text);
    for (const QChar character : unicode) {
        if (!CanEncodeInWindows1252(character)) {
            std::string message = option;
            message += ": the text '" + text + "'";
            message += " holds a character that the corner texts cannot hold";
            Wrong(message);
        }
    }
    return ToWindows1252(unicode);
}

bool IsRotationWord(const std::string& text) {
    return text == "flip" || text == "mirror" || text == "stored";
}

// An argument written as a number, right or wrong ("12.5", "-90", "1e300", "1,5").
bool LooksLikeANumber(const std::string& text) {
    // An optional sign is skipped, and the next character must be a digit, '.' or ','. "-90" and
    // ".5" pass, while "-", "-x" and "e5" fail.
    const std::size_t first = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    if (first >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[first])) ||
                                  text[first] == '.' || text[first] == ',')) {
        return false;
    }
    // After that only digits, separators, exponent letters and signs may appear, so "1,5" and
    // "1e300" pass. This only judges the shape; RotationChange decides whether the value is valid.
    return text.find_first_not_of("0123456789.,eE+-") == std::string::npos;
}

// What follows a bare "--rotate": its value when it is a rotation word or a number; nothing
// when it is another option or names a file (it holds a '.' or a '/'), as scripts written for
// the bare option have it; anything else is a slip, not a file.
bool IsRotationValue(const std::string& text) {
    // Rotation words and numeric shapes are tested before the '-' check, so "-90" counts as a
    // value rather than as an option.
    if (IsRotationWord(text) || LooksLikeANumber(text)) {
        return true;
    }
    // "--json" or "photo.png" after --rotate is not its value and stays for the next round; "12.5"
    // was already taken as a number above.
    if (text.starts_with('-') || text.find_first_of("./") != std::string::npos) {
        return false;
    }
    // Any other word, such as "left", is neither a value nor a file and stops parsing.
    Wrong("--rotate: '" + text + "' is neither flip, mirror, stored nor an angle in degrees");
}

// "stored" turns as the settings say: no change of the options.
std::optional<OptionChange> RotationChange(const std::string& option, const std::string& text) {
    OptionChange change;
    if (text == "stored") {
        // "stored" yields no change at all, so "--rotate stored" only sets command.rotate.
        return std::nullopt;
    }
    if (text == "flip") {
        change.kind = OptionChange::Kind::RotateFlip;
    } else if (text == "mirror") {
        change.kind = OptionChange::Kind::RotateMirror;
    } else {
        change.kind = OptionChange::Kind::RotateAngle;
        try {
            // The numeric check and the conversion both report through Failure, so either failure
            // comes out as one usage error that ends with the accepted forms.
            if (!IsNumericText(text)) {
                throw Failure("'" + text + "' is not a valid floating point value");
            }
            change.angle = ToFloatingPoint(text, '.');
        } catch (const Failure& failure) {
            Wrong(option + ": " + failure.what() + " (flip, mirror, stored or degrees with a '.')");
        }
    }
    return change;
}

// The corner of "--text-tl", "--pos-br" and the like, or nothing.
std::optional<int> CornerOf(const std::string& arg, std::string_view prefix) {
    if (!arg.starts_with(prefix)) {
        return std::nullopt;
    }
    // The rest after the prefix must be exactly a corner name. "--text-tl" gives 0 and "--pos-br"
    // gives 3, while "--text-top" gives nothing and ends as an unknown option.
    const std::string_view corner = std::string_view(arg).substr(prefix.size());
    for (std::size_t i = 0; i < kCornerNames.size(); ++i) {
        if (corner == kCornerNames[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// The options both commands share; false when the argument is none of them.
bool TakeReportOption(ArgumentReader& reader, const std::string& arg, ReportOptions& report) {
    if (arg == "--jobs" || arg == "-j") {
        const std::string text = reader.value(arg);
        const std::int32_t jobs = WholeNumber(arg, text);
        // "-j 0" and "-j 65" are rejected.
        if (jobs < 1 || jobs > kMostJobs) {
            Wrong(arg + ": " + text + " is not a number of jobs from 1 to " +
                  std::to_string(kMostJobs));
        }
        // This replaces the default that the Parse function put into report.jobs before the loop.
        report.jobs = jobs;
    } else if (arg == "--json") {
        reader.noValue(arg);
        report.json = true;
    } else if (arg == "--quiet" || arg == "-q") {
        reader.noValue(arg);
        report.quiet = true;
    } else {
        return false;
    }
    return true;
}

// --finder, which both commands take; false when the argument is another.
bool TakeFinderOption(ArgumentReader& reader, const std::string& arg, Finder& finder) {
    // Returns false without consuming anything, so the caller can try the next helper.
    if (arg != "--finder") {
        return false;
    }
    const std::string word = reader.value(arg);
    const std::optional<Finder> chosen = FinderOfWord(word);
    if (!chosen) {
        Wrong(arg + ": '" + word + "' is neither classic nor precise");
    }
    finder = *chosen;
    return true;
}

[[noreturn]] void UnknownOption(const std::string& arg, const char* command) {
    // For example: unknown option '--foo' for varno create (see varno create --help).
    Wrong(std::string("unknown option '") + arg + "' for varno " + command + " (see varno " +
          command + " --help)");
}

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

// An ISO 8601 moment, or wrong usage naming the argument.
double TimeValue(const std::string& option, const std::string& text) {
    const std::optional<double> time = ParseIsoTime(text);
    if (!time) {
        Wrong(option + ": '" + text +
              "' is not an ISO 8601 date and time such as 2024-05-03T08:15:00Z or "
              "2024-05-03T10:15:00+02:00");
    }
    return *time;
}

double DegreesValue(const std::string& option, const std::string& text) {
    try {
        if (!IsNumericText(text)) {
            throw Failure("'" + text + "' is not a valid floating point value");
        }
        const double degrees = ToFloatingPoint(text, '.');
        // A result that is not finite is rejected, so only finite degrees leave here.
        if (!std::isfinite(degrees)) {
            throw Failure("'" + text + "' is not a finite number");
        }
        return degrees;
    } catch (const Failure& failure) {
        Wrong(option + ": " + failure.what() + " (degrees with a '.')");
    }
}

ObservingSite SiteValue(const std::string& option, const std::string& text) {
    // Splits at the first comma: "48.21,16.37" gives latitude 48.21 and longitude 16.37, and a
    // second comma stays in the longitude text for IsNumericText to judge.
    const std::size_t comma = text.find(',');
    // One message serves every failure below; since Wrong throws, each call to it ends parsing.
    const auto wrong = [&] {
        Wrong(option + ": '" + text +
              "' is not LAT,LON in degrees (latitude -90 to 90, north positive; longitude "
              "-180 to 360, east positive), e.g. 48.21,16.37");
    };
    if (comma == std::string::npos) {
        wrong();
    }
    const std::string latitude = text.substr(0, comma);
    const std::string longitude = text.substr(comma + 1);
    // The empty checks reject ",16.37" and "48.21," as well.
    if (!IsNumericText(latitude) || !IsNumericText(longitude) || latitude.empty() ||
        longitude.empty()) {
        wrong();
    }
    ObservingSite site;
    try {
        // The try turns a Failure from ToFloatingPoint into the same usage message.
        site = {ToFloatingPoint(latitude, '.'), ToFloatingPoint(longitude, '.')};
    } catch (const Failure&) {
        wrong();
    }
    // The comparisons are negated so that NaN, which fails every comparison, is rejected too.
    // Latitude must lie in -90 to 90 and longitude in -180 to 360, so "48.21,400" fails.
    if (!(std::abs(site.latitude) <= 90.0) || !(site.longitude >= -180.0) ||
        !(site.longitude <= 360.0)) {
        wrong();
    }
    return site;
}

// Overlay colours by name or as #RRGGBB.
PackedColour OverlayColourValue(const std::string& option, const std::string& text) {
    struct Named {
        std::string_view name;
        PackedColour colour;
    };
    // The colours are packed with blue in the high byte and red in the low byte, as red 0x0000FF
    // and blue 0xFF0000 show.
    static constexpr Named kNames[] = {
        {"black", kBlack},          {"white", kWhite},         {"red", 0x0000FF},
        {"green", 0x00FF00},        {"blue", 0xFF0000},        {"yellow", 0x00FFFF},
        {"cyan", 0xFFFF00},         {"magenta", 0xFF00FF},
    };
    for (const Named& named : kNames) {
        if (text == named.name) {
            return named.colour;
        }
    }
    // Only '#' followed by exactly six hex digits passes: "#ff8000" does, while "#fff" and
    // "ff8000" do not.
    if (text.size() == 7 && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        // std::stoi reads the six digits in base 16, and the shifts split them into red, green and
        // blue, so "#ff8000" gives PackColour(255, 128, 0).
        const int rgb = std::stoi(text.substr(1), nullptr, 16);
        return PackColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    Wrong(option + ": '" + text +
          "' is no colour (black, white, red, green, blue, yellow, cyan, magenta or #RRGGBB)");
}

// The options of the Sun's orientation in `varno create`; false when the argument is none.
bool TakeSunOption(ArgumentReader& reader, const std::string& arg, SunRequest& sun) {
    if (arg == "--time") {
        sun.time = TimeValue(arg, reader.value(arg));
    } else if (arg == "--north-up") {
        reader.noValue(arg);
        sun.northUp = true;
    } else if (arg == "--camera-angle") {
        sun.cameraAngle = DegreesValue(arg, reader.value(arg));
    } else if (arg == "--site") {
        sun.site = SiteValue(arg, reader.value(arg));
    } else if (arg == "--grid") {
        reader.noValue(arg);
        // value_or keeps an existing step: "--grid-step 15 --grid" keeps 15, while "--grid" alone
        // sets kDefaultGridStep.
        sun.gridStep = sun.gridStep.value_or(kDefaultGridStep);
    } else if (arg == "--grid-step") {
        const std::string text = reader.value(arg);
        const double step = DegreesValue(arg, text);
        // The range is 1 to 90 degrees inclusive; DegreesValue has already rejected anything that
        // is not finite.
        if (!(step >= 1.0 && step <= 90.0)) {
            Wrong(arg + ": " + text + " is not a step of 1 to 90 degrees");
        }
        sun.gridStep = step;
    } else if (arg == "--compass") {
        // A following "celestial" or "solar" is taken as the value; any other next argument is
        // left alone, so a bare --compass means celestial. Only an attached value can be wrong, as
        // in "--compass=north".
        const auto value = reader.optionalValue(
            [](const std::string& next) { return next == "celestial" || next == "solar"; });
        if (value && *value != "celestial" && *value != "solar") {
            Wrong(arg + ": '" + *value + "' is neither celestial nor solar");
        }
        // An empty optional never equals "solar", so both the bare option and "celestial" give
        // Celestial.
        sun.compass = value == "solar" ? CompassNorth::Solar : CompassNorth::Celestial;
    } else if (arg == "--overlay-colour" || arg == "--overlay-color") {
        sun.overlayColour = OverlayColourValue(arg, reader.value(arg));
    } else {
        return false;
    }
    return true;
}

Command ParseSun(ArgumentReader& reader) {
    SunCommand command;
    // TIME is kept as text and parsed after the loop, so a missing TIME and a bad TIME each get
    // their own message.
    std::optional<std::string> time;
    while (!reader.done()) {
        const std::string arg = reader.take();
        if (IsHelp(arg)) {
            return HelpRequest{HelpTopic::Sun};
        }
        if (arg == "--json") {
            reader.noValue(arg);
            command.json = true;
        } else if (!arg.starts_with("--") && !time) {
            time = arg;
        } else if (!arg.starts_with("--")) {
            Wrong("varno sun takes one TIME, not also '" + arg + "'");
        } else {
            UnknownOption(arg, "sun");
        }
    }
    if (!time) {
        Wrong("varno sun needs a TIME such as 2024-05-03T08:15:00Z");
    }
    command.time = TimeValue("TIME", *time);
    return command;
}

Command ParseAnalyse(ArgumentReader& reader, int defaultJobs) {
    AnalyseCommand command;
    // The default is set before the loop so that -j or --jobs can override it.
    command.report.jobs = defaultJobs;
    bool onlyFiles = false;
    while (!reader.done()) {
        const std::string arg = reader.take();
        // A lone "-" and anything not starting with '-' is a file. After "--" every argument is a
        // file, so "-- -odd.png" names a file called -odd.png.
        if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
            command.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (IsHelp(arg)) {
            return HelpRequest{HelpTopic::Analyse};
        } else if (arg == "--time") {
            command.time = TimeValue(arg, reader.value(arg));
        } else if (!TakeReportOption(reader, arg, command.report) &&
                   !TakeFinderOption(reader, arg, command.finder)) {
            UnknownOption(arg, "analyse");
        }
    }
    if (command.files.empty()) {
        Wrong("varno analyse needs at least one FILE");
    }
    return command;
}

// The options of the exact road and of the texts' style; false when the argument is none.
bool TakeFramingOption(ArgumentReader& reader, const std::string& arg, CreateCommand& command) {
    if (arg == "--centre" || arg == "--center") {
        const std::string text = reader.value(arg);
        if (text != "exact" && text != "cut") {
            Wrong(arg + ": '" + text + "' is neither exact nor cut");
        }
        // "exact" sets exactCentre and "cut" clears it.
        command.framing.exactCentre = text == "exact";
    } else if (arg == "--radius") {
        const std::string text = reader.value(arg);
        const std::int32_t radius = WholeNumber(arg, text);
        // A radius from 1 to kMostFramedSide pixels is accepted.
        if (radius < 1 || radius > kMostFramedSide) {
            Wrong(arg + ": " + text + " is not a radius from 1 to " +
                  std::to_string(kMostFramedSide) + " pixels");
        }
        command.framing.radius = radius;
    } else if (arg == "--anchor") {
        const std::string text = reader.value(arg);
        if (text != "corners" && text != "top-left") {
            Wrong(arg + ": '" + text + "' is neither corners nor top-left");
        }
        command.textStyle.anchor = text == "corners" ? TextAnchor::Corners : TextAnchor::TopLeft;
    } else if (arg == "--text-size") {
        const std::string text = reader.value(arg);
        const std::int32_t points = WholeNumber(arg, text);
        if (points < 4 || points > 400) {
            Wrong(arg + ": " + text + " is not a size from 4 to 400 points");
        }
        command.textStyle.points = points;
    } else {
        return false;
    }
    return true;
}

void TakeCreateOption(ArgumentReader& reader, const std::string& arg, CreateCommand& command) {
    using Kind = OptionChange::Kind;
    // change is filled only by the setting branches of the final chain; every branch before them
    // returns without using it.
    OptionChange change;
    // Framing and text-style options are tried first and never become OptionChanges.
    if (TakeFramingOption(reader, arg, command)) {
        return;
    }
    if (arg == "-o" || arg == "--output") {
        command.output = reader.value(arg);
        // Both "-o ''" and "--output=" leave the name empty and are rejected.
        if (command.output.empty()) {
            Wrong(arg + " needs a directory or a file name");
        }
        return;
    }
    if (arg == "--settings") {
        command.settings = reader.value(arg);
        return;
    }
    if (arg == "--suffix") {
        command.suffix = reader.value(arg);
        if (command.suffix.find('/') != std::string::npos) {
            Wrong(arg + ": '" + command.suffix + "' may not hold a '/'");
        }
        return;
    }
    if (TakeFinderOption(reader, arg, command.finder)) {
        return;
    }
    if (arg == "--skip-doubtful") {
        reader.noValue(arg);
        command.skipDoubtful = true;
        return;
    }
    if (arg == "--overwrite") {
        reader.noValue(arg);
        command.overwrite = true;
        return;
    }
    if (arg == "--format") {
        const std::string text = reader.value(arg);
        // Several spellings map to one extension: tif and tiff give .tif; fits, fit and fts give
        // .fits; jpg and jpeg give .jpg. Matching is exact, so "PNG" is rejected.
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kFormats{
            {{"bmp", ".bmp"},
             {"png", ".png"},
             {"tif", ".tif"},
             {"tiff", ".tif"},
             {"fits", ".fits"},
             {"fit", ".fits"},
             {"jpg", ".jpg"},
             {"jpeg", ".jpg"},
             {"fts", ".fits"}}};
        // The lookup compares text with the first member of each pair.
        const auto known = std::ranges::find(kFormats, text, [](const auto& f) { return f.first; });
        if (known == kFormats.end()) {
            Wrong(arg + ": '" + text + "' is none of bmp, png, tif, fits, jpg");
        }
        command.formatExtension = std::string(known->second);
        return;
    }
    if (arg == "--depth") {
        const std::string text = reader.value(arg);
        if (text != "8" && text != "16") {
            Wrong(arg + ": '" + text + "' is neither 8 nor 16");
        }
        command.depth = text == "8" ? 8 : 16;
        return;
    }
    if (arg == "--quality") {
        const std::string text = reader.value(arg);
        const std::int32_t quality = WholeNumber(arg, text);
        if (quality < 1 || quality > 100) {
            Wrong(arg + ": " + text + " is not a JPEG quality from 1 to 100");
        }
        command.jpegQuality = quality;
        return;
    }
    if (arg == "--rotate") {
        command.rotate = true;
        // --rotate always sets rotate. A value, attached or accepted by IsRotationValue, becomes a
        // change unless it is "stored". An attached value skips that test and is judged by
        // RotationChange alone.
        if (const auto value = reader.optionalValue(IsRotationValue)) {
            if (auto change = RotationChange(arg, *value)) {
                command.changes.push_back(std::move(*change));
            }
        }
        return;
    }
    if (arg == "--size") {
        change.kind = Kind::Size;
        std::string text = reader.value(arg);
        // An upper-case 'X' is lowered, so "640X480" is read like "640x480".
        for (char& c : text) {
            c = c == 'X' ? 'x' : c;
        }
        std::tie(change.first, change.second) = NumberPair(arg, text, 'x', "WIDTHxHEIGHT");
        // Each side must be at least 1, so "0x480" fails.
        if (change.first < 1 || change.second < 1) {
            Wrong(arg + ": '" + text + "' is no output size: width and height are at least 1");
        }
    } else if (arg == "--border") {
        change.kind = Kind::Border;
        const std::string text = reader.value(arg);
        change.first = WholeNumber(arg, text);
        // A border of 0 is allowed; only negative widths fail.
        if (change.first < 0) {
            Wrong(arg + ": '" + text + "' is no border width: it is 0 or more");
        }
    } else if (arg == "--no-border") {
        reader.noValue(arg);
        change.kind = Kind::NoBorder;
    } else if (arg == "--border-colour" || arg == "--border-color") {
        change.kind = Kind::BorderColour;
        change.colour = ColourValue(arg, reader.value(arg));
    } else if (arg == "--text-colour" || arg == "--text-color") {
        change.kind = Kind::TextColour;
        change.colour = ColourValue(arg, reader.value(arg));
    } else if (const auto textCorner = CornerOf(arg, "--text-")) {
        change.kind = Kind::Text;
        change.corner = *textCorner;
        // The corner text is stored as Windows-1252 bytes.
        change.text = CornerTextBytes(arg, reader.value(arg));
    } else if (const auto positionCorner = CornerOf(arg, "--pos-")) {
        change.kind = Kind::Position;
        change.corner = *positionCorner;
        std::tie(change.first, change.second) = NumberPair(arg, reader.value(arg), ',', "X,Y");
    } else if (arg == "--sampler") {
        change.kind = Kind::Sampler;
        const std::string text = reader.value(arg);
        // A name that FramingSamplerNamed knows sets the framing sampler and returns without a
        // change. Only nn and bl become a Sampler change, with nearest set for nn.
        if (const auto framing = FramingSamplerNamed(text)) {
            command.framing.sampler = *framing;
            command.framing.samplerChosen = true;
            return;
        }
        if (text != "nn" && text != "bl") {
            Wrong(arg + ": '" + text + "' is none of nn, bl, bilinear, bicubic and lanczos3");
        }
        change.nearest = text == "nn";
    } else if (arg == "--points" || arg == "--no-points") {
        reader.noValue(arg);
        change.kind = Kind::Points;
        change.on = arg == "--points";
    } else if (arg == "--circle" || arg == "--no-circle") {
        reader.noValue(arg);
        change.kind = Kind::Circle;
        change.on = arg == "--circle";
    } else if (!TakeSunOption(reader, arg, command.sun) &&
               !TakeReportOption(reader, arg, command.report)) {
        UnknownOption(arg, "create");
    } else {
        return;  // a Sun or report option, taken
    }
    // Every branch that reaches here has set change.kind, along with that kind's own fields.
    command.changes.push_back(std::move(change));
}

Command ParseCreate(ArgumentReader& reader, int defaultJobs) {
    CreateCommand command;
    command.report.jobs = defaultJobs;
    bool onlyFiles = false;
    while (!reader.done()) {
        const std::string arg = reader.take();
        if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
            command.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (IsHelp(arg)) {
            return HelpRequest{HelpTopic::Create};
        } else {
            TakeCreateOption(reader, arg, command);
        }
    }
    if (command.files.empty()) {
        Wrong("varno create needs at least one FILE");
    }
    // Without an output, create refuses to run.
    if (command.output.empty()) {
        Wrong("varno create needs -o DIR (or -o FILE.bmp for one input)");
    }
    // Several outputs in a directory named like a file are more likely a slip than meant; a
    // final "/" says that the directory is meant.
    if (command.files.size() > 1 && PictureExtensionOf(command.output)) {
        Wrong("-o " + command.output + ": a picture file name takes one input, not " +
              std::to_string(command.files.size()) + " (end it in / for a directory)");
    }
    return command;
}

bool IsAnimationName(const std::string& name) {
    for (const char* ending : {".mp4", ".webm", ".gif", ".mkv"}) {
        // The name must be longer than the ending, so ".gif" alone does not count. Matching is
        // case-sensitive, so "A.MP4" fails.
        if (name.size() > std::strlen(ending) && name.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

Command ParseAnimate(ArgumentReader& reader, int defaultJobs) {
    AnimateCommand command;
    command.create.report.jobs = defaultJobs;
    bool onlyFiles = false;
    while (!reader.done()) {
        const std::string arg = reader.take();
        if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
            command.create.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (IsHelp(arg)) {
            return HelpRequest{HelpTopic::Animate};
        } else if (arg == "--fps") {
            const std::string text = reader.value(arg);
            const std::int32_t fps = WholeNumber(arg, text);
            // A frame rate from 1 to 120 is accepted.
            if (fps < 1 || fps > 120) {
                Wrong(std::string(arg).append(": ").append(text).append(
                    " is not a frame rate from 1 to 120"));
            }
            command.fps = fps;
        } else if (arg == "--suffix") {
            // --suffix is refused here, before TakeCreateOption, which would otherwise accept it.
            UnknownOption(arg, "animate");
        } else {
            // All other options are create options, stored in command.create.
            TakeCreateOption(reader, arg, command.create);
        }
    }
    if (command.create.files.empty()) {
        Wrong("varno animate needs at least one FILE");
    }
    // The output is judged by its name alone; an empty output, when -o was not given, fails here
    // too.
    if (!IsAnimationName(command.create.output)) {
        Wrong("varno animate needs -o NAME.mp4, NAME.webm, NAME.gif or NAME.mkv");
    }
    return command;
}

}  // namespace

// defaultJobs seeds report.jobs for analyse, create and animate; sun has no jobs.
Command ParseCommandLine(const std::vector<std::string>& args, int defaultJobs) {
    ArgumentReader reader(args);
    // An empty argument list is a usage error rather than a help request.
    if (reader.done()) {
        Wrong("a command is missing: varno analyse FILE... or varno create FILE... -o DIR");
    }
    const std::string command = reader.take();
    // "help" or "-h" may be followed by a topic: "help create" gives create's help, and no topic
    // or an unknown one gives the general help. Any further arguments are ignored.
    if (IsHelp(command) || command == "help") {
        if (!reader.done()) {
            const std::string topic = reader.take();
            if (topic == "analyse" || topic == "analyze") {
                return HelpRequest{HelpTopic::Analyse};
            }
            if (topic == "create") {
                return HelpRequest{HelpTopic::Create};
            }
            if (topic == "sun") {
                return HelpRequest{HelpTopic::Sun};
            }
            if (topic == "animate") {
                return HelpRequest{HelpTopic::Animate};
            }
        }
        return HelpRequest{HelpTopic::Tool};
    }
    // Both spellings select the same command.
    if (command == "analyse" || command == "analyze") {
        return ParseAnalyse(reader, defaultJobs);
    }
    if (command == "create") {
        return ParseCreate(reader, defaultJobs);
    }
    if (command == "sun") {
        return ParseSun(reader);
    }
    if (command == "animate") {
        return ParseAnimate(reader, defaultJobs);
    }
    // Wrong is [[noreturn]], so the function needs no return after it.
    Wrong("unknown command '" + command + "' (the commands are analyse, create, animate and sun)");
}

}  // namespace varno::batch
