// Exact framing: the disk held on the output's centre at the chosen radius through a drifting
// series, the plain cut reproduced where no resampling is needed, the turn's sense, and deep
// colour kept.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <random>
#include <vector>

#include "LimbFit.h"
#include "SyntheticSun.h"
#include "Unit2/FramedOutput.h"
#include "Unit2/Framing.h"
#include "Unit2/FramingRows.h"
#include "Unit2/OutputCut.h"
#include "Unit2/PictureAnalysis.h"

namespace varno {
namespace {

using testing::MeasureDisk;
using testing::MeasuredDisk;

constexpr FramingSampler kSamplers[] = {FramingSampler::Bilinear, FramingSampler::Bicubic,
                                        FramingSampler::Lanczos3};

// A flat coloured disk with an anti-aliased limb: its edge lies where the brightness is
// half-way between disk and sky.
testing::SunOptions DriftSun(int frame) {
    testing::SunOptions sun;
    sun.width = 720;
    sun.height = 640;
    sun.centreX = 351.0 + 0.37 * frame + 0.11 * std::sin(frame * 1.7);
    sun.centreY = 322.5 - 0.29 * frame + 0.13 * std::cos(frame * 2.3);
    sun.radius = 190.0 * std::pow(1.02, frame);
    sun.limbDarkening = 0.0;
    sun.diskLevel = 220.0;
    sun.skyLevel = 10.0;
    sun.red = 1.0;
    sun.green = 0.8;
    sun.blue = 0.3;
    return sun;
}
constexpr double kHalfLevel = (220.0 * 0.8 + 10.0) / 2.0;

struct Jitter {
    double centreRms = 0.0;
    double worstRadius = 0.0;
};

// The disk's place in each output, measured against the output's centre and radius N.
template <typename Frame>
Jitter MeasureSeries(int frames, double N, Frame frameOf) {
    double sumSquares = 0.0;
    double worstRadius = 0.0;
    for (int i = 0; i < frames; ++i) {
        const Image output = frameOf(i);
        const double cx = (output.width() - 1) / 2.0;
        const double cy = (output.height() - 1) / 2.0;
        const MeasuredDisk disk = MeasureDisk(output, cx, cy, N, kHalfLevel);
        sumSquares += (disk.x - cx) * (disk.x - cx) + (disk.y - cy) * (disk.y - cy);
        worstRadius = std::max(worstRadius, std::abs(disk.radius - N));
    }
    return {std::sqrt(sumSquares / frames), worstRadius};
}

TEST(ExactFraming, DriftingSeriesStaysCentredAtTheChosenRadius) {
    constexpr int kFrames = 10;
    constexpr double N = 200.0;
    for (const int size : {501, 512}) {
        for (const FramingSampler sampler : kSamplers) {
            const Jitter framed = MeasureSeries(kFrames, N, [&](int i) {
                const testing::SunOptions sun = DriftSun(i);
                FramingRequest request;
                request.X0 = sun.centreX;
                request.Y0 = sun.centreY;
                request.scale = N / sun.radius;
                request.angle = 7.0 * i;
                request.width = size;
                request.height = size;
                return ExactFraming(testing::DrawSyntheticSun(sun), request, sampler);
            });
            EXPECT_LT(framed.centreRms, 0.05) << size << " sampler " << int(sampler);
            EXPECT_LT(framed.worstRadius, 0.05) << size << " sampler " << int(sampler);
        }
    }
}

// The 1:1 cut of the same series, for comparison: its disk wanders by up to a pixel.
TEST(ExactFraming, PlainCutOfTheDriftingSeriesJitters) {
    constexpr int kFrames = 10;
    double sumSquares = 0.0;
    double sumSquaresFramedByFinder = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        const testing::SunOptions sun = DriftSun(i);
        const Image picture = testing::DrawSyntheticSun(sun);
        const DiskFit fit = AnalysePicture(picture).fit;
        OutputFrame frame;
        frame.XSize = 501;
        frame.YSize = 501;
        frame.BorderOn = false;
        frame.BorderWidth = 0;
        const Image cut = CutOutputImage(picture, fit, frame).output;
        const MeasuredDisk inCut = MeasureDisk(cut, 250.0, 250.0, sun.radius, kHalfLevel);
        sumSquares += std::pow(inCut.x - 250.0, 2) + std::pow(inCut.y - 250.0, 2);

        FramingRequest request{fit.X0, fit.Y0, 1.0, 0.0, false, false, 501, 501};
        const Image framed = ExactFraming(picture, request, FramingSampler::Bicubic);
        const MeasuredDisk inFrame = MeasureDisk(framed, 250.0, 250.0, sun.radius, kHalfLevel);
        sumSquaresFramedByFinder += std::pow(inFrame.x - 250.0, 2) + std::pow(inFrame.y - 250.0, 2);
    }
    const double cutRms = std::sqrt(sumSquares / kFrames);
    const double finderRms = std::sqrt(sumSquaresFramedByFinder / kFrames);
    std::cout << "plain cut centre jitter " << cutRms << " px RMS; exact framing on the "
              << "whole-pixel finder's centre " << finderRms << " px RMS\n";
    EXPECT_GT(cutRms, 0.1);  // the cut's whole-pixel origin shows
}

// With no scale or turn and the disk centre on a pixel centre, an odd output's centre is a
// pixel centre too: every kernel copies the very pixels the plain cut takes.
TEST(ExactFraming, PixelCentredDiskGivesThePlainCut) {
    testing::SunOptions sun;
    sun.centreX = 401.0;
    sun.centreY = 288.0;
    sun.radius = 150.0;
    sun.noise = 6.0;
    sun.red = 1.0;
    sun.green = 0.7;
    sun.blue = 0.4;
    const Image picture = testing::DrawSyntheticSun(sun);
    const DiskFit fit{401.0, 288.0, 150.0};
    OutputFrame frame;
    frame.XSize = 351;
    frame.YSize = 331;
    frame.BorderOn = false;
    frame.BorderWidth = 0;
    const Image cut = CutOutputImage(picture, fit, frame).output;
    for (const FramingSampler sampler : kSamplers) {
        const FramingRequest request{fit.X0, fit.Y0, 1.0, 0.0, false, false, 351, 331};
        EXPECT_EQ(ExactFraming(picture, request, sampler), cut) << int(sampler);
    }
}

// The whole output of the exact road, border included, against the cut's.
TEST(ExactFraming, FramedOutputOfAPixelCentredDiskIsTheCut) {
    testing::SunOptions sun;
    sun.centreX = 380.0;
    sun.centreY = 300.0;
    sun.noise = 4.0;
    const Image picture = testing::DrawSyntheticSun(sun);
    const DiskFit fit{380.0, 300.0, 200.0};
    const OutputFrame frame{301, 251, true, 5, kWhite};
    for (const FramingSampler sampler : kSamplers) {
        const FramedCut framed =
            FrameOutputImage(picture, fit, true, frame, {true, 0, sampler, true}, {});
        ASSERT_FALSE(framed.refusal);
        EXPECT_EQ(framed.output, CutOutputImage(picture, fit, frame).output) << int(sampler);
    }
    const FramedCut noDisk = FrameOutputImage(picture, fit, false, frame, {}, {});
    EXPECT_EQ(noDisk.refusal, "Edge of solar disk could not be found.");
    const FramedCut tooNarrow =
        FrameOutputImage(picture, fit, true, {-12, 40, true, 5, kBlack}, {}, {});
    EXPECT_EQ(tooNarrow.refusal, std::string(kIncreaseXSize));
}

// Bilinear framing of 8-bit pictures runs in whole numbers and in vector lanes; each pixel
// must still be the plain bilinear formula's to within the 1/128-pixel step of its weights,
// inside the picture, across its edges and beyond them.
TEST(ExactFraming, BilinearOfPackedPicturesFollowsThePlainFormula) {
    testing::SunOptions sun;
    sun.width = 301;
    sun.height = 233;
    sun.centreX = 140.3;
    sun.centreY = 120.9;
    sun.radius = 90.0;
    sun.noise = 40.0;
    sun.red = 1.0;
    sun.green = 0.6;
    sun.blue = 0.3;
    const Image picture = testing::DrawSyntheticSun(sun);
    const auto channel = [&](int x, int y, int shift) {
        return picture.contains(x, y) ? double((picture.pixel(x, y) >> shift) & 0xFF) : 0.0;
    };
    for (const FramingRequest request :
         {FramingRequest{140.3, 120.9, 0.77, 33.0, false, false, 331, 287},
          FramingRequest{150.0, 110.0, 1.9, -71.5, true, false, 257, 263},
          FramingRequest{10.5, 220.25, 1.0, 0.0, false, true, 101, 77}}) {
        const Image out = ExactFraming(picture, request, FramingSampler::Bilinear);
        const FramingMap m = FramingMapOf(request);
        int worst = 0;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const double xs = m.ax * x + m.bx * y + m.cx;
                const double ys = m.ay * x + m.by * y + m.cy;
                const double fu = std::floor(xs);
                const double fv = std::floor(ys);
                const int u = static_cast<int>(fu);
                const int v = static_cast<int>(fv);
                const double ax = xs - fu;
                const double ay = ys - fv;
                for (const int shift : {0, 8, 16}) {
                    const double expected =
                        (1 - ay) * ((1 - ax) * channel(u, v, shift) + ax * channel(u + 1, v, shift)) +
                        ay * ((1 - ax) * channel(u, v + 1, shift) + ax * channel(u + 1, v + 1, shift));
                    const int got = (out.pixel(x, y) >> shift) & 0xFF;
                    worst = std::max(worst, static_cast<int>(std::abs(got - expected) + 0.5));
                }
                ASSERT_EQ(out.pixel(x, y) >> 24, 0);
            }
        }
        EXPECT_LE(worst, 2) << request.angle;
    }
}

