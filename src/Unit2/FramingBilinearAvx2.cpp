// The bilinear framing span eight pixels a turn with AVX2: gathered neighbourhoods blended
// by byte and 16-bit multiply-adds, the same whole-number sums as the plain span.
#include "Unit2/FramingBilinearSpans.h"
#include "Unit2/PrefetchAhead.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARNO_FRAMING_AVX2 1
#endif

namespace varno::framing {

#ifdef VARNO_FRAMING_AVX2

namespace {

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

}  // namespace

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

#else

void SpanAvx2(const Image& picture, std::int64_t X, std::int64_t Y, std::int64_t dX,
              std::int64_t dY, PackedColour* out, int count, std::ptrdiff_t ahead) {
    PlainSpan(picture, X, Y, dX, dY, out, count, ahead);
}

#endif

}  // namespace varno::framing
