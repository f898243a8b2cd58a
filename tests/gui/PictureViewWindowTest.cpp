// The picture view of the main window: today's large pictures shown whole in Fit, 1:1 where
// they fit, the zoom choices, the readable figures, and the fit set by hand with the pointer
// and the keys.
#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <cmath>

#include "ImageControl.h"
#include "SyntheticSun.h"
#include "Unit2/ImageLabels.h"
#include "Unit2/OptionsText.h"
#include "Unit2/OutputCut.h"
#include "Unit2/Overlays.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/PictureView.h"
#include "Unit2/WindowFitting.h"
#include "WindowTest.h"
#include "platform/BmpWriter.h"
#include "platform/OptionsFile.h"
#include "platform/OutputCreation.h"

namespace varno::testing {
namespace {

// Fixture over the main-window test base. Each helper drives the window only through its named
// actions and controls. A test is then a run of triggers, drags and key clicks, followed by checks
// of the form's state and of what the controls show.
class PictureViewWindowTest : public WindowTest {
  protected:
    // Draws the synthetic Sun for the given options and saves it as a BMP in the working
    // directory. It returns the path so that Open can hand it to the expected open dialog.
    QString WriteSun(const char* name, const SunOptions& options) {
        QString path = workingDirectory.filePath(QLatin1String(name));
        SaveBmp(DrawSyntheticSun(options), path);
        return path;
    }
    // The dialog's answer is registered before "Open1" fires, so the action finds the queued file
    // instead of waiting on a real file dialog.
    void Open(const QString& file) {
        dialogs.ExpectOpen(file);
        Find<QAction>("Open1").trigger();
    }
    void Trigger(const char* item) { Find<QAction>(item).trigger(); }
    // "Image1" is the control whose scale and offsets the tests use to map picture points to
    // screen points.
    ImageControl& Working() const { return Find<ImageControl>("Image1"); }
    // The viewport's own rectangle, with its origin at (0, 0). Containment checks against it test
    // whether the working control lies wholly inside what the scroll area shows.
    QRect ViewRect() const {
        const QWidget* viewport = Find<QScrollArea>("FormScrollArea").viewport();
        return QRect(QPoint(0, 0), viewport->size());
    }
    // Reads the six figure labels in the order LabelsFor lists them, so the two vectors compare
    // element by element.
    std::vector<std::string> ShownLabels() const {
        std::vector<std::string> texts;
        for (const char* name : {"Label4", "Label5", "Label1", "Label2", "Label3", "Label12"}) {
            texts.push_back(Find<QLabel>(name).text().toStdString());
        }
        return texts;
    }
    // Builds the expected texts with the same UpdateImageLabels call, using '.' as the decimal
    // separator. This makes the comparison independent of how the figures are formatted.
    static std::vector<std::string> LabelsFor(int width, int height, const DiskFit& fit) {
        const ImageLabelTexts t = UpdateImageLabels(width, height, fit, '.');
        return {t.Label4, t.Label5, t.Label1, t.Label2, t.Label3, t.Label12};
    }
    // Where a picture point lies in the working image control.
    QPoint OnScreen(double x, double y) const {
        // PictureToView applies the control's current scale and offsets. The result is rounded to
        // the nearest whole pixel, so at a scale below 1 neighbouring picture points can land on
        // the same screen pixel.
        const PicturePoint at =
            PictureToView({x, y}, Working().scale(), Working().offsetX(), Working().offsetY());
        return QPoint(static_cast<int>(std::lround(at.X)), static_cast<int>(std::lround(at.Y)));
    }
    // A press, a move to the midpoint and a move to the target, then the release. The control
    // therefore gets move events between press and release, as with a real pointer drag.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(&Working(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&Working(), (from + to) / 2);
        QTest::mouseMove(&Working(), to);
        QTest::mouseRelease(&Working(), Qt::LeftButton, Qt::NoModifier, to);
    }
};

// Larger than the view, with the disk off the middle (3100 of 6000, 1950 of 4000). Fit must shrink
// it, and 100 % must show only a cut of it.
SunOptions LargeSun() {
    SunOptions sun;
    sun.width = 6000;
    sun.height = 4000;
    sun.centreX = 3100.0;
    sun.centreY = 1950.0;
    sun.radius = 1800.0;
    return sun;
}

// Small enough to be shown whole at scale 1, with the disk exactly in the middle.
SunOptions SmallSun() {
    SunOptions sun;
    sun.width = 640;
    sun.height = 600;
    sun.centreX = 320.0;
    sun.centreY = 300.0;
    sun.radius = 180.0;
    return sun;
}

// Checks the Fit view of a large picture: the control fits the view, all four extreme points of
// the disk are on it, and the labels give the picture's own sizes. It then checks 100 %, zoom
// steps and Fit again.
TEST_F(PictureViewWindowTest, LargePicture_FitShowsTheWholeDiskAnd100PercentTheSpecifiedPlace) {
    Start();
    Open(WriteSun("large.bmp", LargeSun()));
    ImageControl& working = Working();
    ASSERT_FALSE(working.isHidden());
    // Fit: smaller, and the control with the whole disk inside the view.
    EXPECT_LT(working.scale(), 1.0);
    // On failure, the control's width shows how far it overran the view.
    EXPECT_TRUE(ViewRect().contains(working.geometry())) << working.geometry().width();
    const DiskFit& fit = form->DiskFit;
    EXPECT_NEAR(fit.X0, 3100.0, 1.0);
    // The left, right, top and bottom points of the fitted circle must all map inside the control,
    // which puts the whole disk on screen.
    for (const auto& [x, y] : {std::pair{fit.X0 - fit.R, fit.Y0},
                               {fit.X0 + fit.R, fit.Y0},
                               {fit.X0, fit.Y0 - fit.R},
                               {fit.X0, fit.Y0 + fit.R}}) {
        EXPECT_TRUE(working.rect().contains(OnScreen(x, y))) << x << "," << y;
    }
    // The figures are the picture's, whatever the scale.
    EXPECT_EQ(ShownLabels(), LabelsFor(6000, 4000, fit));
    // The disk's middle shows the disk's grey, not the sky.
    const QPoint middle = OnScreen(fit.X0, fit.Y0);
    // Grabs the single screen pixel at the disk's middle. A red value above 150 tells the disk's
    // grey from the sky.
    EXPECT_GT(working.grab(QRect(middle, QSize(1, 1))).toImage().pixelColor(0, 0).red(), 150);

    // 100 %: the specified place, pixel for pixel, cut to the view, the middle kept in view.
    const QPoint viewMiddle = working.geometry().center();
    // The picture point under the control's centre at the Fit scale, with zero offsets. It is
    // compared with the point under the same screen spot after the switch to 1:1.
    const PicturePoint middleBefore = ViewToPicture(
        viewMiddle.x() - working.x(), viewMiddle.y() - working.y(), working.scale(), 0, 0);
    Trigger("ActualSize1");
    // 1:1 is exactly scale 1.0, and the control sits at the fixed point (300, 8).
    EXPECT_EQ(working.scale(), 1.0);
    EXPECT_EQ(working.pos(), QPoint(300, 8));
    EXPECT_TRUE(ViewRect().contains(working.geometry()));
    const PicturePoint middleAfter =
        ViewToPicture(viewMiddle.x() - working.x(), viewMiddle.y() - working.y(), 1.0,
                      working.offsetX(), working.offsetY());
    // Ten picture pixels of tolerance cover the whole-pixel offsets and the cut of the control to
    // the view.
    EXPECT_NEAR(middleAfter.X, middleBefore.X, 10.0);
    EXPECT_NEAR(middleAfter.Y, middleBefore.Y, 10.0);
    const Image& picture = working.picture();
    // At scale 1, the screen pixel (x, y) must equal the picture pixel (x + offsetX, y + offsetY).
    // One point near the corner and one further in show that the offsets are applied in both
    // directions.
    for (const QPoint at : {QPoint(5, 7), QPoint(400, 300)}) {
        EXPECT_EQ(working.grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0).red(),
                  RedOf(picture.pixel(at.x() + working.offsetX(), at.y() + working.offsetY())));
    }
    // The choice is stored in the window's options under kZoom as the text "100".
    EXPECT_EQ(form->Options.text(option_keys::kZoom), "100");

