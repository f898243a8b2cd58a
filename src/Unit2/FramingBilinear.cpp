// Bilinear framing of 8-bit pictures in whole numbers: source positions in 32.32 fixed point
// stepped along each span, weights of 1/128 pixel, each pixel's sum exact before one rounding.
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
constexpr int kTileColumns = 256;
constexpr double kOne = 4294967296.0;  // 2^32: one pixel in fixed point

// Weights of 1/128 pixel: small enough for the byte multiply-adds of the vector loop, and
// still four times finer than the 1/32 many resamplers use. Every channel's weighted sum is
// exact (at most 255 * 128 * 128) and rounded once, so the vector loop gives the same pixels.
constexpr int kWeightBits = 7;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;
constexpr int kSumShift = 2 * kWeightBits;

inline PackedColour Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01,
                          std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto c = [shift](std::uint32_t p) { return (p >> shift) & 0xFFu; };
        const std::uint32_t left = c(p00) * (kWeightOne - fy) + c(p01) * fy;
        const std::uint32_t right = c(p10) * (kWeightOne - fy) + c(p11) * fy;
        const std::uint32_t sum = left * (kWeightOne - fx) + right * fx;
        result |= ((sum + (1u << (kSumShift - 1))) >> kSumShift) << shift;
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

// Rounded to the nearest weight step: the whole part and the weights agree.
constexpr int kFractionShift = 32 - kWeightBits;
constexpr std::int64_t kHalfStep = std::int64_t{1} << (kFractionShift - 1);

// One output pixel at fixed-point position (X, Y), already rounded by kHalfStep.
inline PackedColour SampleAt(const Image& picture, const std::uint32_t* pixels, std::int64_t X,
                             std::int64_t Y) {
    const int W = picture.width();
    const int H = picture.height();
    const auto u = static_cast<int>(X >> 32);
    const auto v = static_cast<int>(Y >> 32);
    const auto fx = static_cast<std::uint32_t>(X >> kFractionShift) & (kWeightOne - 1);
    const auto fy = static_cast<std::uint32_t>(Y >> kFractionShift) & (kWeightOne - 1);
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

// Positions move in a straight line, so a span (its positions already rounded) whose ends
// have their 2 x 2 neighbourhoods inside the picture lies inside all along.
inline bool SpanInside(int W, int H, std::int64_t X, std::int64_t Y, std::int64_t dX,
                       std::int64_t dY, int count) {
    const auto inside = [W, H](std::int64_t x, std::int64_t y) {
        const std::int64_t u = x >> 32;
        const std::int64_t v = y >> 32;
        return u >= 0 && u < W - 1 && v >= 0 && v < H - 1;
    };
    return count > 0 && inside(X, Y) && inside(X + (count - 1) * dX, Y + (count - 1) * dY);
}

void Span(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX, std::int64_t dY,
          PackedColour* out, int count, std::ptrdiff_t /*ahead*/) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.pixels().data());
    X += kHalfStep;
    Y += kHalfStep;
    for (int k = 0; k < count; ++k, X += dX, Y += dY) {
        out[k] = SampleAt(picture, pixels, X, Y);
    }
}

#ifdef VARNO_FRAMING_AVX2

#define VARNO_AVX2 __attribute__((target("avx2")))
#define VARNO_AVX2_INLINE __attribute__((target("avx2"), always_inline))

// One pixel's neighbourhood to each 128-bit lane, as signed byte pairs (top, bottom) of each
// channel, left then right: weighed down the columns (byte weights wy), then across (16-bit
// weights wx), shifted back and rounded; one channel to each 32-bit lane.
VARNO_AVX2 inline __m256i Across(__m256i neighbours, __m256i wy, __m256i wx) {
    const __m256i back =
        _mm256_set1_epi32(static_cast<int>((128u << kSumShift) + (1u << (kSumShift - 1))));
    const __m256i down = _mm256_maddubs_epi16(wy, neighbours);
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(down, wx), back), kSumShift);
}

// A byte pattern repeated in both 128-bit lanes; a constant the compiler keeps in memory.
#define VARNO_BOTH_LANES(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)

