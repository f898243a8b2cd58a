// The resampling spans eight pixels at a time with AVX-512: the same double operations in the
// same order as the plain spans, so the same pixels, with masks instead of blends. The
// nearest-neighbour span reads its pixels one by one from the vector of indices; the bilinear
// span gathers its neighbour pairs.
#include <cstdint>
#include <limits>

#include "Unit2/PrefetchAhead.h"
#include "Unit2/ResamplingSpans.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VARNO_AVX512_SPANS 1
#endif

namespace varno::resampling {

#ifdef VARNO_AVX512_SPANS

namespace {

#define VARNO_AVX512 __attribute__((target("avx512f,avx512vl,avx2")))

// lower <= value < upper, false for a value that is not a number.
VARNO_AVX512 __mmask8 Within(__m512d value, __m512d lower, __m512d upper) {
    return _mm512_cmp_pd_mask(value, lower, _CMP_GE_OQ) &
           _mm512_cmp_pd_mask(value, upper, _CMP_LT_OQ);
}

// Conversions between doubles and 32-bit integers (truncating toward zero), in their
// zero-masked forms: GCC 12 warns about the undefined vector the plain ones start from.
VARNO_AVX512 __m256i Truncate8(__m512d value) {
    return _mm512_maskz_cvttpd_epi32(0xFF, value);
}
VARNO_AVX512 __m512d Widen8(__m256i value) {
    return _mm512_maskz_cvtepi32_pd(0xFF, value);
}

VARNO_AVX512 __m512d BlueOf8(__m256i colours) {
    return Widen8(_mm256_and_si256(_mm256_srli_epi32(colours, 16), _mm256_set1_epi32(0xFF)));
}

}  // namespace

bool CanUseAvx512(const SourcePicture& source) {
    static const bool hasAvx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return hasAvx512 && CanUseAvx2(source);
}

VARNO_AVX512 void NearestSpanAvx512(const SourcePicture& source, const Span& span) {
    const __m512d zero = _mm512_setzero_pd();
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d widthLimit = _mm512_set1_pd(source.width);
    const __m512d heightLimit = _mm512_set1_pd(source.height);
    const __m512d rowX = _mm512_set1_pd(span.rowX);
    const __m512d rowY = _mm512_set1_pd(span.rowY);
    const __m256i width = _mm256_set1_epi32(source.width);
    int k = 0;
    for (; k + 8 <= span.count; k += 8) {
        const __m512d u =
            _mm512_add_pd(_mm512_add_pd(_mm512_loadu_pd(span.columnX + k), rowX), half);
        const __m512d v =
            _mm512_add_pd(_mm512_sub_pd(rowY, _mm512_loadu_pd(span.columnY + k)), half);
        const __mmask8 inside = Within(u, zero, widthLimit) & Within(v, zero, heightLimit);
        const __m256i index =
            _mm256_add_epi32(_mm256_mullo_epi32(Truncate8(v), width), Truncate8(u));
        // Eight scalar reads measure faster than one gather on processors whose gathers are
        // microcoded; a lane outside reads pixel 0, which every picture here has.
        alignas(32) int lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes),
                           _mm256_maskz_mov_epi32(inside, index));
        for (int i = 0; i < 8; ++i) {
            PrefetchPixel(source.pixels + lanes[i], source.ahead);
        }
        for (int i = 0; i < 8; ++i) {
            const PackedColour pixel = source.pixels[lanes[i]];
            span.out[k + i] = ((inside >> i) & 1U) != 0 ? pixel : source.fill;
        }
    }
    NearestSpan(source, {span.columnX + k, span.columnY + k, span.rowX, span.rowY, span.out + k,
                         span.count - k});
}

