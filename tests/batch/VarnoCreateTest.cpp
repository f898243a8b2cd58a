// `varno create` and `varno analyse` end to end on small synthetic pictures written by the
// test: the outputs are the window's, whatever the number of jobs, and every file ends as the
// summary says.
#include <gtest/gtest.h>
#include <utime.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/ImageLabels.h"
#include "Unit2/OutputOptions.h"
#include "Unit2/Overlays.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SettingsText.h"
#include "batch/Varno.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"
#include "platform/OutputCreation.h"
#include "ToolRuns.h"

namespace varno::batch {
namespace {

namespace fs = std::filesystem;

using RunResult = varno::testing::RunResult;

// Every run of the tool in this file goes through this one function, so how the tool is started
// can change in one place.
RunResult RunTool(const std::vector<std::string>& args) {
    return varno::testing::RunToolHere(args);
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, which is
// why callers assert non-empty before comparing two reads.
std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Qt's fromJson gives a null document for text that is not JSON, and its object() is empty. A
// malformed line therefore turns into an object whose fields read as empty or false, rather than
// an error.
QJsonObject JsonLine(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

// Returns one object per newline-ended line of the tool's standard output. The trailing newline
// does not add an empty entry, so the count equals the number of lines printed and can be compared
// with the number of input files.
std::vector<QJsonObject> JsonLines(const std::string& text) {
    std::vector<QJsonObject> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(JsonLine(line));
    }
    return lines;
}

// Every picture here is 640 by 560 with noise 3. Only a colour picture changes the green and blue
// settings, so sun_b keeps SunOptions' own values, and the analyse test expects it to be reported
// as not colour.
Image Sun(double centreX, double centreY, double radius, bool colour) {
    testing::SunOptions sun;
    sun.width = 640;
    sun.height = 560;
    sun.centreX = centreX;
    sun.centreY = centreY;
    sun.radius = radius;
    sun.noise = 3.0;
    if (colour) {
        sun.green = 0.8;
        sun.blue = 0.5;
    }
    return DrawSyntheticSun(sun);
}

// The window's road, call by call: open (analysis, overlays), one press of "Rotate Image"
// when asked (the plan on the unmarked picture, analysis, overlays), "Create Image".
Image WindowOutput(const std::string& file, const OutputOptions& options, bool rotate) {
    const Image opened = LoadBitmapFile(QString::fromStdString(file));
    PictureAnalysis analysis = AnalysePicture(opened);
    Image working = opened;
    // The lambda holds working and analysis by reference, so its second call draws on the rotated
    // picture using the new analysis.
    const auto overlays = [&] {
        if (options.showPoints) {
            DrawEdgeCrosses(working, analysis.table);
        }
        if (options.showCircle) {
            DrawFittedCircle(working, analysis.fit);
        }
    };
    // These marks go on working before any turn. When a rotation happens they are lost, because
    // the turn starts from opened. When the plan turns nothing, working keeps them and the marks
    // are drawn a second time after re-analysis.
    overlays();
    if (rotate) {
        const RotationPlan plan = PlanRotation(options.rotationMode, options.rotationAngle);
        if (!plan.turnsNothing()) {
            // The turn starts from the unmarked picture, so crosses and circle drawn in the first
            // pass are never rotated into the output.
            working = ApplyRotationPlan(opened, plan, analysis.fit, options.sampler);
        }
        // The disk moves when the picture turns, so the fit used for cutting and the second
        // overlays must come from the working picture, not from the opened one.
        analysis = AnalysePicture(working);
        overlays();
    }
    const OutputCut cut =
        CreateOutputImage(working, analysis.fit, options.frame, options.texts, options.textColour);
    // Gtest evaluates the streamed message only when the expectation fails, that is only when a
    // refusal is present. This makes the dereference valid there.
    EXPECT_FALSE(cut.refusal) << *cut.refusal;
    return cut.output;
}

// Each test gets a fresh temporary directory holding three synthetic suns under in/. Outputs and
// settings files are written beside them.
class VarnoCreateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory_.isValid());
        // The centres are fractional and the radii differ, so every input needs its own fit. sun_a
        // and sun_c are colour; sun_b is not.
        save("in/sun_a.bmp", Sun(320.3, 278.6, 200.0, true));
        save("in/sun_b.bmp", Sun(310.0, 285.2, 190.0, false));
        save("in/sun_c.bmp", Sun(331.7, 270.1, 205.5, true));
    }

