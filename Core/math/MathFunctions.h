// Math library: vectors, matrices, planes, interpolation, intersection tests
// and half floats. The thirteen hot operations (VectaDLL_...) are computed by
// a processor-specific shared library that MathFunctions_Init chooses, loads
// and binds; everything else is computed here, partly on top of them.
//
// Matrices are stored row after row (element 4r + c is row r, column c) and
// multiply row vectors on the left (v' = v x M): rows 0 to 2 are the images of
// the axes, elements 12 to 14 the translation. Points carry w = 1 and
// directions w = 0 where a transform is to include or exclude translation.
#pragma once
#include <cstdint>

struct Vector2 {
    float x, y;
};

struct Vector3 {
    float x, y, z;
};

// Every Vector4 and Matrix handed to a bound operation lies on a 16-byte
// boundary so that the vector libraries can use aligned loads.
struct alignas(16) Vector4 {
    float x, y, z, w;
};

struct alignas(16) Matrix {
    float m[16];
};

static_assert(sizeof(Vector4) == 16 && alignof(Vector4) == 16, "Vector4 is four aligned floats");
static_assert(sizeof(Matrix) == 64 && alignof(Matrix) == 16, "Matrix is sixteen aligned floats");

constexpr int MATHFUNCTIONS_FOLDER_SIZE = 260;

// pi and one degree in radians, as float32 so that sums of angles round the
// same way everywhere.
constexpr float MATHFUNCTIONS_PI = 3.1415927f;
constexpr float MATHFUNCTIONS_DEG = 0.017453292f;

struct MathFunctionsParams {
    int32_t useCpuDlls;                     // 1: choose the library by processor level
    char dllFolder[MATHFUNCTIONS_FOLDER_SIZE]; // "" searches the library path; "\" and "/" both separate
    int32_t tag;                            // module tag, last in this record
};

// The bound operations, typed exactly as the libraries define them (a call
// through a pointer of another type is undefined): vector arguments are the
// address of four floats, matrix arguments of sixteen, the destination first;
// the destination may be either operand.
typedef float (*VectaDotFn)(const float *a, const float *b);
typedef float (*VectaMagnitudeFn)(const float *v);
typedef float (*VectaNormaliseFn)(float *dst, const float *src);
typedef void (*VectaVecVecFn)(float *dst, const float *a, const float *b);
typedef void (*VectaVecScaleFn)(float *dst, const float *src, float s);
typedef void (*VectaVecMatFn)(float *dst, const float *v, const float *m);
typedef void (*VectaMatMatFn)(float *dst, const float *a, const float *b);
typedef void (*VectaMatFn)(float *dst, const float *src);

struct MathFunctionsDll {
    VectaDotFn dotProduct;
    VectaMagnitudeFn magnitude;
    VectaNormaliseFn normalise;
    VectaVecVecFn add;
    VectaVecVecFn sub;
    VectaVecVecFn mul;
    VectaVecScaleFn scale;
    VectaVecScaleFn invScale;
    VectaVecMatFn applyMatrix;
    VectaVecMatFn applyTransposeMatrix;
    VectaMatMatFn matrixMultiply;
    VectaMatFn matrixTranspose;
    VectaMatFn matrixInverseFull;
};

// The bound pointers. Before init (and after deinit) each points at a stub
// that ends through a fatal report naming the operation, never at null.
extern MathFunctionsDll g_mathFunctionsDll;

// A vector's or matrix's floats as the bound operations take them.
inline const float *MathFunctions_Floats(const Vector4 *v) { return &v->x; }
inline float *MathFunctions_Floats(Vector4 *v) { return &v->x; }
inline const float *MathFunctions_Floats(const Matrix *m) { return m->m; }
inline float *MathFunctions_Floats(Matrix *m) { return m->m; }