VARNO_AVX512 void BilinearSpanAvx512(const SourcePicture& source, const Span& span) {
    const __m512d zero = _mm512_setzero_pd();
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d uLimit = _mm512_set1_pd(source.width - 1);
    const __m512d vLimit = _mm512_set1_pd(source.height - 1);
    const __m512d rowX = _mm512_set1_pd(span.rowX);
    const __m512d rowY = _mm512_set1_pd(span.rowY);
    const __m256i width = _mm256_set1_epi32(source.width);
    const __m256i oneInt = _mm256_set1_epi32(1);
    const __m256i fill = _mm256_set1_epi32(source.fill);
    const __m256i greyFactor = _mm256_set1_epi32(0x010101);
    const int* pixels = source.pixels;
    int k = 0;
    for (; k + 8 <= span.count; k += 8) {
        const __m512d xs = _mm512_add_pd(_mm512_loadu_pd(span.columnX + k), rowX);
        const __m512d ys = _mm512_sub_pd(rowY, _mm512_loadu_pd(span.columnY + k));
        const __mmask8 inside = Within(xs, zero, uLimit) & Within(ys, zero, vLimit);
        if (inside == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(span.out + k), fill);
            continue;
        }
        // Inside, truncation is the floor.
        const __m256i u = Truncate8(xs);
        const __m256i v = Truncate8(ys);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(v, width), u);
        // The two neighbour pairs of each sample, each pair one 64-bit lane of a gather: two
        // gathers, not four, and the pairs split in the registers into left and right pixels.
        // A lane outside reads pixels 0, 1, W and W + 1, which exist because a lane inside
        // needs a picture of at least 2 x 2.
        const __m256i safe = _mm256_maskz_mov_epi32(inside, index);
        // (The masked forms: GCC 12 warns about the unmasked ones' undefined inputs.)
        constexpr __mmask8 kAll = 0xFF;
        const __m512i none = _mm512_setzero_si512();
        const __m512i upper = _mm512_mask_i32gather_epi64(none, kAll, safe, pixels, 4);
        const __m512i lower =
            _mm512_mask_i32gather_epi64(none, kAll, safe, pixels + source.width, 4);
        // Each lane may lie on a source row of its own: every one is fetched ahead.
        alignas(32) int lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), safe);
        for (const int lane : lanes) {
            const int* near = pixels + lane;
            PrefetchPixel(near, source.ahead);
            PrefetchPixel(near, source.ahead + source.width);
        }
        const __m256i p00 = _mm512_maskz_cvtepi64_epi32(kAll, upper);
        const __m256i p10 =
            _mm512_maskz_cvtepi64_epi32(kAll, _mm512_maskz_srli_epi64(kAll, upper, 32));
        const __m256i p01 = _mm512_maskz_cvtepi64_epi32(kAll, lower);
        const __m256i p11 =
            _mm512_maskz_cvtepi64_epi32(kAll, _mm512_maskz_srli_epi64(kAll, lower, 32));
        const __mmask8 uniform = _mm256_cmpeq_epi32_mask(p00, p10) &
                                 _mm256_cmpeq_epi32_mask(p10, p01) &
                                 _mm256_cmpeq_epi32_mask(p01, p11);

        // InterpolateGrey with x2 - x1 = y2 - y1 = 1, by which dividing changes nothing.
        const __m512d wx = _mm512_sub_pd(Widen8(_mm256_add_epi32(u, oneInt)), xs);
        const __m512d wxRest = _mm512_sub_pd(one, wx);
        const __m512d top =
            _mm512_add_pd(_mm512_mul_pd(wx, BlueOf8(p00)), _mm512_mul_pd(wxRest, BlueOf8(p10)));
        const __m512d bottom =
            _mm512_add_pd(_mm512_mul_pd(wx, BlueOf8(p01)), _mm512_mul_pd(wxRest, BlueOf8(p11)));
        const __m512d wy = _mm512_sub_pd(Widen8(_mm256_add_epi32(v, oneInt)), ys);
        const __m512d g =
            _mm512_add_pd(_mm512_mul_pd(wy, top), _mm512_mul_pd(_mm512_sub_pd(one, wy), bottom));
        const __m256i grey = _mm256_mullo_epi32(Truncate8(g), greyFactor);

        const __m256i sampled = _mm256_mask_blend_epi32(uniform, grey, p00);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(span.out + k),
                            _mm256_mask_blend_epi32(inside, fill, sampled));
    }
    BilinearSpan(source, {span.columnX + k, span.columnY + k, span.rowX, span.rowY, span.out + k,
                          span.count - k});
}

bool CanUseAvx512(const DeepSourcePicture& source) {
    return CanUseAvx512(SourcePicture{nullptr, source.width, source.height, 0, 0});
}

namespace {

// The eight pixels at at[i] + offset, pixel i in lane i.
VARNO_AVX512 inline __m512i EightDeep(const DeepColour* const at[8], int offset) {
    const auto pixel = [&](int i) { return static_cast<long long>(at[i][offset]); };
    return _mm512_set_epi64(pixel(7), pixel(6), pixel(5), pixel(4), pixel(3), pixel(2), pixel(1),
                            pixel(0));
}

VARNO_AVX512 __m512d DeepBlueOf8(__m512i colours) {
    constexpr __mmask8 kAll = 0xFF;
    const __m512i blue =
        _mm512_and_si512(_mm512_maskz_srli_epi64(kAll, colours, 32), _mm512_set1_epi64(0xFFFF));
    return Widen8(_mm512_maskz_cvtepi64_epi32(0xFF, blue));
}

}  // namespace

