// Bilinear framing of 8-bit pictures in whole numbers: source positions in 32.32 fixed point
// stepped along each span, weights of 1/256 pixel, channels summed side by side in 64 bits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Unit2/FramingRows.h"
#include "Unit2/PrefetchAhead.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARNO_FRAMING_AVX2 1
#endif

namespace varno::framing {
namespace {

// Output tiles keep the source rows a turned span crosses few enough to stay in the caches.
constexpr int kTileRows = 32;
constexpr int kTileColumns = 64;
constexpr double kOne = 4294967296.0;  // 2^32: one pixel in fixed point

// Each channel first down the columns to 1/256 of a level, halved so that it fits 15 bits,
// then across: the same whole-number steps as the vector loop below, so the same pixels.
inline PackedColour Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                          std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = [shift](std::uint32_t p) { return (p >> shift) & 0xFFu; };
        const std::uint32_t left = (c(p00) * (256 - fy) + c(p01) * fy) >> 1;
        const std::uint32_t right = (c(p10) * (256 - fy) + c(p11) * fy) >> 1;
        const std::uint32_t sum = left * (256 - fx) + right * fx;
        result |= ((sum + (1u << 14)) >> 15) << shift;
    }
    return static_cast<PackedColour>(result);
}

// A pixel whose neighbours may lie outside the picture: those count as black.
PackedColour BlendAtEdge(const Image& picture, int u, int v, std::uint32_t fx, std::uint32_t fy) {
    const auto at = [&](int x, int y) -> std::uint32_t {
        return picture.contains(x, y) ? static_cast<std::uint32_t>(picture.pixel(x, y)) : 0u;
    };
    return Blend(at(u, v), at(u + 1, v), at(u, v + 1), at(u + 1, v + 1), fx, fy);
}

// Rounded to the nearest 1/256 pixel: the whole part and the weights agree.
constexpr std::int64_t kHalfStep = std::int64_t{1} << 23;

// One output pixel at fixed-point position (X, Y), already rounded by kHalfStep.
inline PackedColour SampleAt(const Image& picture, const std::uint32_t* pixels, std::int64_t X,
                             std::int64_t Y) {
    const int W = picture.width();
    const int H = picture.height();
    const auto u = static_cast<int>(X >> 32);
    const auto v = static_cast<int>(Y >> 32);
    const auto fx = static_cast<std::uint32_t>(X >> 24) & 0xFFu;
    const auto fy = static_cast<std::uint32_t>(Y >> 24) & 0xFFu;
    if (static_cast<unsigned>(u) < static_cast<unsigned>(W - 1) &&
        static_cast<unsigned>(v) < static_cast<unsigned>(H - 1)) {
        const std::uint32_t* near = pixels + static_cast<std::ptrdiff_t>(v) * W + u;
        return Blend(near[0], near[1], near[W], near[W + 1], fx, fy);
    }
    if (u >= -1 && u < W && v >= -1 && v < H) {
        return BlendAtEdge(picture, u, v, fx, fy);
    }
    return kBlack;
}

void Span(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
          std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t /*ahead*/) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.pixels().data());
    X += kHalfStep;
    Y += kHalfStep;
    for (int k = 0; k < count; ++k, X += dX, Y += dY) {
        out[k] = SampleAt(picture, pixels, X, Y);
    }
}

#ifdef VARNO_FRAMING_AVX2

#define VARNO_AVX2 __attribute__((target("avx2")))

VARNO_AVX2 inline __m128i TwoPairs(const std::uint32_t* first, const std::uint32_t* second) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, first, sizeof a);
    std::memcpy(&b, second, sizeof b);
    return _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
}

// Two pixels' 2 x 2 neighbourhoods blended: 16-bit lanes with the left and right column of
// each channel side by side, down the columns first, then across with one multiply-add.
// wx holds (256 - fx) | fx << 16 and fy holds fy | fy << 16 in the 32-bit lanes of each pixel.
VARNO_AVX2 inline __m256i BlendTwo(__m128i top, __m128i bottom, __m256i wx, __m256i fy) {
    const __m128i interleave = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i t = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(top, interleave));
    const __m256i b = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(bottom, interleave));
    const __m256i gy = _mm256_sub_epi16(_mm256_set1_epi16(256), fy);
    const __m256i down = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(t, gy), _mm256_mullo_epi16(b, fy)), 1);
    const __m256i sum = _mm256_madd_epi16(down, wx);
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(1 << 14)), 15);
}

