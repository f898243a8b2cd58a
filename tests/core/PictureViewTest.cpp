// The picture view's arithmetic: a picture that fits stands 1:1 at its place, a larger one is
// made smaller to lie inside the area, and the way from view to picture and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Unit2/HandFit.h"
#include "Unit2/OutputProposal.h"
#include "Unit2/PictureView.h"
#include "Unit2/RecentPictures.h"
#include "Unit2/WindowFitting.h"

namespace varno {
namespace {

// The view of a window fitted on 1024 x 768: pictures from 300 to 1024 across, 8 to 700 down.
const PictureArea kArea{300, 8, 1024, 700};

// One row of the placement table: the picture's size, the place the output asks for (left, top),
// the zoom choice, and the placement expected back.
struct PlacementCase {
    const char* scenario;
    int width, height, left, top;
    ZoomChoice zoom;
    PicturePlacement expected;
};

// kArea spans 724 across (300 to 1024) and 692 down (8 to 700). In the expected tops, pictures
// lower than 502 sit at 8 + (502 - height) / 2: 100 high gives 209, 200 high gives 159, 482 high
// gives 18. Taller ones sit at 8. At 100 % the control is cut to 724 x 692 while ShownWidth and
// ShownHeight stay 6000 x 4000.
TEST(PictureViewTest, PlacePicture_OneToOneWhereItFits_ScaledInsideTheAreaWhereNot) {
    const PlacementCase cases[] = {
        {"fits: 1:1 at its place",
         700,
         600,
         300,
         WorkingImageTop(600),
         {},
         {1.0, 300, 8, 700, 600, 700, 600}},
        {"small: centred in the band",
         200,
         100,
         300,
         WorkingImageTop(100),
         {},
         {1.0, 300, 209, 200, 100, 200, 100}},
        // 724 / 6000 across, 692 / 4000 down: the width decides.
        {"6000 x 4000: made smaller",
         6000,
         4000,
         300,
         8,
         {},
         {724.0 / 6000, 300, 8 + (502 - 482) / 2, 724, 482, 724, 482}},
        {"100 %: cut to the area",
         6000,
         4000,
         300,
         8,
         {false, 1.0},
         {1.0, 300, 8, 724, 692, 6000, 4000}},
        {"an output placed beyond the view comes into it",
         600,
         600,
         3000,
         1700,
         {},
         {1.0, 300, 8, 600, 600, 600, 600}},
        {"200 % of a small picture",
         200,
         100,
         300,
         209,
         {false, 2.0},
         {2.0, 300, 159, 400, 200, 400, 200}},
    };
    for (const PlacementCase& c : cases) {
        // Puts the scenario's text into any failure inside this iteration, so a failing row can be
        // told apart.
        SCOPED_TRACE(c.scenario);
        const PicturePlacement placed =
            PlacePicture(c.width, c.height, c.left, c.top, c.zoom, kArea);
        // The scale 724.0 / 6000 is not a whole number, so it is compared with a tolerance of a
        // few units in the last place.
        EXPECT_DOUBLE_EQ(placed.Scale, c.expected.Scale);
        EXPECT_EQ(placed.Left, c.expected.Left);
        EXPECT_EQ(placed.Top, c.expected.Top);
        EXPECT_EQ(placed.Width, c.expected.Width);
        EXPECT_EQ(placed.Height, c.expected.Height);
        EXPECT_EQ(placed.ShownWidth, c.expected.ShownWidth);
        EXPECT_EQ(placed.ShownHeight, c.expected.ShownHeight);
        // Whatever the picture, the control stays inside the view.
        EXPECT_LE(placed.Left + placed.Width, kArea.Right);
        // Holds for each row, e.g. the 100 % one: 300 + 724 = 1024 and 8 + 692 = 700, exactly on
        // the border.
        EXPECT_LE(placed.Top + placed.Height, kArea.Bottom);
    }
}

TEST(PictureViewTest, ViewAndPictureCoordinates_AreEachOthersInverse) {
    // Scales from 0.12 to 16 cover both shrinking and enlarging. Offsets 7 and 11 differ and are
    // not zero, so a swapped or missing offset term fails.
    for (const double scale : {1.0, 0.12, 0.5, 2.0, 16.0}) {
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {123.4, 56.7}, {5999.0, 3999.0}}) {
            const PicturePoint there = PictureToView({x, y}, scale, 7, 11);
            const PicturePoint back = ViewToPicture(there.X, there.Y, scale, 7, 11);
            // The scale is also streamed into the message, since one failing scale is easier to
            // read than a bare pair of numbers.
            EXPECT_NEAR(back.X, x, 1e-9) << scale;
            EXPECT_NEAR(back.Y, y, 1e-9) << scale;
        }
    }
    // 1:1 without offset: the view's pixel is the picture's.
    const PicturePoint same = ViewToPicture(40, 30, 1.0, 0, 0);
    EXPECT_EQ(same.X, 40.0);
    EXPECT_EQ(same.Y, 30.0);
    // Anchoring keeps the picture point under the pointer after a change of scale.
    const PicturePoint held = ViewToPicture(200, 100, 0.5, 0, 0);
    // The offset comes back as an int, so the anchored point is only checked to within 0.5 picture
    // pixels, not 1e-9.
    const int offsetX = AnchoredOffset(held.X, 2.0, 200);
    EXPECT_NEAR(ViewToPicture(200, 100, 2.0, offsetX, 0).X, held.X, 0.5);
}

