// The main window's newer output choices: the Sun's orientation (north up, grid, compass) and
// the framing (exact centre, radius, sampler, anchored texts). "Create Image" hands them to
// the tool's road, so the window's output is the one `varno create` makes.
#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <utility>

#include "FileSystemNames.h"
#include "ImageControl.h"
#include "OutputFramingDialog.h"
#include "SunOrientationDialog.h"
#include "Unit1.h"
#include "Unit2/AnyDepth.h"
#include "Unit2/FramingOptionsText.h"
#include "Unit2/OutputPlace.h"
#include "batch/SunCommand.h"
#include "batch/WindowRoad.h"
#include "platform/WaitCursor.h"
#include "ui_Unit1.h"

namespace {

QString SourceText(varno::TimeSource source) {
    switch (source) {
    case varno::TimeSource::Given:
        return QStringLiteral("typed above");
    case varno::TimeSource::Fits:
        return QStringLiteral("from the FITS header");
    case varno::TimeSource::Exif:
        return QStringLiteral("from the EXIF header");
    case varno::TimeSource::Name:
        return QStringLiteral("from the file name");
    case varno::TimeSource::Mtime:
        return QStringLiteral("from the file's time");
    }
    return {};
}

}  // namespace

void TForm1::LoadChosenOptions() {
    Sun = varno::SunChoicesOf(Options);
    Framing = varno::FramingOptionsOf(Options);
    TextsStyle = varno::TextStyleOf(Options);
    Grid1->setChecked(Sun.grid);
    Compass1->setChecked(Sun.compass);
}

bool TForm1::UsesChosenRoad() const {
    return Sun.needsEphemeris() || !varno::batch::OutputChoices{Framing, TextsStyle, {}}.plain();
}

QString TForm1::PictureTimeText() const {
    if (openedPicture_.isEmpty()) {
        return QStringLiteral("no picture is open");
    }
    // Without the typed time: what the picture itself tells.
    const std::optional<varno::ObservationTime> time = varno::batch::FileObservationTime(
        ToFileSystem(openedPicture_), std::nullopt, openedFacts_);
    if (!time) {
        return QStringLiteral("no time");
    }
    QString text = QString::fromStdString(varno::IsoTimeText(time->utcSeconds)) +
                   QStringLiteral(", ") + SourceText(time->source);
    if (!time->note.empty()) {
        text += QStringLiteral(" (") + QString::fromStdString(time->note) + QLatin1Char(')');
    }
    return text;
}

void TForm1::SunOrientation1Click() {
    SunOrientationDialog dialog(Sun, PictureTimeText(), this);
    dialogs_.ShowModal(dialog);
    if (dialog.result() != QDialog::Accepted) {
        return;
    }
    Sun = dialog.choices();
    varno::StoreSunChoices(Options, Sun);
}

void TForm1::OutputFraming1Click() {
    OutputFramingDialog dialog(Framing, TextsStyle, this);
    dialogs_.ShowModal(dialog);
    if (dialog.result() != QDialog::Accepted) {
        return;
    }
    Framing = dialog.framing();
    TextsStyle = dialog.textStyle();
    varno::StoreFramingOptions(Options, Framing);
    varno::StoreTextStyle(Options, TextsStyle);
}

void TForm1::Grid1Click() {
    Sun.grid = Grid1->isChecked();
    varno::StoreSunChoices(Options, Sun);
    // Drawn on the output only: an output on show is made again with or without it.
    if (!ui->Image2->isHidden() && ui->Button1->isEnabled()) {
        RemakeOutput();
    }
}

void TForm1::Compass1Click() {
    Sun.compass = Compass1->isChecked();
    varno::StoreSunChoices(Options, Sun);
    if (!ui->Image2->isHidden() && ui->Button1->isEnabled()) {
        RemakeOutput();
    }
}

varno::PictureAnalysis TForm1::ReferenceAnalysis() const {
    // The fit the output is cut with: set by hand, or found in the reference picture.
    varno::PictureAnalysis analysis = referenceAnalysis_;
    if (!WorkingHoldsOutput) {
        analysis.fit = DiskFit;
    } else if (pictureHandFit_) {
        analysis.fit = *pictureHandFit_;
    }
    return analysis;
}

void TForm1::CreateChosenImage() {
    varno::batch::WindowCreation creation;
    creation.reference = ui->Image3->pixels();
    creation.analysis = ReferenceAnalysis();
    creation.presses = rotationPresses_;
    varno::OutputOptions& options = creation.options;
    options.frame = {XSize, YSize, BorderOn, BorderWidth, BorderColour};
    options.texts = CornerTexts;
    options.textColour = TextColour;
    options.sampler = ui->RadioButton11->isChecked() ? varno::Sampler::NearestNeighbour
                                                     : varno::Sampler::Bilinear;
    options.showPoints = ui->Points1->isChecked();
    options.showCircle = ui->Circle1->isChecked();
    creation.choices = {Framing, TextsStyle, {}};
    // The turns and the framing in one resampling, as the tool makes them; a fit set by hand
    // after the presses was set on the turned picture, which is then framed around it.
    if (Framing.exact() && beforePresses_ && !pictureHandFit_) {
        creation.reference = beforePresses_->picture;
        creation.analysis = beforePresses_->analysis;
        creation.presses.clear();
        creation.choices.pressed = beforePresses_->turn;
    }
    creation.sun = Sun;
    if (Sun.needsEphemeris()) {
        creation.time = varno::batch::FileObservationTime(
            ToFileSystem(openedPicture_), varno::batch::SunRequestOf(Sun).time, openedFacts_);
    }
    creation.finder =
        PreciseFinder1->isChecked() ? varno::Finder::Precise : varno::Finder::Classic;
    const int pictureWidth = varno::WidthOf(creation.reference);
    const int pictureHeight = varno::HeightOf(creation.reference);
    varno::batch::WindowOutput made = varno::batch::CreateWindowOutput(std::move(creation));
    varno::batch::ChosenOutput& chosen = made.chosen;
    if (chosen.created.refusal) {
        dialogs_.ShowStopMessage(this, QStringLiteral("Create"),
                                 QString::fromStdString(*chosen.created.refusal));
        return;
    }
    varno::PicturePixels& output = chosen.created.output;
    const varno::ImagePlace place = varno::ShownOutputPlace(
        pictureWidth, pictureHeight, varno::WidthOf(output), varno::HeightOf(output));
    ShowOutput(std::move(output), place);
    ShowOutputNote(chosen.cutTexts, made.timeNote);
}

void TForm1::ShowOutputNote(const std::array<bool, 4>& cutTexts, const std::string& timeNote) {
    const QString note = QString::fromStdString(varno::batch::OutputNote(cutTexts, timeNote));
    OutputNoteLabel->setText(note);
    OutputNoteLabel->setToolTip(note);
    OutputNoteLabel->setVisible(!note.isEmpty());
}