    std::string path(const std::string& name) const {
        return (fs::path(directory_.path().toStdString()) / name).string();
    }
    // Parent directories are created first, so names such as out/sun_c.bmp can be planted before
    // the tool has made out/.
    void save(const std::string& name, const Image& picture) const {
        fs::create_directories(fs::path(path(name)).parent_path());
        SaveBmp(picture, QString::fromStdString(path(name)));
    }
    std::vector<std::string> inputs() const {
        return {path("in/sun_a.bmp"), path("in/sun_b.bmp"), path("in/sun_c.bmp")};
    }
    // The order is always: command, the empty settings file, the inputs, -o with the output, then
    // the row's flags.
    std::vector<std::string> createArgs(const std::vector<std::string>& files,
                                        const std::string& output,
                                        const std::vector<std::string>& flags) const {
        std::vector<std::string> args{"create", "--settings", path("none.dat")};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"-o", output});
        args.insert(args.end(), flags.begin(), flags.end());
        return args;
    }
    // Must run before any createArgs call. The missing-settings case below shows that a missing
    // settings file is a usage error with exit status 2.
    void SetUpSettings() const {
        // An empty settings file reads as the start-up defaults, the current directory's
        // file stays out of the tests.
        std::ofstream(path("none.dat"));
    }

  private:
    // The directory is removed with the fixture, so nothing carries over from one test to the
    // next.
    QTemporaryDir directory_;
};

TEST_F(VarnoCreateTest, OutputsAreTheWindowsPixelForPixel) {
    SetUpSettings();
    // flags is what the tool is given. options applies the same choices to OutputOptions by hand.
    // rotate says whether WindowOutput presses "Rotate Image" once.
    struct Row {
        std::string name;
        std::vector<std::string> flags;
        bool rotate;
        void (*options)(OutputOptions&);
    };
    const std::vector<Row> rows{
        {"defaults", {}, false, [](OutputOptions&) {}},
        {"framed",
         {"--size", "150x120", "--border", "4", "--border-colour", "white", "--text-colour",
          "white", "--text-tl", "TL text", "--pos-tl", "6,12", "--text-br", "", "--points",
          "--circle"},
         false,
         [](OutputOptions& o) {
             // This matches --size 150x120, --border 4 and --border-colour white. The "flipped"
             // row pairs --no-border with false and a width of 0.
             o.frame = {150, 120, true, 4, kWhite};
             o.textColour = kWhite;
             o.texts[TopLeft] = {"TL text", 6, 12};
             // An empty --text-br value clears the bottom-right text, so that corner is left
             // without text rather than falling back to its default.
             o.texts[BottomRight].Text.clear();
             o.showPoints = o.showCircle = true;
         }},
        {"flipped",
         {"--size", "140x140", "--no-border", "--rotate", "flip", "--points"},
         true,
         [](OutputOptions& o) {
             o.frame = {140, 140, false, 0, kBlack};
             o.rotationMode = RotationMode::Flip;
             o.showPoints = true;
         }},
        {"turned",
         {"--size", "130x100", "--rotate=-17.5", "--sampler", "bl", "--circle"},
         true,
         [](OutputOptions& o) {
             // Only the size is given, so the default border stays. The angle is passed in the
             // --rotate=value form; the formats test passes a negative angle as a separate word.
             o.frame.XSize = 130;
             o.frame.YSize = 100;
             o.rotationAngle = -17.5;
             // The short word bl must select the bilinear sampler.
             o.sampler = Sampler::Bilinear;
             o.showCircle = true;
         }},
        {"quarter",
         {"--size", "100x100", "--rotate", "90"},
         true,
         [](OutputOptions& o) {
             // A quarter turn is given as the angle 90 and not through a rotation mode.
             o.frame.XSize = o.frame.YSize = 100;
             o.rotationAngle = 90.0;
         }},
    };
    for (const Row& row : rows) {
        const std::string out = path("out_" + row.name);
        const RunResult run = RunTool(createArgs(inputs(), out, row.flags));
        ASSERT_EQ(run.status, 0) << row.name << "\n" << run.err;
        // none.dat is empty, so the tool starts from DefaultSettings. The expectation starts from
        // the same place before the row changes it.
        OutputOptions options = OutputOptionsFromSettings(DefaultSettings());
        row.options(options);
        for (const std::string& input : inputs()) {
            // Inside the output directory each output keeps its input's file name.
            const std::string written = out + "/" + fs::path(input).filename().string();
            const Image expected = WindowOutput(input, options, row.rotate);
            // This compares decoded pixels, so the test does not depend on how the bitmap file is
            // laid out.
            EXPECT_TRUE(LoadBitmapFile(QString::fromStdString(written)) == expected)
                << row.name << ": " << written;
        }
    }
}

