// The window with the pictures observers have: a 16-bit TIFF opened and its output saved as a
// 16-bit PNG through the dialogs, and the disk finder chosen in the Display menu.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include "ImageControl.h"
#include "SyntheticSun.h"
#include "Unit2/AnyDepth.h"
#include "Unit2/OptionsText.h"
#include "WindowTest.h"
#include "platform/OptionsFile.h"
#include "platform/PictureFile.h"

namespace varno::testing {
namespace {

// Writes a synthetic deep picture and opens files through the stubbed dialogs, whose answer must
// be queued before the menu action.
class DeepPictureWindowTest : public WindowTest {
  protected:
    // 12-bit camera data in 16-bit words, in colour.
    QString WriteDeepSun(const char* name) {
        SunOptions sun;
        // Room for the default 502 x 502 output.
        sun.width = 700;
        sun.height = 640;
        sun.centreX = 350.5;
        sun.centreY = 320.0;
        sun.radius = 180.0;
        sun.red = 1.0;
        sun.green = 0.8;
        sun.blue = 0.5;
        const QString path = workingDirectory.filePath(QLatin1String(name));
        // 4095 is the top value of the 12-bit data held in 16-bit words.
        SavePicture(path, DrawDeepSyntheticSun(sun, 4095), PictureFormat::Tiff, {});
        return path;
    }
    void Open(const QString& file) {
        // The dialog's answer is set first, because the action asks the dialog at once.
        dialogs.ExpectOpen(file);
        Find<QAction>("Open1").trigger();
    }
};

TEST_F(DeepPictureWindowTest, SixteenBitTiffOpensAndItsOutputSavesAsSixteenBitPng) {
    const QString input = WriteDeepSun("sun.tif");
    Start();
    // The circle is switched on before opening, so it is drawn when the picture loads.
    Find<QAction>("Circle1").trigger();
    Open(input);
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - sun.tif (TIFF, 16-bit colour)");
    const auto& working = Find<ImageControl>("Image1");
    ASSERT_EQ(DepthOf(working.pixels()), 16);
    // The loose tolerances allow for the classic finder, the default until PreciseFinder1 is
    // checked.
    EXPECT_NEAR(form->DiskFit.X0, 350.5, 1.0);
    EXPECT_NEAR(form->DiskFit.R, 180.0, 1.5);
    // The screen shows the 8-bit view, with the blue circle drawn into the deep picture.
    EXPECT_EQ(working.picture().width(), 700);
    // Button1 creates the output, which must keep the input's depth.
    Find<QAbstractButton>("Button1").click();
    const PicturePixels output = Find<ImageControl>("Image2").pixels();
    ASSERT_EQ(DepthOf(output), 16);

    const QString saved = workingDirectory.filePath(QStringLiteral("sun_out.png"));
    // The save answer is queued before Save As is triggered, and the request's filters are checked
    // afterwards.
    dialogs.ExpectSave(saved);
    Find<QAction>("SaveAs1").trigger();
    ASSERT_EQ(dialogs.SaveRequests.size(), 1U);
    EXPECT_TRUE(dialogs.SaveRequests[0].MoreFilters.contains(QStringLiteral("*.png")));
    const Picture back = OpenPicture(saved);
    EXPECT_EQ(back.source.format, "PNG");
    EXPECT_EQ(back.source.bitsPerSample, 16);
    // Reading the file back proves that the 16 bits reached the disk, not only the label.
    EXPECT_EQ(back.pixels, output) << "the saved PNG holds the output's 16-bit pixels";
}

TEST_F(DeepPictureWindowTest, FailedOpenAfterCreate_KeepsTheOutputOnShowAndSavable) {
    const QString input = WriteDeepSun("sun.tif");
    // The bytes open like a PNG and then break off, so loading fails after the type is recognised.
    WriteFile("broken.png", "\x89PNG\r\n\x1a\n but nothing more");
    Start();
    Open(input);
    Find<QAbstractButton>("Button1").click();
    const auto& output = Find<ImageControl>("Image2");
    ASSERT_FALSE(output.isHidden());
    const QString caption = form->windowTitle();
    // Exactly one message is allowed, the one that names the broken file.
    dialogs.AllowMessages(1);
    Open(workingDirectory.filePath(QStringLiteral("broken.png")));
    ASSERT_EQ(dialogs.Messages.size(), 1U);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("broken.png")));
    EXPECT_FALSE(output.isHidden()) << "a blank view beside the output's figures";
    EXPECT_TRUE(Find<QAction>("Save1").isEnabled());
    // A failed open leaves the caption of the earlier picture.
    EXPECT_EQ(form->windowTitle(), caption);
}

TEST_F(DeepPictureWindowTest, OpenDialogListsEveryPictureTypeBehindTheBitmapEntry) {
    Start();
    // nullopt answers as a cancelled dialog, so only the request is inspected.
    dialogs.ExpectOpen(std::nullopt);
    Find<QAction>("Open1").trigger();
    ASSERT_EQ(dialogs.OpenRequests.size(), 1U);
    const FileDialogRequest& request = dialogs.OpenRequests[0];
    // The bitmap entry comes first, the other types are listed in MoreFilters, and the dialog
    // starts on "All pictures".
    EXPECT_EQ(request.Filter, "Bitmap  files (*.bmp)|*.bmp");
    for (const char* pattern : {"*.png", "*.tif", "*.tiff", "*.jpg", "*.fits", "*.fit"}) {
        EXPECT_TRUE(request.MoreFilters.contains(QLatin1String(pattern))) << pattern;
    }
    EXPECT_EQ(request.InitialFilter, "All pictures");
}

TEST_F(DeepPictureWindowTest, PreciseFinderChoiceSurvivesARestartAndShowsItsVerdict) {
    const QString input = WriteDeepSun("sun.tif");
    Start();
    QAction& precise = Find<QAction>("PreciseFinder1");
    EXPECT_FALSE(precise.isChecked());
    Open(input);
    // The classic fit is kept so the test can show that switching finders analyses the picture
    // again.
    const DiskFit classic = form->DiskFit;
    precise.trigger();
    ASSERT_TRUE(precise.isChecked());
    // The picture on show is analysed again by the precise finder.
    EXPECT_NE(form->DiskFit, classic);
    // These tolerances are ten times tighter than those of the classic finder above.
    EXPECT_NEAR(form->DiskFit.X0, 350.5, 0.1);
    EXPECT_NEAR(form->DiskFit.Y0, 320.0, 0.1);
    EXPECT_NEAR(form->DiskFit.R, 180.0, 0.2);
    EXPECT_EQ(Find<QLabel>("QualityLabel").text(), "good");
    EXPECT_TRUE(Find<QLabel>("QualityLabel").toolTip().contains(QStringLiteral("points")));
    // Exit writes the options file, and the second Start must read the choice back from it.
    Exit();
    EXPECT_EQ(ReadOptionsFile().text(option_keys::kFinder), "precise");
    Start();
    EXPECT_TRUE(Find<QAction>("PreciseFinder1").isChecked());
}

}  // namespace
}  // namespace varno::testing
