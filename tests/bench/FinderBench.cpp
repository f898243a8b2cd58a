// The disk finders on hard synthetic Suns with a known disk: centre and radius errors of the
// classic finder, the precise one and, as a yardstick, OpenCV's HoughCircles when OpenCV is
// installed; and the precise finder's time on a 6000 x 4000 colour picture beside a memcpy of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "HardSuns.h"
#include "SyntheticSun.h"
#include "Unit2/DiskAnalysis.h"
#include "Unit2/EightBitView.h"
#include "Unit2/LimbProfile.h"
#include "Unit2/ParallelRows.h"
#include "Unit2/PictureAnalysis.h"
#include "Unit2/PreciseFinder.h"

#ifdef VARNO_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace varno {
namespace {

struct Drawn {
    testing::HardSun sun;
    Image picture;   // what the classic finder and HoughCircles read (8 bits)
    DeepImage deep;  // the deep picture itself, for the precise finder
};

const std::vector<Drawn>& HardPictures() {
    static const std::vector<Drawn> pictures = [] {
        std::vector<Drawn> drawn;
        for (const testing::HardSun& sun : testing::HardSuns()) {
            Drawn d{sun, {}, {}};
            if (sun.deepMaxLevel > 0) {
                d.deep = testing::DrawDeepSyntheticSun(sun.options, sun.deepMaxLevel);
                d.picture = EightBitView(d.deep);
            } else {
                d.picture = testing::DrawSyntheticSun(sun.options);
            }
            drawn.push_back(std::move(d));
        }
        return drawn;
    }();
    return pictures;
}

std::optional<DiskFit> Classic(const Drawn& d) {
    const PictureAnalysis analysis = AnalysePicture(d.picture);
    return analysis.found ? std::optional(analysis.fit) : std::nullopt;
}

std::optional<DiskFit> Precise(const Drawn& d) {
    const std::optional<PreciseDisk> disk =
        d.deep.empty() ? FindDiskPrecisely(d.picture) : FindDiskPrecisely(d.deep);
    return disk ? std::optional(disk->fit) : std::nullopt;
}

#ifdef VARNO_HAVE_OPENCV
// HoughCircles (gradient method) on the luminance after a Gaussian blur, radii from half to
// one and a half times the true one: as it is commonly used, knowing the scale of the disk.
std::optional<DiskFit> Hough(const Drawn& d) {
    cv::Mat grey(d.picture.height(), d.picture.width(), CV_8UC1);
    for (int y = 0; y < d.picture.height(); ++y) {
        const auto row = d.picture.row(y);
        for (int x = 0; x < d.picture.width(); ++x) {
            grey.at<unsigned char>(y, x) = static_cast<unsigned char>(
                std::lround(Luminance(row[static_cast<std::size_t>(x)])));
        }
    }
    cv::GaussianBlur(grey, grey, cv::Size(9, 9), 2.0);
    std::vector<cv::Vec3f> circles;
    const double r = d.sun.options.radius;
    cv::HoughCircles(grey, circles, cv::HOUGH_GRADIENT, 1.0, grey.rows, 100.0, 30.0,
                     static_cast<int>(0.5 * r), static_cast<int>(1.5 * r));
    if (circles.empty()) {
        return std::nullopt;
    }
    return DiskFit{circles[0][0], circles[0][1], circles[0][2]};
}
#endif

struct Method {
    const char* name;
    std::optional<DiskFit> (*find)(const Drawn&);
};

std::vector<Method> Methods() {
    std::vector<Method> methods{{"classic", Classic}, {"precise", Precise}};
#ifdef VARNO_HAVE_OPENCV
    methods.push_back({"hough", Hough});
#endif
    return methods;
}

// A missing disk counts as an error of the picture's diagonal.
std::pair<double, double> Errors(const Drawn& d, const std::optional<DiskFit>& fit) {
    if (!fit) {
        const double diagonal = std::hypot(d.picture.width(), d.picture.height());
        return {diagonal, diagonal};
    }
    const auto& o = d.sun.options;
    return {std::hypot(fit->X0 - o.centreX, fit->Y0 - o.centreY), fit->R - o.radius};
}

// One benchmark per method and picture: its errors as counters.
void BM_Accuracy(benchmark::State& state, Method method, std::size_t index) {
    const Drawn& d = HardPictures()[index];
    std::optional<DiskFit> fit;
    for (auto _ : state) {
        fit = method.find(d);
        benchmark::DoNotOptimize(fit);
    }
    const auto [centre, radius] = Errors(d, fit);
    state.counters["centre_err_px"] = centre;
    state.counters["radius_err_px"] = radius;
}

// The table of all errors, and each method's mean centre error, printed before the timings.
void PrintAccuracyTable() {
    const std::vector<Method> methods = Methods();
    std::printf("%-24s", "picture (centre / radius error, px)");
    for (const Method& m : methods) {
        std::printf(" %20s", m.name);
    }
    std::printf("\n");
    const std::size_t count = HardPictures().size();
    std::vector<std::vector<std::optional<DiskFit>>> fits(count);
    for (std::size_t p = 0; p < count; ++p) {
        for (const Method& m : methods) {
            fits[p].push_back(m.find(HardPictures()[p]));
        }
    }
    std::vector<double> meanCentre(methods.size(), 0.0);
    std::vector<double> meanWhereAllFound(methods.size(), 0.0);
    int allFound = 0;
    for (std::size_t p = 0; p < count; ++p) {
        const Drawn& d = HardPictures()[p];
        std::printf("%-24s           ", d.sun.name.c_str());
        const bool everyOne = std::all_of(fits[p].begin(), fits[p].end(),
                                          [](const auto& fit) { return fit.has_value(); });
        allFound += everyOne ? 1 : 0;
        for (std::size_t i = 0; i < methods.size(); ++i) {
            const auto [centre, radius] = Errors(d, fits[p][i]);
            meanCentre[i] += centre / static_cast<double>(count);
            meanWhereAllFound[i] += everyOne ? centre : 0.0;
            if (fits[p][i]) {
                std::printf(" %9.3f / %+8.3f", centre, radius);
            } else {
                std::printf(" %20s", "no disk");
            }
        }
        std::printf("\n");
    }
    std::printf("%-35s", "mean centre error (no disk: diag.)");
    for (const double mean : meanCentre) {
        std::printf(" %20.3f", mean);
    }
    std::printf("\n%-35s", "mean where every method found one");
    for (const double sum : meanWhereAllFound) {
        std::printf(" %20.3f", allFound > 0 ? sum / allFound : 0.0);
    }
    std::printf("\n\n");
}

// The orange, noisy 6000 x 4000 Sun of the other benchmarks.
const Image& LargeSun() {
    static const Image picture =
        testing::DrawSyntheticSun(testing::BenchmarkSunOptions(6000, 4000));
    return picture;
}

void BM_Memcpy6000x4000(benchmark::State& state) {
    const Image& picture = LargeSun();
    std::vector<PackedColour> target(picture.pixelCount(), 1);
    for (auto _ : state) {
        std::memcpy(target.data(), picture.pixels().data(),
                    picture.pixelCount() * sizeof(PackedColour));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

void BM_PreciseFinder6000x4000(benchmark::State& state) {
    const Image& picture = LargeSun();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindDiskPrecisely(picture));
    }
}

void BM_ClassicFinder6000x4000(benchmark::State& state) {
    const Image& picture = LargeSun();
    EdgeTable table{};
    DiskFit fit{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindSolarDiskInGrey(picture, table, fit));
    }
}

BENCHMARK(BM_Memcpy6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreciseFinder6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassicFinder6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varno

int main(int argc, char** argv) {
    using namespace varno;
    SetPictureThreadLimit(1);  // one core for every finder
    PrintAccuracyTable();
    for (const Method& method : Methods()) {
        for (std::size_t i = 0; i < HardPictures().size(); ++i) {
            const std::string name =
                std::string("BM_Accuracy/") + method.name + "/" + HardPictures()[i].sun.name;
            benchmark::RegisterBenchmark(name.c_str(), BM_Accuracy, method, i)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