    // Zoom in and out by steps; Fit again.
    Trigger("ZoomIn1");
    // Each step multiplies or divides the scale by sqrt(2). Starting from 1, ZoomIn gives sqrt(2),
    // and two ZoomOuts give 1 and then sqrt(0.5).
    EXPECT_DOUBLE_EQ(working.scale(), std::sqrt(2.0));
    Trigger("ZoomOut1");
    Trigger("ZoomOut1");
    EXPECT_DOUBLE_EQ(working.scale(), std::sqrt(0.5));
    Trigger("FitToWindow1");
    // For 6000 x 4000 in this view the fit scale is under 0.2, well below the sqrt(0.5) just left.
    // This shows Fit recomputes the scale instead of keeping the stepped one.
    EXPECT_LT(working.scale(), 0.2);
    EXPECT_TRUE(Find<QAction>("FitToWindow1").isChecked());
}

// A 640 x 600 picture fits the view, so Fit and 100 % give the same geometry at scale 1. The left
// edge is 300 and the top is whatever WorkingImageTop returns for a height of 600.
TEST_F(PictureViewWindowTest, PictureThatFits_OneToOneAtItsPlaceInFitAnd100Percent) {
    Start();
    Open(WriteSun("small.bmp", SmallSun()));
    const QRect specified(300, WorkingImageTop(600), 640, 600);
    EXPECT_EQ(Working().geometry(), specified);
    EXPECT_EQ(Working().scale(), 1.0);
    Trigger("ActualSize1");
    EXPECT_EQ(Working().geometry(), specified);
    // The output of a picture that fits stands where "Create Image" always put it.
    Find<QAbstractButton>("Button1").click();
    const ImagePlace place = OutputImagePlace(640, 600, 502, 502);
    EXPECT_EQ(Find<ImageControl>("Image2").geometry(), QRect(place.Left, place.Top, 502, 502));
}

