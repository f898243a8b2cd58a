// The bilinear framing span sixteen pixels a turn with AVX-512, as the AVX2 span blends
// eight: four neighbourhoods to a register, the same whole-number sums as the plain span.
#include "Unit2/FramingBilinearSpans.h"
#include "Unit2/PrefetchAhead.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARNO_FRAMING_AVX512 1
#endif

namespace varno::framing {

#ifdef VARNO_FRAMING_AVX512

namespace {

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

}  // namespace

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

#else

void SpanAvx512(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
                std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead) {
    SpanAvx2(picture, X, Y, dX, dY, out, count, ahead);
}

#endif

}  // namespace varno::framing
