// The window's Sun orientation and output framing: the options kept across a restart, the
// output "Create Image" makes with them equal to the one `varno create` writes, a cut corner
// text named without a message box, and the options at their defaults changing nothing.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <vector>

#include "ImageControl.h"
#include "SyntheticSun.h"
#include "Unit2/AnyDepth.h"
#include "Unit2/DiskAnalysis.h"
#include "Unit2/OptionsText.h"
#include "Unit2/Overlays.h"
#include "Unit2/PictureAnalysis.h"
#include "WindowTest.h"
#include "platform/OptionsFile.h"
#include "platform/OutputCreation.h"
#include "platform/PictureFile.h"

namespace varno::testing {
namespace {

// The colour the grid's pixels are counted against in the Sun orientation cases.
constexpr PackedColour kGreen = 0x00FF00;

// A control of a dialog by its name.
template <typename Control>
Control& In(QDialog& dialog, const char* name) {
    // findChild searches all descendants of the dialog. A missing name throws with that name, so a
    // renamed control fails the test at once.
    auto* control = dialog.findChild<Control*>(QLatin1String(name));
    if (control == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return *control;
}

// Calls accept() as the OK button would. The dialog can still stay open, as it does when its time
// text does not read.
void PressOk(QDialog& dialog) {
    dialog.accept();
}

// Fixture that writes a synthetic Sun and fills the "Sun orientation" and "Output framing"
// dialogs. It reads the window's output from "Image2" and runs `varno create` on the same file, so
// the two outputs can be compared pixel for pixel.
class SunAndFramingWindowTest : public WindowTest {
  protected:
    // A grey Sun off the picture's middle, with room for the default 502 x 502 output.
    QString WriteSun(const char* name, double red = 1.0) {
        // The disk leaves room for a 502-pixel square around its centre: 371.3 − 251 = 120.3 and
        // 371.3 + 251 = 622.3 lie inside 0..760, and 352.6 ± 251 gives 101.6..603.6 inside 0..700.
        // A red factor below 1 tints the disk so its red falls below its green.
        SunOptions sun;
        sun.width = 760;
        sun.height = 700;
        sun.centreX = 371.3;
        sun.centreY = 352.6;
        sun.radius = 190.0;
        sun.red = red;
        QString path = workingDirectory.filePath(QLatin1String(name));
        SavePicture(path, DrawSyntheticSun(sun), PictureFormat::Bmp, {});
        return path;
    }
    void Open(const QString& file) {
        dialogs.ExpectOpen(file);
        Find<QAction>("Open1").trigger();
    }
    void ChooseSun(const std::function<void(QDialog&)>& fill) {
        // The fill and the OK press are registered as the expected modal before the action that
        // opens the dialog is triggered.
        dialogs.ExpectModal([fill](QDialog& dialog) {
            fill(dialog);
            PressOk(dialog);
        });
        Find<QAction>("SunOrientation1").trigger();
    }
    void ChooseFraming(const std::function<void(QDialog&)>& fill) {
        dialogs.ExpectModal([fill](QDialog& dialog) {
            fill(dialog);
            PressOk(dialog);
        });
        Find<QAction>("OutputFraming1").trigger();
    }
    PicturePixels Create() {
        Find<QAbstractButton>("Button1").click();
        return Find<ImageControl>("Image2").pixels();
    }
    // `varno create` on the same file with the flags, in the working directory, which holds no
    // settings file while the window is open: the defaults, as the window has them.
    PicturePixels ToolOutput(const QString& input, const QStringList& flags) {
        // Runs the tool with create, quiet and overwrite, the input, -o and the output, then the
        // extra flags, and waits up to 60 s. On a timeout or a non-zero exit it kills the process,
        // records the failure with the tool's stderr and returns an empty Image. The comparison
        // that follows then fails.
        const QString output = workingDirectory.filePath(QStringLiteral("tool_out.bmp"));
        QProcess process;
        process.setWorkingDirectory(workingDirectory.path());
        process.start(QStringLiteral(VARNO_TOOL),
                      QStringList{"create", "--quiet", "--overwrite", input, "-o", output} +
                          flags);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            process.kill();
            ADD_FAILURE() << "varno failed: " << process.readAllStandardError().toStdString();
            return Image();
        }
        return OpenPicture(output).pixels;
    }
};

// Fills every field of both dialogs and turns on the grid and the compass. After Exit it checks a
// sample of the stored keys, and after a new Start it checks that the actions and both dialogs
// show the same choices again.
TEST_F(SunAndFramingWindowTest, ChosenOptionsSurviveACloseAndRestartThroughTheOptionsFile) {
    Start();
    ChooseSun([](QDialog& dialog) {
        In<QLineEdit>(dialog, "SunTimeEdit").setText(QStringLiteral("2024-05-03T08:15:00Z"));
        In<QDoubleSpinBox>(dialog, "CameraAngleBox").setValue(-12.5);
        In<QCheckBox>(dialog, "AltAzimuthBox").setChecked(true);
        In<QDoubleSpinBox>(dialog, "LatitudeBox").setValue(48.25);
        In<QDoubleSpinBox>(dialog, "LongitudeBox").setValue(-3.5);
        In<QCheckBox>(dialog, "NorthUpBox").setChecked(true);
        In<QDoubleSpinBox>(dialog, "GridStepBox").setValue(10.0);
        In<QComboBox>(dialog, "CompassNorthBox").setCurrentText(QStringLiteral("solar"));
        In<QComboBox>(dialog, "OverlayColourBox").setCurrentText(QStringLiteral("yellow"));
    });
    Find<QAction>("Grid1").trigger();
    Find<QAction>("Compass1").trigger();
    ChooseFraming([](QDialog& dialog) {
        In<QCheckBox>(dialog, "ExactCentreBox").setChecked(true);
        In<QSpinBox>(dialog, "RadiusBox").setValue(210);
        In<QComboBox>(dialog, "SamplerBox").setCurrentText(QStringLiteral("lanczos3"));
        In<QCheckBox>(dialog, "AnchorBox").setChecked(true);
        In<QSpinBox>(dialog, "TextPointsBox").setValue(18);
    });
    Exit();

    const OptionStore stored = ReadOptionsFile();
    // The two checkboxes are stored as the words "exact" and "corners", and North-up as "true";
    // the time keeps its text.
    EXPECT_EQ(stored.text("sun.north_up"), "true");
    EXPECT_EQ(stored.text("sun.time"), "2024-05-03T08:15:00Z");
    EXPECT_EQ(stored.text("output.centre"), "exact");
    EXPECT_EQ(stored.text("texts.anchor"), "corners");

    Start();
    EXPECT_TRUE(Find<QAction>("Grid1").isChecked());
    EXPECT_TRUE(Find<QAction>("Compass1").isChecked());
    // What the dialogs show again after the restart.
    ChooseSun([](QDialog& dialog) {
        EXPECT_EQ(In<QLineEdit>(dialog, "SunTimeEdit").text(), "2024-05-03T08:15:00Z");
        EXPECT_DOUBLE_EQ(In<QDoubleSpinBox>(dialog, "CameraAngleBox").value(), -12.5);
        EXPECT_TRUE(In<QCheckBox>(dialog, "AltAzimuthBox").isChecked());
        EXPECT_DOUBLE_EQ(In<QDoubleSpinBox>(dialog, "LatitudeBox").value(), 48.25);
        EXPECT_DOUBLE_EQ(In<QDoubleSpinBox>(dialog, "LongitudeBox").value(), -3.5);
        EXPECT_TRUE(In<QCheckBox>(dialog, "NorthUpBox").isChecked());
        EXPECT_DOUBLE_EQ(In<QDoubleSpinBox>(dialog, "GridStepBox").value(), 10.0);
        EXPECT_EQ(In<QComboBox>(dialog, "CompassNorthBox").currentText(), "solar");
        EXPECT_EQ(In<QComboBox>(dialog, "OverlayColourBox").currentText(), "yellow");
    });
    ChooseFraming([](QDialog& dialog) {
        EXPECT_TRUE(In<QCheckBox>(dialog, "ExactCentreBox").isChecked());
        EXPECT_EQ(In<QSpinBox>(dialog, "RadiusBox").value(), 210);
        EXPECT_EQ(In<QComboBox>(dialog, "SamplerBox").currentText(), "lanczos3");
        EXPECT_TRUE(In<QCheckBox>(dialog, "AnchorBox").isChecked());
        EXPECT_EQ(In<QSpinBox>(dialog, "TextPointsBox").value(), 18);
    });
}

TEST_F(SunAndFramingWindowTest, ATimeThatDoesNotReadKeepsTheDialogOpenWithoutAMessageBox) {
    Start();
    // Accepting with a time that does not read leaves the dialog visible, with the bad text named
    // in "TimeFaultLabel". The reject that follows closes it.
    dialogs.ExpectModal([](QDialog& dialog) {
        In<QLineEdit>(dialog, "SunTimeEdit").setText(QStringLiteral("3rd May"));
        In<QCheckBox>(dialog, "NorthUpBox").setChecked(true);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(In<QLabel>(dialog, "TimeFaultLabel").text().contains("3rd May"));
        dialog.reject();
    });
    Find<QAction>("SunOrientation1").trigger();
    // North-up was ticked in the cancelled dialog, so this shows the valid fields are discarded
    // along with the bad time.
    EXPECT_FALSE(form->Sun.northUp) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(dialogs.Messages.empty());
}

// One window setup and its matching tool flags. The camera angle is kept as text so the same
// string feeds both the spin box and the flag.
struct SunCase {
    const char* name;
    const char* cameraAngle;
    bool altAzimuth;
    bool compass;
    const char* rotation;  // pressed once before "Create Image": "flip", "90" or none
};

// gtest prints a case by its name in failure messages.
void PrintTo(const SunCase& sunCase, std::ostream* out) {
    *out << sunCase.name;
}

class SunRoadTest : public SunAndFramingWindowTest,
                    public ::testing::WithParamInterface<SunCase> {};

// Sets north-up, a 10-degree grid, a time and a camera angle, plus an optional site, compass and
// rotation, in the window. It then checks the window's output against `varno create` run with the
// equivalent flags, and checks that the grid really appears.
TEST_P(SunRoadTest, NorthUpAndGridInTheWindowGiveTheToolsOutput) {
    const SunCase& sunCase = GetParam();
    const QString input = WriteSun("sun.bmp");
    Start();
    ChooseSun([&](QDialog& dialog) {
        In<QLineEdit>(dialog, "SunTimeEdit").setText(QStringLiteral("2024-05-03T08:15:00Z"));
        In<QDoubleSpinBox>(dialog, "CameraAngleBox").setValue(QString(sunCase.cameraAngle).toDouble());
        In<QCheckBox>(dialog, "AltAzimuthBox").setChecked(sunCase.altAzimuth);
        In<QDoubleSpinBox>(dialog, "LatitudeBox").setValue(52.0);
        In<QDoubleSpinBox>(dialog, "LongitudeBox").setValue(5.0);
        In<QCheckBox>(dialog, "NorthUpBox").setChecked(true);
        In<QDoubleSpinBox>(dialog, "GridStepBox").setValue(10.0);
    });
    Find<QAction>("Grid1").trigger();
    // Compass1 toggles, so it is triggered only when the case wants the compass on.
    if (sunCase.compass) {
        Find<QAction>("Compass1").trigger();
    }
    Find<QAction>("Circle1").trigger();
    Open(input);
    const QString rotation = QString::fromLatin1(sunCase.rotation);
    if (!rotation.isEmpty()) {
        // "RadioButton7" picks the flip and "RadioButton9" the quarter turn. "Button2" applies the
        // choice once before the output is made.
        Find<QAbstractButton>(rotation == "flip" ? "RadioButton7" : "RadioButton9").click();
        Find<QAbstractButton>("Button2").click();
    }
    const PicturePixels window = Create();
    ASSERT_TRUE(dialogs.Messages.empty());

    QStringList flags{"--north-up", "--grid-step", "10", "--time", "2024-05-03T08:15:00Z",
                      "--camera-angle", sunCase.cameraAngle, "--circle"};
    if (sunCase.altAzimuth) {
        // Latitude 52 and longitude 5 from the dialog become the tool's "52,5" site, which is
        // passed only in the alt-azimuth cases.
        flags << "--site" << "52,5";
    }
    if (sunCase.compass) {
        flags << "--compass";
    }
    if (!rotation.isEmpty()) {
        flags << "--rotate" << rotation;
    }
    const PicturePixels tool = ToolOutput(input, flags);
    ASSERT_EQ(WidthOf(window), 502);
    EXPECT_TRUE(window == tool) << "the window's output differs from varno create's";
    // The grid is there at all: green lines on the grey disk.
    const Image& pixels = std::get<Image>(window);
    int green = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            green += pixels.pixel(x, y) == kGreen ? 1 : 0;
        }
    }
    // More than 500 pixels of exact green are needed, so a grid that was never drawn cannot pass.
    EXPECT_GT(green, 500);
}