// Dot product of the (x, y, z) parts.
inline float VectaDLL_Vector4DotProduct(const Vector4 *a, const Vector4 *b) { return g_mathFunctionsDll.dotProduct(MathFunctions_Floats(a), MathFunctions_Floats(b)); }
// Length of (x, y, z); w is ignored.
inline float VectaDLL_Vector4Magnitude(const Vector4 *v) { return g_mathFunctionsDll.magnitude(MathFunctions_Floats(v)); }
// dst = src scaled to unit length (by the (x, y, z) length, all four
// components); returns the length before, 0 (and a zero dst) for a zero vector.
inline float VectaDLL_Vector4Normalise(Vector4 *dst, const Vector4 *src) { return g_mathFunctionsDll.normalise(MathFunctions_Floats(dst), MathFunctions_Floats(src)); }
// dst = a + b, a - b, a * b (component-wise), all four components.
inline void VectaDLL_Vector4Add(Vector4 *dst, const Vector4 *a, const Vector4 *b) { g_mathFunctionsDll.add(MathFunctions_Floats(dst), MathFunctions_Floats(a), MathFunctions_Floats(b)); }
inline void VectaDLL_Vector4Sub(Vector4 *dst, const Vector4 *a, const Vector4 *b) { g_mathFunctionsDll.sub(MathFunctions_Floats(dst), MathFunctions_Floats(a), MathFunctions_Floats(b)); }
inline void VectaDLL_Vector4Mul(Vector4 *dst, const Vector4 *a, const Vector4 *b) { g_mathFunctionsDll.mul(MathFunctions_Floats(dst), MathFunctions_Floats(a), MathFunctions_Floats(b)); }
// dst = src x s, respectively src / s, all four components.
inline void VectaDLL_Vector4Scale(Vector4 *dst, const Vector4 *src, float s) { g_mathFunctionsDll.scale(MathFunctions_Floats(dst), MathFunctions_Floats(src), s); }
inline void VectaDLL_Vector4InvScale(Vector4 *dst, const Vector4 *src, float s) { g_mathFunctionsDll.invScale(MathFunctions_Floats(dst), MathFunctions_Floats(src), s); }
// dst = v x m (four components).
inline void VectaDLL_Vector4ApplyMatrix(Vector4 *dst, const Vector4 *v, const Matrix *m) { g_mathFunctionsDll.applyMatrix(MathFunctions_Floats(dst), MathFunctions_Floats(v), MathFunctions_Floats(m)); }
// dst = v x transpose(m): the inverse rotation for a rotation matrix.
inline void VectaDLL_Vector4ApplyTransposeMatrix(Vector4 *dst, const Vector4 *v, const Matrix *m) { g_mathFunctionsDll.applyTransposeMatrix(MathFunctions_Floats(dst), MathFunctions_Floats(v), MathFunctions_Floats(m)); }
// dst = a x b (a applied first, then b).
inline void VectaDLL_MatrixMultiply(Matrix *dst, const Matrix *a, const Matrix *b) { g_mathFunctionsDll.matrixMultiply(MathFunctions_Floats(dst), MathFunctions_Floats(a), MathFunctions_Floats(b)); }
inline void VectaDLL_MatrixTranspose(Matrix *dst, const Matrix *src) { g_mathFunctionsDll.matrixTranspose(MathFunctions_Floats(dst), MathFunctions_Floats(src)); }
// General 4 x 4 inverse (a singular matrix gives the identity).
inline void VectaDLL_MatrixInverseFull(Matrix *dst, const Matrix *src) { g_mathFunctionsDll.matrixInverseFull(MathFunctions_Floats(dst), MathFunctions_Floats(src)); }

// Defaults: processor-specific libraries on, empty folder, the module's tag.
// Returns the tag.
int32_t MathFunctions_GetDefaults(MathFunctionsParams *params);
// Chooses the library by processor level ("VectaPIII" for SSE/SSE2,
// "Vecta3dNow" for 3DNow!, else "VectaCPU"), loads "lib<name>.so" from the
// folder (a relative folder counts from the program's own folder; the
// environment variable TW_VECTA_DIR overrides the folder), checks its version
// and binds the thirteen operations. A missing or unloadable library, a
// version older than 1.06 or a missing operation ends through a fatal report.
// Returns 0; a second init while loaded does nothing.
int MathFunctions_Init(MathFunctionsParams *params);
// Unloads the library and clears the initialised flag.
void MathFunctions_DeInit();
int MathFunctions_IsInitialised();

