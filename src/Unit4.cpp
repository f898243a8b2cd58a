// Filling and closing the about window.
#include "Unit4.h"

#include <QShowEvent>
#include <QUrl>

#include "platform/ErrorBox.h"
#include "ui_Unit4.h"

TAboutForm::TAboutForm(QWidget* parent, QString helpPage)
    : QDialog(parent), ui(std::make_unique<Ui::TAboutForm>()), helpPage_(std::move(helpPage)) {
    ui->setupUi(this);
    // A click closes the window, and it runs through varno::RunHandler, the same wrapper main uses
    // for the deferred file opening.
    connect(ui->AboutButton, &QPushButton::clicked, this,
            [this] { varno::RunHandler([this] { AboutButtonClick(); }); });
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::showEvent(QShowEvent* event) {
    // The labels are refilled each time the window is shown, before QDialog::showEvent runs.
    FormActivate();
    QDialog::showEvent(event);
}

void TAboutForm::FormActivate() {
    ui->AboutLabel3->setText(
        QStringLiteral("Copyright \u00A9 2026\nThe Varno Image Creator developers"));
    // The help page that comes with the program: an address that leads somewhere offline too.
    const QString address = helpPage_.isEmpty()
                                ? QStringLiteral("the program's help (Help > Contents)")
                                : QUrl::fromLocalFile(helpPage_).toString();
    ui->AboutLabel5->setText(QStringLiteral("For further information please see ") + address +
                             QLatin1Char('.'));
}

void TAboutForm::AboutButtonClick() {
    close();
}