// ActualSize then ZoomOut leaves Fit off at scale sqrt(0.5). After Exit the options file must hold
// ZoomWord of that pair, and the next Start must restore both fields of ViewZoom.
TEST_F(PictureViewWindowTest, ZoomChoice_KeptForTheNextStart) {
    Start();
    Trigger("ActualSize1");
    Trigger("ZoomOut1");
    Exit();
    EXPECT_EQ(ReadOptionsFile().text(option_keys::kZoom), ZoomWord({false, std::sqrt(0.5)}));
    Start();
    EXPECT_FALSE(form->ViewZoom.Fit);
    EXPECT_DOUBLE_EQ(form->ViewZoom.Scale, std::sqrt(0.5));
}

// Each input label must sit at its fixed place and be wide enough, in its own font, for its widest
// expected text: five-digit sizes and centres with one decimal. Neighbours and the group box edge
// are checked afterwards.
TEST_F(PictureViewWindowTest, InputLabels_WideEnoughForAHundredMegapixelsAtTheirPlaces) {
    Start();
    struct Row {
        const char* label;
        QPoint place;
        const char* widest;
    };
    const Row rows[] = {
        {"Label4", {14, 20}, "XSize = 10000"},    {"Label5", {84, 20}, "YSize = 10000"},
        {"Label1", {158, 20}, "X0 = 12345.5"},    {"Label2", {220, 20}, "Y0 = 12345.5"},
        {"Label3", {78, 44}, "R = 12345.5"},      {"Label12", {148, 44}, "D(mm) = 8361.5"},
        {"QualityLabel", {0, 44}, "set by hand"},
    };
    for (const Row& row : rows) {
        const auto& label = Find<QLabel>(row.label);
        // QualityLabel's x is given as 0 to mark that its position is not checked. Only its width,
        // and where Label12 ends before it, are tested.
        if (row.place.x() != 0) {
            EXPECT_EQ(label.pos(), row.place) << row.label;
        }
        const int needed = QFontMetrics(label.font()).horizontalAdvance(QLatin1String(row.widest));
        EXPECT_LE(needed, label.width()) << row.label << " needs " << needed;
    }
    // No label reaches into its right-hand neighbour or out of the group.
    for (const auto& [left, right] : {std::pair{"Label4", "Label5"},
                                      {"Label5", "Label1"},
                                      {"Label1", "Label2"},
                                      {"Label3", "Label12"},
                                      {"Label12", "QualityLabel"}}) {
        EXPECT_LE(Find<QLabel>(left).geometry().right(), Find<QLabel>(right).x()) << left;
    }
    // Only the last label of each row is checked against the group's width. The pair checks
    // already keep the others to its left.
    const int groupWidth = Find<QWidget>("GroupBox1").width();
    EXPECT_LE(Find<QLabel>("Label2").geometry().right(), groupWidth);
    EXPECT_LE(Find<QLabel>("QualityLabel").geometry().right(), groupWidth);
}