// 1 when the processor level is 2 or 3 (SSE, SSE2), respectively 4 (3DNow!).
int MathFunctions_IsSseLevel();
int MathFunctions_Is3dNowLevel();
// Trial division: 0 for n <= 1, 1 for 2, 0 for other even numbers.
int MathFunctions_IsPrime(int n);

Vector2 *MathFunctions_Vector2Set(Vector2 *dst, float x, float y);
Vector2 *MathFunctions_Vector2Add(Vector2 *dst, const Vector2 *a, const Vector2 *b);
Vector2 *MathFunctions_Vector2Sub(Vector2 *dst, const Vector2 *a, const Vector2 *b);
Vector2 *MathFunctions_Vector2Mul(Vector2 *dst, const Vector2 *a, const Vector2 *b);
Vector2 *MathFunctions_Vector2Scale(Vector2 *dst, const Vector2 *src, float s);
// Multiplies by 1/s.
Vector2 *MathFunctions_Vector2InvScale(Vector2 *dst, const Vector2 *src, float s);
float MathFunctions_Vector2Dot(const Vector2 *a, const Vector2 *b);
float MathFunctions_Vector2Length(const Vector2 *v);
// Returns the length; dst = src / length, or (0, 0) for a zero vector.
float MathFunctions_Vector2Normalise(Vector2 *dst, const Vector2 *src);

Vector3 *MathFunctions_Vector3Set(Vector3 *dst, float x, float y, float z);
Vector3 *MathFunctions_Vector3Add(Vector3 *dst, const Vector3 *a, const Vector3 *b);
Vector3 *MathFunctions_Vector3Sub(Vector3 *dst, const Vector3 *a, const Vector3 *b);
Vector3 *MathFunctions_Vector3Mul(Vector3 *dst, const Vector3 *a, const Vector3 *b);
Vector3 *MathFunctions_Vector3Scale(Vector3 *dst, const Vector3 *src, float s);
// Multiplies by 1/s.
Vector3 *MathFunctions_Vector3InvScale(Vector3 *dst, const Vector3 *src, float s);
Vector3 *MathFunctions_Vector3Cross(Vector3 *dst, const Vector3 *a, const Vector3 *b);
float MathFunctions_Vector3Dot(const Vector3 *a, const Vector3 *b);
float MathFunctions_Vector3LengthSquared(const Vector3 *v);
// Length through the bound magnitude (needs the library).
float MathFunctions_Vector3Length(const Vector3 *v);
// Returns the length (bound magnitude); dst = src x 1/length, or zero.
float MathFunctions_Vector3Normalise(Vector3 *dst, const Vector3 *src);
// v times a 3 x 3 matrix of nine floats (rows), respectively its transpose.
Vector3 *MathFunctions_Vector3ApplyMatrix3(Vector3 *dst, const Vector3 *v, const float *m3);
Vector3 *MathFunctions_Vector3ApplyTransposeMatrix3(Vector3 *dst, const Vector3 *v, const float *m3);