TEST(PictureViewTest, ZoomSteps_PassThroughOneToOneAndStopAtTheEnds) {
    // Steps go by a factor of √2 and land exactly on 1:1 from √0.5 going in and from √2 going out.
    EXPECT_DOUBLE_EQ(ZoomIn(std::sqrt(0.5)).Scale, 1.0);
    EXPECT_DOUBLE_EQ(ZoomOut(std::sqrt(2.0)).Scale, 1.0);
    EXPECT_DOUBLE_EQ(ZoomIn(1.0).Scale, std::sqrt(2.0));
    // 0.12 is not on the √2 ladder; one step in rises above it but by at most a factor √2.
    EXPECT_GT(ZoomIn(0.12).Scale, 0.12);
    EXPECT_LT(ZoomIn(0.12).Scale, 0.12 * std::sqrt(2.0) + 1e-12);
    // At either end a further step leaves the scale where it is.
    EXPECT_DOUBLE_EQ(ZoomIn(kLargestZoom).Scale, kLargestZoom);
    EXPECT_DOUBLE_EQ(ZoomOut(kSmallestZoom).Scale, kSmallestZoom);
    // Any step leaves fit mode, so the chosen scale is kept.
    EXPECT_FALSE(ZoomIn(1.0).Fit);
}

TEST(PictureViewTest, ZoomWords_RoundTripAndAnythingElseIsFit) {
    for (const ZoomChoice choice :
         {ZoomChoice{}, ZoomChoice{false, 1.0}, ZoomIn(0.3), ZoomOut(3.0)}) {
        // Each choice written as a word and read back must give the same choice: fit, 100 %, and
        // two stepped scales.
        EXPECT_EQ(ZoomFromWord(ZoomWord(choice)), choice) << ZoomWord(choice);
    }
    EXPECT_EQ(ZoomWord({false, 1.0}), "100");
    // Empty, non-numeric, zero, negative, huge, "nan" and a word with a percent sign are all read
    // as fit, not as an error.
    for (const char* word : {"", "big", "0", "-100", "1e9", "nan", "100%"}) {
        EXPECT_TRUE(ZoomFromWord(std::string_view(word)).Fit) << word;
    }
    EXPECT_TRUE(ZoomFromWord(std::nullopt).Fit);
}

TEST(HandFitTest, HandleAt_CentreRimOrNothing) {
    const DiskFit fit{500.0, 400.0, 200.0};
    // Trace against the disk at (500, 400) with radius 200. (503, 398) lies about 3.6 from the
    // centre, within the reach of 6. (500, 604) lies 204 from the centre, 4 beyond the rim.
    EXPECT_EQ(HandleAt(fit, {503.0, 398.0}, 6.0), FitHandle::Centre);
    EXPECT_EQ(HandleAt(fit, {500.0, 604.0}, 6.0), FitHandle::Rim);
    EXPECT_EQ(HandleAt(fit, {500.0 + 196.0 * std::sqrt(0.5), 400.0 - 196.0 * std::sqrt(0.5)}, 6.0),
              FitHandle::Rim);
    // 100 from the centre and 100 inside the rim: out of reach of both, so None.
    EXPECT_EQ(HandleAt(fit, {500.0, 500.0}, 6.0), FitHandle::None);
    EXPECT_EQ(HandleAt(fit, {800.0, 400.0}, 6.0), FitHandle::None);
    // A reach of 50 picture pixels (a picture shown at 0.12) still finds the rim.
    EXPECT_EQ(HandleAt(fit, {500.0, 640.0}, 50.0), FitHandle::Rim);
}

