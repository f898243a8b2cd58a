// The arguments of `varno analyse` and `varno create`, checked and turned into what each
// command needs. Wrong usage is a UsageError that names the argument at fault.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Unit2/Compass.h"
#include "Unit2/DiskFinder.h"
#include "Unit2/CornerPlacement.h"
#include "Unit2/FramedOutput.h"
#include "Unit2/PackedColour.h"
#include "Unit2/Settings.h"
#include "Unit2/SkyOrientation.h"

namespace varno::batch {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the tool shows while it works and at the end.
struct ReportOptions {
    int jobs = 1;        // pictures worked on at once
    bool json = false;   // JSON lines on standard output
    bool quiet = false;  // no progress and no summary, only the messages of files not done
};

struct AnalyseCommand {
    std::vector<std::string> files;  // as given, in the file system's encoding
    ReportOptions report;
    Finder finder = Finder::Classic;
    std::optional<double> time;  // --time: the observation time of every file, seconds UT
};

// The Sun's orientation in `varno create`: the time, the camera, north up and the overlays
// that follow the geometry.
struct SunRequest {
    std::optional<double> time;  // --time, seconds since 1970 UT
    bool northUp = false;
    double cameraAngle = 0.0;  // celestial north in the picture as taken, counter-clockwise
    std::optional<ObservingSite> site;    // an alt-azimuth mount's place
    std::optional<double> gridStep;       // --grid (15 degrees) or --grid-step
    std::optional<CompassNorth> compass;  // --compass [celestial|solar]
    PackedColour overlayColour = 0x00FF00;

    bool needsEphemeris() const { return northUp || gridStep || compass; }
};

// `varno sun TIME`: the Sun's orientation at a moment.
struct SunCommand {
    double time = 0.0;  // seconds since 1970 UT
    bool json = false;
};

// One flag that changes an option of the settings, in the order given on the command line.
// The corners count 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
struct OptionChange {
    enum class Kind {
        Size,          // first, second: width and height
        Border,        // first: width; switches the border on
        NoBorder,      // switches the border off, width 0
        BorderColour,  // colour
        TextColour,    // colour
        Text,          // corner, text (Windows-1252 bytes)
        Position,      // corner, first, second: X and Y
        RotateFlip,
        RotateMirror,
        RotateAngle,  // angle
        Sampler,      // nearest
        Points,       // on
        Circle,       // on
    };
    Kind kind = Kind::Size;
    int corner = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    PackedColour colour = 0;
    std::string text;
    double angle = 0.0;
    bool nearest = true;
    bool on = true;
};

struct CreateCommand {
    std::vector<std::string> files;
    std::string output;                   // -o: a directory, or a .bmp file for one input
    std::optional<std::string> settings;  // --settings FILE
    std::vector<OptionChange> changes;
    bool rotate = false;  // one press of "Rotate Image" before the output is cut
    std::string suffix;   // added to each output's name before its extension
    bool overwrite = false;
    ReportOptions report;
    // The type of the outputs written into a directory, as its extension (".png"); nothing
    // keeps each input's type. An output file named by -o takes the type of its name.
    std::optional<std::string> formatExtension;
    std::optional<int> depth;  // --depth 8|16: bits per channel of the outputs
    int jpegQuality = 95;      // --quality 1..100 for JPEG outputs
    SunRequest sun;
    Finder finder = Finder::Classic;
    bool skipDoubtful = false;  // leave out the files whose fit is not good
    FramingOptions framing;  // --centre exact, --radius N, --sampler bilinear|bicubic|lanczos3
    TextStyle textStyle;     // --anchor corners, --text-size PT
};

// `varno animate`: every file framed as create frames it, the frames in the order of the
// pictures' times, written as one animation.
struct AnimateCommand {
    CreateCommand create;  // its output: the animation file, .mp4, .webm or .gif
    int fps = 10;
};

enum class HelpTopic { Tool, Analyse, Create, Sun, Animate };

struct HelpRequest {
    HelpTopic topic = HelpTopic::Tool;
};

using Command =
    std::variant<HelpRequest, AnalyseCommand, CreateCommand, SunCommand, AnimateCommand>;

// args: the arguments after the program's name, in the locale's encoding. defaultJobs is the
// number of cores. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args, int defaultJobs);

}  // namespace varno::batch