Vector4 *MathFunctions_Vector4Set(Vector4 *dst, float x, float y, float z, float w);
// dst.xyz = a.xyz x b.xyz, dst.w = 0.
Vector4 *MathFunctions_Vector4Cross(Vector4 *dst, const Vector4 *a, const Vector4 *b);
// The same cross product as a value, for use inside expressions.
inline Vector4 MathFunctions_Cross(const Vector4 &a, const Vector4 &b)
{
    return Vector4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
// ((p1 - p0) + (p2 - p1)) x (1 - tension) x 0.5.
Vector4 *MathFunctions_Vector4Tangent(Vector4 *dst, const Vector4 *p0, const Vector4 *p1, const Vector4 *p2,
                                      float tension);
// t below 0.0001 copies a, above 0.9999 copies b, else a(1 - t) + bt.
Vector4 *MathFunctions_Vector4Lerp(Vector4 *dst, const Vector4 *a, const Vector4 *b, float t);
// Cubic Hermite curve from p0 to p1 with the two tangents; same limits as lerp.
Vector4 *MathFunctions_Vector4Hermite(Vector4 *dst, const Vector4 *p0, const Vector4 *p1, const Vector4 *tangent0,
                                      const Vector4 *tangent1, float t);
// Reflection of v about n. n is normalised in place first.
Vector4 *MathFunctions_Vector3Reflect(Vector4 *dst, const Vector4 *v, Vector4 *n);
// 1 when the words are bit-identical (0.0 and -0.0 differ).
int MathFunctions_Vector4Equal(const Vector4 *a, const Vector4 *b);
int MathFunctions_MatrixEqual(const Matrix *a, const Matrix *b);

Matrix *MathFunctions_MatrixIdentity(Matrix *m);
// Elements 12 to 14 = v.xyz; nothing else changes.
Matrix *MathFunctions_MatrixSetTranslation(Matrix *m, const Vector4 *v);
// Inverse of a rotation plus translation.
Matrix *MathFunctions_MatrixInverseRigid(Matrix *dst, const Matrix *src);
Matrix *MathFunctions_MatrixRotationX(Matrix *dst, float angle);
Matrix *MathFunctions_MatrixRotationY(Matrix *dst, float angle);
Matrix *MathFunctions_MatrixRotationZ(Matrix *dst, float angle);
// Z by angles.z, then X by angles.x, then Y by angles.y.
Matrix *MathFunctions_MatrixRotationZXY(Matrix *dst, const Vector4 *angles);
Matrix *MathFunctions_MatrixRotationAxis(Matrix *dst, const Vector4 *axis, float angle);
// Orientation whose third row is the normalised direction.
Matrix *MathFunctions_MatrixFromDirection(Matrix *dst, const Vector4 *direction);
Matrix *MathFunctions_MatrixScaleUniform(Matrix *dst, float s);
Matrix *MathFunctions_MatrixScale(Matrix *dst, const Vector4 *scales);
// Mirror matrix for the plane (a, b, c, d).
Matrix *MathFunctions_MatrixReflect(Matrix *dst, const Vector4 *plane);

// Plane (unit normal, d) through three points.
Vector4 *MathFunctions_PlaneFromPoints(Vector4 *dst, const Vector4 *a, const Vector4 *b, const Vector4 *c);
// a.x + b.y + c.z + d.
float MathFunctions_PlaneDistance(const Vector4 *plane, const Vector4 *point);
// 0 when the distance exceeds the tolerance, else 1 for >= 0 and -1 below.
int MathFunctions_PlaneSide(const Vector4 *plane, const Vector4 *point, float tolerance);
// 1 when (p - q) . n >= 0.
int MathFunctions_IsInFront(const Vector4 *p, const Vector4 *q, const Vector4 *n);
// 1 when the segment crosses the plane (0 <= t <= 1); t written when outT is
// given (+-3.4028235e38 for a segment parallel to the plane).
int MathFunctions_SegmentPlaneIntersect(const Vector4 *start, const Vector4 *end, const Vector4 *pointOnPlane,
                                        const Vector4 *normal, float *outT);
// Ray against the triangle tri[0..2]; t, u, v written as far as the test goes.
int MathFunctions_RayTriangleIntersect(const Vector4 *origin, const Vector4 *direction, const Vector4 *tri,
                                       float *outT, float *outU, float *outV);

// Half floats: sign bit 15, 5-bit exponent (bias 15), 10-bit mantissa. No
// clamping, denormals or infinities: the exponent wraps out of range.
uint16_t MathFunctions_FloatToHalf(float f);
float MathFunctions_HalfToFloat(uint16_t h);

// v held within lo..hi (lo wins when lo > hi; NaN passes through).
inline float MathFunctions_Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
inline int MathFunctions_ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
inline float MathFunctions_Clamp01(float v) { return MathFunctions_Clamp(v, 0.0f, 1.0f); }
