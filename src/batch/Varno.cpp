/*
 * Runs the varno command line: it parses the arguments, sends help, analyse, sun, animate or
 * create to its runner, and turns a UsageError into exit status 2. Analyse, create and animate all
 * pass through RunFiles, which spreads the files over job threads and turns each file's exception
 * into that file's FileReport. Create and animate share CommandOptions (settings, then flags, with
 * the corner texts checked up front) and PreparePicture (open, time, Sun, expanded texts, disk
 * fit) before CreateChosenOutput. Animate first sorts the files by time and hands the frames
 * through FrameSequence to one AnimationWriter in index order.
 */
#include "batch/Varno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <thread>

#include "Unit2/AnyDepth.h"
#include "Unit2/CornerTextFields.h"
#include "Unit2/DiskAnalysis.h"
#include "Unit2/Failure.h"
#include "Unit2/OutputOptions.h"
#include "Unit2/ParallelRows.h"
#include "Unit2/PictureTime.h"
#include "Unit2/SettingsText.h"
#include "Unit2/SkyOrientation.h"
#include "Unit2/SunFields.h"
#include "batch/AnalysisJson.h"
#include "batch/CommandLine.h"
#include "batch/FramedRoad.h"
#include "batch/HelpText.h"
#include "batch/JobRunner.h"
#include "batch/OutputNames.h"
#include "batch/PictureRoad.h"
#include "batch/SunCommand.h"
#include "platform/AnimationWriter.h"
#include "platform/FileIO.h"
#include "platform/PictureFile.h"
#include "platform/SettingsFiles.h"
#include "platform/Windows1252.h"

