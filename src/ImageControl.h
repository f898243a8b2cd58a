// An image control of a window: shows one picture at its top-left corner, 1:1 or scaled, and
// the part of it the view's offset selects.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class QPainter;
#include <functional>
#include <optional>
#include <vector>

#include "Unit2/DiskTypes.h"
#include "Unit2/Image.h"
#include "Unit2/Picture.h"
#include "Unit2/PictureView.h"
#include "Unit2/PixelRect.h"

// Holds a copy of the picture it shows (pictures share their pixels until written, so this costs
// no pixel copy) and paints straight from those pixels; a deep picture is shown through an
// 8-bit copy that follows every drawing. Whoever draws on the picture gives the control the new
// picture afterwards; the control never writes it.
class ImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit ImageControl(QWidget* parent = nullptr);

    // The 8-bit pixels on show: the picture itself, or the 8-bit view of a deep one.
    const varno::Image& picture() const;
    // The picture at its own depth.
    const varno::PicturePixels& pixels() const { return picture_; }
    int pictureWidth() const;
    int pictureHeight() const;

    // Shows a new picture and repaints the whole control.
    void setPicture(varno::Image picture);
    void setPicture(varno::PicturePixels picture);
    // Shows a new picture of which only `changed` differs from the former one, and repaints
    // just that rectangle.
    void setPicture(varno::PicturePixels picture, const QRect& changed);
    // Lets draw write into the picture the control shows, without a copy when no other picture
    // shares its pixels, and repaints only the rectangle draw says it wrote. The picture is
    // kept, drawn or not, if draw throws. drawOnPicture takes an 8-bit picture only.
    void drawOnPicture(const std::function<varno::PixelRect(varno::Image&)>& draw);
    void drawOnPixels(const std::function<varno::PixelRect(varno::PicturePixels&)>& draw);
    // Hands the picture over and shows nothing.
    varno::PicturePixels takePicture();
    // Drops the picture and its pixels.
    void clear();

    // How the picture is shown: scaled by `scale`, the shown picture's pixel (offsetX, offsetY)
    // at the control's top-left corner. Offsets are kept inside the shown picture.
    void setView(double scale, int offsetX, int offsetY);
    double scale() const { return scale_; }
    int offsetX() const { return offsetX_; }
    int offsetY() const { return offsetY_; }
    // A circle in picture pixels drawn over the picture as a thin line of the screen, or none:
    // the disk while it is dragged, and at scales below 1 where the picture's own mark thins.
    void setGuide(std::optional<varno::DiskFit> circle);
    // Points in picture pixels marked on the screen only, in a second colour: the limb points
    // a finder rejected.
    void setScreenMarks(std::vector<varno::PicturePoint> points);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Points view_ at the shown 8-bit pixels; Wrap leaves it empty in a hidden control, which
    // then wraps them when it is first painted.
    void WrapShownPixels();
    void Wrap();
    // Brings the 8-bit copy of a deep picture up to date inside area (all of it when empty).
    void RefreshShown(const varno::PixelRect* area);
    bool Unscaled() const { return scale_ == 1.0 && offsetX_ == 0 && offsetY_ == 0; }
    void PaintScaled(QPainter& painter, const QRect& area);
    void PaintGuide(QPainter& painter) const;
    void PaintScreenMarks(QPainter& painter) const;
    void RefreshReduced(const QRect& changed);

    varno::PicturePixels picture_;
    // The 8-bit copy of a deep picture; empty for an 8-bit one, which is shown as it is. A
    // hidden control (the reference and scratch pictures) makes it only when it is asked for:
    // a 24-megapixel picture's copy takes 96 MB.
    mutable varno::Image deepShown_;
    mutable bool deepShownStale_ = false;
    // Reads the shown pixels in place; reset whenever picture_ changes.
    QImage view_;
    double scale_ = 1.0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    // The picture made smaller for showing at a scale below 1; rebuilt when it is missing.
    QImage reduced_;
    // Picture pixels changed since reduced_ was made.
    QRect reducedStale_;
    std::optional<varno::DiskFit> guide_;
    std::vector<varno::PicturePoint> screenMarks_;
};
