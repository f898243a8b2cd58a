// The Sun Orientation dialog: its controls and their values.
#include "SunOrientationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Unit2/ObservationTime.h"

// Every control and layout below is owned by its Qt parent.
// NOLINTBEGIN(cppcoreguidelines-owning-memory)
namespace {

// The range is set before the value because a QDoubleSpinBox starts out at 0 to 99.99; in the
// other order, a longitude of 180 would be clamped to 99.99.
QDoubleSpinBox* DegreesBox(const char* name, double lowest, double highest, double value,
                           QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(lowest, highest);
    box->setDecimals(3);
    box->setSuffix(QStringLiteral(" \u00B0"));
    box->setValue(value);
    return box;
}

}  // namespace

// The given choices are kept in given_, so choices() can return the fields this dialog has no
// control for unchanged.
SunOrientationDialog::SunOrientationDialog(const varno::SunChoices& choices,
                                           const QString& pictureTime, QWidget* parent)
    : QDialog(parent), given_(choices) {
    setObjectName(QStringLiteral("SunOrientationForm"));
    setWindowTitle(QStringLiteral("Sun Orientation"));
    auto* form = new QFormLayout;

    // An empty time stands for the time the picture tells; choices() trims it, and accept() checks
    // only a non-empty one.
    time_ = new QLineEdit(QString::fromStdString(choices.time), this);
    time_->setObjectName(QStringLiteral("SunTimeEdit"));
    time_->setPlaceholderText(QStringLiteral("the picture's time"));
    time_->setToolTip(QStringLiteral("2024-05-03T08:15:00Z; empty: the time the picture tells"));
    form->addRow(QStringLiteral("Observation time (UT):"), time_);
    auto* told = new QLabel(pictureTime, this);
    told->setObjectName(QStringLiteral("PictureTimeLabel"));
    told->setWordWrap(true);
    form->addRow(QStringLiteral("The picture tells:"), told);
    // The fault label stays hidden and empty until accept() rejects a typed time; its row has no
    // label text.
    timeFault_ = new QLabel(this);
    timeFault_->setObjectName(QStringLiteral("TimeFaultLabel"));
    timeFault_->setStyleSheet(QStringLiteral("color: #b00000"));
    timeFault_->hide();
    form->addRow(QString(), timeFault_);

    cameraAngle_ = DegreesBox("CameraAngleBox", -360.0, 360.0, choices.cameraAngle, this);
    cameraAngle_->setToolTip(
        QStringLiteral("Where celestial north points in the picture as taken, counter-clockwise "
                       "from up; 0 for a camera aligned with the mount"));
    form->addRow(QStringLiteral("Camera angle:"), cameraAngle_);
    altAzimuth_ = new QCheckBox(QStringLiteral("Alt-azimuth mount at"), this);
    altAzimuth_->setObjectName(QStringLiteral("AltAzimuthBox"));
    altAzimuth_->setChecked(choices.altAzimuth);
    form->addRow(altAzimuth_);
    latitude_ = DegreesBox("LatitudeBox", -90.0, 90.0, choices.latitude, this);
    latitude_->setToolTip(QStringLiteral("North positive"));
    form->addRow(QStringLiteral("    Latitude:"), latitude_);
    // The range from -180 to 360 takes a longitude written either as ±180 or as 0 to 360 east.
    longitude_ = DegreesBox("LongitudeBox", -180.0, 360.0, choices.longitude, this);
    longitude_->setToolTip(QStringLiteral("East positive"));
    form->addRow(QStringLiteral("    Longitude:"), longitude_);
    // The call after the connection makes the site boxes' enabled state match the check box from
    // the start; disabled boxes still hand their values to choices().
    connect(altAzimuth_, &QCheckBox::toggled, this, [this] { ShowSiteEnabled(); });
    ShowSiteEnabled();

    northUp_ = new QCheckBox(QStringLiteral("Turn solar north up when creating the output"), this);
    northUp_->setObjectName(QStringLiteral("NorthUpBox"));
    northUp_->setChecked(choices.northUp);
    form->addRow(northUp_);

    gridStep_ = DegreesBox("GridStepBox", 1.0, 90.0, choices.gridStep, this);
    form->addRow(QStringLiteral("Grid step:"), gridStep_);
    compassNorth_ = new QComboBox(this);
    compassNorth_->setObjectName(QStringLiteral("CompassNorthBox"));
    compassNorth_->addItems({QStringLiteral("celestial"), QStringLiteral("solar")});
    // Only Solar selects index 1; every other value shows as celestial.
    compassNorth_->setCurrentIndex(choices.compassNorth == varno::CompassNorth::Solar ? 1 : 0);
    form->addRow(QStringLiteral("Compass north:"), compassNorth_);
    overlayColour_ = new QComboBox(this);
    overlayColour_->setObjectName(QStringLiteral("OverlayColourBox"));
    // Each item holds its colour as data, so findData below matches the options' colour by value
    // and choices() reads it back with currentData.
    for (const varno::NamedColour& named : varno::kOverlayColours) {
        overlayColour_->addItem(QString::fromLatin1(named.name.data(),
                                                    static_cast<qsizetype>(named.name.size())),
                                named.colour);
    }
    // A colour written into the options file by hand is offered as it is.
    int shown = overlayColour_->findData(choices.overlayColour);
    // An unknown colour is appended as one more item named by its hex text, and that last index is
    // selected, so accepting the dialog returns the same colour.
    if (shown < 0) {
        overlayColour_->addItem(QString::fromStdString(varno::ColourHexText(choices.overlayColour)),
                                choices.overlayColour);
        shown = overlayColour_->count() - 1;
    }
    overlayColour_->setCurrentIndex(shown);
    form->addRow(QStringLiteral("Grid and compass colour:"), overlayColour_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &SunOrientationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SunOrientationDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// The latitude and longitude matter only for an alt-azimuth mount, so they can be edited only
// while that box is checked.
void SunOrientationDialog::ShowSiteEnabled() {
    latitude_->setEnabled(altAzimuth_->isChecked());
    longitude_->setEnabled(altAzimuth_->isChecked());
}

// The choices start from the given ones and take every shown control's value over them, including
// the latitude and longitude of disabled boxes.
varno::SunChoices SunOrientationDialog::choices() const {
    varno::SunChoices choices = given_;
    choices.time = time_->text().trimmed().toStdString();
    choices.northUp = northUp_->isChecked();
    choices.cameraAngle = cameraAngle_->value();
    choices.altAzimuth = altAzimuth_->isChecked();
    choices.latitude = latitude_->value();
    choices.longitude = longitude_->value();
    choices.gridStep = gridStep_->value();
    choices.compassNorth =
        compassNorth_->currentIndex() == 1 ? varno::CompassNorth::Solar : varno::CompassNorth::Celestial;
    // The data is the colour's int for every item, the listed ones as well as an added
    // hand-written one.
    choices.overlayColour = overlayColour_->currentData().toInt();
    return choices;
}

// The time is trimmed exactly as choices() trims it, so the text checked here is the text
// returned.
void SunOrientationDialog::accept() {
    const QString typed = time_->text().trimmed();
    // A non-empty time that does not parse keeps the dialog open, shows the fault under the time
    // and puts the focus back in the time box; an empty time always passes.
    if (!typed.isEmpty() && !varno::ParseIsoTime(typed.toStdString())) {
        timeFault_->setText(QStringLiteral("'%1' is no date and time such as 2024-05-03T08:15:00Z")
                                .arg(typed));
        timeFault_->show();
        time_->setFocus();
        return;
    }
    QDialog::accept();
}
// NOLINTEND(cppcoreguidelines-owning-memory)
