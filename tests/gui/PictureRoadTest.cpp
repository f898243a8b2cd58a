// The road of one picture through the main window: open, overlays, rotation, "Create Image",
// Save As and Save, with synthetic Suns written as BMP files and the dialogs scripted.
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "FileSizeLimit.h"
#include "ImageControl.h"
#include "SyntheticSun.h"
#include "Unit2/ImageLabels.h"
#include "Unit2/OutputCut.h"
#include "Unit2/Overlays.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/SettingsText.h"
#include "Unit2/WindowFitting.h"
#include "WindowTest.h"
#include "platform/BitmapFile.h"
#include "platform/BmpWriter.h"

namespace varno::testing {
namespace {

using Labels = std::vector<std::string>;

std::size_t CountColour(const Image& picture, PackedColour colour) {
    // ranges::count gives a signed difference type, cast to the size type that the comparisons
    // use.
    return static_cast<std::size_t>(std::ranges::count(picture.pixels(), colour));
}

Labels LabelsOf(const ImageLabelTexts& texts) {
    // Same order as the fixture's ShownLabels, so the two vectors compare element by element.
    return {texts.Label4, texts.Label5, texts.Label1, texts.Label2, texts.Label3, texts.Label12};
}

// The picture as the window should show it after opening: with the marks that are checked.
Image Marked(Image picture, const PictureAnalysis& analysis, bool points, bool circle) {
    // Crosses are drawn first, so wherever the circle passes over one, the circle's colour wins.
    if (points) {
        DrawEdgeCrosses(picture, analysis.table);
    }
    if (circle) {
        DrawFittedCircle(picture, analysis.fit);
    }
    return picture;
}

class PictureRoadTest : public WindowTest {
  protected:
    // Writes the Sun as a BMP file into the working directory; returns its full name.
    QString WriteSun(const char* name, const SunOptions& options) {
        QString path = workingDirectory.filePath(QLatin1String(name));
        SaveBmp(DrawSyntheticSun(options), path);
        return path;
    }
    // std::nullopt scripts a dialog that returns no file.
    void Open(const std::optional<QString>& answer) {
        dialogs.ExpectOpen(answer);
        Find<QAction>("Open1").trigger();
    }
    void Trigger(const char* item) { Find<QAction>(item).trigger(); }
    void Click(const char* button) { Find<QAbstractButton>(button).click(); }
    void SetEdit(const char* edit, const char* text) {
        Find<QLineEdit>(edit).setText(QLatin1String(text));
    }
    const Image& Picture(const char* image) const { return Find<ImageControl>(image).picture(); }
    bool Shown(const char* image) const { return !Find<ImageControl>(image).isHidden(); }
    bool Enabled(const char* control) const {
        // Actions are looked for first, because menu items such as Save1 are QActions and not
        // widgets.
        if (auto* action = form->findChild<QAction*>(QLatin1String(control))) {
            return action->isEnabled();
        }
        return Find<QWidget>(control).isEnabled();
    }
    Labels ShownLabels() const {
        Labels texts;
        for (const char* name : {"Label4", "Label5", "Label1", "Label2", "Label3", "Label12"}) {
            texts.push_back(Find<QLabel>(name).text().toStdString());
        }
        return texts;
    }
    // The colour the screen shows at a pixel of an image control.
    PackedColour ShownPixel(const char* image, int x, int y) const {
        // Grabbing a 1 x 1 region gives a one-pixel image whose only pixel is the screen colour.
        const QColor colour =
            Find<ImageControl>(image).grab(QRect(x, y, 1, 1)).toImage().pixelColor(0, 0);
        // Alpha is dropped, matching packed colours built from red, green and blue.
        return PackColour(colour.red(), colour.green(), colour.blue());
    }
    // What the window shows of itself that a refused or failed command must not change.
    struct Scene {
        QString caption;
        Labels labels;
        Image working, output, reference;
        bool workingShown, outputShown;
        // The defaulted comparison covers every field, whole images included.
        friend bool operator==(const Scene&, const Scene&) = default;
    };
    Scene SceneNow() const {
        return {form->windowTitle(), ShownLabels(),   Picture("Image1"), Picture("Image2"),
                Picture("Image3"),   Shown("Image1"), Shown("Image2")};
    }
};

SunOptions ColourSun() {
    SunOptions sun;
    sun.width = 700;
    sun.height = 600;
    // The centre sits on a pixel centre of the 700 x 600 picture.
    sun.centreX = 349.5;
    sun.centreY = 299.5;
    sun.radius = 200.0;
    sun.red = 1.0;
    sun.green = 0.8;
    sun.blue = 0.5;
    return sun;
}

SunOptions GreySun() {
    // No colour fields are set, so the sun keeps the options' default colours.
    SunOptions sun;
    sun.width = 640;
    sun.height = 600;
    sun.centreX = 320.0;
    sun.centreY = 300.0;
    sun.radius = 180.0;
    return sun;
}

TEST_F(PictureRoadTest, WholeRoad_OpenMarkTurnCreateSaveAsAndSave) {
    const SunOptions sun = ColourSun();
    const Image picture = DrawSyntheticSun(sun);
    const QString input = WriteSun("sun.bmp", sun);
    Start();

    // Open: the picture in colour beside the options, its disk in the labels.
    Open(input);
    // The same analysis done apart from the window, to compare against what it shows.
    const PictureAnalysis analysis = AnalysePicture(picture);
    ASSERT_TRUE(analysis.found);
    EXPECT_NEAR(analysis.fit.X0, sun.centreX, 0.5);
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - sun.bmp");
    // The '.' argument is the decimal separator used to build the expected label texts.
    EXPECT_EQ(ShownLabels(), LabelsOf(UpdateImageLabels(700, 600, analysis.fit, '.')));
    EXPECT_EQ(ShownLabels()[0], "XSize = 700");
    EXPECT_EQ(form->DiskFit, analysis.fit);
    EXPECT_EQ(Picture("Image1"), picture);
    EXPECT_EQ(Picture("Image3"), picture);
    EXPECT_EQ(Picture("Image4"), picture);
    EXPECT_TRUE(Shown("Image1"));
    EXPECT_FALSE(Shown("Image2"));
    const QGroupBox& outputGroup = Find<QGroupBox>("GroupBox2");
    EXPECT_EQ(Find<ImageControl>("Image1").geometry(),
              QRect(WorkingImageLeft(outputGroup.x(), outputGroup.width()), WorkingImageTop(600),
                    700, 600));
    EXPECT_TRUE(Enabled("Button1"));
    EXPECT_TRUE(Enabled("Button2"));
    EXPECT_FALSE(Enabled("Save1"));
    EXPECT_FALSE(Enabled("SaveAs1"));
    // The directory is stored with a trailing slash.
    EXPECT_EQ(form->OpenDirectory, workingDirectory.path().toStdString() + "/");
    EXPECT_EQ(form->OpenFileName, "sun.bmp");
    ASSERT_EQ(dialogs.OpenRequests.size(), 1U);
    EXPECT_EQ(dialogs.OpenRequests[0].Title, "Solar Image");
    EXPECT_EQ(dialogs.OpenRequests[0].Filter, "Bitmap  files (*.bmp)|*.bmp");
    EXPECT_EQ(form->OpenDialog1.InitialDirectory, workingDirectory.path() + "/");

    // Points and circle on and off: each switch leaves exactly the marks checked.
    const EdgeEntry& edge =
        *std::ranges::find(analysis.table, EdgeState::EdgeFound, &EdgeEntry::state);
    Trigger("Points1");
    EXPECT_EQ(Picture("Image1"), Marked(picture, analysis, true, false));
    EXPECT_EQ(ShownPixel("Image1", edge.x, edge.y), kRed);
    Trigger("Circle1");
    // Points first and then the circle on top, the same order as Marked uses.
    EXPECT_EQ(Picture("Image1"),
              Marked(Marked(picture, analysis, true, false), analysis, false, true));
    Trigger("Points1");
    EXPECT_EQ(Picture("Image1"), Marked(picture, analysis, false, true));
    // With only the circle left, no pixel is red, so the crosses are wholly gone.
    EXPECT_EQ(CountColour(Picture("Image1"), kRed), 0U);
    Trigger("Circle1");
    EXPECT_EQ(Picture("Image1"), picture);
    EXPECT_EQ(ShownPixel("Image1", edge.x, edge.y), picture.pixel(edge.x, edge.y));
    EXPECT_EQ(Picture("Image3"), picture);  // the reference never gets a mark

    // Rotate 90 with the points on: the turned picture, refitted, re-analysed and re-marked.
    Trigger("Points1");
    Click("RadioButton9");
    Click("Button2");
    // RadioButton9 chose this quarter turn clockwise; the expected picture is turned the same way.
    const Image turned = ApplyTurn(picture, PictureTurn::QuarterClockwise);
    const PictureAnalysis turnedAnalysis = AnalysePicture(turned);
    EXPECT_EQ(Picture("Image3"), turned);
    EXPECT_EQ(Picture("Image1"), Marked(turned, turnedAnalysis, true, false));
    EXPECT_EQ(ShownLabels(), LabelsOf(UpdateImageLabels(600, 700, turnedAnalysis.fit, '.')));
    // The window fits for 700 x 600 and for the turned 600 x 700 must differ, or the resize check
    // below would prove nothing.
    const WindowFit before = FitMainWindow(700, 600, form->ScreenWidth, form->ScreenHeight);
    const WindowFit after = FitMainWindow(600, 700, form->ScreenWidth, form->ScreenHeight);
    ASSERT_NE(before.Width, after.Width);
    EXPECT_EQ(form->size(), QSize(after.Width, after.Height));
    EXPECT_EQ(Find<ImageControl>("Image1").size(), QSize(600, 700));

    // Create 500 x 500 with a border of 10: the output of 520 x 520, cut from the marked turn.
    SetEdit("Edit1", "500");
    SetEdit("Edit2", "500");
    SetEdit("Edit3", "10");
    ASSERT_TRUE(form->BorderOn);
    Click("Button1");
    const Image& output = Picture("Image2");
    ASSERT_EQ(output.width(), 520);
    ASSERT_EQ(output.height(), 520);
    EXPECT_EQ(ShownLabels()[0], "XSize = 520");
    EXPECT_EQ(ShownLabels()[1], "YSize = 520");
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator");
    EXPECT_TRUE(Shown("Image2"));
    EXPECT_FALSE(Shown("Image1"));
    // The hidden working control also holds the output.
    EXPECT_EQ(Picture("Image1"), output);
    EXPECT_FALSE(Enabled("Button2"));
    EXPECT_TRUE(Enabled("Save1"));
    EXPECT_TRUE(Enabled("SaveAs1"));
    const ImagePlace place = OutputImagePlace(600, 700, 520, 520);
    EXPECT_EQ(Find<ImageControl>("Image2").pos(), QPoint(place.Left, place.Top));
    // The origin is where the 520 x 520 cut starts in the marked turned picture; truncation to int
    // gives the pixel offset.
    const CropOrigin origin = CropOriginOf(turnedAnalysis.fit, {520, 520});
    const Image markedTurn = Marked(turned, turnedAnalysis, true, false);
    for (const auto& [x, y] : {std::pair{260, 260}, {100, 300}, {400, 200}}) {
        EXPECT_EQ(output.pixel(x, y), markedTurn.pixel(static_cast<int>(origin.OX) + x,
                                                       static_cast<int>(origin.OY) + y))
            << x << "," << y;
    }
    // The border covers columns and rows 0..9 and 510..519: (9, 300) is the last left border
    // column, and (300, 510) the first bottom border row.
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 300}, {519, 519}, {300, 510}}) {
        EXPECT_EQ(output.pixel(x, y), kBlack) << "border at " << x << "," << y;
    }

    // Save As: the file reads back as the output's pixels; Save writes again without asking.
    const QString saved = workingDirectory.filePath(QStringLiteral("out.bmp"));
    dialogs.ExpectSave(saved);
    Trigger("SaveAs1");
    ASSERT_EQ(dialogs.SaveRequests.size(), 1U);
    EXPECT_EQ(dialogs.SaveRequests[0].Filter, "Bitmap  files (*.bmp)|*.bmp");
    EXPECT_EQ(dialogs.SaveRequests[0].DefaultExtension, ".bmp");
    EXPECT_EQ(LoadBitmapFile(saved), output);
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - out.bmp");
    EXPECT_EQ(form->SaveDirectory, workingDirectory.path().toStdString() + "/");
    EXPECT_EQ(form->SaveFileName, "out.bmp");
    // The file is deleted first, so Save must write it again for the reload to succeed.
    ASSERT_TRUE(QFile::remove(saved));
    Trigger("Save1");
    EXPECT_EQ(dialogs.SaveRequests.size(), 1U);
    EXPECT_EQ(LoadBitmapFile(saved), output);
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - out.bmp");
    EXPECT_TRUE(dialogs.Messages.empty());
    // A wait cursor still set after the command would show here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "wait cursor left on";
    Exit();
}

