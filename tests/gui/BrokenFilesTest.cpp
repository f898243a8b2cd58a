// Settings and directory files that are broken, hand-edited or stale: the window starts with
// the defaults for what it cannot read, stays usable, and writes correct files at close.
#include <QDir>
#include <QLineEdit>
#include <functional>
#include <string>

#include "FileSizeLimit.h"
#include "Unit2/SettingsText.h"
#include "WindowTest.h"
#include "platform/Windows1252.h"

namespace varno::testing {
namespace {

// Every line gets the end after it, the last one included; an empty list gives an empty string.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// The 27 lines of a settings file that differs from the defaults in every item.
std::string ChangedSettingsLines(const std::string& end, bool finalLineEnd = true) {
    // The list has 26 items, one per line, and "1280 1024" holds both screen sizes on one line.
    std::string text =
        Lines({"true",   "640",       "480",  "Top",    "11",    "16",    "Right", "401",   "17",
               "Bottom", "71",        "461",  "Corner", "431",   "462",   "White", "false", "0",
               "White",  "1280 1024", "true", "true",   "false", "false", "12.5",  "2"},
              end);
    // With finalLineEnd, one more end adds an empty 27th line. Without it the last end is cut off,
    // so the text stops right after "2".
    return finalLineEnd ? text + end : text.substr(0, text.size() - end.size());
}

// Item for item the same values as ChangedSettingsLines, so each case can compare the window's
// result with the file's intent.
Settings ChangedSettings() {
    Settings s;
    s.SkipWelcome = true;
    s.XSize = 640;
    s.YSize = 480;
    s.Corners = {{{"Top", 11, 16}, {"Right", 401, 17}, {"Bottom", 71, 461}, {"Corner", 431, 462}}};
    s.TextColourWord = "White";
    s.BorderOn = false;
    s.BorderWidth = 0;
    s.BorderColourWord = "White";
    s.ScreenWidth = 1280;
    s.ScreenHeight = 1024;
    s.ShowPoints = true;
    s.ShowCircle = true;
    s.RotationAngle = 12.5;
    s.Interpolation = 2;
    return s;
}

// name also becomes the test's name through the generator at the end of INSTANTIATE_TEST_SUITE_P,
// and bytes are written as they stand.
struct BrokenSettingsCase {
    const char* name;
    std::string bytes;
    std::function<Settings()> inEffect;  // what the window must show and write back
};

class BrokenSettingsTest : public WindowTest,
                           public ::testing::WithParamInterface<BrokenSettingsCase> {};

// Whatever the bytes were, closing must write the canonical text of the settings in effect, not
// the broken input.
TEST_P(BrokenSettingsTest, StartsUsableAndWritesACorrectFile) {
    const BrokenSettingsCase& c = GetParam();
    WriteFile("VarnoCreatorSettings_v10.dat", c.bytes);
    const Settings expected = c.inEffect();
    // Whether a welcome is expected follows SkipWelcome, the first item of the file.
    Start(!expected.SkipWelcome);
    EXPECT_EQ(EditText("Edit1"), QString::number(expected.XSize));
    EXPECT_EQ(EditText("Edit2"), QString::number(expected.YSize));
    // The corner text is kept as Windows-1252 bytes, so it is converted before it is compared with
    // the edit's Unicode text.
    EXPECT_EQ(EditText("Edit4"), FromWindows1252(expected.Corners[TopLeft].Text));
    EXPECT_EQ(EditText("Edit3"), QString::number(expected.BorderWidth));
    // The window is fitted to a real screen: it lies on it and is never empty.
    EXPECT_GT(form->width(), 300);
    // The bound is at least 1024 wide, so a case with a narrow expected screen still gets a real
    // limit.
    EXPECT_LE(form->x() + form->width(), std::max(expected.ScreenWidth, 1024));
    // A broken file never raises a message box; the defaults are used without a word.
    EXPECT_TRUE(dialogs.Messages.empty());
    Exit();
    EXPECT_EQ(FileBytes("VarnoCreatorSettings_v10.dat"), SettingsText(expected));
}

// One megabyte of 'x'. As a first line it cannot be the boolean, so everything is default; as a
// corner text it is kept whole.
const std::string kMegabyteText(1 << 20, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettingsTest,
    ::testing::Values(
        BrokenSettingsCase{"Empty", "", DefaultSettings},
        BrokenSettingsCase{
            "BinaryGarbage",
            std::string("\x00\xFF\x13\x80\x7F\r\x01\n\xFE", 9) + std::string(500, '\x9C'),
            DefaultSettings},
        BrokenSettingsCase{"MegabyteFirstLine", kMegabyteText + "\r\n", DefaultSettings},
        BrokenSettingsCase{"MegabyteCornerText", Lines({"true", "640", "480", kMegabyteText}),
                           [] {
                               // The file ends after the fourth line, so every later item keeps
                               // its default.
                               Settings s;
                               s.SkipWelcome = true;
                               s.XSize = 640;
                               s.YSize = 480;
                               s.Corners[TopLeft].Text = kMegabyteText;
                               return s;
                           }},
        BrokenSettingsCase{"NumberOutOfRange", Lines({"true", "640", "99999999999", "Top"}),
                           [] {
                               // "99999999999" is out of range for YSize, so YSize and every later
                               // item are defaults, while the two items before it are kept.
                               Settings s;
                               s.SkipWelcome = true;
                               s.XSize = 640;
                               return s;
                           }},
        BrokenSettingsCase{"OnlyFiveLines", Lines({"true", "640", "480", "Top", "11"}),
                           [] {
                               Settings s;
                               s.SkipWelcome = true;
                               s.XSize = 640;
                               s.YSize = 480;
                               // The file ends after the corner's x, so its y is 15 rather than
                               // the 16 of ChangedSettings.
                               s.Corners[TopLeft] = {"Top", 11, 15};
                               return s;
                           }},
        BrokenSettingsCase{"NullEverywhere",
                           [] {
                               // 27 lines of "null" give no item that can be read, so the defaults
                               // stand throughout.
                               std::string text;
                               for (int i = 0; i < 27; ++i) {
                                   text += "null\r\n";
                               }
                               return text;
                           }(),
                           DefaultSettings},
        BrokenSettingsCase{"CarriageReturnsAlone", ChangedSettingsLines("\r"), ChangedSettings},
        BrokenSettingsCase{"LineFeedsAlone", ChangedSettingsLines("\n"), ChangedSettings},
        BrokenSettingsCase{"NoFinalLineEnd", ChangedSettingsLines("\r\n", false), ChangedSettings},
        BrokenSettingsCase{"Windows1252Bytes",
                           Lines({"true", "640", "480", "3\xE8me \xE9t\xE9 \x80 \xFF"}),
                           [] {
                               // The bytes are stored unchanged; they are decoded only where they
                               // meet the edit.
                               Settings s;
                               s.SkipWelcome = true;
                               s.XSize = 640;
                               s.YSize = 480;
                               s.Corners[TopLeft].Text = "3\xE8me \xE9t\xE9 \x80 \xFF";
                               return s;
                           }},
        BrokenSettingsCase{"ZeroScreen",
                           [] {
                               // 9 is the length of "1280 1024", which is replaced by "0 0".
                               std::string text = ChangedSettingsLines("\r\n");
                               text.replace(text.find("1280 1024"), 9, "0 0");
                               return text;
                           }(),
                           [] {
                               // Fitting to a screen of no size would leave no window: the
                               // size is out of range, so it and every later item keep their
                               // defaults.
                               Settings s = ChangedSettings();
                               // The items up to BorderColourWord keep their changed values
                               // because they come before the screen line.
                               s.ScreenWidth = 1024;
                               s.ScreenHeight = 768;
                               s.ShowPoints = false;
                               s.ShowCircle = false;
                               s.RotationAngle = 0.0;
                               s.Interpolation = 1;
                               return s;
                           }},
        BrokenSettingsCase{"AngleNotANumber",
                           [] {
                               // 4 is the length of "12.5". "nan" is rejected, so the angle and
                               // the Interpolation after it fall back.
                               std::string text = ChangedSettingsLines("\r\n");
                               text.replace(text.find("12.5"), 4, "nan");
                               return text;
                           }(),
                           [] {
                               // Every item before the angle keeps its changed value.
                               Settings s = ChangedSettings();
                               s.RotationAngle = 0.0;
                               s.Interpolation = 1;
                               return s;
                           }}),
    [](const ::testing::TestParamInfo<BrokenSettingsCase>& info) { return info.param.name; });

class BrokenDirectoryFileTest : public WindowTest {};

TEST_F(BrokenDirectoryFileTest, AVanishedDirectoryIsOfferedAndKeptAsItStands) {
    // Each path is on its own line, and an empty line follows them. The file must come back byte
    // for byte, though neither directory exists.
    const std::string file = "/nowhere/that/exists/\r\n/nor/here/\r\n\r\n";
    WriteFile("VarnoCreatorDir_v10.dat", file);
    Start();
    EXPECT_EQ(form->OpenDirectory, "/nowhere/that/exists/");
    EXPECT_EQ(form->SaveDirectory, "/nor/here/");
    Exit();
    EXPECT_EQ(FileBytes("VarnoCreatorDir_v10.dat"), file);
}

// Each of the three files, an empty one, three binary bytes and a lone line end, must survive a
// start and an exit untouched.
TEST_F(BrokenDirectoryFileTest, GarbageOrEmptyFilesAreLeftAsTheyWere) {
    for (const std::string& bytes :
         {std::string(), std::string("\x00\x01\xFF", 3), std::string("\r\n")}) {
        WriteFile("VarnoCreatorDir_v10.dat", bytes);
        Start();
        Exit();
        EXPECT_EQ(FileBytes("VarnoCreatorDir_v10.dat"), bytes);
    }
}

// Closing writes both files; when the disk refuses, nothing is said (the settings of the run
// are lost) and the former files stay byte for byte, with no temporary file beside them.
class FailingCloseTest : public WindowTest {
  protected:
    // Hidden entries are listed too, so any temporary file left by a failed write shows up.
    QStringList Entries() const {
        return QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
};

// The edited width and the changed open directory would alter both files if the writes went
// through.
TEST_F(FailingCloseTest, AFullDiskKeepsTheFormerFilesAndSaysNothing) {
    Settings former = DefaultSettings();
    former.SkipWelcome = true;
    former.XSize = 640;
    WriteSettings(former);
    const std::string directories = "/in/\r\n/out/\r\n\r\n";
    WriteFile("VarnoCreatorDir_v10.dat", directories);
    Start(false);
    Find<QLineEdit>("Edit1").setText(QStringLiteral("720"));
    form->OpenDirectory = "/elsewhere/in/";
    {
        // The limit lives only in this block, so it covers the writes made at Exit and nothing
        // after.
        const FileSizeLimit full(8);
        Exit();
    }
    EXPECT_TRUE(dialogs.Messages.empty());
    EXPECT_EQ(FileBytes("VarnoCreatorSettings_v10.dat"), SettingsText(former));
    EXPECT_EQ(FileBytes("VarnoCreatorDir_v10.dat"), directories);
    // Exactly the two former files remain, with nothing written beside them.
    EXPECT_EQ(Entries(), (QStringList{"VarnoCreatorDir_v10.dat", "VarnoCreatorSettings_v10.dat"}));
}

TEST_F(FailingCloseTest, AWorkingDirectoryRemovedWhileRunningEndsQuietly) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("session")));
    // The run's current directory is the one that is then removed.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("session")));
    Start();
    // The path is built from workingDirectory, because the current directory is the one being
    // removed.
    ASSERT_TRUE(QDir(workingDirectory.filePath(QStringLiteral("session"))).removeRecursively());
    Exit();
    EXPECT_TRUE(dialogs.Messages.empty());
    // Closing must not create the directory again when it writes its files.
    EXPECT_FALSE(QDir(workingDirectory.filePath(QStringLiteral("session"))).exists());
}

}  // namespace
}  // namespace varno::testing