// The two runs differ only in --jobs 2. Comparing whole files checks headers as well as pixels.
TEST_F(VarnoCreateTest, OneJobAndTwoJobsWriteIdenticalFiles) {
    SetUpSettings();
    const std::vector<std::string> flags{"--size", "120x120", "--rotate", "33.3", "--points"};
    ASSERT_EQ(RunTool(createArgs(inputs(), path("one"), flags)).status, 0);
    std::vector<std::string> twoJobs = flags;
    twoJobs.insert(twoJobs.end(), {"--jobs", "2"});
    ASSERT_EQ(RunTool(createArgs(inputs(), path("two"), twoJobs)).status, 0);
    for (const std::string& input : inputs()) {
        const std::string name = fs::path(input).filename().string();
        const std::string one = ReadBytes(path("one/" + name));
        // Without this check, two missing outputs would both read as empty strings and compare
        // equal.
        ASSERT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, ReadBytes(path("two/" + name))) << name;
    }
}

TEST_F(VarnoCreateTest, EveryFileEndsAsTheSummarySays) {
    SetUpSettings();
    // Text stored under a .bmp name must fail to load; this is the "failed" entry.
    std::ofstream(path("in/notes.bmp")) << "not a bitmap";
    // An all-black picture has no disk, yet it is still cut and counted as done.
    save("in/dark.bmp", Image(320, 240, kBlack));
    // At 100 by 80 the picture is too small for a 150 by 150 output; this is the "refused" entry.
    save("in/small.bmp", Image(100, 80, 0x404040));
    // An older output already sits at sun_c's output name, so without --overwrite sun_c is
    // skipped.
    save("out/sun_c.bmp", Image(4, 4, kWhite));
    const std::string before = ReadBytes(path("out/sun_c.bmp"));
    std::vector<std::string> files = inputs();
    files.insert(files.end(), {path("in/notes.bmp"), path("in/dark.bmp"), path("in/small.bmp")});
    const RunResult run =
        RunTool(createArgs(files, path("out"), {"--size", "150x150", "--json", "--jobs", "2"}));
    // Any file that does not end done gives exit status 1, even though the other files were
    // written.
    EXPECT_EQ(run.status, 1);
    const std::vector<QJsonObject> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), files.size());
    // Statuses follow the inputs: the three suns (sun_c skipped), then notes, dark and small.
    const std::vector<std::string> statuses{"done", "done", "skipped", "failed", "done", "refused"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The JSON lines follow input order even though two jobs run.
        EXPECT_EQ(lines[i]["input"].toString().toStdString(), files[i]);  // in input order
        EXPECT_EQ(lines[i]["status"].toString().toStdString(), statuses[i]) << files[i];
    }
    EXPECT_EQ(lines[3]["message"].toString(), "Bitmap image is not valid");
    const std::string refusal = "The requested output image size is incorrect - ";
    EXPECT_TRUE(lines[5]["message"].toString().toStdString().starts_with(refusal))
        << lines[5]["message"].toString().toStdString();
    // The black picture has no disk, as the window would say, and is cut all the same.
    EXPECT_FALSE(lines[4]["input_analysis"].toObject()["found"].toBool());
    EXPECT_TRUE(fs::exists(path("out/dark.bmp")));
    EXPECT_FALSE(fs::exists(path("out/small.bmp")));
    EXPECT_EQ(ReadBytes(path("out/sun_c.bmp")), before);  // not replaced without --overwrite
    // A done line carries the output's analysis and the input's.
    EXPECT_EQ(lines[0]["file"].toString().toStdString(), path("out/sun_a.bmp"));
    // The 150 wide output plus a one-pixel default border on each side gives 152.
    EXPECT_EQ(lines[0]["width"].toInt(), 152);
    EXPECT_EQ(lines[0]["input_analysis"].toObject()["width"].toInt(), 640);

    // On stderr, done counts sun_a, sun_b and dark. Dark is the one without a disk.
    for (const std::string& part :
         std::vector<std::string>{"done: 3 (1 without a disk found)", "refused: 1", refusal,
                                  "failed: 1", "Bitmap image is not valid", "skipped: 1"}) {
        EXPECT_NE(run.err.find(part), std::string::npos) << part << " in\n" << run.err;
    }

    // With --overwrite the same output path is replaced.
    const RunResult again = RunTool(
        createArgs({path("in/sun_c.bmp")}, path("out"), {"--size", "150x150", "--overwrite"}));
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(ReadBytes(path("out/sun_c.bmp")), before);
}