TEST_F(PictureRoadTest, RotatePresses_TurnTheUnmarkedPictureAndMarkItAfresh) {
    const SunOptions sun = ColourSun();
    const Image picture = DrawSyntheticSun(sun);
    Start();
    Open(WriteSun("sun.bmp", sun));
    Trigger("Points1");
    const QSize window = form->size();

    // 0 turns nothing: the marks are not drawn twice and the analysis sees no mark.
    Click("RadioButton10");
    Click("Button2");
    // Equal to a single marking, so pressing Rotate did not mark the already marked picture again.
    EXPECT_EQ(Picture("Image1"), Marked(picture, AnalysePicture(picture), true, false));
    EXPECT_EQ(Picture("Image3"), picture);

    // Flip ignores the angle the edit holds.
    SetEdit("Edit16", "45");
    // Choosing the flip mode resets the angle to 0, as asserted; setting 45 on the form afterwards
    // checks that the flip ignores any angle.
    Click("RadioButton7");
    ASSERT_EQ(form->RotationAngle, 0.0);
    form->RotationAngle = 45.0;
    Click("Button2");
    const Image flipped = ApplyTurn(picture, PictureTurn::Flip);
    EXPECT_EQ(Picture("Image3"), flipped);
    EXPECT_EQ(Picture("Image1"), Marked(flipped, AnalysePicture(flipped), true, false));

    // A typed 450 clears the mode buttons, becomes 90 in the edit and is resampled about the
    // disk centre: the size stays and the window is not refitted.
    QTest::mouseClick(&Find<QLineEdit>("Edit16"), Qt::LeftButton);
    EXPECT_FALSE(Find<QRadioButton>("RadioButton7").isChecked());
    SetEdit("Edit16", "450");
    const DiskFit fit = form->DiskFit;
    Click("Button2");
    // 450 is brought down by a whole turn: 450 - 360 = 90.
    EXPECT_EQ(EditText("Edit16"), "90");
    EXPECT_EQ(form->RotationAngle, 90.0);
    // The expected picture comes from the flipped picture, turned by 450 degrees about the fit
    // taken before the press.
    const Image resampled = ApplyRotationPlan(flipped, PlanRotation(RotationMode::None, 450.0), fit,
                                              Sampler::NearestNeighbour);
    EXPECT_EQ(Picture("Image3"), resampled);
    EXPECT_EQ(Picture("Image4"), resampled);
    // The resampled picture keeps the 700-pixel width instead of swapping its sides.
    EXPECT_EQ(Picture("Image1").width(), 700);
    EXPECT_EQ(form->size(), window);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "wait cursor left on";
}

