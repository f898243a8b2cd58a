// Painting a picture of packed colours without converting it first, 1:1 or scaled.
#include "ImageControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "Unit2/AnyDepth.h"
#include "Unit2/PictureView.h"

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    // Every pixel the picture covers is painted; what lies beside it shows the window behind.
    setAttribute(Qt::WA_NoSystemBackground);
}

int ImageControl::pictureWidth() const {
    return varno::WidthOf(picture_);
}

int ImageControl::pictureHeight() const {
    return varno::HeightOf(picture_);
}

const varno::Image& ImageControl::picture() const {
    const auto* eight = std::get_if<varno::Image>(&picture_);
    if (eight != nullptr) {
        return *eight;
    }
    if (deepShownStale_) {
        deepShown_ = varno::ScreenPicture(picture_);
        deepShownStale_ = false;
    }
    return deepShown_;
}

void ImageControl::setPicture(varno::Image picture) {
    reduced_ = QImage();
    setPicture(varno::PicturePixels(std::move(picture)), rect());
}

void ImageControl::setPicture(varno::PicturePixels picture) {
    reduced_ = QImage();
    setPicture(std::move(picture), rect());
}

void ImageControl::setPicture(varno::PicturePixels picture, const QRect& changed) {
    view_ = QImage();
    if (varno::WidthOf(picture) != pictureWidth() || varno::HeightOf(picture) != pictureHeight()) {
        reduced_ = QImage();
    }
    picture_ = std::move(picture);
    RefreshShown(nullptr);
    Wrap();
    if (Unscaled()) {
        update(changed);
    } else {
        reducedStale_ |= changed;
        update();
    }
}

void ImageControl::drawOnPicture(const std::function<varno::PixelRect(varno::Image&)>& draw) {
    drawOnPixels([&draw](varno::PicturePixels& picture) {
        auto* eight = std::get_if<varno::Image>(&picture);
        if (eight == nullptr) {
            throw std::logic_error("An 8-bit drawing on a deep picture");
        }
        return draw(*eight);
    });
}

void ImageControl::drawOnPixels(
    const std::function<varno::PixelRect(varno::PicturePixels&)>& draw) {
    // The view points into the pixels without holding them; a picture that shares its pixels
    // gets a store of its own as draw writes it, and the view must not outlive the old one.
    view_ = QImage();
    varno::PixelRect changed;
    try {
        changed = draw(picture_);
    } catch (...) {
        RefreshShown(nullptr);
        Wrap();
        update();
        throw;
    }
    RefreshShown(&changed);
    Wrap();
    const QRect drawn(changed.left, changed.top, changed.width(), changed.height());
    if (Unscaled()) {
        update(drawn);
    } else {
        reducedStale_ |= drawn;
        update();
    }
}

varno::PicturePixels ImageControl::takePicture() {
    view_ = QImage();
    reduced_ = QImage();
    varno::PicturePixels picture = std::move(picture_);
    picture_ = varno::Image();
    deepShown_ = varno::Image();
    deepShownStale_ = false;
    update();
    return picture;
}

void ImageControl::clear() {
    setPicture(varno::Image());
}

void ImageControl::RefreshShown(const varno::PixelRect* area) {
    if (!std::holds_alternative<varno::DeepImage>(picture_)) {
        deepShown_ = varno::Image();
        deepShownStale_ = false;
        return;
    }
    if (!isVisible()) {
        deepShown_ = varno::Image();
        deepShownStale_ = true;
        return;
    }
    if (area == nullptr || deepShownStale_ || deepShown_.width() != pictureWidth() ||
        deepShown_.height() != pictureHeight()) {
        deepShown_ = varno::ScreenPicture(picture_);
        deepShownStale_ = false;
        return;
    }
    varno::RefreshScreenPicture(deepShown_, std::get<varno::DeepImage>(picture_), *area);
}

void ImageControl::setView(double scale, int offsetX, int offsetY) {
    const int shownWidth = static_cast<int>(std::floor(pictureWidth() * scale + 1e-9));
    const int shownHeight = static_cast<int>(std::floor(pictureHeight() * scale + 1e-9));
    offsetX = varno::ClampOffset(offsetX, shownWidth, width());
    offsetY = varno::ClampOffset(offsetY, shownHeight, height());
    if (scale == scale_ && offsetX == offsetX_ && offsetY == offsetY_) {
        return;
    }
    if (scale != scale_) {
        reduced_ = QImage();
    }
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    update();
}

void ImageControl::setGuide(std::optional<varno::DiskFit> circle) {
    if (circle == guide_) {
        return;
    }
    guide_ = circle;
    update();
}

void ImageControl::Wrap() {
    if (!isVisible()) {
        view_ = QImage();  // wrapped when it is first painted
        reduced_ = QImage();
        return;
    }
    WrapShownPixels();
}

void ImageControl::WrapShownPixels() {
    const varno::Image& shown = picture();
    if (shown.empty()) {
        reduced_ = QImage();
        return;
    }
    // A packed colour 0x00BBGGRR lies in memory as the bytes R, G, B, 0 on a little-endian
    // machine: Qt's RGBX8888 layout but for the fourth byte, which Qt expects to be 255. The
    // const pointer makes the QImage read-only, so Qt never writes into the picture.
    const auto* bits = reinterpret_cast<const uchar*>(shown.pixels().data());
    view_ = QImage(bits, shown.width(), shown.height(), static_cast<qsizetype>(shown.width()) * 4,
                   QImage::Format_RGBX8888);
}

