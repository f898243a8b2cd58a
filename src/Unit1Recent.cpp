// The main window's ways of opening a picture beside File > Open: the recent pictures in the
// File menu, a file dropped on the window, a file named on the command line; and the menu
// items beyond the specified ones.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "Unit1.h"
#include "Unit2/OptionsText.h"
#include "Unit2/RecentPictures.h"
#include "platform/ErrorBox.h"
#include "ui_Unit1.h"

namespace {

QAction* NamedAction(const QMenu& menu, const char* name) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    return nullptr;
}

// The local file a drag brings, if it brings exactly one.
std::optional<QString> DraggedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().constFirst().isLocalFile()) {
        return std::nullopt;
    }
    return data->urls().constFirst().toLocalFile();
}

}  // namespace

void TForm1::CreateExtraMenuItems() {
    const auto item = [this](const char* name, const QString& text, const QList<QKeySequence>& keys,
                             void (TForm1::*method)()) {
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the window owns it
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // Part of the window, so the shortcuts work while the menu is closed.
        addAction(action);
        connect(action, &QAction::triggered, this,
                [this, method] { varno::RunHandler([this, method] { (this->*method)(); }); });
        return action;
    };
    FitToWindow1 = item("FitToWindow1", QStringLiteral("Fit to &Window"),
                        {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TForm1::FitToWindow1Click);
    FitToWindow1->setCheckable(true);
    FitToWindow1->setChecked(true);
    ActualSize1 = item("ActualSize1", QStringLiteral("&Actual Size (100 %)"),
                       {QKeySequence(Qt::CTRL | Qt::Key_1)}, &TForm1::ActualSize1Click);
    ZoomIn1 = item("ZoomIn1", QStringLiteral("Zoom &In"),
                   {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                   &TForm1::ZoomIn1Click);
    ZoomOut1 = item("ZoomOut1", QStringLiteral("Zoom &Out"), {QKeySequence(QKeySequence::ZoomOut)},
                    &TForm1::ZoomOut1Click);
    FoundFit1 = item("FoundFit1", QStringLiteral("&Found Fit"), {QKeySequence(Qt::Key_Escape)},
                     &TForm1::FoundFit1Click);
    FoundFit1->setEnabled(false);
    PreciseFinder1 = item("PreciseFinder1", QStringLiteral("&Precise Finder"), {},
                          &TForm1::PreciseFinder1Click);
    PreciseFinder1->setCheckable(true);
    Grid1 = item("Grid1", QStringLiteral("&Grid"), {}, &TForm1::Grid1Click);
    Grid1->setCheckable(true);
    Compass1 = item("Compass1", QStringLiteral("Co&mpass"), {}, &TForm1::Compass1Click);
    Compass1->setCheckable(true);
    SunOrientation1 = item("SunOrientation1", QStringLiteral("Sun &Orientation..."), {},
                           &TForm1::SunOrientation1Click);
    OutputFraming1 = item("OutputFraming1", QStringLiteral("Output F&raming..."), {},
                          &TForm1::OutputFraming1Click);
    // A menu of its own for the output's newer choices, before Help: the other menus keep
    // the items they always showed.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned by the window
    Options1 = new QMenu(QStringLiteral("&Options"), this);
    Options1->setObjectName(QStringLiteral("Options1"));
    Options1->addAction(SunOrientation1);
    Options1->addAction(Grid1);
    Options1->addAction(Compass1);
    Options1->addSeparator();
    Options1->addAction(OutputFraming1);
    ui->MainMenu1->insertMenu(ui->Help1->menuAction(), Options1);
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned by the window
    ViewSeparator1 = new QAction(this);
    ViewSeparator1->setSeparator(true);

    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned by the window
    RecentFiles1 = new QMenu(QStringLiteral("Open &Recent"), this);
    RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
    connect(RecentFiles1, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });

    // The standard keys beside the mnemonics.
    ui->Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ui->Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ui->SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ui->Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // The menus hold their specified items; the extensions join them while they are open.
    for (QMenu* menu : {ui->File1, ui->Display1}) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { ShowExtraMenuItems(*menu); });
        connect(menu, &QMenu::aboutToHide, this, [this, menu] {
            // After the chosen item has run: hiding comes before its trigger.
            QMetaObject::invokeMethod(
                this,
                [this, menu] {
                    if (!menu->isVisible()) {
                        HideExtraMenuItems(*menu);
                    }
                },
                Qt::QueuedConnection);
        });
    }
}

void TForm1::ShowExtraMenuItems(QMenu& menu) {
    if (&menu == ui->File1) {
        RecentFiles1->menuAction()->setEnabled(
            !Options.list(varno::option_keys::kRecentPrefix).empty());
        menu.insertAction(NamedAction(menu, "N1"), RecentFiles1->menuAction());
        return;
    }
    menu.insertActions(NamedAction(menu, "N4"), {FoundFit1, PreciseFinder1});
    menu.insertActions(ui->ScreenResolution1->menuAction(),
                       {FitToWindow1, ActualSize1, ZoomIn1, ZoomOut1, ViewSeparator1});
}

void TForm1::HideExtraMenuItems(QMenu& menu) {
    for (QAction* action : {RecentFiles1->menuAction(), FoundFit1, PreciseFinder1, FitToWindow1,
                            ActualSize1,
                            ZoomIn1, ZoomOut1, ViewSeparator1}) {
        menu.removeAction(action);
    }
}

void TForm1::RememberRecentPicture(const QString& fileName) {
    const std::string name = QFileInfo(fileName).absoluteFilePath().toStdString();
    Options.setList(
        varno::option_keys::kRecentPrefix,
        varno::WithRecentPicture(Options.list(varno::option_keys::kRecentPrefix), name));
}

void TForm1::FillRecentMenu() {
    RecentFiles1->clear();
    int number = 1;
    for (const std::string& name : Options.list(varno::option_keys::kRecentPrefix)) {
        const QString file = QString::fromStdString(name);
        // The number is the item's mnemonic; the full name tells two "sun.bmp" apart.
        QAction* action = RecentFiles1->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
            QString(file).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        connect(action, &QAction::triggered, this,
                [this, file] { varno::RunHandler([this, file] { OpenRecentPicture(file); }); });
    }
}

void TForm1::OpenRecentPicture(const QString& fileName) {
    if (!QFileInfo(fileName).isFile()) {
        Options.setList(varno::option_keys::kRecentPrefix,
                        varno::WithoutRecentPicture(Options.list(varno::option_keys::kRecentPrefix),
                                                    fileName.toStdString()));
        dialogs_.ShowStopMessage(
            this,
            QString::fromUtf8(varno::kApplicationTitle.data(),
                              static_cast<qsizetype>(varno::kApplicationTitle.size())),
            QStringLiteral("The picture %1 no longer exists; it has been "
                           "taken off the list of recent pictures.")
                .arg(fileName));
        return;
    }
    OpenPictureFile(fileName);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    if (const std::optional<QString> file = DraggedFile(event->mimeData())) {
        event->acceptProposedAction();
        varno::RunHandler([this, &file] { OpenPictureFile(*file); });
    }
}
