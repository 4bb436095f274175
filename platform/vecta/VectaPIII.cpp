// Vector library for processors with SSE: four-wide aligned loads and
// stores. Sums are formed in the same order as the scalar library (no
// reciprocal estimates, no reassociation), so the results are the same bits.
#include "platform/vecta/VectaCommon.h"

#include <xmmintrin.h>

namespace {

// Copies one lane of v into all four. The shuffle mask must be a compile-time constant, hence a
// switch with one shuffle per lane instead of a mask computed from the argument. A lane outside
// 0..2 selects lane 3.
inline __m128 Splat(__m128 v, int lane)
{
    switch (lane) {
    case 0: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
    case 1: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
    case 2: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    default: return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
    }
}

// (x + y) + z of the lanes of m, in lane 0.
inline __m128 Sum3(__m128 m)
{
    // The _ss additions work on lane 0 alone and carry the upper lanes of m through unchanged, so
    // w never enters the sum and callers must read lane 0 only. For products (1, 4, 9, 16) lane 0
    // becomes 14.
    return _mm_add_ss(_mm_add_ss(m, Splat(m, 1)), Splat(m, 2));
}

// Rows r0..r3 times the broadcast lanes of v: ((v0 r0 + v1 r1) + v2 r2) + v3 r3.
inline __m128 Combine(__m128 v, __m128 r0, __m128 r1, __m128 r2, __m128 r3)
{
    // Each step adds one whole scaled row, so all four columns advance together. The additions
    // must stay in this sequence: pairing them as (v0 r0 + v1 r1) + (v2 r2 + v3 r3) could round
    // differently.
    __m128 acc = _mm_mul_ps(Splat(v, 0), r0);
    acc = _mm_add_ps(acc, _mm_mul_ps(Splat(v, 1), r1));
    acc = _mm_add_ps(acc, _mm_mul_ps(Splat(v, 2), r2));
    acc = _mm_add_ps(acc, _mm_mul_ps(Splat(v, 3), r3));
    return acc;
}

} // namespace

VECTA_EXPORT int VectaDLL_GetVersionInfo(VectaVersionInfo *out)
{
    vecta::FillVersion(out);
    return 0;
}

VECTA_EXPORT float VectaDLL_Vector4DotProduct(const float *a, const float *b)
{
    // _mm_load_ps needs a 16-byte aligned address and may fault on another one; this holds for the
    // vector and matrix arguments throughout this library.
    return _mm_cvtss_f32(Sum3(_mm_mul_ps(_mm_load_ps(a), _mm_load_ps(b))));
}

VECTA_EXPORT float VectaDLL_Vector4Magnitude(const float *v)
{
    __m128 x = _mm_load_ps(v);
    return _mm_cvtss_f32(_mm_sqrt_ss(Sum3(_mm_mul_ps(x, x))));
}

VECTA_EXPORT float VectaDLL_Vector4Normalise(float *dst, const float *src)
{
    __m128 x = _mm_load_ps(src);
    __m128 len = _mm_sqrt_ss(Sum3(_mm_mul_ps(x, x)));
    float l = _mm_cvtss_f32(len);
    // A NaN length fails the comparison too and takes the zero path, as in the scalar library.
    if (!(l > 0.0f)) {
        _mm_store_ps(dst, _mm_setzero_ps());
        return 0.0f;
    }
    // The division fills only lane 0, so the reciprocal has to be broadcast before it can scale
    // all four components, w included. A full division is used because _mm_rcp_ss gives only an
    // approximation.
    __m128 inv = _mm_div_ss(_mm_set_ss(1.0f), len);
    _mm_store_ps(dst, _mm_mul_ps(x, Splat(inv, 0)));
    return l;
}

VECTA_EXPORT void VectaDLL_Vector4Add(float *dst, const float *a, const float *b)
{
    // Both operands are in registers before the store, so dst may be a or b.
    _mm_store_ps(dst, _mm_add_ps(_mm_load_ps(a), _mm_load_ps(b)));
}

VECTA_EXPORT void VectaDLL_Vector4Sub(float *dst, const float *a, const float *b)
{
    _mm_store_ps(dst, _mm_sub_ps(_mm_load_ps(a), _mm_load_ps(b)));
}

VECTA_EXPORT void VectaDLL_Vector4Mul(float *dst, const float *a, const float *b)
{
    _mm_store_ps(dst, _mm_mul_ps(_mm_load_ps(a), _mm_load_ps(b)));
}

VECTA_EXPORT void VectaDLL_Vector4Scale(float *dst, const float *src, float s)
{
    _mm_store_ps(dst, _mm_mul_ps(_mm_load_ps(src), _mm_set1_ps(s)));
}

VECTA_EXPORT void VectaDLL_Vector4InvScale(float *dst, const float *src, float s)
{
    _mm_store_ps(dst, _mm_div_ps(_mm_load_ps(src), _mm_set1_ps(s)));
}

VECTA_EXPORT void VectaDLL_Vector4ApplyMatrix(float *dst, const float *v, const float *m)
{
    __m128 r = Combine(_mm_load_ps(v), _mm_load_ps(m), _mm_load_ps(m + 4), _mm_load_ps(m + 8), _mm_load_ps(m + 12));
    _mm_store_ps(dst, r);
}

VECTA_EXPORT void VectaDLL_Vector4ApplyTransposeMatrix(float *dst, const float *v, const float *m)
{
    __m128 r0 = _mm_load_ps(m), r1 = _mm_load_ps(m + 4), r2 = _mm_load_ps(m + 8), r3 = _mm_load_ps(m + 12);
    // The macro rewrites the four registers in place: r1, loaded as m[4..7], becomes (m[1], m[5],
    // m[9], m[13]). Combine then yields the dot of v with each original row.
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_store_ps(dst, Combine(_mm_load_ps(v), r0, r1, r2, r3));
}

VECTA_EXPORT void VectaDLL_MatrixMultiply(float *dst, const float *a, const float *b)
{
    // The rows of b are loaded once, and the four results stay in registers until the last one is
    // ready. Storing r0 earlier would spoil rows of a still to be read when dst is a.
    __m128 b0 = _mm_load_ps(b), b1 = _mm_load_ps(b + 4), b2 = _mm_load_ps(b + 8), b3 = _mm_load_ps(b + 12);
    __m128 r0 = Combine(_mm_load_ps(a), b0, b1, b2, b3);
    __m128 r1 = Combine(_mm_load_ps(a + 4), b0, b1, b2, b3);
    __m128 r2 = Combine(_mm_load_ps(a + 8), b0, b1, b2, b3);
    __m128 r3 = Combine(_mm_load_ps(a + 12), b0, b1, b2, b3);
    _mm_store_ps(dst, r0);
    _mm_store_ps(dst + 4, r1);
    _mm_store_ps(dst + 8, r2);
    _mm_store_ps(dst + 12, r3);
}

VECTA_EXPORT void VectaDLL_MatrixTranspose(float *dst, const float *src)
{
    __m128 r0 = _mm_load_ps(src), r1 = _mm_load_ps(src + 4), r2 = _mm_load_ps(src + 8), r3 = _mm_load_ps(src + 12);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_store_ps(dst, r0);
    _mm_store_ps(dst + 4, r1);
    _mm_store_ps(dst + 8, r2);
    _mm_store_ps(dst + 12, r3);
}

VECTA_EXPORT void VectaDLL_MatrixInverseFull(float *dst, const float *src)
{
    // This goes through the shared scalar routine, so a change to its order of terms reaches all
    // three libraries at once.
    vecta::InverseFull(dst, src);
}