// Four pixels at positions (xs, ys), fixed point in 64-bit lanes, all of whose neighbours lie
// inside the picture. Each pixel's top and bottom neighbour pairs come in one 64-bit lane of a
// gather each; a 128-bit lane then holds one pixel's 2 x 2 neighbourhood, and two multiply-adds
// blend it: bytes down the columns (each pair of a channel's top and bottom), then 16-bit
// sums across. The result holds pixels 0 and 1 in the low half, 2 and 3 in the high half, a
// 16-bit lane each channel.
VARNO_AVX2 __attribute__((always_inline)) inline __m256i BlendFour(const std::uint32_t* pixels,
                                                                   std::ptrdiff_t W, __m256i xs,
                                                                   __m256i ys,
                                                                   std::ptrdiff_t ahead) {
    const __m256i u = _mm256_srli_epi64(xs, 32);
    const __m256i v = _mm256_srli_epi64(ys, 32);
    const __m256i at = _mm256_add_epi64(_mm256_mul_epu32(v, _mm256_set1_epi64x(W)), u);
    const __m256i top = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(pixels), at, 4);
    const __m256i bottom =
        _mm256_i64gather_epi64(reinterpret_cast<const long long*>(pixels + W), at, 4);
    // What the output rows further down will want.
    const std::uint32_t* first = pixels + _mm_cvtsi128_si64(_mm256_castsi256_si128(at));
    const std::uint32_t* last = pixels + _mm256_extract_epi64(at, 3);
    PrefetchPixel(first, ahead);
    PrefetchPixel(first, ahead + W);
    PrefetchPixel(last, ahead);
    PrefetchPixel(last, ahead + W);

    // Weights (1 - f, f) in steps of 1/128: bytes for the columns, 16-bit lanes across, put in
    // the 128-bit lane of the pixel they weigh (pixels 0 and 2 in the low neighbourhoods,
    // 1 and 3 in the high ones).
    const __m256i mask = _mm256_set1_epi64x(kWeightOne - 1);
    const __m256i one = _mm256_set1_epi64x(kWeightOne);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi64(xs, kFractionShift), mask);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi64(ys, kFractionShift), mask);
    const __m256i wy = _mm256_add_epi64(_mm256_sub_epi64(_mm256_slli_epi64(fy, 8), fy), one);
    const __m256i wx = _mm256_add_epi64(_mm256_sub_epi64(_mm256_slli_epi64(fx, 16), fx), one);
    const __m256i wyLow =
        _mm256_shuffle_epi8(wy, VARNO_BOTH_LANES(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1));
    const __m256i wyHigh =
        _mm256_shuffle_epi8(wy, VARNO_BOTH_LANES(8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9));
    const __m256i wxLow =
        _mm256_shuffle_epi8(wx, VARNO_BOTH_LANES(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3));
    const __m256i wxHigh = _mm256_shuffle_epi8(
        wx, VARNO_BOTH_LANES(8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11));

    // Levels made signed bytes (less 128) for the multiply-add; the sums are shifted back
    // with the rounding: 128 less on each level is 128 * 128 * 128 less on each sum.
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i t = _mm256_xor_si256(top, flip);
    const __m256i b = _mm256_xor_si256(bottom, flip);
    // Within a neighbourhood: top left, top right, bottom left, bottom right, 4 bytes each;
    // each channel's top and bottom made a pair, left then right.
    const __m256i pairUp = VARNO_BOTH_LANES(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
    const __m256i low = _mm256_shuffle_epi8(_mm256_unpacklo_epi64(t, b), pairUp);
    const __m256i high = _mm256_shuffle_epi8(_mm256_unpackhi_epi64(t, b), pairUp);
    return _mm256_packs_epi32(Across(low, wyLow, wxLow), Across(high, wyHigh, wxHigh));
}

// All ones in the lanes whose 2 x 2 neighbourhood lies inside the picture.
VARNO_AVX2 inline __m256i Inside(__m256i xs, __m256i ys, __m256i lastU, __m256i lastV) {
    return _mm256_and_si256(_mm256_cmpgt_epi64(lastU, _mm256_srli_epi64(xs, 32)),
                            _mm256_cmpgt_epi64(lastV, _mm256_srli_epi64(ys, 32)));
}

