// Vector library for any processor: plain scalar code. Its rounding order is
// the reference that the other two libraries follow.
#include "platform/vecta/VectaCommon.h"

#include <cmath>

VECTA_EXPORT int VectaDLL_GetVersionInfo(VectaVersionInfo *out)
{
    vecta::FillVersion(out);
    return 0;
}

VECTA_EXPORT float VectaDLL_Vector4DotProduct(const float *a, const float *b)
{
    // The w parts stay out of the sum, whatever they hold. C++ adds the terms left to right;
    // regrouping them could change the last bits.
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

VECTA_EXPORT float VectaDLL_Vector4Magnitude(const float *v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

VECTA_EXPORT float VectaDLL_Vector4Normalise(float *dst, const float *src)
{
    float len = std::sqrt(src[0] * src[0] + src[1] * src[1] + src[2] * src[2]);
    // The negated test also catches a NaN length, which a test for len == 0 would let through.
    // Since w does not count towards the length, (0, 0, 0, 1) also ends up as four zeros.
    if (!(len > 0.0f)) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0.0f;
        return 0.0f;
    }
    float inv = 1.0f / len;
    // The scale covers w although the length did not: (3, 4, 0, 10) has length 5 and becomes about
    // (0.6, 0.8, 0, 2).
    for (int i = 0; i < 4; ++i) dst[i] = src[i] * inv;
    return len;
}

VECTA_EXPORT void VectaDLL_Vector4Add(float *dst, const float *a, const float *b)
{
    for (int i = 0; i < 4; ++i) dst[i] = a[i] + b[i];
}

VECTA_EXPORT void VectaDLL_Vector4Sub(float *dst, const float *a, const float *b)
{
    for (int i = 0; i < 4; ++i) dst[i] = a[i] - b[i];
}

VECTA_EXPORT void VectaDLL_Vector4Mul(float *dst, const float *a, const float *b)
{
    for (int i = 0; i < 4; ++i) dst[i] = a[i] * b[i];
}

VECTA_EXPORT void VectaDLL_Vector4Scale(float *dst, const float *src, float s)
{
    for (int i = 0; i < 4; ++i) dst[i] = src[i] * s;
}

VECTA_EXPORT void VectaDLL_Vector4InvScale(float *dst, const float *src, float s)
{
    // Multiplying by 1 / s instead would round twice and could differ in the last bit.
    for (int i = 0; i < 4; ++i) dst[i] = src[i] / s;
}

VECTA_EXPORT void VectaDLL_Vector4ApplyMatrix(float *dst, const float *v, const float *m)
{
    // The result is built aside because dst may be v: writing dst[0] early would change v[0] for
    // the later columns. With an identity m whose last row is (10, 20, 30, 1), v = (1, 2, 3, 1)
    // gives (11, 22, 33, 1).
    float r[4];
    for (int c = 0; c < 4; ++c) r[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
    for (int c = 0; c < 4; ++c) dst[c] = r[c];
}

VECTA_EXPORT void VectaDLL_Vector4ApplyTransposeMatrix(float *dst, const float *v, const float *m)
{
    float r[4];
    for (int c = 0; c < 4; ++c)
        r[c] = v[0] * m[4 * c] + v[1] * m[4 * c + 1] + v[2] * m[4 * c + 2] + v[3] * m[4 * c + 3];
    for (int c = 0; c < 4; ++c) dst[c] = r[c];
}

VECTA_EXPORT void VectaDLL_MatrixMultiply(float *dst, const float *a, const float *b)
{
    vecta::Multiply(dst, a, b);
}

VECTA_EXPORT void VectaDLL_MatrixTranspose(float *dst, const float *src)
{
    vecta::Transpose(dst, src);
}

#ifndef VECTA_OMIT_INVERSE
// Defining VECTA_OMIT_INVERSE builds the library without this export, so a lookup by name will not
// find it.
VECTA_EXPORT void VectaDLL_MatrixInverseFull(float *dst, const float *src)
{
    vecta::InverseFull(dst, src);
}
#endif