namespace varno::batch {
namespace {

// Indexed like options.texts and fromFlag. The "+ 7" in CommandOptions skips the seven characters
// of "--text-", leaving for example "tl".
constexpr std::array<const char*, 4> kCornerFlags{"--text-tl", "--text-tr", "--text-bl",
                                                  "--text-br"};

// Decodes the raw command-line bytes with Qt's file-system encoding; the raw bytes stay in the
// reports and plans.
QString FileSystemName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// The UTF-8 form of a file name, used only for text that is printed or put in JSON.
std::string Utf8(const std::string& fileSystemBytes) {
    return FileSystemName(fileSystemBytes).toStdString();
}

int DefaultJobs() {
    // hardware_concurrency may report 0, so the clamp keeps the default number of jobs between 1
    // and 64.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
}

// Runs work for every file and lets a failure of one file end only that file.
template <class Work>
std::vector<FileReport> RunFiles(const std::vector<std::string>& files, const ReportOptions& report,
                                 Console console, bool creating, Work work) {
    // The tool spreads the files over the cores, not the rows of each picture: every job is
    // one thread, so --jobs N uses N cores and a batch scales with them.
    const int jobs = std::min<int>(report.jobs, static_cast<int>(files.size()));
    // Holds each picture's own row parallelism to one thread while the batch runs, and restores
    // the saved limit once RunJobs has returned.
    const int savedLimit = PictureThreadLimit();
    SetPictureThreadLimit(1);
    Progress progress(console, files.size(), report.quiet);
    // Catches any std::exception from one file's work and records it as Failed with its message,
    // so the other files go on. progress.finished receives the report either way.
    RunJobs(files.size(), jobs, [&](std::size_t i) {
        progress.started(files[i]);
        FileReport fileReport;
        fileReport.file = files[i];
        try {
            work(i, fileReport);
        } catch (const std::exception& failure) {
            fileReport.status = FileStatus::Failed;
            fileReport.message = failure.what();
        }
        progress.finished(i, std::move(fileReport));
    });
    SetPictureThreadLimit(savedLimit);
    return progress.finish(creating);
}

// True when any report's status is one of those listed; the runners use it to choose exit status
// 1.
bool AnyWith(const std::vector<FileReport>& reports, std::initializer_list<FileStatus> statuses) {
    return std::any_of(reports.begin(), reports.end(), [&](const FileReport& report) {
        return std::find(statuses.begin(), statuses.end(), report.status) != statuses.end();
    });
}

std::string LabelLines(const ImageLabelTexts& labels) {
    std::string text;
    // Emits the labels in this fixed order (4, 5, 1, 2, 3, 12), each on its own line even when
    // empty.
    for (const std::string* label : {&labels.Label4, &labels.Label5, &labels.Label1, &labels.Label2,
                                     &labels.Label3, &labels.Label12}) {
        text += *label + "\n";
    }
    return text;
}

// The analysis object with the fields of the file's kind before its closing brace.
std::string WithSourceFields(std::string json, const PictureSource& source) {
    // Expects json to end with its closing brace and to be non-empty, and inserts the source
    // fields just before it.
    json.insert(json.size() - 1, SourceJsonFields(source));
    return json;
}

// Returns 1 only when a file failed; a file whose disk was not found still counts as done.
int RunAnalyse(const AnalyseCommand& command, Console console) {
    const auto reports = RunFiles(
        command.files, command.report, console, false, [&](std::size_t i, FileReport& report) {
            const std::string& file = command.files[i];
            const Picture picture = OpenPicture(FileSystemName(file));
            const CheckedAnalysis checked = AnalyseWithFinder(picture.pixels, command.finder);
            const PictureAnalysis& analysis = checked.analysis;
            report.diskFound = analysis.found;
            report.fitNote = FitNote(checked.quality);
            if (command.report.json) {
                std::string json =
                    WithSourceFields(AnalysisJson(Utf8(file), picture.width(), picture.height(),
                                                  checked, command.finder),
                                     picture.source);
                // Looks for the time with the command's --time or the header facts. With no time
                // at all, the "time" key is simply absent.
                if (const auto time = FileObservationTime(file, command.time, picture.facts)) {
                    json.pop_back();  // the time joins the object's fields
                    json += ",\"time\":" + TimeJson(*time) + "}";
                }
                report.standardOutput = json + "\n";
            } else {
                // Plain output: the file name, a no-disk line when needed, the label lines, then a
                // blank line between files.
                report.standardOutput = Utf8(file) + "\n";
                if (!analysis.found) {
                    report.standardOutput += std::string(kNoDiskFound) + "\n";
                }
                report.standardOutput +=
                    LabelLines(UpdateImageLabels(picture.width(), picture.height(), analysis.fit,
                                                 kLabelSeparator)) +
                    "\n";
            }
        });
    return AnyWith(reports, {FileStatus::Failed}) ? 1 : 0;
}

// The options of the settings file the command names, else of the one in the current
// directory, else the start-up defaults.
Settings CommandSettings(const CreateCommand& command) {
    // A --settings file that cannot be read is a usage error (exit 2), raised before any file is
    // worked on.
    if (!command.settings) {
        return ReadSettingsFile();
    }
    const std::optional<std::string> bytes = ReadFileBytes(FileSystemName(*command.settings));
    if (!bytes) {
        throw UsageError("--settings: cannot read the settings file " + *command.settings);
    }
    return ReadSettingsText(*bytes);
}

// The flags, in their order, as clicks and typing in the window's controls.
void ApplyChange(OutputOptions& options, const OptionChange& change) {
    using Kind = OptionChange::Kind;
    // Changes are applied in command-line order, so a later flag overrides an earlier one on the
    // same option.
    switch (change.kind) {
        case Kind::Size:
            options.frame.XSize = change.first;
            options.frame.YSize = change.second;
            break;
        case Kind::Border:
            // Border turns the border on before setting its width. NoBorder only turns it off and
            // leaves the width as it was.
            SwitchBorder(options.frame, true);
            options.frame.BorderWidth = change.first;
            break;
        case Kind::NoBorder:
            SwitchBorder(options.frame, false);
            break;
        case Kind::BorderColour:
            options.frame.BorderColour = change.colour;
            break;
        case Kind::TextColour:
            options.textColour = change.colour;
            break;
        case Kind::Text:
            options.texts[static_cast<std::size_t>(change.corner)].Text = change.text;
            break;
        case Kind::Position:
            options.texts[static_cast<std::size_t>(change.corner)].X = change.first;
            options.texts[static_cast<std::size_t>(change.corner)].Y = change.second;
            break;
        case Kind::RotateFlip:
        case Kind::RotateMirror:
            // The mode buttons set the angle to 0.
            options.rotationMode =
                change.kind == Kind::RotateFlip ? RotationMode::Flip : RotationMode::Mirror;
            options.rotationAngle = 0.0;
            break;
        case Kind::RotateAngle:
            // A typed angle: the click into the angle edit clears the mode buttons.
            options.rotationMode = RotationMode::None;
            options.rotationAngle = change.angle;
            break;
        case Kind::Sampler:
            options.sampler = change.nearest ? Sampler::NearestNeighbour : Sampler::Bilinear;
            break;
        case Kind::Points:
            options.showPoints = change.on;
            break;
        case Kind::Circle:
            options.showCircle = change.on;
            break;
    }
}

OutputOptions CommandOptions(const CreateCommand& command) {
    OutputOptions options = OutputOptionsFromSettings(CommandSettings(command));
    // Records which corners last got their text from a flag, so that an error names either that
    // flag or the settings file.
    std::array<bool, 4> fromFlag{};
    for (const OptionChange& change : command.changes) {
        ApplyChange(options, change);
        if (change.kind == OptionChange::Kind::Text) {
            fromFlag[static_cast<std::size_t>(change.corner)] = true;
        }
    }
    // A fault in a text is found before any file is worked on.
    for (std::size_t corner = 0; corner < options.texts.size(); ++corner) {
        try {
            // Expands each text with empty fields only to raise any Failure now; the result is
            // thrown away. For corner 1 from the settings, the message starts "the settings' tr
            // text".
            ExpandCornerText(options.texts[corner].Text, {});
        } catch (const Failure& failure) {
            const std::string where = fromFlag[corner] ? kCornerFlags[corner]
                                                       : std::string("the settings' ") +
                                                             (kCornerFlags[corner] + 7) + " text";
            throw UsageError(where + ": " + failure.what());
        }
    }
    return options;
}

// {date} and {time} from the observation time: given, else from the file name, else from the
// file's modification time.
CornerTextFields FieldsOf(const std::string& file, const CornerTexts& texts,
                          const std::optional<ObservationTime>& observed) {
    const QFileInfo info(FileSystemName(file));
    CornerTextFields fields;
    fields.name = ToWindows1252(info.fileName());
    // Date and time are filled only when some corner text names the picture time and a time was
    // found. Otherwise the fields stay empty.
    const bool needsTime = std::any_of(texts.begin(), texts.end(), [](const CornerText& text) {
        return NamesPictureTime(text.Text);
    });
    if (needsTime && observed) {
        const PictureTime time = PictureTimeOf(observed->utcSeconds);
        fields.date = PictureDateText(time);
        fields.time = PictureTimeText(time);
    }
    return fields;
}

bool NamesSunFieldsIn(const CornerTexts& texts) {
    return std::any_of(texts.begin(), texts.end(),
                       [](const CornerText& text) { return NamesSunFields(text.Text); });
}

// The Sun at the picture's time when anything asks for it: north up, grid, compass or a
// corner-text field of the Sun.
std::optional<SunSteps> SunStepsOf(const SunRequest& request, const CornerTexts& texts,
                                   const ObservationTime& time) {
    // Without north up, grid, compass or a Sun field in the texts, no ephemeris is computed.
    // PreparePicture then keeps default Sun fields and adds no report note.
    if (!request.needsEphemeris() && !NamesSunFieldsIn(texts)) {
        return std::nullopt;
    }
    SunSteps steps;
    steps.sun = SolarEphemerisAt(time.utcSeconds);
    // The sky orientation comes from the camera angle, the site and the same UTC seconds as the
    // ephemeris.
    steps.sky = CameraSky(request.cameraAngle, request.site, time.utcSeconds);
    steps.northUp = request.northUp;
    steps.gridStep = request.gridStep;
    steps.compass = request.compass;
    steps.overlayColour = request.overlayColour;
    return steps;
}

// "the top-right and bottom-right texts", or empty when no text is cut.
std::string TextsCutText(const std::array<bool, 4>& cut) {
    // Joins the names of the cut corners. One name gives "the A text runs past the output's edge";
    // three give "the A, B and C texts run past the output's edge". The words come from
    // kCornerNames.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (cut[i]) {
            names.emplace_back(kCornerNames[i]);
        }
    }
    if (names.empty()) {
        return {};
    }
    std::string text = "the " + names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
        text += (i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text + (names.size() == 1 ? " text runs" : " texts run") + " past the output's edge";
}

std::string StatusJson(const char* status, const std::string& input) {
    // Returns an unclosed object; jsonLine appends more fields and the closing brace.
    return std::string("{\"status\":\"") + status + "\",\"input\":" + JsonString(Utf8(input));
}

// A picture opened and made ready for its output as create makes it: its observation time,
// the Sun at that time when anything asks for it, the corner texts expanded, and the
// finder's analysis with its quality (in the report too, with the time's note).
struct PreparedPicture {
    Picture picture;
    OutputOptions options;
    std::optional<ObservationTime> observed;
    std::optional<SunSteps> sun;
    CheckedAnalysis checked;
};

// Order matters here. The time is found first. The Sun steps are computed only when there is a
// time, and the Sun fields only when there are Sun steps. Texts are expanded only after both sets
// of fields exist. The finder's analysis comes last. report.note is set only when there are Sun
// steps.
PreparedPicture PreparePicture(const CreateCommand& command, const OutputOptions& commandOptions,
                               FileReport& report) {
    // Each file gets its own copy of the command's options, so expanding the texts never touches
    // the shared options other jobs read at the same time.
    PreparedPicture prepared{OpenPicture(FileSystemName(report.file)), commandOptions, {}, {}, {}};
    prepared.observed = FileObservationTime(report.file, command.sun.time, prepared.picture.facts);
    const CornerTextFields fields =
        FieldsOf(report.file, prepared.options.texts, prepared.observed);
    SunTextFields sunFields;
    if (prepared.observed) {
        prepared.sun = SunStepsOf(command.sun, prepared.options.texts, *prepared.observed);
    }
    if (prepared.sun) {
        sunFields = SunFieldsOf(prepared.sun->sun, prepared.observed->utcSeconds);
        report.note = TimeNote(*prepared.observed, &prepared.sun->sun);
    }
    for (CornerText& text : prepared.options.texts) {
        text.Text = ExpandCornerText(text.Text, fields, sunFields);
    }
    prepared.checked = AnalyseWithFinder(prepared.picture.pixels, command.finder);
    report.diskFound = prepared.checked.analysis.found;
    report.fitNote = FitNote(prepared.checked.quality);
    return prepared;
}

// The status and message of a file left out for its fit.
constexpr const char* kFitLeftOut = "disk fit ";

// Checks the plan's failure, then the plan's skip, then does the work. Every exit goes through
// notDone or jsonLine, which fill standardOutput only under --json.
void CreateOne(const CreateCommand& command, const OutputOptions& commandOptions,
               const PlannedOutput& plan, FileReport& report) {
    std::optional<std::string> inputJson;
    // Builds one object in this order: status, input, message unless Done, the output analysis
    // fields, then input_analysis.
    const auto jsonLine = [&](const std::optional<std::string>& outputJson) {
        if (!command.report.json) {
            return;
        }
        std::string line = StatusJson(StatusWord(report.status), report.file);
        if (report.status != FileStatus::Done) {
            line += ",\"message\":" + JsonString(report.message);
        }
        if (outputJson) {
            // Its fields, without its braces.
            line += ',';
            // Appends from index 1 with length size − 2, which drops the outer braces; outputJson
            // must be at least two characters long.
            line.append(*outputJson, 1, outputJson->size() - 2);
        }
        // inputJson is captured by reference, so a skip, refusal or failure after it was built
        // still reports the input's analysis.
        if (inputJson) {
            line += ",\"input_analysis\":" + *inputJson;
        }
        report.standardOutput = line + "}\n";
    };
    const auto notDone = [&](FileStatus status, const std::string& message) {
        report.status = status;
        report.message = message;
        jsonLine(std::nullopt);
    };
    if (plan.failure) {
        return notDone(FileStatus::Failed, *plan.failure);
    }
    if (plan.skip) {
        return notDone(FileStatus::Skipped, *plan.skip);
    }
    try {
        PreparedPicture prepared = PreparePicture(command, commandOptions, report);
        const Picture& picture = prepared.picture;
        const std::optional<ObservationTime>& observed = prepared.observed;
        const CheckedAnalysis& checked = prepared.checked;
        // The input's fit and its quality first: a doubtful one may leave the file out.
        if (command.report.json) {
            inputJson = WithSourceFields(AnalysisJson(Utf8(report.file), picture.width(),
                                                      picture.height(), checked, command.finder),
                                         picture.source);
        }
        // --skip-doubtful leaves out any file whose fit quality produced a note, with the message
        // "disk fit " plus that note.
        if (command.skipDoubtful && !report.fitNote.empty()) {
            return notDone(FileStatus::Skipped, kFitLeftOut + report.fitNote);
        }
        // Moves the pixels into the output step. After this, only picture.facts, picture.width()
        // and picture.height() are read, and the sizes were used before the move.
        const ChosenOutput chosen = CreateChosenOutput(
            std::move(prepared.picture.pixels), prepared.options,
            {command.framing, command.textStyle, {}}, command.rotate,
            prepared.sun ? &*prepared.sun : nullptr, command.finder, &checked.analysis);
        const CreatedPicture& created = chosen.created;
        report.textsCut = TextsCutText(chosen.cutTexts);
        // A refusal is its own status; RunCreate counts it for exit status 1 like a failure.
        if (created.refusal) {
            return notDone(FileStatus::Refused, *created.refusal);
        }
        const QString path = FileSystemName(plan.path);
        SaveOptions saving;
        saving.depth = command.depth;
        saving.jpegQuality = command.jpegQuality;
        if (created.outputAnalysis.found) {
            // The output's disk fit goes into the saved header only when the output analysis found
            // a disk.
            saving.disk = created.outputAnalysis.fit;
        }
        saving.observer = picture.facts.observer;
        // A file's modification time is no observation time worth keeping in a header.
        if (observed && observed->source != TimeSource::Mtime) {
            saving.observationTimeUtc = IsoTimeText(observed->utcSeconds);
        }
        // Every planned path ends in a picture extension.
        SavePicture(path, created.output, FormatOfFileName(path).value_or(PictureFormat::Bmp),
                    saving);
        report.outputFile = plan.path;
        report.status = FileStatus::Done;
        std::string outputJson = AnalysisJson(Utf8(plan.path), WidthOf(created.output),
                                              HeightOf(created.output), created.outputAnalysis);
        if (!report.textsCut.empty()) {
            // Adds texts_cut inside the output object, before its closing brace, so jsonLine
            // carries it among the output fields.
            outputJson.insert(outputJson.size() - 1,
                              ",\"texts_cut\":" + JsonString(report.textsCut));
        }
        jsonLine(outputJson);
    } catch (const std::exception& failure) {
        // Records the file as Failed; input_analysis is included if it was built before the throw.
        notDone(FileStatus::Failed, failure.what());
    }
}

// A QGuiApplication for the corner texts, unless one exists.
std::unique_ptr<QGuiApplication> GuiApplication() {
    // Returns null when an application already exists, leaving it in place. Otherwise the returned
    // one lives as long as the caller's pointer.
    if (QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    // Static, because QGuiApplication keeps references to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "varno";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int RunCreate(const CreateCommand& command, Console console) {
    const OutputOptions options = CommandOptions(command);
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    // The directory of the outputs, or of the one output file, is made when missing.
    const QString output = FileSystemName(command.output);
    // OutputIsFile decides from the output and the file count whether the output names one file or
    // a directory.
    const QString directory = OutputIsFile(command.output, command.files.size())
                                  ? QFileInfo(output).absolutePath()
                                  : output;
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(directory)) {
        console.err << "varno create: cannot create the directory " << directory.toStdString()
                    << '\n';
        return 1;
    }
    // One plan per file, at the same index, made before any job starts.
    const std::vector<PlannedOutput> plans = PlanOutputs(
        command.files, command.output, command.suffix, command.overwrite, command.formatExtension);
    const auto reports = RunFiles(
        command.files, command.report, console, true,
        [&](std::size_t i, FileReport& report) { CreateOne(command, options, plans[i], report); });
    // Exit 1 on Failed or Refused; Skipped files do not change the status.
    return AnyWith(reports, {FileStatus::Failed, FileStatus::Refused}) ? 1 : 0;
}

// What a file's header says of its time, for the order of the frames. Only FITS and JPEG
// headers carry a time, so other pictures are not opened for it; a file that cannot be read
// tells nothing here and fails later with its message.
PictureFacts HeaderTimeFacts(const std::string& file) {
    QFile opened(FileSystemName(file));
    if (!opened.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Reads only 16 bytes to tell the format from the content. A file that cannot be opened gives
    // empty facts.
    const QByteArray head = opened.read(16);
    opened.close();
    const auto format =
        FormatOfContent(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                  static_cast<std::size_t>(head.size())));
    if (format != PictureFormat::Fits && format != PictureFormat::Jpeg) {
        return {};
    }
    try {
        // Opens the whole picture once more just for its facts; a read error gives empty facts
        // here.
        return OpenPicture(FileSystemName(file)).facts;
    } catch (const std::exception&) {
        return {};
    }
}

// The files in the order of their observation times, found as create finds them (given,
// header, file name, modification time); files of one time, or without one, keep the order
// given.
std::vector<std::string> InTimeOrder(const std::vector<std::string>& files,
                                     const std::optional<double>& given, int jobs) {
    // With --time, every file has the same time, so the order given stands.
    if (given) {
        return files;  // one time for every file
    }
    std::vector<double> times(files.size(), 0.0);
    RunJobs(files.size(), std::min<int>(jobs, static_cast<int>(files.size())), [&](std::size_t i) {
        const auto time = FileObservationTime(files[i], std::nullopt, HeaderTimeFacts(files[i]));
        // A file with no time gets 0.0, which sorts it before any time after the epoch. Each job
        // writes only its own index, so no lock is needed.
        times[i] = time ? time->utcSeconds : 0.0;
    });
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps files of equal time in the order given.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
    std::vector<std::string> ordered;
    ordered.reserve(files.size());
    for (const std::size_t i : order) {
        ordered.push_back(files[i]);
    }
    return ordered;
}

// Frames come from the jobs in any order and go to the encoder in time order; one that is
// refused or failed leaves a gap that is passed over.
class FrameSequence {
  public:
    // One slot per file index; next_ is the index the writer waits for.
    FrameSequence(AnimationWriter& writer, std::size_t count) : writer_(writer), ready_(count) {}