TEST(HandFitTest, Dragging_CentreFollowsThePointerAndTheRimPassesThroughIt) {
    const DiskFit fit{500.0, 400.0, 200.0};
    // The centre moves by the pointer's own step, (+10.5, -10) from (502, 401) to (512.5, 391),
    // giving (510.5, 390). The radius is kept.
    EXPECT_EQ(DraggedFit(fit, FitHandle::Centre, {502.0, 401.0}, {512.5, 391.0}),
              (DiskFit{510.5, 390.0, 200.0}));
    // The rim is dropped at (500, 650), 250 from the unchanged centre, so R becomes 250.
    const DiskFit rim = DraggedFit(fit, FitHandle::Rim, {700.0, 400.0}, {500.0, 650.0});
    EXPECT_EQ(rim.X0, 500.0);
    EXPECT_EQ(rim.R, 250.0);
    // Dropping the rim on the centre would give radius 0; it is held at kSmallestRadius.
    EXPECT_EQ(DraggedFit(fit, FitHandle::Rim, {700.0, 400.0}, {500.0, 400.0}).R, kSmallestRadius);
    EXPECT_EQ(DraggedFit(fit, FitHandle::None, {0, 0}, {50, 50}), fit);
}

TEST(HandFitTest, Nudges_WholeAndTenthPixelsOfCentreAndRadius) {
    DiskFit fit{500.0, 400.0, 200.0};
    for (int i = 0; i < 7; ++i) {
        // Arguments: the x and y step, whether the radius rather than the centre moves, and the
        // step size.
        fit = NudgedFit(fit, 1, 0, false, 0.1);
    }
    // Compared exactly, so seven tenth-pixel nudges must land on 500.7 itself.
    EXPECT_EQ(fit.X0, 500.7);  // seven tenths, no drift
    fit = NudgedFit(fit, 0, -1, false, 1.0);
    EXPECT_EQ(fit.Y0, 399.0);
    fit = NudgedFit(fit, 0, -1, true, 1.0);  // up: larger
    EXPECT_EQ(fit.R, 201.0);
    fit = NudgedFit(fit, -1, 0, true, 0.1);  // left: smaller
    EXPECT_EQ(fit.R, 200.9);
    // 0.5 nudged down by a whole pixel would be -0.5; the radius stops at kSmallestRadius instead.
    EXPECT_EQ(NudgedFit({0, 0, 0.5}, 0, 1, true, 1.0).R, kSmallestRadius);
}

TEST(RecentPicturesTest, NewestFirstWithoutRepeatsAndAtMostEight) {
    std::vector<std::string> list;
    for (int i = 1; i <= 10; ++i) {
        // Ten pictures are added, so the two oldest (1 and 2) fall off the end.
        list = WithRecentPicture(list, "/p/" + std::to_string(i) + ".bmp");
    }
    ASSERT_EQ(list.size(), kRecentPictureCount);
    EXPECT_EQ(list.front(), "/p/10.bmp");
    EXPECT_EQ(list.back(), "/p/3.bmp");
    // Adding a path already in the list moves it to the front rather than adding a copy, and the
    // length stays at the maximum.
    list = WithRecentPicture(list, "/p/5.bmp");
    EXPECT_EQ(list.front(), "/p/5.bmp");
    EXPECT_EQ(std::count(list.begin(), list.end(), "/p/5.bmp"), 1);
    EXPECT_EQ(list.size(), kRecentPictureCount);
    list = WithoutRecentPicture(list, "/p/10.bmp");
    EXPECT_EQ(std::count(list.begin(), list.end(), "/p/10.bmp"), 0);
}

TEST(OutputProposalTest, InputNameWithOutBeforeTheExtension) {
    // The last extension, whatever its case, is replaced by "_out.bmp". A leading dot as in ".sun"
    // counts as part of the name. An empty name gives "out.bmp" with no underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"sun_0815.bmp", "sun_0815_out.bmp"},
        {"sun.fits", "sun_out.bmp"},
        {"sun", "sun_out.bmp"},
        {".sun", ".sun_out.bmp"},
        {"a.b.BMP", "a.b_out.bmp"},
        {"", "out.bmp"},
    };
    for (const auto& [input, proposed] : cases) {
        EXPECT_EQ(ProposedOutputName(input), proposed) << input;
    }
}

}  // namespace
}  // namespace varno