TEST_F(VarnoCreateTest, NothingIsWrittenOverAnInput) {
    SetUpSettings();
    const std::string before = ReadBytes(path("in/sun_a.bmp"));
    // Writing outputs into the inputs' own directory under the same names is refused with status
    // 1, even with --overwrite.
    const RunResult intoInputs = RunTool(createArgs(inputs(), path("in"), {"--overwrite"}));
    EXPECT_EQ(intoInputs.status, 1);
    const RunResult ontoItself =
        RunTool(createArgs({path("in/sun_a.bmp")}, path("in/sun_a.bmp"), {"--overwrite"}));
    EXPECT_EQ(ontoItself.status, 1);
    EXPECT_NE(ontoItself.err.find("would replace the input"), std::string::npos);
    EXPECT_EQ(ReadBytes(path("in/sun_a.bmp")), before);
    // With a suffix the outputs may sit beside their inputs.
    EXPECT_EQ(RunTool(createArgs(inputs(), path("in"), {"--suffix", "_framed"})).status, 0);
    EXPECT_TRUE(fs::exists(path("in/sun_a_framed.bmp")));
    EXPECT_EQ(ReadBytes(path("in/sun_a.bmp")), before);
}

TEST_F(VarnoCreateTest, DateAndTimeComeFromTheNameElseFromTheModificationTime) {
    SetUpSettings();
    // Both files hold the same picture. Only their names and times differ.
    const Image sun = Sun(320.0, 280.0, 200.0, false);
    save("in/2024-05-03_08-15-00.bmp", sun);
    save("in/plain.bmp", sun);
    // 2021-11-07 13:45:30 UT
    const utimbuf stamp{1636292730, 1636292730};
    // utime sets both access and modification time. plain.bmp has no date in its name, so its text
    // must come from this time.
    ASSERT_EQ(utime(path("in/plain.bmp").c_str(), &stamp), 0);
    // {date}, {time} and {name} are fields. {{x}} is the escape for literal braces and must print
    // {x}.
    const std::vector<std::string> fields{"--size",    "200x160", "--text-tl", "{date}",
                                          "--text-tr", "{time}",  "--text-bl", "{name} {{x}}"};
    ASSERT_EQ(RunTool(createArgs({path("in/2024-05-03_08-15-00.bmp"), path("in/plain.bmp")},
                                 path("fields"), fields))
                  .status,
              0);
    // For each file, a second run writes the expected texts as literal words, and its bytes must
    // equal those of the field run.
    const auto expect = [&](const std::string& name, const std::string& date,
                            const std::string& time) {
        const RunResult literal =
            RunTool(createArgs({path("in/" + name)}, path("literal/" + name),
                               {"--size", "200x160", "--text-tl", date, "--text-tr", time,
                                "--text-bl", name + " {x}"}));
        // A single brace pair that is not a known field is refused, so the literal text must
        // double its braces.
        ASSERT_NE(literal.status, 0) << "braces in a literal must be refused";
        // Doubled braces print as single ones, giving the same bottom-left text as the field run.
        ASSERT_EQ(RunTool(createArgs({path("in/" + name)}, path("literal/" + name),
                                     {"--size", "200x160", "--text-tl", date, "--text-tr", time,
                                      "--text-bl", name + " {{x}}"}))
                      .status,
                  0);
        EXPECT_EQ(ReadBytes(path("fields/" + name)), ReadBytes(path("literal/" + name))) << name;
    };
    expect("2024-05-03_08-15-00.bmp", "3rd May 2024", "08h 15m UT");
    // The seconds of the modification time are dropped in the time text.
    expect("plain.bmp", "7th November 2021", "13h 45m UT");
    // The two pictures are alike but for their names, so the texts made the difference.
    EXPECT_NE(ReadBytes(path("fields/plain.bmp")),
              ReadBytes(path("fields/2024-05-03_08-15-00.bmp")));
}