TEST_F(PictureRoadTest, BeforeAnyPicture_OverlaysOnlyFlipTheirMarksAndNothingCanBeCreated) {
    Start();
    Trigger("Points1");
    Trigger("Circle1");
    EXPECT_TRUE(Find<QAction>("Points1").isChecked());
    EXPECT_TRUE(Find<QAction>("Circle1").isChecked());
    // No picture is open yet, so only the check marks change.
    EXPECT_TRUE(Picture("Image1").empty());
    EXPECT_FALSE(Enabled("Button1"));
    EXPECT_FALSE(Enabled("Button2"));

    // The marks take effect at the opening: crosses under the circle, the reference unmarked.
    const Image picture = DrawSyntheticSun(GreySun());
    Open(WriteSun("sun.bmp", GreySun()));
    const PictureAnalysis analysis = AnalysePicture(picture);
    // Both marks were checked before opening, so both are drawn at once.
    EXPECT_EQ(Picture("Image1"), Marked(picture, analysis, true, true));
    EXPECT_EQ(Picture("Image3"), picture);
    EXPECT_EQ(Picture("Image4"), picture);
}

TEST_F(PictureRoadTest, FirstOpeningFails_CreateAndRotateStayDisabled) {
    Start();
    dialogs.AllowMessages(1);
    Open(workingDirectory.filePath(QStringLiteral("missing.bmp")));
    ASSERT_EQ(dialogs.Messages.size(), 1U);
    EXPECT_FALSE(Enabled("Button1"));
    EXPECT_FALSE(Enabled("Button2"));
    // The caption carries no file name.
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator");
}