INSTANTIATE_TEST_SUITE_P(Sun, SunRoadTest,
                         ::testing::Values(SunCase{"Equatorial", "20", false, false, ""},
                                           SunCase{"AltAzimuthWithCompass", "-35.5", true, true, ""},
                                           // The sky of the picture turns with the presses.
                                           SunCase{"AfterAFlip", "20", false, true, "flip"},
                                           SunCase{"AfterAQuarterTurn", "-35.5", true, false, "90"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks exact framing in colour: the window's output matches the tool's with the same centre,
// radius, sampler, anchor and text size. The analysed disk has radius 160 and sits at 250.5, the
// middle of pixels 0..501, and a tinted pixel keeps red below green.
TEST_F(SunAndFramingWindowTest, ExactFramingInTheWindowGivesTheToolsOutputInColour) {
    const QString input = WriteSun("orange.bmp", 0.6);
    Start();
    ChooseFraming([](QDialog& dialog) {
        In<QCheckBox>(dialog, "ExactCentreBox").setChecked(true);
        In<QSpinBox>(dialog, "RadiusBox").setValue(160);
        In<QComboBox>(dialog, "SamplerBox").setCurrentText(QStringLiteral("bicubic"));
        In<QCheckBox>(dialog, "AnchorBox").setChecked(true);
        In<QSpinBox>(dialog, "TextPointsBox").setValue(16);
    });
    Open(input);
    const PicturePixels window = Create();
    ASSERT_TRUE(dialogs.Messages.empty());
    const PicturePixels tool = ToolOutput(
        input, {"--centre", "exact", "--radius", "160", "--sampler", "bicubic", "--anchor", "corners",
                "--text-size", "16"});
    ASSERT_EQ(WidthOf(window), 502);
    EXPECT_TRUE(window == tool) << "the window's output differs from varno create's";
    // Framed, not cut: the disk now has the radius asked for, centred to a fraction of a pixel,
    // and keeps its colour.
    const PictureAnalysis found = AnalysePicture(window);
    EXPECT_NEAR(found.fit.R, 160.0, 1.0);
    EXPECT_NEAR(found.fit.X0, 250.5, 0.3);
    const PackedColour middle = std::get<Image>(window).pixel(251, 251);
    EXPECT_LT(RedOf(middle), GreenOf(middle)) << "the colour is kept";
}

// The presses made in the window, and the single turn `varno create` is asked for that they add up
// to. An empty list means no turn flag.
struct PressCase {
    const char* name;
    std::vector<const char*> presses;  // "flip", or the angle typed before the press
    QStringList toolTurn;              // the one turn `varno create` is asked for
};

void PrintTo(const PressCase& pressCase, std::ostream* out) {
    *out << pressCase.name;
}

class PressFoldTest : public SunAndFramingWindowTest,
                      public ::testing::WithParamInterface<PressCase> {};

// Every press resamples the picture on show, but exact framing starts again from the picture
// as opened with all the presses as one turn: the tool's one pass gives the same pixels.
TEST_P(PressFoldTest, PressesOfRotateImageAndExactFramingMakeOneResamplingAsTheToolDoes) {
    // Every press resamples the picture on show, but the output must equal the tool's single pass
    // at the summed turn.
    const PressCase& pressCase = GetParam();
    const QString input = WriteSun("sun.bmp");
    Start();
    ChooseFraming([](QDialog& dialog) {
        In<QCheckBox>(dialog, "ExactCentreBox").setChecked(true);
        In<QSpinBox>(dialog, "RadiusBox").setValue(170);
    });
    Open(input);
    // A flip clicks "RadioButton7". Any other entry is typed into "Edit16" as an angle. Either way
    // "Button2" then applies it.
    for (const char* press : pressCase.presses) {
        if (QLatin1String(press) == QLatin1String("flip")) {
            Find<QAbstractButton>("RadioButton7").click();
        } else {
            Find<QLineEdit>("Edit16").setText(QString::fromLatin1(press));
        }
        Find<QAbstractButton>("Button2").click();
    }
    const PicturePixels window = Create();
    ASSERT_TRUE(dialogs.Messages.empty());
    const PicturePixels tool =
        ToolOutput(input, pressCase.toolTurn + QStringList{"--centre", "exact", "--radius", "170"});
    ASSERT_EQ(WidthOf(window), 502);
    EXPECT_TRUE(window == tool) << "the window's output differs from varno create's";
}

// Each case pairs presses with their sum: 30 alone, 30 + 60 = 90, 120 three times = 360, which is
// no turn, and two flips, which cancel.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressFoldTest,
    ::testing::Values(PressCase{"OnePress", {"30"}, {"--rotate", "30"}},
                      PressCase{"TwoPressesMakeAQuarterTurn", {"30", "60"}, {"--rotate", "90"}},
                      PressCase{"ThreeThirdsOfATurnMakeNone", {"120", "120", "120"}, {}},
                      PressCase{"TwoFlipsMakeNone", {"flip", "flip"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A fit set by hand after a press belongs to the turned picture: the framing centres on it
// there rather than on the fit found before the press.
TEST_F(SunAndFramingWindowTest, AFitSetByHandAfterAPressIsWhereTheFramingCentres) {
    // Six Right presses after a 30-degree press move the hand-set X0 by +6 in the turned picture.
    // The exact framing centres on that fit, so in the output the real disk's centre lies at 250.5
    // − 6 while Y0 stays at 250.5.
    const QString input = WriteSun("sun.bmp");
    Start();
    ChooseFraming([](QDialog& dialog) {
        In<QCheckBox>(dialog, "ExactCentreBox").setChecked(true);
        In<QSpinBox>(dialog, "RadiusBox").setValue(190);
    });
    Find<QAction>("Circle1").trigger();
    Open(input);
    Find<QLineEdit>("Edit16").setText(QStringLiteral("30"));
    Find<QAbstractButton>("Button2").click();
    auto& working = Find<ImageControl>("Image1");
    working.setFocus();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(&working, Qt::Key_Right);
    }
    ASSERT_TRUE(form->FitSetByHand);
    // The second trigger turns the circle off again.
    Find<QAction>("Circle1").trigger();  // no circle on the output, for its analysis
    const PicturePixels window = Create();
    ASSERT_TRUE(dialogs.Messages.empty());
    const PictureAnalysis found = AnalysePicture(window);
    ASSERT_TRUE(found.found);
    EXPECT_NEAR(found.fit.X0, 250.5 - 6.0, 0.5) << "centred on the fit set by hand";
    EXPECT_NEAR(found.fit.Y0, 250.5, 0.5);
}

// The x typed into "Edit6" for the top-right text, whether the texts are anchored to their own
// corners, and whether the edge is expected to cut the text.
struct CutCase {
    const char* name;
    int topRightX;
    bool corners;
    bool cut;
};

void PrintTo(const CutCase& cutCase, std::ostream* out) {
    *out << cutCase.name;
}

class CutTextTest : public SunAndFramingWindowTest,
                    public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutTextTest, ATextTheEdgeCutsIsNamedBesideTheOutputWithoutAMessageBox) {
    const CutCase& cutCase = GetParam();
    const QString input = WriteSun("sun.bmp");
    Start();
    if (cutCase.corners) {
        ChooseFraming([](QDialog& dialog) { In<QCheckBox>(dialog, "AnchorBox").setChecked(true); });
    }
    // With the default top-left anchor, x = 400 stays inside the 502-pixel output and x = 470 runs
    // past its right edge. With corner anchoring, 470 pushes the text past the left edge.
    Find<QLineEdit>("Edit6").setText(QString::number(cutCase.topRightX));
    Open(input);
    Create();
    EXPECT_TRUE(dialogs.Messages.empty());
    const auto& label = Find<QLabel>("OutputNoteLabel");
    // The note appears exactly when the text is cut, in place of a message box.
    EXPECT_EQ(!label.isHidden(), cutCase.cut);
    if (cutCase.cut) {
        EXPECT_EQ(label.text(), "The top-right text runs past the output's edge");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CutTextTest,
    ::testing::Values(CutCase{"InsideFromTheTopLeft", 400, false, false},
                      CutCase{"PastTheRightEdgeFromTheTopLeft", 470, false, true},
                      // From its own corner 400 leaves the text 400 pixels left of the edge.
                      CutCase{"FromItsOwnCorner", 400, true, false},
                      CutCase{"PastTheLeftEdgeFromItsOwnCorner", 470, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture's file name carries a date and time. North-up with the grid's default step and exact
// framing at radius 170 must match the tool given the same flags and time.
TEST_F(SunAndFramingWindowTest, NorthUpAndTheGridWithExactFramingGiveTheToolsOutput) {
    const QString input = WriteSun("sun_20240503_081500.bmp");
    Start();
    ChooseSun([](QDialog& dialog) {
        In<QCheckBox>(dialog, "NorthUpBox").setChecked(true);
        In<QLineEdit>(dialog, "SunTimeEdit").setText(QStringLiteral("2024-05-03T08:15:00Z"));
    });
    Find<QAction>("Grid1").trigger();
    ChooseFraming([](QDialog& dialog) {
        In<QCheckBox>(dialog, "ExactCentreBox").setChecked(true);
        In<QSpinBox>(dialog, "RadiusBox").setValue(170);
    });
    Open(input);
    const PicturePixels window = Create();
    ASSERT_TRUE(dialogs.Messages.empty());
    const PicturePixels tool =
        ToolOutput(input, {"--north-up", "--grid", "--time", "2024-05-03T08:15:00Z", "--centre",
                           "exact", "--radius", "170"});
    ASSERT_EQ(WidthOf(window), 502);
    EXPECT_TRUE(window == tool) << "the window's output differs from varno create's";
}

TEST_F(SunAndFramingWindowTest, TheDialogSaysWhereThePicturesTimeComesFrom) {
    const QString input = WriteSun("sun_20240503_081500.bmp");
    Start();
    Open(input);
    // The label reports the time read from the picture together with its source. The dialog is
    // then rejected, so nothing changes.
    dialogs.ExpectModal([](QDialog& dialog) {
        EXPECT_EQ(In<QLabel>(dialog, "PictureTimeLabel").text(),
                  "2024-05-03T08:15:00Z, from the file name");
        dialog.reject();
    });
    Find<QAction>("SunOrientation1").trigger();
}

// A time in 1850 with the grid on leaves the output made, with no message box. A note beside the
// output says the time is out of the tested range.
TEST_F(SunAndFramingWindowTest, ATimeOutsideTheTestedRangeIsNamedBesideTheOutput) {
    const QString input = WriteSun("sun.bmp");
    Start();
    ChooseSun([](QDialog& dialog) {
        In<QLineEdit>(dialog, "SunTimeEdit").setText(QStringLiteral("1850-06-01T12:00:00Z"));
    });
    Find<QAction>("Grid1").trigger();
    Open(input);
    Create();
    EXPECT_TRUE(dialogs.Messages.empty());
    const auto& label = Find<QLabel>("OutputNoteLabel");
    EXPECT_FALSE(label.isHidden());
    EXPECT_TRUE(label.text().contains("out of their tested range")) << label.text().toStdString();
}

// Makes an output with no options file, then again with every new option written out at its
// default, and requires the two to be equal. Both must also equal the 1:1 cut built here by hand.
TEST_F(SunAndFramingWindowTest, OptionsAtTheirDefaultsLeaveTheOutputAsItWas) {
    const QString input = WriteSun("sun.bmp");
    Start();
    // "Points1" turns on the edge crosses, which the hand-built cut below draws too.
    Find<QAction>("Points1").trigger();
    Open(input);
    const PicturePixels withoutFile = Create();
    // Exit between the runs, so the second Start reads the file written below.
    Exit();

    // Every new option written out at its default.
    WriteFile("VarnoCreatorOptions_v10.txt",
              "sun.north_up = false\nsun.grid = false\nsun.compass = false\n"
              "sun.camera_angle = 30\nsun.time = 2024-05-03T08:15:00Z\n"
              "output.centre = cut\noutput.radius = 0\noutput.sampler = lanczos3\n"
              "texts.anchor = top-left\ntexts.points = 12\n");
    Start();
    Open(input);
    const PicturePixels withDefaults = Create();
    EXPECT_TRUE(withDefaults == withoutFile);

    // Both are the 1:1 cut of the picture with its crosses, as "Create Image" always made it.
    Image marked = std::get<Image>(OpenPicture(input).pixels);
    // The crosses are drawn at the analysis table's points on the picture as opened. The picture
    // is then cut around the found fit at 500 x 500 with a border of width 1 in black, and with
    // the default corner texts.
    const PictureAnalysis analysis = AnalysePicture(marked);
    DrawEdgeCrosses(marked, analysis.table);
    const OutputCut cut = CreateOutputImage(marked, analysis.fit, {500, 500, true, 1, kBlack},
                                            DefaultSettings().Corners, kBlack);
    ASSERT_FALSE(cut.refusal);
    EXPECT_TRUE(withoutFile == PicturePixels(cut.output));
}

}  // namespace
}  // namespace varno::testing
