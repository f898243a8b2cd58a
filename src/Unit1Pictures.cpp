// The main window's road of a picture: opening it, the overlays, turning it, creating the
// output and saving it. Each handler calls the core and the platform edge in its order.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "FileSystemNames.h"
#include "ImageControl.h"
#include "Unit1.h"
#include "Unit2/AnyDepth.h"
#include "Unit2/DiskAnalysis.h"
#include "Unit2/FileNameSplit.h"
#include "Unit2/ImageLabels.h"
#include "Unit2/OutputCut.h"
#include "Unit2/OutputProposal.h"
#include "Unit2/Overlays.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/RotationPlan.h"
#include "Unit2/WindowFitting.h"
#include "WindowGeometry.h"
#include "platform/CornerTextDrawing.h"
#include "platform/ErrorBox.h"
#include "platform/LocaleNumbers.h"
#include "platform/OutputCreation.h"
#include "platform/PictureFile.h"
#include "platform/WaitCursor.h"
#include "ui_Unit1.h"

namespace {

QString ApplicationTitle() {
    return QString::fromUtf8(varno::kApplicationTitle.data(),
                             static_cast<qsizetype>(varno::kApplicationTitle.size()));
}

QString TitleWithFile(const std::string& fileName) {
    return ApplicationTitle() + QStringLiteral(" - ") + FromFileSystem(fileName);
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TForm1::SetPicture(ImageControl& image, varno::PicturePixels picture) {
    image.resize(varno::WidthOf(picture), varno::HeightOf(picture));
    image.setPicture(std::move(picture));
}

void TForm1::Open1Click() {
    // What was on show, to be shown again when the chosen file cannot be opened.
    const bool outputShown = !ui->Image2->isHidden();
    const bool workingShown = !ui->Image1->isHidden();
    const bool saveEnabled = ui->Save1->isEnabled();
    ui->Image2->hide();
    ui->Image3->hide();
    ui->Save1->setEnabled(false);
    ui->SaveAs1->setEnabled(false);
    OpenDialog1.Title = QStringLiteral("Solar Image");
    const std::optional<QString> chosen = dialogs_.AskOpenFileName(this, OpenDialog1);
    if (!chosen) {
        return;
    }
    const varno::WaitCursor wait;
    const varno::SplitName name = varno::SplitOpenFileName(ToFileSystem(*chosen));
    OpenDirectory = name.Directory;
    OpenFileName = name.FileName;
    // A failure leaves the former picture (or its output) on show with its figures, and the
    // caption as it was: never a blank view beside the figures of a picture not shown.
    std::optional<varno::Picture> picture;
    try {
        picture = varno::OpenPicture(*chosen);
    } catch (...) {
        ui->Image2->setVisible(outputShown);
        ui->Image1->setVisible(workingShown);
        ui->Save1->setEnabled(saveEnabled);
        ui->SaveAs1->setEnabled(saveEnabled);
        throw;
    }
    ui->Image1->hide();
    ShowLoadedPicture(*picture, *chosen);
}

void TForm1::OpenPictureFile(const QString& fileName) {
    const varno::WaitCursor wait;
    // Loaded before anything changes: a file that fails leaves the picture on show as it is.
    const varno::Picture picture = varno::OpenPicture(fileName);
    ui->Image2->hide();
    ui->Image3->hide();
    ui->Save1->setEnabled(false);
    ui->SaveAs1->setEnabled(false);
    ui->Image1->hide();
    const varno::SplitName name = varno::SplitOpenFileName(ToFileSystem(fileName));
    OpenDirectory = name.Directory;
    OpenFileName = name.FileName;
    ShowLoadedPicture(picture, fileName);
}

void TForm1::ShowLoadedPicture(const varno::Picture& opened, const QString& fileName) {
    const varno::PicturePixels& picture = opened.pixels;
    const int width = opened.width();
    const int height = opened.height();
    // Only now is there a picture for "Create Image" and "Rotate Image" to work on.
    ui->Button1->setEnabled(true);
    ui->Button2->setEnabled(true);
    OpenDialog1.InitialDirectory = FromFileSystem(OpenDirectory);
    // A bitmap file keeps the caption as it always was; other files say what they held.
    setWindowTitle(opened.source.format == "BMP"
                       ? TitleWithFile(OpenFileName)
                       : TitleWithFile(OpenFileName) + QStringLiteral(" (") +
                             QString::fromStdString(varno::PictureKindText(opened.source)) +
                             QLatin1Char(')'));
    ApplyWindowFit(*this, *ui->FormScrollArea,
                   varno::FitMainWindow(width, height, ScreenWidth, ScreenHeight));
    workingPlace_ = {varno::WorkingImageLeft(ui->GroupBox2->x(), ui->GroupBox2->width()),
                     varno::WorkingImageTop(height)};
    ui->Image1->move(workingPlace_.Left, workingPlace_.Top);
    // The former marked picture's pixel store is used again when the new picture has its size.
    varno::PicturePixels spareStore = WorkingHoldsOutput
                                          ? std::exchange(MarkedPicture, varno::Image())
                                          : ui->Image1->takePicture();
    WorkingHoldsOutput = false;
    SetPicture(*ui->Image1, picture);
    SetPicture(*ui->Image4, picture);
    AnalyseWorkingImage();
    SetPicture(*ui->Image3, picture);
    UnmarkWorkingImage(std::move(spareStore));
    DrawCheckedOverlays();
    ui->Image1->show();
    // Marks of the former picture's fit have nothing left to follow.
    marksTimer_.stop();
    marksPending_ = false;
    ++pictureNumber_;
    pictureHandFit_.reset();
    openedFacts_ = opened.facts;
    beforePresses_.reset();
    OutputNoteLabel->hide();
    rotationPresses_.clear();
    openedPicture_ = fileName;
    RememberRecentPicture(fileName);
    LayoutPictures();
}

void TForm1::AnalyseWorkingImage() {
    // A coloured picture is analysed through its grey version; the picture keeps its colours.
    const varno::Finder finder =
        PreciseFinder1->isChecked() ? varno::Finder::Precise : varno::Finder::Classic;
    const varno::CheckedAnalysis checked = varno::AnalyseWithFinder(ui->Image1->pixels(), finder);
    const varno::PictureAnalysis& analysis = checked.analysis;
    FoundQuality = checked.quality;
    RejectedLimbPoints.clear();
    for (const varno::LimbPoint& point : checked.limbPoints) {
        if (!point.kept) {
            RejectedLimbPoints.push_back({point.x, point.y});
        }
    }
    EdgeTable = analysis.table;
    DiskFit = analysis.fit;
    if (!WorkingHoldsOutput) {
        referenceAnalysis_ = analysis;
    }
    FoundFit = analysis.fit;
    FitSetByHand = false;
    FoundFit1->setEnabled(false);
    ShowFitQuality();
    ShowRejectedPoints();
    if (!analysis.found) {
        dialogs_.ShowStopMessage(this, QStringLiteral("Varno Creator Error Message"),
                                 Text(varno::kNoDiskFound));
    }
    ShowImageLabels();
}

void TForm1::ShowImageLabels() {
    const varno::ImageLabelTexts texts =
        varno::UpdateImageLabels(ui->Image1->pictureWidth(), ui->Image1->pictureHeight(), DiskFit,
                                 varno::LocaleDecimalSeparator());
    ui->Label4->setText(QString::fromStdString(texts.Label4));
    ui->Label5->setText(QString::fromStdString(texts.Label5));
    ui->Label1->setText(QString::fromStdString(texts.Label1));
    ui->Label2->setText(QString::fromStdString(texts.Label2));
    ui->Label3->setText(QString::fromStdString(texts.Label3));
    ui->Label12->setText(QString::fromStdString(texts.Label12));
}

void TForm1::UnmarkWorkingImage(varno::PicturePixels spareStore) {
    // The first time for a picture the working image gets a pixel store of its own (the
    // reference and scratch images share theirs), so that no mark costs a copy of the picture.
    const varno::PicturePixels& reference = ui->Image3->pixels();
    varno::PixelRect marked = std::exchange(MarkedArea, varno::PixelRect());
    ui->Image1->drawOnPixels([&](varno::PicturePixels& working) {
        if (varno::WidthOf(spareStore) > 0 && varno::HeightOf(spareStore) > 0) {
            working = std::move(spareStore);
            marked = {0, 0, varno::WidthOf(reference), varno::HeightOf(reference)};
        }
        return varno::RestoreMarkedArea(working, reference, marked);
    });
}

void TForm1::DrawOverlay(Overlay overlay) {
    ui->Image1->drawOnPixels([this, overlay](varno::PicturePixels& working) {
        const varno::PixelRect drawn = overlay == Overlay::Points
                                           ? varno::DrawEdgeCrosses(working, EdgeTable)
                                           : varno::DrawFittedCircle(working, DiskFit);
        MarkedArea = MarkedArea.united(drawn);
        return drawn;
    });
}

void TForm1::DrawCheckedOverlays() {
    // Crosses first, so the circle lies over them.
    if (ui->Points1->isChecked()) {
        DrawOverlay(Overlay::Points);
    }
    if (ui->Circle1->isChecked()) {
        DrawOverlay(Overlay::Circle);
    }
}

void TForm1::Points1Click() {
    OverlaySwitched(ui->Points1->isChecked(), Overlay::Points);
    ShowRejectedPoints();
}

void TForm1::ShowRejectedPoints() {
    // On the working picture only: the output's own analysis has points of its own.
    ui->Image1->setScreenMarks(ui->Points1->isChecked() && !WorkingHoldsOutput
                                   ? RejectedLimbPoints
                                   : std::vector<varno::PicturePoint>());
}

void TForm1::PreciseFinder1Click() {
    Options.set(varno::option_keys::kFinder,
                varno::FinderWord(PreciseFinder1->isChecked() ? varno::Finder::Precise
                                                              : varno::Finder::Classic));
    // The picture on show is analysed again by the finder now chosen (and its output cut
    // again from that fit).
    if (ui->Button1->isEnabled()) {
        RemakeOutput();
    }
}

void TForm1::Circle1Click() {
    OverlaySwitched(ui->Circle1->isChecked(), Overlay::Circle);
    ShowGuide();
}

void TForm1::OverlaySwitched(bool switchedOn, Overlay overlay) {
    FlushMarks();
    // Before any picture the mark only takes effect at the next opening.
    if (!ui->Button1->isEnabled()) {
        return;
    }
    // The output is cut from the picture with the marks it had: cutting it again from the
    // unmarked picture is the only way to show exactly the marks now checked.
    if (WorkingHoldsOutput || !ui->Image2->isHidden()) {
        RemakeOutput();
        return;
    }
    if (switchedOn) {
        // Painted over what the working image shows, so the last one switched on lies on top.
        DrawOverlay(overlay);
        return;
    }
    const varno::WaitCursor wait;
    UnmarkWorkingImage();
    // Only the other overlay is still checked.
    DrawCheckedOverlays();
}

void TForm1::RemakeOutput() {
    const varno::WaitCursor wait;
    if (WorkingHoldsOutput) {
        SetPicture(*ui->Image1, std::exchange(MarkedPicture, varno::Image()));
        WorkingHoldsOutput = false;
    }
    // The whole reference picture, unmarked.
    UnmarkWorkingImage();
    AnalyseWorkingImage();
    // A fit set by hand on this picture is what its output was cut with.
    if (pictureHandFit_) {
        DiskFit = *pictureHandFit_;
        FitSetByHand = true;
        FoundFit1->setEnabled(true);
        ShowImageLabels();
        ShowFitQuality();
    }
    DrawCheckedOverlays();
    LayoutPictures();
    // After a cancelled opening nothing is on show: the next "Create Image" cuts the picture
    // with the marks now checked.
    if (!ui->Image2->isHidden()) {
        CreateImage();
    }
}

void TForm1::Button1Click() {
    CreateImage();
}

void TForm1::CreateImage() {
    FlushMarks();
    setWindowTitle(ApplicationTitle());
    // Also when the size is refused: turning is over once an output has been asked for.
    ui->Button2->setEnabled(false);
    const varno::WaitCursor wait;
    if (UsesChosenRoad()) {
        CreateChosenImage();
        return;
    }
    const varno::OutputFrame frame{XSize, YSize, BorderOn, BorderWidth, BorderColour};
    const varno::AnyOutputCut cut =
        varno::CreateOutputImage(ui->Image1->pixels(), DiskFit, frame, CornerTexts, TextColour);
    if (cut.refusal) {
        dialogs_.ShowStopMessage(this, QStringLiteral("Create"), Text(*cut.refusal));
        return;
    }
    ShowOutput(cut.output, {cut.left, cut.top});
    ShowOutputNote(varno::CutCornerTexts(varno::WidthOf(cut.output),
                                         varno::HeightOf(cut.output), CornerTexts, {}),
                   {});
}

void TForm1::ShowOutput(varno::PicturePixels output, varno::ImagePlace place) {
    ui->Save1->setEnabled(true);
    ui->SaveAs1->setEnabled(true);
    outputPlace_ = place;
    ui->Image2->move(place.Left, place.Top);
    SetPicture(*ui->Image2, output);
    ui->Image1->hide();
    ui->Image2->show();
    // The next press cuts from this output, around the disk found in it; the marked picture
    // waits for the next change of an overlay.
    if (!WorkingHoldsOutput) {
        MarkedPicture = ui->Image1->takePicture();
    }
    SetPicture(*ui->Image1, std::move(output));
    WorkingHoldsOutput = true;
    AnalyseWorkingImage();
    LayoutPictures();
}

void TForm1::Button2Click() {
    RotateImage();
}

void TForm1::RotateImage() {
    FlushMarks();
    const varno::WaitCursor wait;
    const varno::RotationMode mode = ui->RadioButton7->isChecked()   ? varno::RotationMode::Flip
                                     : ui->RadioButton8->isChecked() ? varno::RotationMode::Mirror
                                                                     : varno::RotationMode::None;
    if (rotationPresses_.empty()) {
        beforePresses_ = {ui->Image3->pixels(), referenceAnalysis_, {}};
        beforePresses_->analysis.fit = DiskFit;
    }
    beforePresses_->turn =
        varno::FollowedBy(beforePresses_->turn, varno::FramingTurnOf(mode, RotationAngle));
    const varno::RotationPlan plan = varno::PlanRotation(mode, RotationAngle);
    // The sky of the picture turns with it, for north up and the grid.
    rotationPresses_.push_back(plan);
    if (plan.angleChanged) {
        RotationAngle = plan.angle;
        ShowRotationAngle();
    }
    const varno::Sampler sampler = ui->RadioButton11->isChecked() ? varno::Sampler::NearestNeighbour
                                                                  : varno::Sampler::Bilinear;
    // Every press turns the unmarked picture; an angle of 0 gives it back as it is.
    const varno::PicturePixels turned =
        varno::ApplyRotationPlan(ui->Image3->pixels(), plan, DiskFit, sampler);
    const int turnedWidth = varno::WidthOf(turned);
    const int turnedHeight = varno::HeightOf(turned);
    if (plan.residual) {
        SetPicture(*ui->Image4, turned);
    }
    SetPicture(*ui->Image3, turned);
    SetPicture(*ui->Image1, turned);
    pictureHandFit_.reset();
    UnmarkWorkingImage();
    if (plan.turnsAQuarter() && turnedWidth != turnedHeight) {
        // The working image keeps its place; only the window follows the new shape.
        ApplyWindowFit(*this, *ui->FormScrollArea,
                       varno::FitMainWindow(turnedWidth, turnedHeight, ScreenWidth, ScreenHeight));
    }
    AnalyseWorkingImage();
    DrawCheckedOverlays();
    LayoutPictures();
}

void TForm1::SaveAs1Click() {
    // The output of another picture than the one last saved gets a name of its own to start
    // from: its input's name with "_out".
    varno::FileDialogRequest request = SaveDialog1;
    if (savedPictureNumber_ != pictureNumber_ && !openedPicture_.isEmpty()) {
        const QFileInfo input(openedPicture_);
        const QString directory =
            SaveDirectory.empty() ? input.absolutePath() : FromFileSystem(SaveDirectory);
        request.FileName = QDir(directory).filePath(
            QString::fromStdString(varno::ProposedOutputName(input.fileName().toStdString())));
    }
    const std::optional<QString> chosen = dialogs_.AskSaveFileName(this, request);
    if (!chosen) {
        return;
    }
    // The dialog keeps the name for "&Save", even when writing fails.
    SaveDialog1.FileName = *chosen;
    const varno::SplitName name = varno::SplitSaveFileName(ToFileSystem(*chosen));
    SaveDirectory = name.Directory;
    SaveFileName = name.FileName;
    setWindowTitle(TitleWithFile(SaveFileName));
    savedPictureNumber_ = pictureNumber_;
    // Written beside the file and renamed over it: a failure leaves a former file intact.
    SaveOutput(*chosen);
    SaveDialog1.InitialDirectory = FromFileSystem(SaveDirectory);
}

void TForm1::Save1Click() {
    // A name chosen for another picture's output is never written over without asking.
    if (SaveFileName.empty() || savedPictureNumber_ != pictureNumber_) {
        SaveAs1Click();
        return;
    }
    SaveOutput(SaveDialog1.FileName);
}

void TForm1::SaveOutput(const QString& fileName) {
    // The type of the name's extension; a name without a picture extension is a bitmap file.
    varno::SaveOptions options;
    options.disk = DiskFit;
    varno::SavePicture(fileName, ui->Image2->pixels(),
                       varno::FormatOfFileName(fileName).value_or(varno::PictureFormat::Bmp),
                       options);
}
