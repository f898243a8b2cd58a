// The image control paints a picture's packed colours as they are, straight from its pixels.
#include <QPaintEvent>
#include <QPixmap>

#include "ImageControl.h"
#include "Unit2/AnyDepth.h"
#include "WindowTest.h"

namespace varno::testing {
namespace {

class ImageControlTest : public WindowTest {};

// Each of the six pixels gets its own colour, and none of them uses the same value in all three
// channels.
TEST_F(ImageControlTest, PaintsEachPackedColourAsItsRedGreenAndBlue) {
    // Every channel distinct, so a swap of red and blue or a lost byte shows.
    Image picture(3, 2);
    const PackedColour colours[] = {
        kRed, PackColour(0, 255, 0), kBlue, PackColour(18, 52, 86), kWhite, kBlack};
    for (int i = 0; i < 6; ++i) {
        // The index walks the picture row by row: i = 4 gives x = 1, y = 1, which is kWhite, and i
        // = 3 gives x = 0, y = 1.
        picture.setPixel(i % 3, i / 3, colours[i]);
    }
    ImageControl control;
    // The control is larger than the 3 x 2 picture, and only the picture's corner of the grab is
    // read back.
    control.resize(5, 4);
    control.setPicture(picture);
    // grab renders the widget into a pixmap; converting it to a QImage lets each on-screen colour
    // be read.
    const QImage shown = control.grab().toImage();
    for (int i = 0; i < 6; ++i) {
        const QColor got = shown.pixelColor(i % 3, i / 3);
        EXPECT_EQ(got, QColor(RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])))
            << "pixel " << i << ": " << got.name().toStdString();
        // Checks that the painted pixels are fully opaque, so the picture's packed colours arrive
        // with no transparency.
        EXPECT_EQ(got.alpha(), 255) << "pixel " << i;
    }
}

TEST_F(ImageControlTest, KeepsTheCallersPixelsWithoutACopy) {
    const Image picture(400, 300, kWhite);
    ImageControl control;
    control.setPicture(picture);
    // Sharing proves the control holds the caller's pixel storage rather than its own duplicate.
    EXPECT_TRUE(control.picture().sharesPixelsWith(picture));
    control.clear();
    // After clear, the control holds an empty picture.
    EXPECT_TRUE(control.picture().empty());
}

// Records the rectangles the control is asked to paint.
class PaintRecorder : public QObject {
  public:
    // Every paint rectangle, in the order the paint events arrive.
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        }
        // Returning false lets the control still receive and handle each paint event it was sent.
        return false;
    }
};

// A hidden control makes the 8-bit copy of a deep picture only when asked: what it gives, and
// what it paints when grabbed, must still be the picture's screen pixels, also after a drawing.
TEST_F(ImageControlTest, HiddenDeepPicture_GivesAndPaintsItsScreenPixels) {
    // 6 x 4 gives the 24 pixels the loop fills.
    DeepImage deep(6, 4);
    for (int i = 0; i < 24; ++i) {
        // The channels keep within 0..65535; for i = 23 they are 62100, 42535 and 207000 % 65536 =
        // 10392.
        deep.mutablePixels()[static_cast<std::size_t>(i)] =
            PackDeepColour(i * 2700, 65535 - i * 1000, (i * 9000) % 65536);
    }
    ImageControl control;
    control.resize(8, 6);
    control.setPicture(PicturePixels(deep));
    // The control was never shown, so this test covers the hidden case.
    ASSERT_FALSE(control.isVisible());
    // ScreenPicture of the same pixels is the expected 8-bit picture.
    EXPECT_EQ(control.picture(), ScreenPicture(PicturePixels(deep)));
    control.drawOnPixels([](PicturePixels& pixels) {
        // The lambda returns the rectangle it changed, with exclusive right and bottom edges, so
        // {2, 1, 3, 2} is the single pixel (2, 1).
        std::get<DeepImage>(pixels).setPixel(2, 1, DeepGrey(65535));
        return PixelRect{2, 1, 3, 2};
    });
    // The pixels as they stand after the drawing; the 8-bit picture must follow them.
    const PicturePixels drawn = control.pixels();
    EXPECT_EQ(control.picture(), ScreenPicture(drawn));
    const QImage shown = control.grab().toImage();
    // The expected colour comes from the control's own 8-bit picture, so the test does not rely on
    // how a deep grey converts.
    const PackedColour white = control.picture().pixel(2, 1);
    EXPECT_EQ(shown.pixelColor(2, 1), QColor(RedOf(white), GreenOf(white), BlueOf(white)));
    // (5, 3) is the last pixel, index 23, which the drawing left alone.
    const PackedColour corner = control.picture().pixel(5, 3);
    EXPECT_EQ(shown.pixelColor(5, 3), QColor(RedOf(corner), GreenOf(corner), BlueOf(corner)));
}