TEST_F(VarnoCreateTest, WrongUsageExitsTwoAndNamesTheArgument) {
    SetUpSettings();
    const RunResult run = RunTool(createArgs(inputs(), path("out"), {"--border-colour", "grey"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("'grey'"), std::string::npos) << run.err;
    // A usage error stops before any output directory is created.
    EXPECT_FALSE(fs::exists(path("out")));

    // An unknown field is reported against the flag that carried it.
    const RunResult badField = RunTool(createArgs(inputs(), path("out"), {"--text-tr", "{dat}"}));
    EXPECT_EQ(badField.status, 2);
    EXPECT_NE(badField.err.find("--text-tr"), std::string::npos) << badField.err;

    // A settings file that is missing is a usage error, not an empty one. The message names the
    // file.
    const RunResult noSettings =
        RunTool({"create", "--settings", path("missing.dat"), inputs()[0], "-o", path("out")});
    EXPECT_EQ(noSettings.status, 2);
    EXPECT_NE(noSettings.err.find("missing.dat"), std::string::npos) << noSettings.err;
}

TEST_F(VarnoCreateTest, SettingsFileGivesTheOptionsAndFlagsOverrideThem) {
    Settings settings;
    settings.XSize = 110;
    settings.YSize = 90;
    settings.BorderColourWord = "White";
    settings.BorderWidth = 3;
    settings.Mirror = true;
    settings.ShowCircle = true;
    // The settings are written in the text form that --settings reads back.
    std::ofstream(path("mine.dat"), std::ios::binary) << SettingsText(settings);
    // A bare --rotate takes the rotation from the settings file. The expectation therefore presses
    // "Rotate Image" once, using options built from the same settings.
    const RunResult run = RunTool({"create", "--settings", path("mine.dat"), inputs()[0], "-o",
                                   path("set/out.bmp"), "--rotate", "--text-tl", "x"});
    ASSERT_EQ(run.status, 0) << run.err;
    OutputOptions options = OutputOptionsFromSettings(settings);
    // Only the top-left text is overridden by a flag; everything else comes from the settings.
    options.texts[TopLeft].Text = "x";
    EXPECT_TRUE(LoadBitmapFile(QString::fromStdString(path("set/out.bmp"))) ==
                WindowOutput(inputs()[0], options, true));
}

TEST_F(VarnoCreateTest, AnalyseReportsEveryReadableFileAndExitsOneForTheOthers) {
    std::ofstream(path("in/text.bmp")) << "hello";
    // Two of the four files cannot be read. They get no JSON line, only a message on stderr, and
    // exit status 1.
    const RunResult run = RunTool({"analyse", "--json", "--jobs", "2", inputs()[0],
                                   path("in/text.bmp"), path("in/missing.bmp"), inputs()[1]});
    EXPECT_EQ(run.status, 1);
    const std::vector<QJsonObject> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(run.err.find("Bitmap image is not valid"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Cannot open file " + path("in/missing.bmp")), std::string::npos);

    const Image picture = LoadBitmapFile(QString::fromStdString(inputs()[1]));
    const PictureAnalysis analysis = AnalysePicture(picture);
    // The second line belongs to sun_b, because the order follows the inputs even with two jobs.
    const QJsonObject& line = lines[1];
    EXPECT_EQ(line["file"].toString().toStdString(), inputs()[1]);
    EXPECT_EQ(line["width"].toInt(), 640);
    EXPECT_FALSE(line["is_colour"].toBool());
    EXPECT_TRUE(lines[0]["is_colour"].toBool());
    EXPECT_TRUE(line["found"].toBool());
    // The centre and radius read back to the very doubles.
    EXPECT_EQ(line["X0"].toDouble(), analysis.fit.X0);
    EXPECT_EQ(line["Y0"].toDouble(), analysis.fit.Y0);
    EXPECT_EQ(line["R"].toDouble(), analysis.fit.R);
    const QJsonObject labels = line["labels"].toObject();
    EXPECT_EQ(labels["Label4"].toString(), "XSize = 640");
    // The label texts are built with '.' as the decimal separator.
    EXPECT_EQ(labels["Label1"].toString().toStdString(),
              UpdateImageLabels(640, 560, analysis.fit, '.').Label1);
    const QJsonObject table = line["edge_table"].toObject();
    // The edge table is written as three parallel arrays of 360 entries each.
    for (const char* key : {"x", "y", "state"}) {
        ASSERT_EQ(table[key].toArray().size(), 360) << key;
    }
    for (int i = 0; i < 360; ++i) {
        const EdgeEntry& entry = analysis.table[static_cast<std::size_t>(i)];
        EXPECT_EQ(table["x"].toArray()[i].toInt(), entry.x);
        EXPECT_EQ(table["y"].toArray()[i].toInt(), entry.y);
        EXPECT_EQ(table["state"].toArray()[i].toInt(), static_cast<int>(entry.state));
    }

    // In text mode with -q, the path comes first, then labels 4, 5, 1, 2, 3 and 12 one per line,
    // then an empty line.
    const RunResult texts = RunTool({"analyse", "-q", path("in/sun_b.bmp")});
    EXPECT_EQ(texts.status, 0);
    const ImageLabelTexts expected = UpdateImageLabels(640, 560, analysis.fit, '.');
    EXPECT_EQ(texts.out, path("in/sun_b.bmp") + "\n" + expected.Label4 + "\n" + expected.Label5 +
                             "\n" + expected.Label1 + "\n" + expected.Label2 + "\n" +
                             expected.Label3 + "\n" + expected.Label12 + "\n\n");
    // -q leaves stderr empty for a file that reads without trouble.
    EXPECT_TRUE(texts.err.empty()) << texts.err;
}

}  // namespace
}  // namespace varno::batch
