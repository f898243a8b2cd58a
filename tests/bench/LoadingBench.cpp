// Opening a large colour BMP: Qt's own decoding and OpenCV's beside everything opening adds to
// it (the packed colours, the tone test, the grey analysis), and a memcpy of the pixels as a
// yardstick; opening a 16-bit FITS file beside a memcpy of its bytes.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "BmpFixture.h"
#include "SyntheticSun.h"
#include "Unit2/PictureAnalysis.h"
#include "platform/BitmapFile.h"
#include "platform/FitsFile.h"

#if defined(VARNO_HAVE_OPENCV)
#include <opencv2/imgcodecs.hpp>
#endif

namespace varno {
namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir directory;
    return directory;
}

// One 24-bit file of an orange Sun per size, written once.
QString SunFile(int width, int height) {
    static std::map<std::pair<int, int>, QString> files;
    auto [it, inserted] = files.try_emplace({width, height});
    if (inserted) {
        const testing::SunOptions o = testing::BenchmarkSunOptions(width, height);
        const Image sun = testing::DrawSyntheticSun(o);
        it->second = Scratch().filePath(QString("sun-%1x%2.bmp").arg(width).arg(height));
        testing::WriteBytes(it->second.toStdString(),
                            testing::BmpFileBytes({.width = width,
                                                   .height = height,
                                                   .bitsPerPixel = 24,
                                                   .compression = 0,
                                                   .palette = {},
                                                   .masks = {},
                                                   .pixelData = testing::Rows24(sun),
                                                   .infoSize = 40,
                                                   .colourCount = {},
                                                   .pixelOffset = {}}));
    }
    return it->second;
}

void SetPictureBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) *
                            state.range(1) * 4);
}

void BM_Memcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    const std::vector<char> source(bytes, 1);
    std::vector<char> target(bytes, 2);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    SetPictureBytes(state);
}

// What the toolkit's reader alone costs: the yardstick of opening.
void BM_QImageReaderRead(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QImageReader reader(file, "bmp");
        QImage image;
        benchmark::DoNotOptimize(reader.read(&image));
    }
    SetPictureBytes(state);
}

void BM_LoadBitmapFile(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadBitmapFile(file).pixels().data());
    }
    SetPictureBytes(state);
}

// Loading, the tone test and the analysis of the grey version: what opening does with the file.
void BM_LoadAndAnalyse(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const Image picture = LoadBitmapFile(file);
        benchmark::DoNotOptimize(AnalysePicture(picture).found);
    }
    SetPictureBytes(state);
}

#if defined(VARNO_HAVE_OPENCV)
// The yardstick of the target: OpenCV decoding the same file.
void BM_OpenCvImread(benchmark::State& state) {
    const QString file =
        SunFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string name = file.toStdString();
    for (auto _ : state) {
        const cv::Mat image = cv::imread(name, cv::IMREAD_UNCHANGED);
        benchmark::DoNotOptimize(image.data);
    }
    SetPictureBytes(state);
}
BENCHMARK(BM_OpenCvImread)->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// One 16-bit colour FITS file of the Sun per size (the 8-bit Sun widened), written once.
QString SunFitsFile(int width, int height) {
    static std::map<std::pair<int, int>, QString> files;
    auto [it, inserted] = files.try_emplace({width, height});
    if (inserted) {
        const Image sun = testing::DrawSyntheticSun(testing::BenchmarkSunOptions(width, height));
        it->second = Scratch().filePath(QString("sun-%1x%2.fits").arg(width).arg(height));
        SaveFitsFile(it->second, sun, {});
    }
    return it->second;
}

// The yardstick of FITS loading: a memcpy of the file's bytes.
void BM_MemcpyFitsBytes(benchmark::State& state) {
    QFile file(SunFitsFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    const auto bytes = static_cast<std::size_t>(file.size());
    const std::vector<char> source(bytes, 1);
    std::vector<char> target(bytes, 2);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_LoadFitsFile(benchmark::State& state) {
    const QString file =
        SunFitsFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto bytes = static_cast<std::int64_t>(QFile(file).size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadFitsFile(file).width());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_MemcpyFitsBytes)->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFitsFile)->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({2048, 2048})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_QImageReaderRead)->Apply(Sizes);
BENCHMARK(BM_LoadBitmapFile)->Apply(Sizes);
BENCHMARK(BM_LoadAndAnalyse)->Apply(Sizes);

}  // namespace
}  // namespace varno

int main(int argc, char** argv) {
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