TEST_F(ImageControlTest, ChangedRectangle_RepaintsJustThatRectangle) {
    ImageControl control;
    control.resize(200, 100);
    control.setPicture(Image(200, 100, kBlack));
    control.show();
    // Lets the first full paint happen before the recorder is installed, so only the repaint
    // caused by the change is recorded.
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    control.installEventFilter(&recorder);
    Image changed = control.picture();
    changed.setPixel(50, 40, kWhite);
    // The rectangle tells the control which 5 x 5 area around (50, 40) differs from the picture on
    // show.
    control.setPicture(changed, QRect(48, 38, 5, 5));
    QCoreApplication::processEvents();
    ASSERT_FALSE(recorder.rects.empty());
    for (const QRect& rect : recorder.rects) {
        // Qt may merge or shrink update regions, so each recorded rectangle need only lie inside
        // the changed one.
        EXPECT_TRUE(QRect(48, 38, 5, 5).contains(rect))
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    }
    EXPECT_EQ(control.grab(QRect(50, 40, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(ImageControlTest, DrawingOnItsOwnPicture_WritesInPlaceAndRepaintsTheDrawnRectangle) {
    ImageControl control;
    control.resize(200, 100);
    control.setPicture(Image(200, 100, kBlack));
    control.show();
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    control.installEventFilter(&recorder);
    // The address of the pixel storage before drawing; the control is the picture's only holder
    // here.
    const PackedColour* before = control.picture().pixels().data();
    control.drawOnPicture([](Image& picture) {
        picture.setPixel(120, 30, kWhite);
        return PixelRect{120, 30, 121, 31};
    });
    // An unchanged address shows the drawing wrote into the same storage.
    EXPECT_EQ(control.picture().pixels().data(), before) << "the picture was copied";
    QCoreApplication::processEvents();
    ASSERT_FALSE(recorder.rects.empty());
    for (const QRect& rect : recorder.rects) {
        // PixelRect{120, 30, 121, 31}, with exclusive ends, must become the one-pixel QRect(120,
        // 30, 1, 1).
        EXPECT_EQ(rect, QRect(120, 30, 1, 1));
    }
    EXPECT_EQ(control.grab(QRect(120, 30, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(ImageControlTest, DrawingOnASharedPicture_LeavesTheOtherHolderAsItWas) {
    const Image shared(40, 30, kBlack);
    ImageControl control;
    control.resize(40, 30);
    // The control now shares the storage of `shared`, so drawing must not reach the other holder.
    control.setPicture(shared);
    control.drawOnPicture([](Image& picture) {
        picture.setPixel(5, 5, kRed);
        return PixelRect{5, 5, 6, 6};
    });
    EXPECT_EQ(shared.pixel(5, 5), kBlack);
    EXPECT_EQ(control.picture().pixel(5, 5), kRed);
    EXPECT_EQ(control.grab(QRect(5, 5, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ImageControlTest, DrawingThatFails_KeepsThePictureShown) {
    ImageControl control;
    control.resize(40, 30);
    control.setPicture(Image(40, 30, kWhite));
    // The lambda throws before touching any pixel.
    EXPECT_THROW(control.drawOnPicture([](Image&) -> PixelRect { throw std::runtime_error("x"); }),
                 std::runtime_error);
    // After the throw, both the held picture and what is painted stay the white picture.
    EXPECT_EQ(control.picture(), Image(40, 30, kWhite));
    EXPECT_EQ(control.grab(QRect(3, 3, 1, 1)).toImage().pixelColor(0, 0), QColor(Qt::white));
}

}  // namespace
}  // namespace varno::testing