VARNO_AVX512 int DeepBilinearSpanAvx512(const DeepSourcePicture& source, const DeepSpan& span) {
    const __m512d zero = _mm512_setzero_pd();
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d uLimit = _mm512_set1_pd(source.width - 1);
    const __m512d vLimit = _mm512_set1_pd(source.height - 1);
    const __m512d rowX = _mm512_set1_pd(span.rowX);
    const __m512d rowY = _mm512_set1_pd(span.rowY);
    const __m256i width = _mm256_set1_epi32(source.width);
    const __m256i oneInt = _mm256_set1_epi32(1);
    const __m512i fill = _mm512_set1_epi64(static_cast<long long>(source.fill));
    int k = 0;
    for (; k + 8 <= span.count; k += 8) {
        const __m512d xs = _mm512_add_pd(_mm512_loadu_pd(span.columnX + k), rowX);
        const __m512d ys = _mm512_sub_pd(rowY, _mm512_loadu_pd(span.columnY + k));
        const __mmask8 inside = Within(xs, zero, uLimit) & Within(ys, zero, vLimit);
        if (inside == 0) {
            _mm512_storeu_si512(span.out + k, fill);
            continue;
        }
        const __m256i u = Truncate8(xs);
        const __m256i v = Truncate8(ys);
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(v, width), u);
        // A lane outside reads pixels 0, 1, W and W + 1, which a picture with a lane inside has.
        alignas(32) int lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes),
                           _mm256_maskz_mov_epi32(inside, index));
        const DeepColour* at[8];
        for (int i = 0; i < 8; ++i) {
            at[i] = source.pixels + lanes[i];
        }
        for (const DeepColour* near : at) {
            PrefetchPixel(near, source.ahead);
            PrefetchPixel(near, source.ahead + source.width);
        }
        const __m512i p00 = EightDeep(at, 0);
        const __m512i p10 = EightDeep(at, 1);
        const __m512i p01 = EightDeep(at, source.width);
        const __m512i p11 = EightDeep(at, source.width + 1);
        const __mmask8 uniform = _mm512_cmpeq_epi64_mask(p00, p10) &
                                 _mm512_cmpeq_epi64_mask(p10, p01) &
                                 _mm512_cmpeq_epi64_mask(p01, p11);
        const __m512d wx = _mm512_sub_pd(Widen8(_mm256_add_epi32(u, oneInt)), xs);
        const __m512d wxRest = _mm512_sub_pd(one, wx);
        const __m512d top = _mm512_add_pd(_mm512_mul_pd(wx, DeepBlueOf8(p00)),
                                          _mm512_mul_pd(wxRest, DeepBlueOf8(p10)));
        const __m512d bottom = _mm512_add_pd(_mm512_mul_pd(wx, DeepBlueOf8(p01)),
                                             _mm512_mul_pd(wxRest, DeepBlueOf8(p11)));
        const __m512d wy = _mm512_sub_pd(Widen8(_mm256_add_epi32(v, oneInt)), ys);
        const __m512d g =
            _mm512_add_pd(_mm512_mul_pd(wy, top), _mm512_mul_pd(_mm512_sub_pd(one, wy), bottom));
        constexpr __mmask8 kAll = 0xFF;  // the zero-masked forms, as above
        const __m512i level = _mm512_maskz_cvtepu32_epi64(kAll, Truncate8(g));
        const __m512i grey =
            _mm512_or_si512(level, _mm512_or_si512(_mm512_maskz_slli_epi64(kAll, level, 16),
                                                   _mm512_maskz_slli_epi64(kAll, level, 32)));
        const __m512i sampled = _mm512_mask_blend_epi64(uniform, grey, p00);
        _mm512_storeu_si512(span.out + k, _mm512_mask_blend_epi64(inside, fill, sampled));
    }
    return k;
}

#else

bool CanUseAvx512(const DeepSourcePicture&) {
    return false;
}
int DeepBilinearSpanAvx512(const DeepSourcePicture&, const DeepSpan&) {
    return 0;
}

bool CanUseAvx512(const SourcePicture&) {
    return false;
}
void NearestSpanAvx512(const SourcePicture& source, const Span& span) {
    NearestSpan(source, span);
}
void BilinearSpanAvx512(const SourcePicture& source, const Span& span) {
    BilinearSpan(source, span);
}

#endif

}  // namespace varno::resampling