TEST_F(PictureRoadTest, CancelledOpenAfterCreate_NoImageOnShowAndSavingDisabled) {
    Start();
    Open(WriteSun("sun.bmp", GreySun()));
    Click("Button1");
    ASSERT_TRUE(Shown("Image2"));
    const Scene created = SceneNow();
    // A cancelled dialog hides both pictures but keeps everything else.
    Open(std::nullopt);
    EXPECT_FALSE(Shown("Image1"));
    EXPECT_FALSE(Shown("Image2"));
    EXPECT_FALSE(Enabled("Save1"));
    EXPECT_FALSE(Enabled("SaveAs1"));
    EXPECT_TRUE(Enabled("Button1"));
    Scene expected = created;
    // Only the output's visibility differs from the snapshot taken after Create.
    expected.outputShown = false;
    EXPECT_EQ(SceneNow(), expected);
}

TEST_F(PictureRoadTest, FileThatFailsToLoad_ShowsItsMessageAndChangesNothingElse) {
    Start();
    Open(WriteSun("sun.bmp", GreySun()));
    WriteFile("notes.bmp", "This is a text file, not a bitmap.\n");
    const QString missing = workingDirectory.filePath(QStringLiteral("gone.bmp"));
    const std::pair<QString, QString> cases[] = {
        {missing, "Cannot open file " + missing + "."},
        {workingDirectory.filePath(QStringLiteral("notes.bmp")), "Bitmap image is not valid."},
    };
    // One message for each case.
    dialogs.AllowMessages(std::size(cases));
    for (const auto& [file, message] : cases) {
        const Scene opened = SceneNow();
        const QString initialDirectory = form->OpenDialog1.InitialDirectory;
        // Cleared so that each case finds exactly its own message.
        dialogs.Messages.clear();
        Open(file);
        ASSERT_EQ(dialogs.Messages.size(), 1U) << file.toStdString();
        EXPECT_EQ(dialogs.Messages[0].Caption, "Varno Image Creator");
        EXPECT_EQ(dialogs.Messages[0].Text, message);
        // The former picture stays on show with its figures.
        EXPECT_EQ(SceneNow(), opened) << file.toStdString();
        // A failed opening must leave the open dialog's directory alone.
        EXPECT_EQ(form->OpenDialog1.InitialDirectory, initialDirectory);
        EXPECT_TRUE(Enabled("Button1"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "wait cursor left on";
    }
}

TEST_F(PictureRoadTest, PictureWithoutDisk_SaysSoOnceAndStillShowsPictureAndNumbers) {
    const Image flat(400, 300, kBlack);
    // An all-black picture has no disk for the analysis to find.
    ASSERT_FALSE(AnalysePicture(flat).found);
    const QString file = workingDirectory.filePath(QStringLiteral("flat.bmp"));
    SaveBmp(flat, file);
    Start();
    dialogs.AllowMessages(1);
    Open(file);
    ASSERT_EQ(dialogs.Messages.size(), 1U);
    EXPECT_EQ(dialogs.Messages[0].Caption, "Varno Creator Error Message");
    EXPECT_EQ(dialogs.Messages[0].Text, "Edge of solar disk could not be found.");
    EXPECT_TRUE(Shown("Image1"));
    EXPECT_EQ(Picture("Image1"), flat);
    // The labels are built from whatever fit the form holds after the failed search.
    EXPECT_EQ(ShownLabels(), LabelsOf(UpdateImageLabels(400, 300, form->DiskFit, '.')));
    EXPECT_EQ(ShownLabels()[0], "XSize = 400");
}

TEST_F(PictureRoadTest, RefusedCreate_ChangesOnlyTheCaptionAndRotateImage) {
    // The disk off the centre, so that either size check can fail alone.
    SunOptions sun;
    sun.width = 800;
    sun.height = 600;
    sun.centreX = 500.0;
    sun.centreY = 400.0;
    // The disk sits at (500, 400) in an 800 x 600 picture, so room to the right and below differs
    // from room to the left and above.
    sun.radius = 150.0;
    Start();
    Open(WriteSun("sun.bmp", sun));
    Click("CheckBox1");  // no border: the output is exactly XSize x YSize
    ASSERT_EQ(form->BorderWidth, 0);
    struct Case {
        const char* xSize;
        const char* ySize;
        std::string_view message;
    };
    const Case cases[] = {
        {"1002", "100", kReduceXSize},  // origin -1: floor(500 - 501 + 0.5)
        {"100", "900", kReduceYSize},
        {"1100", "900", kReduceXSize},  // only the first failing check speaks
        {"801", "100", kIncreaseXSize},
        {"100", "601", kIncreaseYSize},
    };
    dialogs.AllowMessages(std::size(cases));
    Scene expected = SceneNow();
    // A refused Create leaves the caption with no file name and changes nothing else.
    expected.caption = "Varno Image Creator";
    for (const Case& c : cases) {
        SetEdit("Edit1", c.xSize);
        SetEdit("Edit2", c.ySize);
        Click("Button1");
        // Each refusal comes in a message captioned "Create".
        EXPECT_EQ(dialogs.Messages.back().Caption, "Create");
        EXPECT_EQ(dialogs.Messages.back().Text.toStdString(), c.message);
        EXPECT_EQ(SceneNow(), expected) << c.xSize << " x " << c.ySize;
        EXPECT_FALSE(Enabled("Button2"));
        EXPECT_FALSE(Enabled("Save1"));
    }
    EXPECT_EQ(dialogs.Messages.size(), std::size(cases));
}

TEST_F(PictureRoadTest, OutputOnShow_EachOverlaySwitchRecreatesItWithExactlyTheCheckedMarks) {
    const Image picture = DrawSyntheticSun(GreySun());
    const QString file = WriteSun("sun.bmp", GreySun());
    Start();
    // Each marked output as the window makes it when the marks are checked before opening.
    const auto createdWith = [&](bool points, bool circle) {
        // Only the marks that differ are switched, so each output is made with exactly the wanted
        // pair checked when the file opens.
        if (Find<QAction>("Points1").isChecked() != points) {
            Trigger("Points1");
        }
        if (Find<QAction>("Circle1").isChecked() != circle) {
            Trigger("Circle1");
        }
        // Opening again before each Create makes every output cut from the freshly opened picture.
        Open(file);
        Click("Button1");
        return Picture("Image2");
    };
    const Image plain = createdWith(false, false);
    const Image points = createdWith(true, false);
    const Image both = createdWith(true, true);
    const Image circle = createdWith(false, true);
    EXPECT_EQ(CountColour(plain, kRed) + CountColour(plain, kBlue), 0U);
    // Crosses are red and the circle is blue, so these counts tell the variants apart.
    EXPECT_GT(CountColour(points, kRed), 100U);
    EXPECT_GT(CountColour(circle, kBlue), 1000U);

    struct Step {
        const char* item;
        const Image& expected;
    };
    // The loop starts from the circle-only state left by the last createdWith; each switch moves
    // to the next pair of marks.
    const Step steps[] = {
        {"Points1", both},
        {"Circle1", points},
        {"Points1", plain},
        {"Circle1", circle},
    };
    for (const Step& step : steps) {
        Trigger(step.item);
        EXPECT_EQ(Picture("Image2"), step.expected) << "after switching " << step.item;
        EXPECT_EQ(Picture("Image1"), step.expected);
        EXPECT_TRUE(Shown("Image2"));
        // The marks are part of the output, and so of its analysis.
        EXPECT_EQ(ShownLabels(),
                  LabelsOf(UpdateImageLabels(502, 502, AnalysePicture(step.expected).fit, '.')));
        EXPECT_FALSE(Enabled("Button2"));
    }
    EXPECT_EQ(Picture("Image3"), picture);
}

TEST_F(PictureRoadTest, SecondCreate_CutsFromThePreviousOutput) {
    Start();
    Open(WriteSun("sun.bmp", GreySun()));
    SetEdit("Edit3", "10");
    Click("Button1");
    const Image first = Picture("Image2");
    ASSERT_EQ(first.width(), 520);
    SetEdit("Edit1", "300");
    SetEdit("Edit2", "300");
    Click("Button1");
    const Image second = Picture("Image2");
    // 300 + 2 * 10 = 320, the second cut keeping the border of 10.
    ASSERT_EQ(second.width(), 320);
    ASSERT_EQ(second.height(), 320);
    EXPECT_EQ(ShownLabels()[0], "XSize = 320");
    // The middle of the second output lies somewhere in the first, pixel for pixel.
    const PictureAnalysis inFirst = AnalysePicture(first);
    // The origin is where a 320 x 320 cut starts in the first output, found from that output's own
    // fit.
    const CropOrigin origin = CropOriginOf(inFirst.fit, {320, 320});
    ASSERT_GE(origin.OX, 0.0);
    ASSERT_GE(origin.OY, 0.0);
    // The inner 40..279 square keeps clear of the second output's border.
    for (int y = 40; y < 280; ++y) {
        for (int x = 40; x < 280; ++x) {
            ASSERT_EQ(second.pixel(x, y),
                      first.pixel(static_cast<int>(origin.OX) + x, static_cast<int>(origin.OY) + y))
                << x << "," << y;
        }
    }
    // The fit after the second Create is the analysis of the second output.
    EXPECT_EQ(form->DiskFit, AnalysePicture(second).fit);
}

TEST_F(PictureRoadTest, SaveAsFailing_ShowsItsMessageAndLeavesTheFormerFile) {
    Start();
    Open(WriteSun("sun.bmp", GreySun()));
    Click("Button1");
    const QString readOnly = workingDirectory.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    const QString former = readOnly + QStringLiteral("/former.bmp");
    const QString full = workingDirectory.filePath(QStringLiteral("full.bmp"));
    for (const QString& file : {former, full}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("the former contents");
    }
    // Read and search only, so a non-root user cannot create or replace files inside.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // access checks whether writing is really refused, because root ignores the missing write
    // permission.
    const bool readOnlyHolds = access(readOnly.toLocal8Bit().constData(), W_OK) != 0;
    // A read-only directory stops a user but not root; a full disk stops everyone.
    std::vector<QString> files{full};
    if (readOnlyHolds) {
        files.push_back(former);
    }
    // One message per failing file, with one more allowed.
    dialogs.AllowMessages(files.size() + 1);
    const QString initialDirectory = form->SaveDialog1.InitialDirectory;
    for (const QString& file : files) {
        dialogs.Messages.clear();
        dialogs.ExpectSave(file);
        {
            // The limit lives only inside these braces, so it ends as soon as Save As returns.
            std::optional<FileSizeLimit> limit;
            if (file == full) {
                limit.emplace(100000);  // the output's file takes 811 kB
            }
            Trigger("SaveAs1");
        }
        ASSERT_EQ(dialogs.Messages.size(), 1U) << file.toStdString();
        EXPECT_EQ(dialogs.Messages[0].Caption, "Varno Image Creator");
        EXPECT_EQ(dialogs.Messages[0].Text, "Cannot create file " + file + ".");
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The failed write left the former contents in place.
        EXPECT_EQ(in.readAll(), QByteArray("the former contents"));
        // The name is taken before the write, the dialog's directory only after it.
        EXPECT_EQ(form->windowTitle(), "Varno Image Creator - " + QFileInfo(file).fileName());
        EXPECT_EQ(form->SaveDialog1.InitialDirectory, initialDirectory);
    }
    // Write permission is restored so that the Save below can write into the directory.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // "&Save" now writes to the name whose writing failed, without a dialog.
    Trigger("Save1");
    // files.back() is the read-only directory's file when that case ran, and the full-disk file
    // otherwise.
    EXPECT_EQ(LoadBitmapFile(files.back()), Picture("Image2"));
}

// Numbers at and beyond the limits of what the edits let through: a message where the
// window has one, an output where the numbers describe one, and never a crash, a hang or an
// allocation the numbers do not justify.
TEST_F(PictureRoadTest, HostileSizesBordersAndPositions_RefusedOrCutWithoutHarm) {
    struct Case {
        const char* scenario;
        const char* xSize;
        const char* border;  // "off" clears the border box
        const char* textX;
        const char* textY;
        std::optional<std::string_view> refusal;
        int outputWidth;  // when created
    };
    // The cases imply output width = XSize + 2 * border: 300 + 2 * (-10) = 280, and 500 + 2 *
    // (-300) = -100, which is refused.
    const Case cases[] = {
        {"largest XSize", "2147483647", "1", "10", "15", kReduceXSize, 0},
        {"largest XSize and border", "2147483647", "2147483647", "10", "15", kReduceXSize, 0},
        {"smallest XSize", "-2147483648", "1", "10", "15", kIncreaseXSize, 0},
        {"negative XSize", "-5", "1", "10", "15", kIncreaseXSize, 0},
        {"border eating the size", "500", "-300", "10", "15", kIncreaseXSize, 0},
        {"negative border", "300", "-10", "10", "15", std::nullopt, 280},
        {"texts at the smallest positions", "300", "1", "-2147483648", "-2147483648", std::nullopt,
         302},
        {"texts at the largest positions", "300", "1", "2147483647", "2147483647", std::nullopt,
         302},
    };
    Start();
    Open(WriteSun("sun.bmp", ColourSun()));
    const Image reference = Picture("Image3");
    dialogs.AllowMessages(std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Every press cuts from the opened picture, not from the output before it.
        Open(workingDirectory.filePath(QStringLiteral("sun.bmp")));
        const std::size_t messagesBefore = dialogs.Messages.size();
        SetEdit("Edit1", c.xSize);
        SetEdit("Edit2", "300");
        SetEdit("Edit3", c.border);
        SetEdit("Edit7", c.textX);
        SetEdit("Edit8", c.textY);
        Click("Button1");
        if (c.refusal) {
            ASSERT_EQ(dialogs.Messages.size(), messagesBefore + 1);
            EXPECT_EQ(dialogs.Messages.back().Text.toStdString(), *c.refusal);
            EXPECT_FALSE(Shown("Image2"));
        } else {
            EXPECT_EQ(dialogs.Messages.size(), messagesBefore);
            EXPECT_TRUE(Shown("Image2"));
            EXPECT_EQ(Picture("Image2").width(), c.outputWidth);
        }
        // No case may change the reference picture.
        EXPECT_EQ(Picture("Image3"), reference);
    }
}

TEST_F(PictureRoadTest, HostileAngles_TypedOrStored_TurnOrAreRefusedWithoutHarm) {
    Settings stored = DefaultSettings();
    stored.SkipWelcome = true;
    WriteSettings(stored);
    // What the settings reader refuses never reaches the window: the angle stays 0.
    WriteFile("VarnoCreatorSettings_v10.dat",
              std::string(SettingsText(stored))
                  .replace(SettingsText(stored).find("\r\n0\r\n1\r\n"), 7, "\r\ninf\r\n1\r\n"));
    Start(false);
    EXPECT_EQ(form->RotationAngle, 0.0);
    SunOptions sun = ColourSun();
    sun.width = 300;
    sun.height = 240;
    sun.centreX = 150.0;
    sun.centreY = 120.0;
    sun.radius = 80.0;
    const QString file = WriteSun("small.bmp", sun);
    struct Case {
        const char* typed;
        bool accepted;  // else the angle keeps its former value: the edit's numeric check
                        // lets no letter through, and an exponent beyond a double is refused
    };
    // 1e400 is beyond the largest double and is refused; 1e-320 is a subnormal double and is
    // accepted.
    const Case cases[] = {
        {"1e300", true}, {"-1e300", true}, {"1e308", true}, {"1e400", false},
        {"nan", false},  {"inf", false},   {"-inf", false}, {"1e-320", true},
    };
    dialogs.AllowMessages(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open(file);
        Click("RadioButton12");  // bilinear, the slower sampler
        const double before = form->RotationAngle;
        const std::size_t messagesBefore = dialogs.Messages.size();
        SetEdit("Edit16", c.typed);
        if (!c.accepted) {
            EXPECT_EQ(form->RotationAngle, before);
            // A refused angle leaves nothing new to turn.
            continue;
        }
        EXPECT_EQ(dialogs.Messages.size(), messagesBefore);
        Click("Button2");
        EXPECT_TRUE(std::isfinite(form->RotationAngle));
        // Whatever the angle, the turned picture keeps its 300 x 240 pixels.
        EXPECT_EQ(Picture("Image1").width() * Picture("Image1").height(), 300 * 240);
        EXPECT_TRUE(Shown("Image1"));
    }
}

}  // namespace
}  // namespace varno::testing