// Four pixels a turn: positions, bounds and weights in 64-bit lanes, the source pairs read
// one by one (gathers are slow on many processors), the blends two pixels to a register.
VARNO_AVX2 void SpanAvx2(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
                         std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead) {
    const int W = picture.width();
    const int H = picture.height();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.pixels().data());
    X += kHalfStep;
    Y += kHalfStep;
    __m256i xs = _mm256_add_epi64(_mm256_set1_epi64x(X), _mm256_setr_epi64x(0, dX, 2 * dX, 3 * dX));
    __m256i ys = _mm256_add_epi64(_mm256_set1_epi64x(Y), _mm256_setr_epi64x(0, dY, 2 * dY, 3 * dY));
    const __m256i xStep = _mm256_set1_epi64x(4 * dX);
    const __m256i yStep = _mm256_set1_epi64x(4 * dY);
    // A negative position shifts to at least 2^31, beyond every picture.
    const __m256i lastU = _mm256_set1_epi64x(W - 1);
    const __m256i lastV = _mm256_set1_epi64x(H - 1);
    const __m256i width = _mm256_set1_epi64x(W);
    const __m256i byte = _mm256_set1_epi64x(0xFF);
    const __m256i full = _mm256_set1_epi64x(256);
    const __m256i firstPair = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i secondPair = _mm256_setr_epi32(4, 4, 4, 4, 6, 6, 6, 6);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int k = 0;
    for (; k + 4 <= count; k += 4, xs = _mm256_add_epi64(xs, xStep), ys = _mm256_add_epi64(ys, yStep)) {
        const __m256i u = _mm256_srli_epi64(xs, 32);
        const __m256i v = _mm256_srli_epi64(ys, 32);
        const __m256i inside =
            _mm256_and_si256(_mm256_cmpgt_epi64(lastU, u), _mm256_cmpgt_epi64(lastV, v));
        if (_mm256_movemask_epi8(inside) != -1) {
            for (int j = 0; j < 4; ++j) {
                out[k + j] = SampleAt(picture, pixels, X + (k + j) * dX, Y + (k + j) * dY);
            }
            continue;
        }
        alignas(32) std::int64_t at[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_add_epi64(_mm256_mul_epu32(v, width), u));
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi64(xs, 24), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi64(ys, 24), byte);
        const __m256i wx = _mm256_or_si256(_mm256_sub_epi64(full, fx), _mm256_slli_epi64(fx, 16));
        const __m256i wy = _mm256_or_si256(fy, _mm256_slli_epi64(fy, 16));
        const std::uint32_t* p0 = pixels + at[0];
        const std::uint32_t* p1 = pixels + at[1];
        const std::uint32_t* p2 = pixels + at[2];
        const std::uint32_t* p3 = pixels + at[3];
        // What the output rows further down will want.
        PrefetchPixel(p0, ahead);
        PrefetchPixel(p0, ahead + W);
        PrefetchPixel(p3, ahead);
        PrefetchPixel(p3, ahead + W);
        const __m256i first = BlendTwo(TwoPairs(p0, p1), TwoPairs(p0 + W, p1 + W),
                                       _mm256_permutevar8x32_epi32(wx, firstPair),
                                       _mm256_permutevar8x32_epi32(wy, firstPair));
        const __m256i second = BlendTwo(TwoPairs(p2, p3), TwoPairs(p2 + W, p3 + W),
                                        _mm256_permutevar8x32_epi32(wx, secondPair),
                                        _mm256_permutevar8x32_epi32(wy, secondPair));
        // Lanes hold pixels 0 and 2, then 1 and 3: packed and put back in order.
        const __m256i words = _mm256_packs_epi32(first, second);
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm256_castsi256_si128(ordered));
    }
    for (; k < count; ++k) {
        out[k] = SampleAt(picture, pixels, X + k * dX, Y + k * dY);
    }
}

#endif

// ahead: how far in the source's pixel store the same output column lies a few rows down.
using SpanFunction = void (*)(const Image&, std::int64_t, std::int64_t, std::int64_t,
                              std::int64_t, PackedColour*, int, std::ptrdiff_t);

SpanFunction ChooseSpan() {
#ifdef VARNO_FRAMING_AVX2
    if (__builtin_cpu_supports("avx2")) {
        return SpanAvx2;
    }
#endif
    return Span;
}

std::int64_t Fixed(double v) {
    return static_cast<std::int64_t>(std::llround(v * kOne));
}

}  // namespace

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last) {
    // Positions beyond 2^30 pixels would overflow the fixed point; they lie far outside any
    // picture, so such a map only makes black.
    const int width = output.width();
    const double far = 1073741824.0;
    const auto inRange = [&](double v) { return std::abs(v) < far; };
    PackedColour* target = output.mutablePixels().data();
    static const SpanFunction span = ChooseSpan();
    const std::ptrdiff_t ahead = PrefetchOffset(picture.width(), map.bx, map.by);
    const std::int64_t stepX = Fixed(map.ax);
    const std::int64_t stepY = Fixed(map.ay);
    for (int y0 = first; y0 < last; y0 += kTileRows) {
        const int y1 = std::min(y0 + kTileRows, last);
        for (int x0 = 0; x0 < width; x0 += kTileColumns) {
            const int x1 = std::min(x0 + kTileColumns, width);
            for (int y = y0; y < y1; ++y) {
                PackedColour* out = target + static_cast<std::ptrdiff_t>(y) * width + x0;
                const double xs0 = map.ax * x0 + (map.bx * y + map.cx);
                const double ys0 = map.ay * x0 + (map.by * y + map.cy);
                const double xs1 = map.ax * (x1 - 1) + (map.bx * y + map.cx);
                const double ys1 = map.ay * (x1 - 1) + (map.by * y + map.cy);
                if (!(inRange(xs0) && inRange(ys0) && inRange(xs1) && inRange(ys1))) {
                    std::fill(out, out + (x1 - x0), kBlack);
                    continue;
                }
                span(picture, Fixed(xs0), Fixed(ys0), stepX, stepY, out, x1 - x0, ahead);
            }
        }
    }
}

}  // namespace varno::framing
