// The main window's picture view: the zoom, the places of the working and the output image in
// the view, panning, and the disk's fit set by hand with the pointer and the arrow keys.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>

#include "ImageControl.h"
#include "Unit1.h"
#include "Unit2/HandFit.h"
#include "Unit2/OptionsText.h"
#include "Unit2/PictureView.h"
#include "Unit2/WindowFitting.h"
#include "platform/ErrorBox.h"
#include "platform/WaitCursor.h"
#include "ui_Unit1.h"

namespace {

// How near, in screen pixels, a press must come to the centre or the rim to take hold of it.
constexpr double kHandleReach = 6.0;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
constexpr int kWheelPan = 60;  // screen pixels a notch pans

void Place(ImageControl& image, const varno::PicturePlacement& placement) {
    image.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
    image.setView(placement.Scale, image.offsetX(), image.offsetY());
}

}  // namespace

varno::PictureArea TForm1::PictureAreaNow() const {
    const QSize view = ui->FormScrollArea->viewport()->size();
    varno::PictureArea area;
    area.Left = varno::WorkingImageLeft(ui->GroupBox2->x(), ui->GroupBox2->width());
    area.Top = 8;
    area.Right = view.width();
    area.Bottom = view.height();
    return area;
}

void TForm1::LayoutPictures() {
    // Before the first picture the image controls are the program's own business (and the
    // tests'); afterwards the view decides their places.
    if (pictureNumber_ == 0) {
        return;
    }
    const varno::PictureArea area = PictureAreaNow();
    const std::pair<ImageControl*, varno::ImagePlace> images[] = {{ui->Image1, workingPlace_},
                                                                  {ui->Image2, outputPlace_}};
    for (const auto& [image, place] : images) {
        const varno::Image& picture = image->picture();
        if (!picture.empty()) {
            Place(*image, varno::PlacePicture(picture.width(), picture.height(), place.Left,
                                              place.Top, ViewZoom, area));
        }
    }
    FitToWindow1->setChecked(ViewZoom.Fit);
    ShowGuide();
}

void TForm1::SetZoom(varno::ZoomChoice zoom) {
    ViewZoom = zoom;
    Options.set(varno::option_keys::kZoom, varno::ZoomWord(zoom));
    LayoutPictures();
}

void TForm1::FitToWindow1Click() {
    SetZoom({});
}

void TForm1::ActualSize1Click() {
    ZoomTo([](double) { return varno::ZoomChoice{false, 1.0}; }, std::nullopt);
}

void TForm1::ZoomIn1Click() {
    ZoomBy(true, std::nullopt);
}

void TForm1::ZoomOut1Click() {
    ZoomBy(false, std::nullopt);
}

void TForm1::ZoomBy(bool in, std::optional<QPoint> anchor) {
    ZoomTo(in ? varno::ZoomIn : varno::ZoomOut, anchor);
}

void TForm1::ZoomTo(const std::function<varno::ZoomChoice(double)>& choose,
                    std::optional<QPoint> anchor) {
    ImageControl* shown = !ui->Image2->isHidden() ? ui->Image2 : ui->Image1;
    const double before = shown->isHidden() || shown->picture().empty()
                              ? (ViewZoom.Fit ? 1.0 : ViewZoom.Scale)
                              : shown->scale();
    const QPoint at = anchor.value_or(shown->rect().center());
    const QPoint atOnScreen = shown->mapToGlobal(at);
    const varno::PicturePoint held =
        varno::ViewToPicture(at.x(), at.y(), before, shown->offsetX(), shown->offsetY());
    SetZoom(choose(before));
    if (shown->picture().empty()) {
        return;
    }
    // The picture point under the pointer (or the middle) stays where it was.
    const QPoint atNow = shown->mapFromGlobal(atOnScreen);
    shown->setView(shown->scale(), varno::AnchoredOffset(held.X, shown->scale(), atNow.x()),
                   varno::AnchoredOffset(held.Y, shown->scale(), atNow.y()));
}

bool TForm1::CanSetFitByHand() const {
    return pictureNumber_ > 0 && !WorkingHoldsOutput && !ui->Image1->isHidden() &&
           ui->Circle1->isChecked();
}

void TForm1::SetFitByHand(const varno::DiskFit& fit, bool redrawMarks) {
    DiskFit = fit;
    FitSetByHand = true;
    pictureHandFit_ = fit;
    FoundFit1->setEnabled(true);
    ShowImageLabels();
    ShowFitQuality();
    if (redrawMarks) {
        RedrawMarks();
    }
    ShowGuide();
}

void TForm1::RedrawMarks() {
    // The marks of the picture follow the fit: "Create Image" cuts them with it.
    marksTimer_.stop();
    marksPending_ = false;
    const varno::WaitCursor wait;
    UnmarkWorkingImage();
    DrawCheckedOverlays();
}

void TForm1::RedrawMarksSoon() {
    // A key held down repeats faster than a large picture is marked afresh: the marks follow
    // once the keys rest, the view's own circle meanwhile.
    marksPending_ = true;
    marksTimer_.start();
}

void TForm1::FlushMarks() {
    if (marksPending_) {
        RedrawMarks();
    }
}

