// Opening the way desktops do (the command line, a dropped file, the recent pictures) and
// saving without ever writing one picture's output over another's.
#include <QAbstractButton>
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "ImageControl.h"
#include "StartupFile.h"
#include "SyntheticSun.h"
#include "Unit2/OptionsText.h"
#include "WindowTest.h"
#include "platform/BmpWriter.h"
#include "platform/OptionsFile.h"

namespace varno::testing {
namespace {

class OpeningAndSavingTest : public WindowTest {
  protected:
    // The radius grows with the centre, so that no two outputs are alike.
    QString WriteSun(const char* name, double centreX) {
        SunOptions sun;
        sun.width = 640;
        sun.height = 600;
        sun.centreX = centreX;
        sun.centreY = 300.0;
        // For the centres used here, 300 gives radius 150, 320 gives 160 and 340 gives 170.
        sun.radius = centreX / 2.0;
        QString path = workingDirectory.filePath(QLatin1String(name));
        SaveBmp(DrawSyntheticSun(sun), path);
        return path;
    }
    void Open(const QString& file) {
        // The scripted dialog answer must be queued before Open1 triggers, because the action asks
        // for a file right away.
        dialogs.ExpectOpen(file);
        Find<QAction>("Open1").trigger();
    }
    void Trigger(const char* item) { Find<QAction>(item).trigger(); }
    // Button1 is the button that creates the output picture.
    void Create() { Find<QAbstractButton>("Button1").click(); }
    void Drop(const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        // As a drag arrives from a file manager: it enters, then drops.
        QDragEnterEvent enter(QPoint(400, 200), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers at once, so the accepted state can be read on the next line.
        QCoreApplication::sendEvent(form.get(), &enter);
        // A failed assertion in this void helper returns from Drop only; without an accepted
        // enter, the drop would not be the one a file manager sends.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(400, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form.get(), &drop);
    }
    static QByteArray Bytes(const QString& file) {
        QFile in(file);
        // An unreadable or missing file reads as an empty array, which the callers test with
        // isEmpty.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // What the window shows of the picture on show.
    struct Shown {
        QString caption;
        std::vector<QString> labels;
        Image working;
        bool workingShown;
        DiskFit fit;
        // The defaulted comparison takes in every field, whole images included.
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown ShownNow() const {
        Shown shown{form->windowTitle(),
                    {},
                    Find<ImageControl>("Image1").picture(),
                    !Find<ImageControl>("Image1").isHidden(),
                    form->DiskFit};
        // The fixed order makes two snapshots comparable label by label.
        for (const char* name : {"Label4", "Label5", "Label1", "Label2", "Label3", "Label12"}) {
            shown.labels.push_back(Find<QLabel>(name).text());
        }
        return shown;
    }
    std::vector<QString> RecentItems() {
        auto& recent = Find<QMenu>("RecentFiles1");
        // The menu is filled as when a user opens it, so its actions are only read after this
        // signal.
        emit recent.aboutToShow();
        std::vector<QString> texts;
        for (const QAction* action : recent.actions()) {
            texts.push_back(action->text());
        }
        return texts;
    }
};

TEST_F(OpeningAndSavingTest, SaveAfterOpeningAnotherPicture_AsksForANameAndKeepsTheFirstOutput) {
    const QString first = WriteSun("sun_0815.bmp", 300.0);
    const QString second = WriteSun("sun_0816.bmp", 340.0);
    Start();
    Open(first);
    Create();
    const QString firstOut = workingDirectory.filePath(QStringLiteral("first_out.bmp"));
    dialogs.ExpectSave(firstOut);
    Trigger("Save1");
    // The proposal: the input's name with "_out", beside it.
    ASSERT_EQ(dialogs.SaveRequests.size(), 1U);
    EXPECT_EQ(dialogs.SaveRequests[0].FileName,
              workingDirectory.filePath(QStringLiteral("sun_0815_out.bmp")));
    const QByteArray firstBytes = Bytes(firstOut);
    ASSERT_FALSE(firstBytes.isEmpty());

    Open(second);
    Create();
    // Image2 holds the output; it must be non-empty before saving it means anything.
    ASSERT_NE(Find<ImageControl>("Image2").picture(), Image());
    const QString secondOut = workingDirectory.filePath(QStringLiteral("second_out.bmp"));
    dialogs.ExpectSave(secondOut);
    Trigger("Save1");
    // The second output must not reuse the first output's name, so Save has to ask again.
    ASSERT_EQ(dialogs.SaveRequests.size(), 2U) << "Save wrote without asking";
    EXPECT_EQ(QFileInfo(dialogs.SaveRequests[1].FileName).fileName(), "sun_0816_out.bmp");
    // The first output file keeps its bytes byte for byte.
    EXPECT_EQ(Bytes(firstOut), firstBytes);
    EXPECT_FALSE(Bytes(secondOut).isEmpty());
    // The radius differs (150 against 170), so equal bytes would mean the first output was written
    // again.
    EXPECT_NE(Bytes(secondOut), firstBytes);
    // The second picture's output now has its name: Save writes it without a dialog.
    ASSERT_TRUE(QFile::remove(secondOut));
    Trigger("Save1");
    EXPECT_EQ(dialogs.SaveRequests.size(), 2U);
    EXPECT_FALSE(Bytes(secondOut).isEmpty());
    EXPECT_EQ(Bytes(firstOut), firstBytes);
}

TEST_F(OpeningAndSavingTest, FileThatFailsToOpenAfterAGoodOne_LeavesTheGoodOneOnShow) {
    Start();
    Open(WriteSun("sun.bmp", 320.0));
    WriteFile("notes.bmp", "This is a text file, not a bitmap.\n");
    const Shown good = ShownNow();
    ASSERT_TRUE(good.workingShown);
    // One message for each of the two bad files.
    dialogs.AllowMessages(2);
    for (const QString& bad : {workingDirectory.filePath(QStringLiteral("notes.bmp")),
                               workingDirectory.filePath(QStringLiteral("gone.bmp"))}) {
        Drop(bad);
        // Caption, labels, working image, its visibility and the fit must all match the snapshot
        // taken before the drop.
        EXPECT_EQ(ShownNow(), good) << bad.toStdString();
    }
    ASSERT_EQ(dialogs.Messages.size(), 2U);
    EXPECT_EQ(dialogs.Messages[0].Text, "Bitmap image is not valid.");
    EXPECT_TRUE(dialogs.Messages[1].Text.contains(QLatin1String("gone.bmp")));
    // The open name still belongs to the good picture.
    EXPECT_EQ(form->OpenFileName, "sun.bmp");
}

TEST_F(OpeningAndSavingTest, FileOnTheCommandLineAndADroppedFile_AreOpened) {
    const QString named = WriteSun("named.bmp", 320.0);
    const QString dropped = WriteSun("dropped.bmp", 300.0);
    // Each case is an argument list with the file expected from it: a plain path, no argument, a
    // dash-led name after "--", and a file URL that must come back as the local path.
    const std::pair<QStringList, std::optional<QString>> arguments[] = {
        {{"VarnoCreator", named}, named},
        {{"VarnoCreator"}, std::nullopt},
        {{"VarnoCreator", "-style", "--", "-odd.bmp"}, QStringLiteral("-odd.bmp")},
        {{"VarnoCreator", QUrl::fromLocalFile(named).toString()}, named},
    };
    for (const auto& [list, file] : arguments) {
        EXPECT_EQ(StartupPictureFile(list), file) << list.join(' ').toStdString();
    }
    Start();
    // The dereference rests on the first case above, where this same list gives a file.
    form->OpenPictureFile(*StartupPictureFile({"VarnoCreator", named}));
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - named.bmp");
    EXPECT_FALSE(Find<ImageControl>("Image1").isHidden());
    // The fit must find the written centre, 320, to within half a pixel.
    EXPECT_NEAR(form->DiskFit.X0, 320.0, 0.5);

    Drop(dropped);
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - dropped.bmp");
    EXPECT_NEAR(form->DiskFit.X0, 300.0, 0.5);
    // A dropped picture makes creating possible, as opening through the dialog does.
    EXPECT_TRUE(Find<QAbstractButton>("Button1").isEnabled());
}

TEST_F(OpeningAndSavingTest, RecentPictures_SurviveARestartAndAMissingOneIsTakenOff) {
    const QString a = WriteSun("a.bmp", 300.0);
    const QString b = WriteSun("b.bmp", 320.0);
    const QString c = WriteSun("c.bmp", 340.0);
    Start();
    Open(a);
    Open(b);
    // Opening order a, b, c, b: reopening b moves it to the front without a second entry.
    Drop(c);
    Open(b);
    Exit();
    // The stored list runs from the latest opened to the oldest: b, c, a.
    EXPECT_EQ(ReadOptionsFile().list(option_keys::kRecentPrefix),
              (std::vector<std::string>{b.toStdString(), c.toStdString(), a.toStdString()}));

    Start();
    // Each menu text is an access-key number followed by the full path.
    EXPECT_EQ(RecentItems(), (std::vector<QString>{"&1 " + b, "&2 " + c, "&3 " + a}));
    // Choosing one opens it.
    Find<QMenu>("RecentFiles1").actions().at(1)->trigger();
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - c.bmp");
    // A file gone since is taken off the list, with a message.
    ASSERT_TRUE(QFile::remove(a));
    dialogs.AllowMessages(1);
    const std::vector<QString> items = RecentItems();
    ASSERT_EQ(items.size(), 3U);
    // Item 2 is a, whose file was just removed.
    Find<QMenu>("RecentFiles1").actions().at(2)->trigger();
    ASSERT_EQ(dialogs.Messages.size(), 1U);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(a));
    // The failed opening leaves c on show.
    EXPECT_EQ(form->windowTitle(), "Varno Image Creator - c.bmp");
    // c moved to the front when it was chosen, and a has gone.
    EXPECT_EQ(RecentItems(), (std::vector<QString>{"&1 " + c, "&2 " + b}));
}

}  // namespace
}  // namespace varno::testing
