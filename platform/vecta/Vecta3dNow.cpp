// Vector library for processors with 3DNow!. That unit works on pairs of
// floats; this build keeps the pairwise layout in portable code (the
// instructions themselves are gone from current processors) and rounds in
// the same order as the scalar library, so all three agree bit for bit.
#include "platform/vecta/VectaCommon.h"

#include <cmath>

namespace {

struct Pair {
    float lo, hi;
};

inline Pair Load(const float *p) { return Pair{p[0], p[1]}; }
inline void Store(float *p, Pair v) { p[0] = v.lo; p[1] = v.hi; }
inline Pair Add(Pair a, Pair b) { return Pair{a.lo + b.lo, a.hi + b.hi}; }
inline Pair Sub(Pair a, Pair b) { return Pair{a.lo - b.lo, a.hi - b.hi}; }
inline Pair Mul(Pair a, Pair b) { return Pair{a.lo * b.lo, a.hi * b.hi}; }
inline Pair Splat(float s) { return Pair{s, s}; }

// (x + y) + z from the products of the low and high pairs.
inline float Sum3(Pair lo, Pair hi) { return (lo.lo + lo.hi) + hi.lo; }

// Lane pair (c, c + 1) of v x m: ((v0 m0 + v1 m1) + v2 m2) + v3 m3 with the
// rows' pairs at column c.
inline Pair Combine(const float *v, const float *r0, const float *r1, const float *r2, const float *r3)
{
    Pair acc = Mul(Splat(v[0]), Load(r0));
    acc = Add(acc, Mul(Splat(v[1]), Load(r1)));
    acc = Add(acc, Mul(Splat(v[2]), Load(r2)));
    acc = Add(acc, Mul(Splat(v[3]), Load(r3)));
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
    return Sum3(Mul(Load(a), Load(b)), Mul(Load(a + 2), Load(b + 2)));
}

VECTA_EXPORT float VectaDLL_Vector4Magnitude(const float *v)
{
    return std::sqrt(Sum3(Mul(Load(v), Load(v)), Mul(Load(v + 2), Load(v + 2))));
}

VECTA_EXPORT float VectaDLL_Vector4Normalise(float *dst, const float *src)
{
    Pair lo = Load(src), hi = Load(src + 2);
    float len = std::sqrt(Sum3(Mul(lo, lo), Mul(hi, hi)));
    if (!(len > 0.0f)) {
        Store(dst, Splat(0.0f));
        Store(dst + 2, Splat(0.0f));
        return 0.0f;
    }
    Pair inv = Splat(1.0f / len);
    Store(dst, Mul(lo, inv));
    Store(dst + 2, Mul(hi, inv));
    return len;
}

VECTA_EXPORT void VectaDLL_Vector4Add(float *dst, const float *a, const float *b)
{
    Pair lo = Add(Load(a), Load(b)), hi = Add(Load(a + 2), Load(b + 2));
    Store(dst, lo);
    Store(dst + 2, hi);
}

VECTA_EXPORT void VectaDLL_Vector4Sub(float *dst, const float *a, const float *b)
{
    Pair lo = Sub(Load(a), Load(b)), hi = Sub(Load(a + 2), Load(b + 2));
    Store(dst, lo);
    Store(dst + 2, hi);
}

VECTA_EXPORT void VectaDLL_Vector4Mul(float *dst, const float *a, const float *b)
{
    Pair lo = Mul(Load(a), Load(b)), hi = Mul(Load(a + 2), Load(b + 2));
    Store(dst, lo);
    Store(dst + 2, hi);
}

VECTA_EXPORT void VectaDLL_Vector4Scale(float *dst, const float *src, float s)
{
    Pair k = Splat(s);
    Pair lo = Mul(Load(src), k), hi = Mul(Load(src + 2), k);
    Store(dst, lo);
    Store(dst + 2, hi);
}

VECTA_EXPORT void VectaDLL_Vector4InvScale(float *dst, const float *src, float s)
{
    Pair lo = Load(src), hi = Load(src + 2);
    Store(dst, Pair{lo.lo / s, lo.hi / s});
    Store(dst + 2, Pair{hi.lo / s, hi.hi / s});
}

VECTA_EXPORT void VectaDLL_Vector4ApplyMatrix(float *dst, const float *v, const float *m)
{
    float vin[4] = {v[0], v[1], v[2], v[3]};
    Pair lo = Combine(vin, m, m + 4, m + 8, m + 12);
    Pair hi = Combine(vin, m + 2, m + 6, m + 10, m + 14);
    Store(dst, lo);
    Store(dst + 2, hi);
}

VECTA_EXPORT void VectaDLL_Vector4ApplyTransposeMatrix(float *dst, const float *v, const float *m)
{
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t[4 * c + r] = m[4 * r + c];
    float vin[4] = {v[0], v[1], v[2], v[3]};
    Pair lo = Combine(vin, t, t + 4, t + 8, t + 12);
    Pair hi = Combine(vin, t + 2, t + 6, t + 10, t + 14);
    Store(dst, lo);
    Store(dst + 2, hi);
}

VECTA_EXPORT void VectaDLL_MatrixMultiply(float *dst, const float *a, const float *b)
{
    float r[16];
    for (int row = 0; row < 4; ++row) {
        const float *ar = a + 4 * row;
        Store(r + 4 * row, Combine(ar, b, b + 4, b + 8, b + 12));
        Store(r + 4 * row + 2, Combine(ar, b + 2, b + 6, b + 10, b + 14));
    }
    for (int i = 0; i < 16; ++i) dst[i] = r[i];
}

VECTA_EXPORT void VectaDLL_MatrixTranspose(float *dst, const float *src)
{
    vecta::Transpose(dst, src);
}

VECTA_EXPORT void VectaDLL_MatrixInverseFull(float *dst, const float *src)
{
    vecta::InverseFull(dst, src);
}