// Eight pixels a turn: positions in 64-bit lanes, the neighbours gathered, the blends four
// pixels to a register. A span that reaches the picture's edges is checked every eight pixels,
// and the pixels near the edges go one by one.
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
    // The packed halves hold pixels 0, 1, 4, 5 and then 2, 3, 6, 7.
    const __m256i order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const auto blendEight = [&](PackedColour* at, __m256i xs1, __m256i ys1, __m256i xs2,
                                __m256i ys2) VARNO_AVX2_INLINE {
        const __m256i bytes = _mm256_packus_epi16(BlendFour(pixels, W, xs1, ys1, ahead),
                                                  BlendFour(pixels, W, xs2, ys2, ahead));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                            _mm256_permutevar8x32_epi32(bytes, order));
    };
    int k = 0;
    if (SpanInside(W, H, X, Y, dX, dY, count)) {
        for (; k + 8 <= count; k += 8) {
            const __m256i xs2 = _mm256_add_epi64(xs, xStep);
            const __m256i ys2 = _mm256_add_epi64(ys, yStep);
            blendEight(out + k, xs, ys, xs2, ys2);
            xs = _mm256_add_epi64(xs2, xStep);
            ys = _mm256_add_epi64(ys2, yStep);
        }
    } else {
        for (; k + 8 <= count; k += 8) {
            const __m256i xs2 = _mm256_add_epi64(xs, xStep);
            const __m256i ys2 = _mm256_add_epi64(ys, yStep);
            if (_mm256_movemask_epi8(_mm256_and_si256(Inside(xs, ys, lastU, lastV),
                                                      Inside(xs2, ys2, lastU, lastV))) == -1) {
                blendEight(out + k, xs, ys, xs2, ys2);
            } else {
                for (int j = 0; j < 8; ++j) {
                    out[k + j] = SampleAt(picture, pixels, X + (k + j) * dX, Y + (k + j) * dY);
                }
            }
            xs = _mm256_add_epi64(xs2, xStep);
            ys = _mm256_add_epi64(ys2, yStep);
        }
    }
    for (; k < count; ++k) {
        out[k] = SampleAt(picture, pixels, X + k * dX, Y + k * dY);
    }
}

// The same blend sixteen pixels a turn in 512-bit registers, where the processor has them.
// GCC 12 warns of the undefined upper parts its own 512-bit intrinsics start from.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define VARNO_AVX512 __attribute__((target("avx512f,avx512bw")))
#define VARNO_AVX512_INLINE __attribute__((target("avx512f,avx512bw"), always_inline))

// A byte pattern repeated in all four 128-bit lanes.
#define VARNO_FOUR_LANES(...) _mm512_broadcast_i32x4(_mm_setr_epi8(__VA_ARGS__))

// As Across, on four neighbourhoods.
VARNO_AVX512_INLINE inline __m512i Across512(__m512i neighbours, __m512i wy, __m512i wx) {
    const __m512i back =
        _mm512_set1_epi32(static_cast<int>((128u << kSumShift) + (1u << (kSumShift - 1))));
    const __m512i down = _mm512_maddubs_epi16(wy, neighbours);
    return _mm512_srli_epi32(_mm512_add_epi32(_mm512_madd_epi16(down, wx), back), kSumShift);
}