// Checks that a hand-set fit flows through: moving or resizing the circle by pointer or keys
// updates DiskFit, marks it as set by hand, refreshes the labels and the drawn circle, and becomes
// the fit that "Create Image" cuts around.
TEST_F(PictureViewWindowTest, DraggingAndNudgingTheCircle_SetTheFitThatCreateImageCuts) {
    Start();
    // With the circle shown, the picture acts as a handle for the fit. The test without the circle
    // checks the opposite.
    Trigger("Circle1");
    Open(WriteSun("small.bmp", SmallSun()));
    const DiskFit found = form->DiskFit;
    ImageControl& working = Working();

    // The centre dragged by (10, 5).
    Drag(OnScreen(found.X0, found.Y0), OnScreen(found.X0 + 10, found.Y0 + 5));
    EXPECT_NEAR(form->DiskFit.X0, found.X0 + 10, 1e-9);
    EXPECT_NEAR(form->DiskFit.Y0, found.Y0 + 5, 1e-9);
    EXPECT_EQ(form->DiskFit.R, found.R);
    EXPECT_TRUE(form->FitSetByHand);
    EXPECT_EQ(Find<QLabel>("QualityLabel").text(), "set by hand");
    EXPECT_EQ(ShownLabels(), LabelsFor(640, 600, form->DiskFit));
    // The circle on the picture follows.
    Image expected = Find<ImageControl>("Image3").picture();
    DrawFittedCircle(expected, form->DiskFit);
    EXPECT_EQ(working.picture(), expected);

    // The rim dragged 7 pixels outwards.
    const DiskFit moved = form->DiskFit;
    // A press on the rim point (X0 + R, Y0) resizes instead of moving. The new R is the distance
    // from the unchanged centre to the release point.
    const QPoint rimTo = OnScreen(moved.X0 + moved.R + 7, moved.Y0);
    Drag(OnScreen(moved.X0 + moved.R, moved.Y0), rimTo);
    // Scale 1 and zero offsets match the small picture shown 1:1. The rounded release point keeps
    // R within half a pixel of the old R plus 7.
    const PicturePoint rimAt = ViewToPicture(rimTo.x(), rimTo.y(), 1.0, 0, 0);
    EXPECT_NEAR(form->DiskFit.R, std::hypot(rimAt.X - moved.X0, rimAt.Y - moved.Y0), 1e-9);
    EXPECT_NEAR(form->DiskFit.R, moved.R + 7, 0.5);
    EXPECT_EQ(form->DiskFit.X0, moved.X0);

    // Keys, once the picture has the focus: whole pixels, tenths with Shift, radius with Ctrl.
    const DiskFit dragged = form->DiskFit;
    // Key presses reach the fit only while the working control has focus.
    working.setFocus();
    // Left moves X0 by −1, Shift+Down moves Y0 by +0.1 (down is larger y), and Ctrl+Up grows R by
    // 1.
    QTest::keyClick(&working, Qt::Key_Left);
    QTest::keyClick(&working, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&working, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_NEAR(form->DiskFit.X0, dragged.X0 - 1, 1e-9);
    EXPECT_NEAR(form->DiskFit.Y0, dragged.Y0 + 0.1, 1e-9);
    EXPECT_NEAR(form->DiskFit.R, dragged.R + 1, 1e-9);
    EXPECT_EQ(ShownLabels(), LabelsFor(640, 600, form->DiskFit));

    // The circle on the picture follows once the keys rest.
    Image resting = Find<ImageControl>("Image3").picture();
    DrawFittedCircle(resting, form->DiskFit);
    // The circle is redrawn only after the keys have been still for a while, so the check waits
    // 400 ms before comparing.
    QTest::qWait(400);
    EXPECT_EQ(working.picture(), resting);

    // "Create Image" right after a key cuts around the fit set by hand, with its circle.
    QTest::keyClick(&working, Qt::Key_Right, Qt::ShiftModifier);
    // Taken straight after the key, with no wait, so the click below must use the latest fit even
    // if the circle's redraw is still pending.
    const DiskFit byHand = form->DiskFit;
    Image marked = Find<ImageControl>("Image3").picture();
    DrawFittedCircle(marked, byHand);
    // The expected cut uses the same sizes, border and texts the form holds. Requiring it to
    // differ from the cut around the found fit makes sure the comparison would catch the window
    // cutting around the wrong fit.
    const OutputCut cut = CreateOutputImage(
        marked, byHand,
        {form->XSize, form->YSize, form->BorderOn, form->BorderWidth, form->BorderColour},
        form->CornerTexts, form->TextColour);
    ASSERT_FALSE(cut.refusal);
    const OutputCut foundCut = CreateOutputImage(
        marked, found,
        {form->XSize, form->YSize, form->BorderOn, form->BorderWidth, form->BorderColour},
        form->CornerTexts, form->TextColour);
    ASSERT_NE(cut.output, foundCut.output);
    Find<QAbstractButton>("Button1").click();
    EXPECT_EQ(Find<ImageControl>("Image2").picture(), cut.output);
    // The output's own analysis is found, not set by hand: the label gives the finder's verdict.
    EXPECT_FALSE(form->FitSetByHand);
    EXPECT_NE(Find<QLabel>("QualityLabel").text(), "set by hand");
}

// Checks that Escape, and the "FoundFit1" item it is the shortcut for, put back the found fit,
// clear the hand-set flag, restore the quality verdict and redraw the circle as it was at open.
TEST_F(PictureViewWindowTest, EscapeAndFoundFit_ReturnToTheFoundFit) {
    Start();
    Trigger("Circle1");
    Open(WriteSun("small.bmp", SmallSun()));
    const DiskFit found = form->DiskFit;
    const Image markedFound = Working().picture();
    // "FoundFit1" stays disabled while the fit is the found one, and is enabled once a key changes
    // it.
    EXPECT_FALSE(Find<QAction>("FoundFit1").isEnabled());
    form->activateWindow();
    // Escape is a window shortcut, so the form must be active before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Working().setFocus();
    QTest::keyClick(&Working(), Qt::Key_Right);
    ASSERT_NE(form->DiskFit, found);
    EXPECT_TRUE(Find<QAction>("FoundFit1").isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->DiskFit, found);
    EXPECT_FALSE(form->FitSetByHand);
    EXPECT_EQ(Find<QLabel>("QualityLabel").text(), "good") << "the clean Sun's found fit";
    EXPECT_EQ(Working().picture(), markedFound);
    // The menu item does the same.
    QTest::keyClick(&Working(), Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(form->DiskFit.R, found.R + 1);
    Trigger("FoundFit1");
    EXPECT_EQ(form->DiskFit, found);
}

// Without "Circle1", a drag from the centre and a key press both leave the found fit untouched and
// the hand-set flag off.
TEST_F(PictureViewWindowTest, WithoutTheCircle_ThePictureIsNotAHandle) {
    Start();
    Open(WriteSun("small.bmp", SmallSun()));
    const DiskFit found = form->DiskFit;
    Drag(OnScreen(found.X0, found.Y0), OnScreen(found.X0 + 10, found.Y0));
    Working().setFocus();
    QTest::keyClick(&Working(), Qt::Key_Right);
    EXPECT_EQ(form->DiskFit, found);
    EXPECT_FALSE(form->FitSetByHand);
}

// At a scale below 1, a drag's screen distance is divided by the scale. At a scale of 0.15, for
// example, 20 screen pixels move X0 by about 133.3 picture pixels, while Y0 stays exact.
TEST_F(PictureViewWindowTest, LargePicture_DraggedAtItsShownScale) {
    Start();
    Trigger("Circle1");
    Open(WriteSun("large.bmp", LargeSun()));
    const DiskFit found = form->DiskFit;
    const double scale = Working().scale();
    ASSERT_LT(scale, 1.0);
    // 20 screen pixels are 20 / scale picture pixels.
    const QPoint from = OnScreen(found.X0, found.Y0);
    Drag(from, from + QPoint(20, 0));
    EXPECT_NEAR(form->DiskFit.X0 - found.X0, 20.0 / scale, 1e-6);
    EXPECT_EQ(form->DiskFit.Y0, found.Y0);
}

TEST_F(PictureViewWindowTest, MenusShowTheirExtraItemsWhileOpenWithTheStandardKeys) {
    Start();
    auto& file = Find<QMenu>("File1");
    auto& display = Find<QMenu>("Display1");
    // Emitting aboutToShow by hand runs the window's handlers that add the extra items, without
    // opening the menus on screen.
    emit file.aboutToShow();
    emit display.aboutToShow();
    std::vector<std::string> names;
    for (const QAction* action : display.actions()) {
        names.push_back(action->objectName().toStdString());
    }
    // While open, the Display menu lists eleven actions. The last two have empty object names.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Points1", "Circle1", "FoundFit1", "PreciseFinder1", "N4",
                                        "FitToWindow1", "ActualSize1", "ZoomIn1", "ZoomOut1", "",
                                        ""}));
    // The File menu's second action carries the "RecentFiles1" submenu.
    EXPECT_EQ(file.actions().at(1)->menu(), &Find<QMenu>("RecentFiles1"));
    emit file.aboutToHide();
    emit display.aboutToHide();
    // Lets any work queued by the aboutToHide handlers run before the counts are read.
    QCoreApplication::processEvents();
    // Once hidden, File is back to 6 actions and Display to 4, so the extra items are removed
    // again.
    EXPECT_EQ(file.actions().size(), 6);
    EXPECT_EQ(display.actions().size(), 4);
    // ZoomIn and ZoomOut use the platform's standard key sequences. The rest are fixed Ctrl
    // combinations, and FoundFit1 uses Escape alone.
    const std::pair<const char*, QKeySequence> keys[] = {
        {"Open1", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Save1", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveAs1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Exit1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"FitToWindow1", QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"ActualSize1", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {"ZoomIn1", QKeySequence(QKeySequence::ZoomIn)},
        {"ZoomOut1", QKeySequence(QKeySequence::ZoomOut)},
        {"FoundFit1", QKeySequence(Qt::Key_Escape)},
    };
    for (const auto& [name, key] : keys) {
        EXPECT_EQ(Find<QAction>(name).shortcut(), key) << name;
    }
}

}  // namespace
}  // namespace varno::testing
