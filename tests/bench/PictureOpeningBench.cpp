// Opening 6000 x 4000 pictures as the program opens them, each beside its yardstick in turn
// within one benchmark so that other load weighs on both: a 16-bit colour TIFF (Deflate) and
// PNG beside OpenCV's imread of the same file with IMREAD_UNCHANGED; a 24-bit BMP with its disk
// analysis beside imread; a 16-bit colour FITS file beside a memcpy of its bytes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <ctime>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <vector>

#include "SyntheticSun.h"
#include "Unit2/AnyDepth.h"
#include "platform/PictureFile.h"
#include "platform/PngFile.h"
#include "platform/TiffFile.h"

namespace varno {
namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir directory;
    return directory;
}

// A noisy Sun at 16 bits: the 8-bit picture widened, with noise in the low byte as a camera
// gives it.
const DeepImage& DeepSun() {
    static const DeepImage sun = [] {
        const Image eight = testing::DrawSyntheticSun(testing::BenchmarkSunOptions(6000, 4000));
        DeepImage deep = DeepImage::Uninitialised(eight.width(), eight.height());
        std::uint32_t state = 12345;
        const auto noise = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<int>(state >> 24);
        };
        for (std::size_t i = 0; i < eight.pixelCount(); ++i) {
            const PackedColour c = eight.pixels()[i];
            const auto channel = [&](int v) { return std::min(65535, v * 256 + noise()); };
            deep.mutablePixels()[i] =
                PackDeepColour(channel(RedOf(c)), channel(GreenOf(c)), channel(BlueOf(c)));
        }
        return deep;
    }();
    return sun;
}

QString SunFile(PictureFormat format) {
    const char* names[] = {"sun.bmp", "sun.png", "sun.tif", "sun.jpg", "sun.fits"};
    QString name = Scratch().filePath(names[static_cast<int>(format)]);
    if (!QFile::exists(name)) {
        if (format == PictureFormat::Bmp) {
            SavePicture(name, testing::DrawSyntheticSun(testing::BenchmarkSunOptions(6000, 4000)),
                        format, {});
        } else {
            SavePicture(name, DeepSun(), format, {});
        }
    }
    return name;
}

// The processor time of this thread: both readers decode on the calling thread, and on a
// shared machine it tells their work apart better than the time on the wall.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Ours, typename Theirs>
void CompareInTurn(benchmark::State& state, Ours ours, Theirs theirs) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    double oursCpu = 0.0;
    double theirsCpu = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const double c0 = ThreadSeconds();
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        const double c1 = ThreadSeconds();
        theirs();
        const auto t2 = Clock::now();
        const double c2 = ThreadSeconds();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        theirsSeconds += std::chrono::duration<double>(t2 - t1).count();
        oursCpu += c1 - c0;
        theirsCpu += c2 - c1;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000.0 * oursSeconds / n;
    state.counters["opencv_ms"] = 1000.0 * theirsSeconds / n;
    state.counters["ratio"] = oursSeconds / theirsSeconds;
    state.counters["cpu_ratio"] = oursCpu / theirsCpu;
}

void BM_Open16BitColour(benchmark::State& state) {
    const auto format = static_cast<PictureFormat>(state.range(0));
    const QString file = SunFile(format);
    const std::string path = file.toStdString();
    CompareInTurn(
        state,
        [&] {
            const Picture picture = OpenPicture(file);
            benchmark::DoNotOptimize(std::get<DeepImage>(picture.pixels).pixels().data());
        },
        [&] {
            const cv::Mat read = cv::imread(path, cv::IMREAD_UNCHANGED);
            benchmark::DoNotOptimize(read.data);
        });
    state.SetLabel(FormatName(format));
}
BENCHMARK(BM_Open16BitColour)
    ->ArgName("format")
    ->Arg(static_cast<int>(PictureFormat::Tiff))
    ->Arg(static_cast<int>(PictureFormat::Png))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Opening a 24-bit BMP as the program does, with the disk analysis that follows every opening.
void BM_OpenBmpAndAnalyse(benchmark::State& state) {
    const QString file = SunFile(PictureFormat::Bmp);
    const std::string path = file.toStdString();
    CompareInTurn(
        state,
        [&] {
            const Picture picture = OpenPicture(file);
            benchmark::DoNotOptimize(AnalysePicture(picture.pixels).found);
        },
        [&] {
            const cv::Mat read = cv::imread(path, cv::IMREAD_UNCHANGED);
            benchmark::DoNotOptimize(read.data);
        });
    state.SetLabel("BMP and analysis; opencv_ms: imread");
}
BENCHMARK(BM_OpenBmpAndAnalyse)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a 16-bit FITS file beside a memcpy of as many bytes as the file holds.
void BM_OpenFits(benchmark::State& state) {
    const QString file = SunFile(PictureFormat::Fits);
    const auto bytes = static_cast<std::size_t>(QFile(file).size());
    const std::vector<char> source(bytes, 1);
    std::vector<char> target(bytes, 2);
    CompareInTurn(
        state,
        [&] {
            const Picture picture = OpenPicture(file);
            benchmark::DoNotOptimize(std::get<DeepImage>(picture.pixels).pixels().data());
        },
        [&] {
            std::memcpy(target.data(), source.data(), bytes);
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        });
    state.SetLabel("FITS; opencv_ms: memcpy of the file's bytes");
}
BENCHMARK(BM_OpenFits)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where the time goes: reading the file's bytes, and decoding them from memory.
void BM_PartsOfOpening(benchmark::State& state) {
    const auto format = static_cast<PictureFormat>(state.range(0));
    QFile file(SunFile(format));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    CompareInTurn(
        state,
        [&] {
            QFile again(file.fileName());
            again.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(again.readAll().data());
        },
        [&] {
            const Picture picture = format == PictureFormat::Tiff ? ReadTiff(span, "sun.tif")
                                                                  : ReadPng(span, "sun.png");
            benchmark::DoNotOptimize(std::get<DeepImage>(picture.pixels).pixels().data());
        });
    state.SetLabel(std::string(FormatName(format)) + ": ours_ms reading, opencv_ms decoding");
}
BENCHMARK(BM_PartsOfOpening)
    ->ArgName("format")
    ->Arg(static_cast<int>(PictureFormat::Tiff))
    ->Arg(static_cast<int>(PictureFormat::Png))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace varno

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