    // Throws the writer's Failure for a frame that could not be encoded, after which
    // nothing more is written.
    void deliver(std::size_t index, std::optional<PicturePixels> frame) {
        // Stores the frame, then writes every consecutive delivered index starting at next_. For
        // example, deliveries 2, 0, 1 write nothing at 2, frame 0 at 0, then frames 1 and 2 at 1.
        // An index that is never delivered holds back all later frames. The mutex keeps the writer
        // on one thread at a time. After a failure, frames are still drained but not written.
        const std::lock_guard lock(mutex_);
        ready_[index] = std::move(frame);
        delivered_.insert(index);
        while (delivered_.contains(next_)) {
            std::optional<PicturePixels> now = std::exchange(ready_[next_], std::nullopt);
            delivered_.erase(next_++);
            if (now && !failure_) {
                try {
                    // PicturePixels is a variant of depths; visit passes the held image to the
                    // matching addFrame.
                    std::visit([&](const auto& frame) { writer_.addFrame(frame); }, *now);
                } catch (const Failure& failure) {
                    failure_ = failure.what();
                }
            }
        }
    }
    const std::optional<std::string>& failure() const { return failure_; }

  private:
    AnimationWriter& writer_;
    std::mutex mutex_;
    std::vector<std::optional<PicturePixels>> ready_;
    std::set<std::size_t> delivered_;
    std::size_t next_ = 0;
    std::optional<std::string> failure_;
};

// Checks the existing output, the directory and the frame size, then opens the writer, all before
// any file is worked on; any of these problems returns 1.
int RunAnimate(const AnimateCommand& animate, Console console) {
    const CreateCommand& command = animate.create;
    const OutputOptions options = CommandOptions(command);
    const std::unique_ptr<QGuiApplication> application = GuiApplication();
    const QString output = FileSystemName(command.output);
    if (QFileInfo::exists(output) && !command.overwrite) {
        console.err << "varno animate: " << command.output << " exists; --overwrite replaces it\n";
        return 1;
    }
    if (!QDir().mkpath(QFileInfo(output).absolutePath())) {
        console.err << "varno animate: cannot create the directory of " << command.output << '\n';
        return 1;
    }
    const OutputSize size = OutputSizeOf(options.frame);
    // Frames must be positive and at most kMostFramedSide on each side.
    if (size.SX <= 0 || size.SY <= 0 || size.SX > kMostFramedSide || size.SY > kMostFramedSide) {
        console.err << "varno animate: frames of " << size.SX << " x " << size.SY
                    << " pixels cannot be animated\n";
        return 1;
    }
    const std::vector<std::string> files =
        InTimeOrder(command.files, command.sun.time, command.report.jobs);
    std::optional<AnimationWriter> writer;
    try {
        writer.emplace(std::filesystem::path(command.output), static_cast<int>(size.SX),
                       static_cast<int>(size.SY), animate.fps);
    } catch (const Failure& failure) {
        console.err << "varno animate: " << failure.what() << '\n';
        return 1;
    }
    // Holds a reference to the writer, which must outlive every deliver call.
    FrameSequence sequence(*writer, files.size());
    const auto reports =
        RunFiles(files, command.report, console, true, [&](std::size_t i, FileReport& report) {
            // The frame stays empty on a skip, refusal or failure. It is still delivered so that
            // later frames can move on.
            std::optional<PicturePixels> frame;
            try {
                PreparedPicture prepared = PreparePicture(command, options, report);
                if (command.skipDoubtful && !report.fitNote.empty()) {
                    report.status = FileStatus::Skipped;
                    report.message = kFitLeftOut + report.fitNote;
                } else {
                    ChosenOutput chosen =
                        CreateChosenOutput(std::move(prepared.picture.pixels), prepared.options,
                                           {command.framing, command.textStyle, {}}, command.rotate,
                                           prepared.sun ? &*prepared.sun : nullptr, command.finder,
                                           &prepared.checked.analysis);
                    report.textsCut = TextsCutText(chosen.cutTexts);
                    if (chosen.created.refusal) {
                        report.status = FileStatus::Refused;
                        report.message = *chosen.created.refusal;
                    } else {
                        // At its depth: the writer narrows it only for an 8-bit format.
                        frame = std::move(chosen.created.output);
                        report.outputFile = command.output;
                    }
                }
            } catch (const std::exception& failure) {
                report.status = FileStatus::Failed;
                report.message = failure.what();
            }
            sequence.deliver(i, std::move(frame));
        });
    try {
        // An encoding failure is reported once all jobs are done. Zero frames also fails, so
        // finish runs only with at least one frame written.
        if (sequence.failure()) {
            throw Failure(*sequence.failure());
        }
        if (writer->frames() == 0) {
            throw Failure("no picture gave a frame, so " + command.output + " was not written");
        }
        writer->finish();
    } catch (const Failure& failure) {
        console.err << "varno animate: " << failure.what() << '\n';
        return 1;
    }
    if (!command.report.quiet) {
        console.err << "Animation: " << command.output << ", " << writer->frames()
                    << (writer->frames() == 1 ? " frame" : " frames") << " at " << animate.fps
                    << " per second\n";
    }
    // The same exit rule as create, reached only when the animation itself was written.
    return AnyWith(reports, {FileStatus::Failed, FileStatus::Refused}) ? 1 : 0;
}

}  // namespace

int RunVarno(const std::vector<std::string>& args, Console console) {
    try {
        // DefaultJobs is the parser's value when no job count is given.
        const Command command = ParseCommandLine(args, DefaultJobs());
        if (const auto* help = std::get_if<HelpRequest>(&command)) {
            console.out << HelpText(help->topic);
            return 0;
        }
        if (const auto* analyse = std::get_if<AnalyseCommand>(&command)) {
            return RunAnalyse(*analyse, console);
        }
        if (const auto* sun = std::get_if<SunCommand>(&command)) {
            return RunSun(*sun, console);
        }
        if (const auto* animate = std::get_if<AnimateCommand>(&command)) {
            return RunAnimate(*animate, console);
        }
        // Any command not matched above is taken as a CreateCommand.
        return RunCreate(std::get<CreateCommand>(command), console);
    } catch (const UsageError& wrong) {
        console.err << "varno: " << wrong.what() << "\nTry 'varno --help'.\n";
        return 2;
    }
}

}  // namespace varno::batch
