// The processor-specific vector libraries (VectaCPU, VectaPIII, Vecta3dNow):
// shared libraries loaded at run time by the engine's math module, which
// binds these exports by name. Every vector argument points at four floats
// and every matrix at sixteen (rows), on a 16-byte boundary; the destination
// comes first and may be the same record as an operand. The three libraries
// give bit-identical results: each operation rounds in the same order.
#pragma once
#include <cstdint>

// Stands in for the version resource of the library file: four numbers each
// for the file version and the product version.
struct VectaVersionInfo {
    uint16_t fileVersion[4];
    uint16_t productVersion[4];
};

// The exports, declared only where the libraries are built: users bind them
// by name at run time (the engine's own typed callers keep these names).
#if defined(VECTA_BUILDING)
#define VECTA_EXPORT extern "C" __attribute__((visibility("default")))

// Version query; returns 0.
VECTA_EXPORT int VectaDLL_GetVersionInfo(VectaVersionInfo *out);

// Dot product of the (x, y, z) parts: (ax bx + ay by) + az bz.
VECTA_EXPORT float VectaDLL_Vector4DotProduct(const float *a, const float *b);
// Length of (x, y, z); w is ignored.
VECTA_EXPORT float VectaDLL_Vector4Magnitude(const float *v);
// dst = src x (1 / length) on all four components; returns the length, and
// for a zero vector writes zeros and returns 0.
VECTA_EXPORT float VectaDLL_Vector4Normalise(float *dst, const float *src);
VECTA_EXPORT void VectaDLL_Vector4Add(float *dst, const float *a, const float *b);
VECTA_EXPORT void VectaDLL_Vector4Sub(float *dst, const float *a, const float *b);
VECTA_EXPORT void VectaDLL_Vector4Mul(float *dst, const float *a, const float *b);
VECTA_EXPORT void VectaDLL_Vector4Scale(float *dst, const float *src, float s);
// dst = src / s (a true division per component).
VECTA_EXPORT void VectaDLL_Vector4InvScale(float *dst, const float *src, float s);
// dst = v x m: component c = ((vx m[c] + vy m[4+c]) + vz m[8+c]) + vw m[12+c].
VECTA_EXPORT void VectaDLL_Vector4ApplyMatrix(float *dst, const float *v, const float *m);
// dst = v x transpose(m): component r = the four-term dot of v and row r.
VECTA_EXPORT void VectaDLL_Vector4ApplyTransposeMatrix(float *dst, const float *v, const float *m);
// dst = a x b: row r of dst = row r of a times b.
VECTA_EXPORT void VectaDLL_MatrixMultiply(float *dst, const float *a, const float *b);
VECTA_EXPORT void VectaDLL_MatrixTranspose(float *dst, const float *src);
// General inverse by cofactors; a singular matrix gives the identity.
VECTA_EXPORT void VectaDLL_MatrixInverseFull(float *dst, const float *src);

#endif // VECTA_BUILDING