// The bilinear rows run one pixel at a time or in the vector lanes of the widest instruction
// set the processor has; every set this processor runs must give the plain loop's pixels
// exactly: wholly inside the picture, across its edges and corners, and far beyond them.
TEST(ExactFraming, EveryInstructionSetGivesThePlainPixels) {
    std::mt19937 random(11);
    Image picture = Image::Uninitialised(613, 401);
    for (PackedColour& pixel : picture.mutablePixels()) {
        pixel = static_cast<PackedColour>(random() & 0xFFFFFFu);
    }
    const FramingRequest requests[] = {
        {306.0, 200.0, 0.536, 30.0, false, false, 700, 500},  // shrunk and turned, inside
        {10.5, 390.25, 1.9, -71.5, true, false, 333, 257},    // across a corner
        {-50.0, 200.0, 1.0, 0.0, false, true, 129, 65},       // half beyond the left edge
        {306.3, 200.7, 3.7, 181.0, true, true, 517, 300},     // enlarged, mirrored, flipped
        {306.0, 200.0, 1e-9, 12.0, false, false, 41, 40},     // beyond the fixed point's reach
    };
    int compared = 0;
    for (const framing::BilinearLanes lanes :
         {framing::BilinearLanes::Avx2, framing::BilinearLanes::Avx512}) {
        if (!framing::BilinearLanesRun(lanes)) {
            continue;
        }
        for (const FramingRequest& request : requests) {
            const FramingMap map = FramingMapOf(request);
            Image plain = Image::Uninitialised(request.width, request.height);
            Image vector = Image::Uninitialised(request.width, request.height);
            framing::BilinearPackedRows(picture, map, plain, 0, request.height,
                                        framing::BilinearLanes::Plain);
            framing::BilinearPackedRows(picture, map, vector, 0, request.height, lanes);
            EXPECT_TRUE(plain == vector) << "lanes " << static_cast<int>(lanes) << ", angle "
                                         << request.angle << ", scale " << request.scale;
            ++compared;
        }
    }
    if (compared == 0) {
        GTEST_SKIP() << "this processor runs only the plain loop";
    }
}

