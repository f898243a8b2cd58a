// The arithmetic of the zoomable picture view: the zoom choice and its steps, where a picture
// is shown at which scale inside the window's view, and the way between view and picture
// coordinates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varno {

// Fit shows the whole picture, never enlarged; otherwise the picture is shown at Scale.
struct ZoomChoice {
    bool Fit = true;
    double Scale = 1.0;

    friend bool operator==(const ZoomChoice&, const ZoomChoice&) = default;
};

inline constexpr double kSmallestZoom = 1.0 / 32.0;
inline constexpr double kLargestZoom = 16.0;

// The next step above or below the scale now shown: the steps are 1/32 .. 16 by factors of
// the square root of 2 (so 100 % is always one of them).
ZoomChoice ZoomIn(double shownScale);
ZoomChoice ZoomOut(double shownScale);

// The options file's words: "fit", or the percentage ("100", "35.355").
std::string ZoomWord(ZoomChoice choice);
// An unknown or out-of-range word gives Fit.
ZoomChoice ZoomFromWord(std::optional<std::string_view> word);

// The part of the window's client area where pictures are shown: from Left and Top (the
// working image's left edge and the top of the picture band) to Right and Bottom (the view's
// edge), in client pixels.
struct PictureArea {
    int Left = 300;
    int Top = 8;
    int Right = 0;
    int Bottom = 0;

    int width() const { return Right > Left ? Right - Left : 0; }
    int height() const { return Bottom > Top ? Bottom - Top : 0; }
};

// Where an image control stands and how it shows its picture. The control shows the picture
// scaled by Scale, of which the part from (OffsetX, OffsetY) on, in shown pixels, lies at the
// control's top-left corner.
struct PicturePlacement {
    double Scale = 1.0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int ShownWidth = 0;  // the whole picture at Scale
    int ShownHeight = 0;

    friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The scale Fit chooses: the largest scale up to 1 at which the picture lies inside the area.
double FitScale(int pictureWidth, int pictureHeight, const PictureArea& area);

// A picture of w x h whose place at 1:1 is (specifiedLeft, specifiedTop). Shown 1:1 at that
// place whenever the choice gives the scale 1 and the picture lies inside the area there;
// otherwise at the area's left edge, centred in the 502-pixel band like a working image of the
// shown height, and cut to the area (the part shown then moves with the offset).
PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int specifiedLeft,
                              int specifiedTop, ZoomChoice choice, const PictureArea& area);

// Offsets that keep the shown part inside the shown picture.
int ClampOffset(int offset, int shownSize, int controlSize);

// A point in picture coordinates: pixel (x, y) has its centre at (x, y).
struct PicturePoint {
    double X = 0.0;
    double Y = 0.0;
};

// A point of the control (its pixel's centre) in the picture, and back.
PicturePoint ViewToPicture(double viewX, double viewY, double scale, int offsetX, int offsetY);
PicturePoint PictureToView(PicturePoint point, double scale, int offsetX, int offsetY);

// The offset that keeps the picture point under the control point (viewX, viewY) when the
// scale changes to newScale.
int AnchoredOffset(double pictureCoordinate, double newScale, double viewCoordinate);

}  // namespace varno