// Eight pixels as BlendFour blends four, a 128-bit lane to each neighbourhood: pixels 0, 2, 4
// and 6 in the low neighbourhoods, the odd ones in the high. The result holds pixels 0 and 1,
// 2 and 3, 4 and 5, 6 and 7 in its four 128-bit lanes.
VARNO_AVX512_INLINE inline __m512i BlendEight(const std::uint32_t* pixels, std::ptrdiff_t W,
                                              __m512i xs, __m512i ys, std::ptrdiff_t ahead) {
    const __m512i u = _mm512_srli_epi64(xs, 32);
    const __m512i v = _mm512_srli_epi64(ys, 32);
    const __m512i at = _mm512_add_epi64(_mm512_mul_epu32(v, _mm512_set1_epi64(W)), u);
    const __m512i top = _mm512_i64gather_epi64(at, reinterpret_cast<const long long*>(pixels), 4);
    const __m512i bottom =
        _mm512_i64gather_epi64(at, reinterpret_cast<const long long*>(pixels + W), 4);
    const __m256i atLow = _mm512_castsi512_si256(at);
    const __m256i atHigh = _mm512_extracti64x4_epi64(at, 1);
    const std::uint32_t* p0 = pixels + _mm_cvtsi128_si64(_mm256_castsi256_si128(atLow));
    const std::uint32_t* p3 = pixels + _mm256_extract_epi64(atLow, 3);
    const std::uint32_t* p4 = pixels + _mm_cvtsi128_si64(_mm256_castsi256_si128(atHigh));
    const std::uint32_t* p7 = pixels + _mm256_extract_epi64(atHigh, 3);
    PrefetchPixel(p0, ahead);
    PrefetchPixel(p0, ahead + W);
    PrefetchPixel(p3, ahead);
    PrefetchPixel(p3, ahead + W);
    PrefetchPixel(p4, ahead);
    PrefetchPixel(p4, ahead + W);
    PrefetchPixel(p7, ahead);
    PrefetchPixel(p7, ahead + W);

    const __m512i mask = _mm512_set1_epi64(kWeightOne - 1);
    const __m512i one = _mm512_set1_epi64(kWeightOne);
    const __m512i fx = _mm512_and_si512(_mm512_srli_epi64(xs, kFractionShift), mask);
    const __m512i fy = _mm512_and_si512(_mm512_srli_epi64(ys, kFractionShift), mask);
    const __m512i wy = _mm512_add_epi64(_mm512_sub_epi64(_mm512_slli_epi64(fy, 8), fy), one);
    const __m512i wx = _mm512_add_epi64(_mm512_sub_epi64(_mm512_slli_epi64(fx, 16), fx), one);
    const __m512i wyLow =
        _mm512_shuffle_epi8(wy, VARNO_FOUR_LANES(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1));
    const __m512i wyHigh =
        _mm512_shuffle_epi8(wy, VARNO_FOUR_LANES(8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9));
    const __m512i wxLow =
        _mm512_shuffle_epi8(wx, VARNO_FOUR_LANES(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3));
    const __m512i wxHigh = _mm512_shuffle_epi8(
        wx, VARNO_FOUR_LANES(8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11));
    const __m512i flip = _mm512_set1_epi8(static_cast<char>(0x80));
    const __m512i t = _mm512_xor_si512(top, flip);
    const __m512i b = _mm512_xor_si512(bottom, flip);
    const __m512i pairUp = VARNO_FOUR_LANES(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
    const __m512i low = _mm512_shuffle_epi8(_mm512_unpacklo_epi64(t, b), pairUp);
    const __m512i high = _mm512_shuffle_epi8(_mm512_unpackhi_epi64(t, b), pairUp);
    return _mm512_packs_epi32(Across512(low, wyLow, wxLow), Across512(high, wyHigh, wxHigh));
}

// Sixteen pixels a turn; spans that reach the picture's edges go to the checked loop.
VARNO_AVX512 void SpanAvx512(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
                             std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead) {
    const int W = picture.width();
    const int H = picture.height();
    if (!SpanInside(W, H, X + kHalfStep, Y + kHalfStep, dX, dY, count)) {
        SpanAvx2(picture, X, Y, dX, dY, out, count, ahead);  // checked every eight pixels
        return;
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(picture.pixels().data());
    X += kHalfStep;
    Y += kHalfStep;
    __m512i xs =
        _mm512_add_epi64(_mm512_set1_epi64(X),
                         _mm512_setr_epi64(0, dX, 2 * dX, 3 * dX, 4 * dX, 5 * dX, 6 * dX, 7 * dX));
    __m512i ys =
        _mm512_add_epi64(_mm512_set1_epi64(Y),
                         _mm512_setr_epi64(0, dY, 2 * dY, 3 * dY, 4 * dY, 5 * dY, 6 * dY, 7 * dY));
    const __m512i xStep = _mm512_set1_epi64(8 * dX);
    const __m512i yStep = _mm512_set1_epi64(8 * dY);
    // The packed lanes hold pixels 0, 1, 8, 9, then 2, 3, 10, 11, and so on.
    const __m512i order = _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m512i xs2 = _mm512_add_epi64(xs, xStep);
        const __m512i ys2 = _mm512_add_epi64(ys, yStep);
        const __m512i bytes = _mm512_packus_epi16(BlendEight(pixels, W, xs, ys, ahead),
                                                  BlendEight(pixels, W, xs2, ys2, ahead));
        _mm512_storeu_si512(out + k, _mm512_permutexvar_epi32(order, bytes));
        xs = _mm512_add_epi64(xs2, xStep);
        ys = _mm512_add_epi64(ys2, yStep);
    }
    for (; k < count; ++k) {
        out[k] = SampleAt(picture, pixels, X + k * dX, Y + k * dY);
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

// ahead: how far in the source's pixel store the same output column lies a few rows down.
using SpanFunction = void (*)(const Image&, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                              PackedColour*, int, std::ptrdiff_t);

SpanFunction SpanOf(BilinearLanes lanes) {
    switch (lanes) {
#ifdef VARNO_FRAMING_AVX2
        case BilinearLanes::Avx512:
            return SpanAvx512;
        case BilinearLanes::Avx2:
            return SpanAvx2;
#endif
        default:
            return Span;
    }
}

BilinearLanes BestLanes() {
    for (const BilinearLanes lanes : {BilinearLanes::Avx512, BilinearLanes::Avx2}) {
        if (BilinearLanesRun(lanes)) {
            return lanes;
        }
    }
    return BilinearLanes::Plain;
}

std::int64_t Fixed(double v) {
    return static_cast<std::int64_t>(std::llround(v * kOne));
}

}  // namespace

bool BilinearLanesRun(BilinearLanes lanes) {
    switch (lanes) {
        case BilinearLanes::Plain:
            return true;
#ifdef VARNO_FRAMING_AVX2
        case BilinearLanes::Avx2:
            return __builtin_cpu_supports("avx2") != 0;
        case BilinearLanes::Avx512:
            return __builtin_cpu_supports("avx512bw") != 0;
#endif
        default:
            return false;
    }
}

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last) {
    static const BilinearLanes best = BestLanes();
    BilinearPackedRows(picture, map, output, first, last, best);
}

void BilinearPackedRows(const Image& picture, const FramingMap& map, Image& output, int first,
                        int last, BilinearLanes lanes) {
    // Positions beyond 2^30 pixels would overflow the fixed point; they lie far outside any
    // picture, so such a map only makes black.
    const int width = output.width();
    const double far = 1073741824.0;
    const auto inRange = [&](double v) { return std::abs(v) < far; };
    PackedColour* target = output.mutablePixels().data();
    const SpanFunction span = SpanOf(lanes);
    const std::ptrdiff_t ahead = PrefetchOffset(picture.width(), map.bx, map.by);
    const std::int64_t stepX = Fixed(map.ax);
    const std::int64_t stepY = Fixed(map.ay);
    // A map that keeps the whole output within reach of the fixed point steps each row's start
    // in whole numbers; others check every span.
    const double lastX = std::max(width - 1, 0);
    const double lastY = std::max(output.height() - 1, 0);
    bool near = true;
    for (const double x : {0.0, lastX}) {
        for (const double y : {0.0, lastY}) {
            near = near && inRange(map.ax * x + map.bx * y + map.cx) &&
                   inRange(map.ay * x + map.by * y + map.cy);
        }
    }
    std::array<std::int64_t, kTileRows> rowX{};
    std::array<std::int64_t, kTileRows> rowY{};
    for (int y0 = first; y0 < last; y0 += kTileRows) {
        const int y1 = std::min(y0 + kTileRows, last);
        if (near) {
            for (int y = y0; y < y1; ++y) {
                rowX[static_cast<std::size_t>(y - y0)] = Fixed(map.bx * y + map.cx);
                rowY[static_cast<std::size_t>(y - y0)] = Fixed(map.by * y + map.cy);
            }
        }
        for (int x0 = 0; x0 < width; x0 += kTileColumns) {
            const int x1 = std::min(x0 + kTileColumns, width);
            for (int y = y0; y < y1; ++y) {
                PackedColour* out = target + static_cast<std::ptrdiff_t>(y) * width + x0;
                if (near) {
                    const auto row = static_cast<std::size_t>(y - y0);
                    span(picture, rowX[row] + x0 * stepX, rowY[row] + x0 * stepY, stepX, stepY, out,
                         x1 - x0, ahead);
                    continue;
                }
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