// One marked pixel right of and one above the centre, followed through turns, mirror and
// flip; all are whole moves, so the marks arrive unblurred.
TEST(ExactFraming, TurnsClockwiseThenMirrorsAndFlips) {
    Image picture(101, 81);
    picture.setPixel(50 + 20, 40, kRed);
    picture.setPixel(50, 40 - 10, kBlue);
    struct Case {
        double angle;
        bool mirror;
        bool flip;
        int redX, redY, blueX, blueY;  // offsets from the output's centre
    };
    const Case cases[] = {
        {0, false, false, 20, 0, 0, -10},   {90, false, false, 0, 20, 10, 0},
        {-90, false, false, 0, -20, -10, 0}, {180, false, false, -20, 0, 0, 10},
        {0, true, false, -20, 0, 0, -10},   {0, false, true, 20, 0, 0, 10},
        {90, true, false, 0, 20, -10, 0},
    };
    for (const Case& c : cases) {
        for (const FramingSampler sampler : kSamplers) {
            const FramingRequest request{50.0, 40.0, 1.0, c.angle, c.mirror, c.flip, 61, 61};
            const Image out = ExactFraming(picture, request, sampler);
            EXPECT_EQ(out.pixel(30 + c.redX, 30 + c.redY), kRed) << c.angle << c.mirror << c.flip;
            EXPECT_EQ(out.pixel(30 + c.blueX, 30 + c.blueY), kBlue) << c.angle << c.mirror;
        }
    }
}