void TForm1::FoundFit1Click() {
    if (!FitSetByHand) {
        return;
    }
    DiskFit = FoundFit;
    FitSetByHand = false;
    pictureHandFit_.reset();
    FoundFit1->setEnabled(false);
    ShowImageLabels();
    ShowFitQuality();
    if (!WorkingHoldsOutput && pictureNumber_ > 0) {
        RedrawMarks();
    }
    ShowGuide();
}

void TForm1::ShowFitQuality() {
    // The finder's own word on the fit takes this place when the fit was found.
    if (FitSetByHand) {
        ui->QualityLabel->setText(QStringLiteral("set by hand"));
        ui->QualityLabel->setToolTip(QString());
        return;
    }
    // The verdict in the label, the figures behind it in its tip.
    ui->QualityLabel->setText(
        ui->Button1->isEnabled()
            ? QString::fromUtf8(
                  varno::VerdictWord(FoundQuality.verdict).data(),
                  static_cast<qsizetype>(varno::VerdictWord(FoundQuality.verdict).size()))
            : QString());
    ui->QualityLabel->setToolTip(ui->Button1->isEnabled()
                                     ? QString::fromStdString(varno::FitQualityText(FoundQuality))
                                     : QString());
}

void TForm1::ShowGuide() {
    // The picture's own circle is a line one picture pixel wide; made smaller it fades, and
    // while it is dragged the picture is not drawn afresh, so the view draws it as well.
    const bool dragging = heldHandle_ != varno::FitHandle::None;
    const bool reduced = ui->Image1->scale() < 1.0;
    const bool shown = CanSetFitByHand() && (dragging || reduced || marksPending_);
    ui->Image1->setGuide(shown ? std::optional<varno::DiskFit>(DiskFit) : std::nullopt);
}

bool TForm1::PictureEvent(ImageControl& image, QEvent* event) {
    const auto pictureAt = [&image](QPointF at) {
        return varno::ViewToPicture(at.x(), at.y(), image.scale(), image.offsetX(),
                                    image.offsetY());
    };
    const bool working = &image == ui->Image1;
    switch (event->type()) {
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint delta = wheel->angleDelta();
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (delta.y() != 0) {
                    ZoomBy(delta.y() > 0, wheel->position().toPoint());
                }
                return true;
            }
            // Shift turns the wheel's roll into a move across.
            const bool across = (wheel->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
            const int roll = across ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y();
            const int step = -roll * kWheelPan / kWheelNotch;
            image.setView(image.scale(), image.offsetX() + (across ? step : 0),
                          image.offsetY() + (across ? 0 : step));
            return true;
        }
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            if (working && CanSetFitByHand()) {
                const varno::PicturePoint at = pictureAt(mouse->position());
                heldHandle_ = varno::HandleAt(DiskFit, at, kHandleReach / image.scale());
                if (heldHandle_ != varno::FitHandle::None) {
                    heldAt_ = at;
                    heldFit_ = DiskFit;
                    ShowGuide();
                    return true;
                }
            }
            panFrom_ = mouse->position().toPoint() + QPoint(image.offsetX(), image.offsetY());
            return true;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (heldHandle_ != varno::FitHandle::None) {
                SetFitByHand(
                    varno::DraggedFit(heldFit_, heldHandle_, heldAt_, pictureAt(mouse->position())),
                    false);
                return true;
            }
            if (panFrom_) {
                const QPoint offset = *panFrom_ - mouse->position().toPoint();
                image.setView(image.scale(), offset.x(), offset.y());
                return true;
            }
            // Show what a press would take hold of.
            Qt::CursorShape shape = Qt::ArrowCursor;
            if (working && CanSetFitByHand()) {
                switch (varno::HandleAt(DiskFit, pictureAt(mouse->position()),
                                        kHandleReach / image.scale())) {
                    case varno::FitHandle::Centre:
                        shape = Qt::SizeAllCursor;
                        break;
                    case varno::FitHandle::Rim:
                        shape = Qt::CrossCursor;
                        break;
                    case varno::FitHandle::None:
                        break;
                }
            }
            image.setCursor(shape);
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            panFrom_.reset();
            if (heldHandle_ != varno::FitHandle::None) {
                const varno::DiskFit dropped =
                    varno::DraggedFit(heldFit_, heldHandle_, heldAt_, pictureAt(mouse->position()));
                heldHandle_ = varno::FitHandle::None;
                if (dropped != heldFit_) {
                    SetFitByHand(dropped, true);
                } else {
                    ShowGuide();
                }
            }
            return true;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            int dx = 0;
            int dy = 0;
            switch (key->key()) {
                case Qt::Key_Left:
                    dx = -1;
                    break;
                case Qt::Key_Right:
                    dx = 1;
                    break;
                case Qt::Key_Up:
                    dy = -1;
                    break;
                case Qt::Key_Down:
                    dy = 1;
                    break;
                default:
                    return false;
            }
            if (!working || !CanSetFitByHand()) {
                return false;
            }
            // Shift: tenths of a pixel; Ctrl: the radius instead of the centre.
            const double step = (key->modifiers() & Qt::ShiftModifier) ? 0.1 : 1.0;
            const bool radius = (key->modifiers() & Qt::ControlModifier) != 0;
            SetFitByHand(varno::NudgedFit(DiskFit, dx, dy, radius, step), false);
            RedrawMarksSoon();
            ShowGuide();
            return true;
        }
        default:
            return false;
    }
}