void ImageControl::paintEvent(QPaintEvent* event) {
    if (view_.isNull()) {
        WrapShownPixels();  // a hidden control is painted too when it is grabbed
    }
    if (view_.isNull()) {
        return;
    }
    if (!Unscaled()) {
        QPainter painter(this);
        PaintScaled(painter, event->rect());
        PaintGuide(painter);
        PaintScreenMarks(painter);
        return;
    }
    const QRect area = event->rect() & view_.rect();
    if (area.isEmpty()) {
        return;
    }
    // Qt would copy the fourth byte (0) as alpha into a target that keeps one (a grab, a
    // translucent window), so the exposed part is converted, which makes it opaque; the
    // conversion costs no more than painting that part.
    QPainter painter(this);
    painter.drawImage(area.topLeft(), view_.copy(area).convertToFormat(QImage::Format_RGB32));
    PaintGuide(painter);
    PaintScreenMarks(painter);
}

void ImageControl::PaintScaled(QPainter& painter, const QRect& area) {
    const QRectF shown(-offsetX_, -offsetY_, pictureWidth() * scale_, pictureHeight() * scale_);
    if (scale_ < 1.0) {
        // Made smaller once, by averaging, so that a large picture costs its full size only
        // when it changes; painting then copies what is exposed.
        if (reduced_.isNull()) {
            const QSize size(std::max(1, static_cast<int>(std::floor(shown.width() + 1e-9))),
                             std::max(1, static_cast<int>(std::floor(shown.height() + 1e-9))));
            reduced_ = view_.convertToFormat(QImage::Format_RGB32)
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            reducedStale_ = QRect();
        } else if (!reducedStale_.isEmpty()) {
            RefreshReduced(std::exchange(reducedStale_, QRect()));
        }
        const QRect target =
            area & QRect(-offsetX_, -offsetY_, reduced_.width(), reduced_.height());
        painter.drawImage(target.topLeft(), reduced_, target.translated(offsetX_, offsetY_));
        return;
    }
    // Enlarged: each picture pixel becomes a square, so only the exposed pixels are converted.
    const QRectF wanted = QRectF(area).translated(offsetX_, offsetY_);
    const QRect source = QRect(static_cast<int>(std::floor(wanted.left() / scale_)),
                               static_cast<int>(std::floor(wanted.top() / scale_)),
                               static_cast<int>(std::ceil(wanted.width() / scale_)) + 2,
                               static_cast<int>(std::ceil(wanted.height() / scale_)) + 2) &
                         view_.rect();
    if (source.isEmpty()) {
        return;
    }
    const QRectF target(source.x() * scale_ - offsetX_, source.y() * scale_ - offsetY_,
                        source.width() * scale_, source.height() * scale_);
    painter.drawImage(target, view_.copy(source).convertToFormat(QImage::Format_RGB32));
}

void ImageControl::RefreshReduced(const QRect& changed) {
    // Only the part of the smaller picture that covers the changed pixels is made again, with
    // a pixel of margin, from the picture pixels it covers.
    const double across = static_cast<double>(reduced_.width()) / pictureWidth();
    const double down = static_cast<double>(reduced_.height()) / pictureHeight();
    const QRect target = QRect(QPoint(static_cast<int>(std::floor(changed.left() * across)) - 1,
                                      static_cast<int>(std::floor(changed.top() * down)) - 1),
                               QPoint(static_cast<int>(std::ceil((changed.right() + 1) * across)),
                                      static_cast<int>(std::ceil((changed.bottom() + 1) * down)))) &
                         reduced_.rect();
    const QRect source =
        QRect(QPoint(static_cast<int>(std::floor(target.left() / across)),
                     static_cast<int>(std::floor(target.top() / down))),
              QPoint(static_cast<int>(std::ceil((target.right() + 1) / across)) - 1,
                     static_cast<int>(std::ceil((target.bottom() + 1) / down)) - 1)) &
        view_.rect();
    if (target.isEmpty() || source.isEmpty()) {
        return;
    }
    QPainter painter(&reduced_);
    painter.drawImage(target.topLeft(),
                      view_.copy(source)
                          .convertToFormat(QImage::Format_RGB32)
                          .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void ImageControl::setScreenMarks(std::vector<varno::PicturePoint> points) {
    screenMarks_ = std::move(points);
    update();
}

void ImageControl::PaintScreenMarks(QPainter& painter) const {
    if (screenMarks_.empty() || view_.isNull()) {
        return;
    }
    // Small diagonal crosses, unlike the picture's own upright red ones.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 255), 1.0));
    for (const varno::PicturePoint& point : screenMarks_) {
        const varno::PicturePoint at = varno::PictureToView(point, scale_, offsetX_, offsetY_);
        painter.drawLine(QPointF(at.X - 2, at.Y - 2), QPointF(at.X + 2, at.Y + 2));
        painter.drawLine(QPointF(at.X - 2, at.Y + 2), QPointF(at.X + 2, at.Y - 2));
    }
}

void ImageControl::PaintGuide(QPainter& painter) const {
    if (!guide_) {
        return;
    }
    const varno::PicturePoint centre =
        varno::PictureToView({guide_->X0, guide_->Y0}, scale_, offsetX_, offsetY_);
    const double radius = guide_->R * scale_;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 160, 255), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(centre.X, centre.Y), radius, radius);
    painter.drawLine(QPointF(centre.X - 5, centre.Y), QPointF(centre.X + 5, centre.Y));
    painter.drawLine(QPointF(centre.X, centre.Y - 5), QPointF(centre.X, centre.Y + 5));
}