// Presses of "Rotate Image" made one after another fold into one turn: its map must be the
// maps of the presses undone in turn, the last press first.
TEST(ExactFraming, TurnsFollowingEachOtherFoldIntoOne) {
    const auto backward = [](const FramingTurn& turn) {
        const FramingMap m =
            FramingMapOf({0.0, 0.0, 1.0, turn.angle, turn.mirror, turn.flip, 1, 1});
        return std::array<double, 4>{m.ax, m.bx, m.ay, m.by};
    };
    const FramingTurn turns[] = {{30.0, false, false}, {90.0, false, false}, {-47.5, false, false},
                                 {0.0, true, false},   {0.0, false, true},   {12.0, true, true},
                                 {200.0, true, false}};
    for (const FramingTurn& first : turns) {
        for (const FramingTurn& then : turns) {
            const auto a = backward(first);
            const auto b = backward(then);
            const std::array<double, 4> expected{
                a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                a[2] * b[1] + a[3] * b[3]};
            const auto got = backward(FollowedBy(first, then));
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_NEAR(got[i], expected[i], 1e-12)
                    << first.angle << first.mirror << first.flip << " then " << then.angle
                    << then.mirror << then.flip;
            }
        }
    }
    // Whole quarter turns stay whole, so they still move pixels without blur.
    EXPECT_EQ(FollowedBy({30.0, false, false}, {60.0, false, false}).angle, 90.0);
    // A press that turns nothing folds in as nothing.
    for (const double angle : {0.0, std::nan(""), HUGE_VAL}) {
        const FramingTurn none = FramingTurnOf(RotationMode::None, angle);
        EXPECT_EQ(none.angle, 0.0) << angle;
        EXPECT_FALSE(none.mirror || none.flip) << angle;
    }
}

// A deep picture stays deep: its channels keep values that no 8-bit picture can hold, and
// the colour of an even area comes through each channel on its own.
TEST(ExactFraming, DeepColourKeepsDepthAndColour) {
    constexpr DeepColour kDisk = PackDeepColour(40001, 20003, 10007);
    DeepImage picture(300, 260, PackDeepColour(517, 300, 129));
    for (int y = 0; y < 260; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (std::hypot(x - 151.3, y - 127.8) < 90.0) {
                picture.setPixel(x, y, kDisk);
            }
        }
    }
    for (const FramingSampler sampler : kSamplers) {
        const FramingRequest request{151.3, 127.8, 1.37, 23.0, false, false, 280, 280};
        const DeepImage out = ExactFraming(picture, request, sampler);
        ASSERT_EQ(out.width(), 280);
        EXPECT_EQ(out.pixel(140, 140), kDisk);
        // On the limb: a blend with channels of their own, in the disk's order.
        const DeepColour limb = out.pixel(140 + static_cast<int>(90 * 1.37), 140);
        EXPECT_GT(DeepRedOf(limb), DeepGreenOf(limb));
        EXPECT_GT(DeepGreenOf(limb), DeepBlueOf(limb));
        EXPECT_NE(DeepRedOf(limb) % 257, 0);
        // Shrunk to less than the output, the picture leaves black beyond its edges.
        const FramingRequest small{151.3, 127.8, 0.4, 23.0, false, false, 280, 280};
        EXPECT_EQ(ExactFraming(picture, small, sampler).pixel(0, 0), kDeepBlack);
    }
}

TEST(ExactFraming, RefusesNonsense) {
    const Image picture(10, 10);
    EXPECT_THROW(ExactFraming(picture, {5, 5, 0.0, 0, false, false, 4, 4},
                              FramingSampler::Bilinear),
                 std::invalid_argument);
    EXPECT_THROW(ExactFraming(picture, {5, 5, 1.0, 0, false, false, -1, 4},
                              FramingSampler::Bicubic),
                 std::invalid_argument);
    EXPECT_TRUE(ExactFraming(Image(), {5, 5, 1.0, 0, false, false, 3, 3}, FramingSampler::Bilinear) ==
                Image(3, 3));
}

}  // namespace
}  // namespace varno
