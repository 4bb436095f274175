// What the three vector libraries share: the version record and the scalar
// matrix operations (the general inverse is the same code in each, so that all
// three give the same bits). The engine's camera uses the same code for its
// own matrices, which it needs before and without a bound library.
#pragma once
#include "platform/vecta/Vecta.h"

#ifndef VECTA_FILE_VERSION
#define VECTA_FILE_VERSION 1, 0, 0, 6
#endif
#ifndef VECTA_PRODUCT_VERSION
#define VECTA_PRODUCT_VERSION 1, 0, 0, 6
#endif

namespace vecta {

// dst = a x b (a applied first). Works on a copy, so dst may be a or b.
inline void Multiply(float *dst, const float *a, const float *b)
{
    float r[16];
    for (int row = 0; row < 4; ++row) {
        const float *ar = a + 4 * row;
        for (int c = 0; c < 4; ++c) r[4 * row + c] = ar[0] * b[c] + ar[1] * b[4 + c] + ar[2] * b[8 + c] + ar[3] * b[12 + c];
    }
    for (int i = 0; i < 16; ++i) dst[i] = r[i];
}

inline void Transpose(float *dst, const float *src)
{
    float r[16];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r[4 * c + row] = src[4 * row + c];
    for (int i = 0; i < 16; ++i) dst[i] = r[i];
}

inline void FillVersion(VectaVersionInfo *out)
{
    static const uint16_t file[4] = {VECTA_FILE_VERSION};
    static const uint16_t product[4] = {VECTA_PRODUCT_VERSION};
    for (int i = 0; i < 4; ++i) {
        out->fileVersion[i] = file[i];
        out->productVersion[i] = product[i];
    }
}

// Cofactor inverse. Works on a copy, so dst may be src.
inline void InverseFull(float *dst, const float *src)
{
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = src[i];
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];

    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f) {
        // No inverse: hand back the identity rather than infinities.
        for (int i = 0; i < 16; ++i) dst[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return;
    }
    float r = 1.0f / det;
    for (int i = 0; i < 16; ++i) dst[i] = inv[i] * r;
}

} // namespace vecta
