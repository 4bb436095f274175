/*
 * Loads one of three builds of a vector library, picked by CPU level, and publishes its functions
 * through a global pointer table that holds fatal stubs before MathFunctions_Init and after
 * MathFunctions_DeInit. On top of that sit helpers for vectors, matrices, planes, intersections
 * and half floats. Those that go through the VectaDLL_ operations need a successful Init first,
 * while those written in plain arithmetic work at any time. Matrices are sixteen floats in rows,
 * applied to row vectors, with the translation in elements 12 to 14. Most helpers return dst so
 * that calls can be nested.
 */
#include "Core/math/MathFunctions.h"

#include "Core/system/Destruct.h"
#include "Core/system/Runtime.h"
#include "Core/system/System.h"
#include "platform/os/OsLibrary.h"
#include "platform/vecta/Vecta.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Room for a program folder of up to 4096 characters plus the configured folder. Append cuts
// anything longer instead of writing past the end.
constexpr int PATH_SIZE = 4096 + MATHFUNCTIONS_FOLDER_SIZE;

// Calls through an unbound pointer end here with a report instead of a jump
// to address 0.
[[noreturn]] void Unbound(const char *name)
{
    char msg[128];
    std::snprintf(msg, sizeof msg, "%s called while no math library is loaded", name);
    Runtime_Report(msg, RUNTIME_FATAL);
    std::abort(); // not reached: a fatal report ends the process
}

// One stub per slot, with the slot's exact signature, so the table can hold them without casts.
// None returns, which is why the float versions have no return statement.
float StubDot(const float *, const float *) { Unbound("VectaDLL_Vector4DotProduct"); }
float StubMagnitude(const float *) { Unbound("VectaDLL_Vector4Magnitude"); }
float StubNormalise(float *, const float *) { Unbound("VectaDLL_Vector4Normalise"); }
void StubAdd(float *, const float *, const float *) { Unbound("VectaDLL_Vector4Add"); }
void StubSub(float *, const float *, const float *) { Unbound("VectaDLL_Vector4Sub"); }
void StubMul(float *, const float *, const float *) { Unbound("VectaDLL_Vector4Mul"); }
void StubScale(float *, const float *, float) { Unbound("VectaDLL_Vector4Scale"); }
void StubInvScale(float *, const float *, float) { Unbound("VectaDLL_Vector4InvScale"); }
void StubApply(float *, const float *, const float *) { Unbound("VectaDLL_Vector4ApplyMatrix"); }
void StubApplyT(float *, const float *, const float *) { Unbound("VectaDLL_Vector4ApplyTransposeMatrix"); }
void StubMatMul(float *, const float *, const float *) { Unbound("VectaDLL_MatrixMultiply"); }
void StubTranspose(float *, const float *) { Unbound("VectaDLL_MatrixTranspose"); }
void StubInverse(float *, const float *) { Unbound("VectaDLL_MatrixInverseFull"); }

// The initialisers are positional, so their order must match the fields of MathFunctionsDll. The
// compiler would not notice StubAdd and StubSub changing places, since their signatures are the
// same.
constexpr MathFunctionsDll kUnbound = {
    StubDot, StubMagnitude, StubNormalise, StubAdd, StubSub, StubMul, StubScale,
    StubInvScale, StubApply, StubApplyT, StubMatMul, StubTranspose, StubInverse,
};

// Zeroed at start-up as a static. The module handle is set only once the library has passed the
// checks in Init, and DeInit resets it.
struct MathState {
    OsLibrary *module;
    int initialised;
    MathFunctionsParams params;
};
MathState s_math;

// Export name and the slot it binds, in the order of the library's table.
struct Binding {
    const char *name;
    size_t offset;
};
// Binding goes by offset, so the order here only decides which absent export is reported first.
// The size is fixed at 13: an entry removed without lowering it would leave a null name to be
// looked up.
const Binding kBindings[13] = {
    {"VectaDLL_Vector4DotProduct", offsetof(MathFunctionsDll, dotProduct)},
    {"VectaDLL_Vector4Magnitude", offsetof(MathFunctionsDll, magnitude)},
    {"VectaDLL_Vector4Normalise", offsetof(MathFunctionsDll, normalise)},
    {"VectaDLL_Vector4Add", offsetof(MathFunctionsDll, add)},
    {"VectaDLL_Vector4Sub", offsetof(MathFunctionsDll, sub)},
    {"VectaDLL_Vector4Mul", offsetof(MathFunctionsDll, mul)},
    {"VectaDLL_Vector4Scale", offsetof(MathFunctionsDll, scale)},
    {"VectaDLL_Vector4InvScale", offsetof(MathFunctionsDll, invScale)},
    {"VectaDLL_Vector4ApplyMatrix", offsetof(MathFunctionsDll, applyMatrix)},
    {"VectaDLL_Vector4ApplyTransposeMatrix", offsetof(MathFunctionsDll, applyTransposeMatrix)},
    {"VectaDLL_MatrixMultiply", offsetof(MathFunctionsDll, matrixMultiply)},
    {"VectaDLL_MatrixTranspose", offsetof(MathFunctionsDll, matrixTranspose)},
    {"VectaDLL_MatrixInverseFull", offsetof(MathFunctionsDll, matrixInverseFull)},
};

// dst must be a terminated string in a buffer of PATH_SIZE bytes, because the remaining room is
// worked out from that constant and not passed in.
void Append(char *dst, const char *src)
{
    size_t used = std::strlen(dst);
    std::snprintf(dst + used, PATH_SIZE - used, "%s", src);
}

// folder + separator + "lib<name>.so". Backslashes from Windows-style folders
// become '/'; a relative folder (".\" in the game) counts from the program's
// folder, where the libraries are installed.
void BuildPath(char *path, const char *folder, const char *name)
{
    // An empty folder skips the whole block and leaves the bare file name, such as
    // "libVectaCPU.so".
    path[0] = 0;
    if (folder[0]) {
        // The folder is appended straight after the program folder with no separator between them,
        // so this call has to leave a path that already ends in one.
        if (folder[0] != '/' && folder[0] != '\\') OsLibrary_GetProgramFolder(path, PATH_SIZE);
        // Remembers where the given folder begins, so the backslash conversion leaves the program
        // folder's own characters alone. With "/opt\math" and VectaCPU the result is
        // "/opt/math/libVectaCPU.so".
        size_t start = std::strlen(path);
        Append(path, folder);
        for (char *p = path + start; *p; ++p)
            if (*p == '\\') *p = '/';
        size_t len = std::strlen(path);
        if (len == 0 || path[len - 1] != '/') Append(path, "/");
    }
    Append(path, "lib");
    Append(path, name);
    Append(path, ".so");
}

const char *ChooseLibrary(int useCpuDlls)
{
    // Any level not named here, and a zero useCpuDlls, falls through to the plain VectaCPU build.
    if (useCpuDlls) {
        int level = System_GetCpuLevel();
        if (level == CPULEVEL_SSE || level == CPULEVEL_SSE2) return "VectaPIII";
        if (level == CPULEVEL_3DNOW) return "Vecta3dNow";
    }
    return "VectaCPU";
}

[[noreturn]] void Fatal(const char *msg)
{
    Runtime_Report(msg, RUNTIME_FATAL);
    std::abort(); // not reached
}

} // namespace

// Starts from a compile-time constant, so even code running in static constructors, before Init,
// meets the stubs and not null pointers.
MathFunctionsDll g_mathFunctionsDll = kUnbound;

int32_t MathFunctions_GetDefaults(MathFunctionsParams *params)
{
    // Zeroing also empties dllFolder, so with the defaults the library is asked for by its bare
    // file name.
    std::memset(params, 0, sizeof *params);
    params->useCpuDlls = 1;
    params->tag = System_GetModuleTag("MathFunctions.cpp");
    return params->tag;
}

int MathFunctions_Init(MathFunctionsParams *params)
{
    // A repeated call changes nothing: its parameters are ignored and the library already loaded
    // stays. Every return is 0, as failures end the process through Fatal.
    if (s_math.initialised) return 0;
    MathFunctionsParams local;
    if (!params) {
        MathFunctions_GetDefaults(&local);
        params = &local;
    }
    s_math.params = *params;
    // The folder was copied as a fixed array and may fill it completely; the string functions in
    // BuildPath need a terminator.
    s_math.params.dllFolder[MATHFUNCTIONS_FOLDER_SIZE - 1] = 0;

    const char *folder = s_math.params.dllFolder;
    const char *env = std::getenv("TW_VECTA_DIR");
    // A non-empty environment variable replaces the configured folder, but the CPU level still
    // chooses the file name.
    if (env && env[0]) folder = env;

    char path[PATH_SIZE];
    BuildPath(path, folder, ChooseLibrary(s_math.params.useCpuDlls));

    char msg[PATH_SIZE + 128];
    OsLibrary *module = OsLibrary_Open(path);
    if (!module) {
        std::snprintf(msg, sizeof msg, "Can't load file %s", path);
        Fatal(msg);
    }

    // Filled in a local copy and published only after every check, so the global table never holds
    // a half-bound library.
    MathFunctionsDll bound = kUnbound;
    const char *missing = nullptr;
    for (const Binding &b : kBindings) {
        void *fn = OsLibrary_Find(module, b.name);
        // Copies the pointer's bytes into the slot at its offset, which lets one loop serve slots
        // of different function types. A slot whose export is absent keeps its stub.
        if (fn) std::memcpy(reinterpret_cast<char *>(&bound) + b.offset, &fn, sizeof fn);
        else if (!missing) missing = b.name;
    }

    VectaVersionInfo version;
    // Zeroes make a library without the version export fail the test below, since both
    // alternatives need a non-zero first field.
    std::memset(&version, 0, sizeof version);
    typedef int (*VersionFn)(VectaVersionInfo *);
    VersionFn versionFn = reinterpret_cast<VersionFn>(OsLibrary_Find(module, "VectaDLL_GetVersionInfo"));
    if (versionFn) versionFn(&version);
    const uint16_t *pv = version.productVersion;
    const uint16_t *fv = version.fileVersion;
    bool accepted = (pv[0] >= 2 && pv[2] >= 8) || (fv[0] >= 1 && fv[3] >= 6);
    // Tested before the missing exports, so a library that fails both checks is reported by its
    // version.
    if (!accepted) {
        std::snprintf(msg, sizeof msg, "Incorrect Dll version, File %s v%d.%02d instead of v%d.%02d", path,
                      (int)fv[0], (int)fv[3], 1, 6);
        OsLibrary_Close(module);
        Fatal(msg);
    }

    // A library without one of the operations would leave a call through
    // nothing for later: refuse it here, by name.
    if (missing) {
        std::snprintf(msg, sizeof msg, "Can't find function %s in file %s", missing, path);
        OsLibrary_Close(module);
        Fatal(msg);
    }

    s_math.module = module;
    g_mathFunctionsDll = bound;
    // Registered only after success, so the shutdown stack never runs DeInit for a library that
    // was not loaded.
    Destruct_Push(Destruct_GetMainStack(), MathFunctions_DeInit);
    s_math.initialised = 1;
    return 0;
}

void MathFunctions_DeInit()
{
    // The stubs go back before the library is closed, so the table never points into code that has
    // been unloaded.
    g_mathFunctionsDll = kUnbound;
    OsLibrary_Close(s_math.module);
    s_math.module = nullptr;
    s_math.initialised = 0;
}

int MathFunctions_IsInitialised() { return s_math.initialised; }

int MathFunctions_IsSseLevel()
{
    // Tells the processor's level, not which library is loaded: with useCpuDlls at 0 it can return
    // 1 while VectaCPU is in use.
    int level = System_GetCpuLevel();
    return (level == CPULEVEL_SSE || level == CPULEVEL_SSE2) ? 1 : 0;
}

int MathFunctions_Is3dNowLevel() { return System_GetCpuLevel() == CPULEVEL_3DNOW ? 1 : 0; }

int MathFunctions_IsPrime(int n)
{
    if (n <= 1) return 0;
    if (n == 2) return 1;
    if ((n & 1) == 0) return 0;
    // Trial division by odd numbers up to the square root. The divisor is long long because for n
    // = 2147483647 the loop ends at 46341, whose square does not fit in an int.
    for (long long d = 3; d * d <= n; d += 2)
        if (n % d == 0) return 0;
    return 1;
}

// ---- two components ----

Vector2 *MathFunctions_Vector2Set(Vector2 *dst, float x, float y)
{
    dst->x = x;
    dst->y = y;
    return dst;
}

// The sums are computed as arguments before Vector2Set writes anything, so dst may be a or b. The
// other helpers that pass their results to a Set function can work in place for the same reason.
Vector2 *MathFunctions_Vector2Add(Vector2 *dst, const Vector2 *a, const Vector2 *b)
{
    return MathFunctions_Vector2Set(dst, a->x + b->x, a->y + b->y);
}

Vector2 *MathFunctions_Vector2Sub(Vector2 *dst, const Vector2 *a, const Vector2 *b)
{
    return MathFunctions_Vector2Set(dst, a->x - b->x, a->y - b->y);
}

Vector2 *MathFunctions_Vector2Mul(Vector2 *dst, const Vector2 *a, const Vector2 *b)
{
    return MathFunctions_Vector2Set(dst, a->x * b->x, a->y * b->y);
}

Vector2 *MathFunctions_Vector2Scale(Vector2 *dst, const Vector2 *src, float s)
{
    return MathFunctions_Vector2Set(dst, src->x * s, src->y * s);
}

Vector2 *MathFunctions_Vector2InvScale(Vector2 *dst, const Vector2 *src, float s)
{
    // One division and then multiplications. s must not be zero: nothing tests for it, and the
    // result would be infinities or NaNs.
    float k = 1.0f / s;
    return MathFunctions_Vector2Set(dst, src->x * k, src->y * k);
}

float MathFunctions_Vector2Dot(const Vector2 *a, const Vector2 *b) { return a->x * b->x + a->y * b->y; }

float MathFunctions_Vector2Length(const Vector2 *v) { return std::sqrt(v->x * v->x + v->y * v->y); }

float MathFunctions_Vector2Normalise(Vector2 *dst, const Vector2 *src)
{
    float len = MathFunctions_Vector2Length(src);
    // A zero vector gives a zero result and returns 0, so callers can tell a missing direction by
    // the length. A NaN length also fails this test and clears dst.
    if (len > 0.0f) MathFunctions_Vector2Set(dst, src->x / len, src->y / len);
    else MathFunctions_Vector2Set(dst, 0.0f, 0.0f);
    return len;
}

// ---- three components ----

Vector3 *MathFunctions_Vector3Set(Vector3 *dst, float x, float y, float z)
{
    dst->x = x;
    dst->y = y;
    dst->z = z;
    return dst;
}

Vector3 *MathFunctions_Vector3Add(Vector3 *dst, const Vector3 *a, const Vector3 *b)
{
    return MathFunctions_Vector3Set(dst, a->x + b->x, a->y + b->y, a->z + b->z);
}

Vector3 *MathFunctions_Vector3Sub(Vector3 *dst, const Vector3 *a, const Vector3 *b)
{
    return MathFunctions_Vector3Set(dst, a->x - b->x, a->y - b->y, a->z - b->z);
}

Vector3 *MathFunctions_Vector3Mul(Vector3 *dst, const Vector3 *a, const Vector3 *b)
{
    return MathFunctions_Vector3Set(dst, a->x * b->x, a->y * b->y, a->z * b->z);
}

Vector3 *MathFunctions_Vector3Scale(Vector3 *dst, const Vector3 *src, float s)
{
    return MathFunctions_Vector3Set(dst, src->x * s, src->y * s, src->z * s);
}

Vector3 *MathFunctions_Vector3InvScale(Vector3 *dst, const Vector3 *src, float s)
{
    float k = 1.0f / s;
    return MathFunctions_Vector3Set(dst, src->x * k, src->y * k, src->z * k);
}

Vector3 *MathFunctions_Vector3Cross(Vector3 *dst, const Vector3 *a, const Vector3 *b)
{
    return MathFunctions_Vector3Set(dst, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                                    a->x * b->y - a->y * b->x);
}

float MathFunctions_Vector3Dot(const Vector3 *a, const Vector3 *b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

float MathFunctions_Vector3LengthSquared(const Vector3 *v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float MathFunctions_Vector3Length(const Vector3 *v)
{
    // Widened with w = 0 so the four-component magnitude equals the three-component length. Unlike
    // Vector2Length, this needs the library loaded, and so does Vector3Normalise.
    Vector4 t = {v->x, v->y, v->z, 0.0f};
    return VectaDLL_Vector4Magnitude(&t);
}

float MathFunctions_Vector3Normalise(Vector3 *dst, const Vector3 *src)
{
    float len = MathFunctions_Vector3Length(src);
    if (len > 0.0f) MathFunctions_Vector3Scale(dst, src, 1.0f / len);
    else MathFunctions_Vector3Set(dst, 0.0f, 0.0f, 0.0f);
    return len;
}

// Row vector times a 3x3 matrix stored by rows: x scales elements 0 to 2, y elements 3 to 5 and z
// elements 6 to 8.
Vector3 *MathFunctions_Vector3ApplyMatrix3(Vector3 *dst, const Vector3 *v, const float *m3)
{
    return MathFunctions_Vector3Set(dst, v->x * m3[0] + v->y * m3[3] + v->z * m3[6],
                                    v->x * m3[1] + v->y * m3[4] + v->z * m3[7],
                                    v->x * m3[2] + v->y * m3[5] + v->z * m3[8]);
}

// Takes the dot product of v with each row, which for a pure rotation undoes Vector3ApplyMatrix3.
Vector3 *MathFunctions_Vector3ApplyTransposeMatrix3(Vector3 *dst, const Vector3 *v, const float *m3)
{
    return MathFunctions_Vector3Set(dst, v->x * m3[0] + v->y * m3[1] + v->z * m3[2],
                                    v->x * m3[3] + v->y * m3[4] + v->z * m3[5],
                                    v->x * m3[6] + v->y * m3[7] + v->z * m3[8]);
}

// ---- four components ----

Vector4 *MathFunctions_Vector4Set(Vector4 *dst, float x, float y, float z, float w)
{
    dst->x = x;
    dst->y = y;
    dst->z = z;
    dst->w = w;
    return dst;
}

Vector4 *MathFunctions_Vector4Cross(Vector4 *dst, const Vector4 *a, const Vector4 *b)
{
    // Only x, y and z take part; w is set to 0 so that later four-component dot products and
    // lengths are not disturbed.
    return MathFunctions_Vector4Set(dst, a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                                    a->x * b->y - a->y * b->x, 0.0f);
}

Vector4 *MathFunctions_Vector4Tangent(Vector4 *dst, const Vector4 *p0, const Vector4 *p1, const Vector4 *p2,
                                      float tension)
{
    Vector4 d0, d1;
    VectaDLL_Vector4Sub(&d0, p1, p0);
    VectaDLL_Vector4Sub(&d1, p2, p1);
    // The two differences add up to p2 - p0, scaled by half of 1 - tension. With x values 0, 2 and
    // 6 and tension 0 the tangent is (2 + 4) * 0.5 = 3; tension 1 gives zero.
    VectaDLL_Vector4Add(&d0, &d0, &d1);
    VectaDLL_Vector4Scale(dst, &d0, (1.0f - tension) * 0.5f);
    return dst;
}

Vector4 *MathFunctions_Vector4Lerp(Vector4 *dst, const Vector4 *a, const Vector4 *b, float t)
{
    // Near either end the input is copied exactly, with no rounding. This also clamps: t = -1
    // gives a and t = 1.5 gives b.
    if (t < 0.0001f) {
        *dst = *a;
        return dst;
    }
    if (t > 0.9999f) {
        *dst = *b;
        return dst;
    }
    // Both products go to locals and dst is written last, so dst may be a or b.
    Vector4 pa, pb;
    VectaDLL_Vector4Scale(&pa, a, 1.0f - t);
    VectaDLL_Vector4Scale(&pb, b, t);
    VectaDLL_Vector4Add(dst, &pa, &pb);
    return dst;
}

Vector4 *MathFunctions_Vector4Hermite(Vector4 *dst, const Vector4 *p0, const Vector4 *p1, const Vector4 *tangent0,
                                      const Vector4 *tangent1, float t)
{
    // Clamps like Vector4Lerp: a t at or beyond either end returns that end point exactly.
    if (t < 0.0001f) {
        *dst = *p0;
        return dst;
    }
    if (t > 0.9999f) {
        *dst = *p1;
        return dst;
    }
    float s = t;
    float s2 = s * s;
    float s3 = s2 * s;
    // Cubic Hermite weights for p0, tangent0, tangent1 and p1, in that order. At t = 0.5 they are
    // 0.5, 0.125, -0.125 and 0.5; h0 and h3 always add up to 1.
    float h0 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h1 = s3 - 2.0f * s2 + s;
    float h2 = s3 - s2;
    float h3 = 3.0f * s2 - 2.0f * s3;
    // Summed in a local and stored to dst only by the last addition, so dst may be one of the four
    // inputs.
    Vector4 acc, term;
    VectaDLL_Vector4Scale(&acc, p0, h0);
    VectaDLL_Vector4Scale(&term, tangent0, h1);
    VectaDLL_Vector4Add(&acc, &acc, &term);
    VectaDLL_Vector4Scale(&term, tangent1, h2);
    VectaDLL_Vector4Add(&acc, &acc, &term);
    VectaDLL_Vector4Scale(&term, p1, h3);
    VectaDLL_Vector4Add(dst, &acc, &term);
    return dst;
}

Vector4 *MathFunctions_Vector3Reflect(Vector4 *dst, const Vector4 *v, Vector4 *n)
{
    // Normalises the caller's normal in place, so n is changed on return and must be writable.
    VectaDLL_Vector4Normalise(n, n);
    Vector4 unit;
    float len = VectaDLL_Vector4Normalise(&unit, v);
    if (len <= 0.0f) return MathFunctions_Vector4Set(dst, 0.0f, 0.0f, 0.0f, 0.0f);
    Vector4 t;
    // Computes unit - 2(unit·n)n and then restores the length. For v = (3, -4, 0) and n = (0, 1,
    // 0) the unit vector is (0.6, -0.8, 0), the dot product -0.8, the mirrored vector (0.6, 0.8,
    // 0), and the result (3, 4, 0).
    VectaDLL_Vector4Scale(&t, n, 2.0f * VectaDLL_Vector4DotProduct(&unit, n));
    VectaDLL_Vector4Sub(&t, &unit, &t);
    VectaDLL_Vector4Scale(dst, &t, len);
    return dst;
}

int MathFunctions_Vector4Equal(const Vector4 *a, const Vector4 *b)
{
    // Compares bytes, not values: 0.0 and -0.0 count as different, and NaNs with the same bits as
    // equal. There is no tolerance. MatrixEqual works the same way.
    return std::memcmp(a, b, sizeof(Vector4)) == 0 ? 1 : 0;
}

int MathFunctions_MatrixEqual(const Matrix *a, const Matrix *b)
{
    return std::memcmp(a, b, sizeof(Matrix)) == 0 ? 1 : 0;
}

// ---- matrices ----

Matrix *MathFunctions_MatrixIdentity(Matrix *m)
{
    // The diagonal elements 0, 5, 10 and 15 are exactly the multiples of 5.
    for (int i = 0; i < 16; ++i) m->m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return m;
}

Matrix *MathFunctions_MatrixSetTranslation(Matrix *m, const Vector4 *v)
{
    // Touches only these three elements; rotation and m[15] stay, so the matrix must already be
    // filled in.
    m->m[12] = v->x;
    m->m[13] = v->y;
    m->m[14] = v->z;
    return m;
}

// Inverts by transposing the 3x3 part, which is correct only for rotation plus translation; a
// matrix with scale or shear needs the full inverse.
Matrix *MathFunctions_MatrixInverseRigid(Matrix *dst, const Matrix *src)
{
    // Works from a copy because the transpose would otherwise overwrite elements still to be read
    // when dst is src.
    const Matrix s = *src;
    float tx = s.m[12], ty = s.m[13], tz = s.m[14];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) dst->m[4 * r + c] = s.m[4 * c + r];
        dst->m[4 * r + 3] = 0.0f;
    }
    // The new translation is the old one, negated and carried through the transposed rotation.
    // With a quarter turn about Z and translation (5, 0, 0) it becomes (0, 5, 0).
    for (int j = 0; j < 3; ++j) dst->m[12 + j] = -(tx * s.m[4 * j] + ty * s.m[4 * j + 1] + tz * s.m[4 * j + 2]);
    dst->m[15] = s.m[15];
    return dst;
}

// Common start of the rotation and scale builders, which then fill in only their non-zero
// elements. It wipes dst, so inputs must not lie inside it unless they were read beforehand.
static Matrix *ClearToOne(Matrix *dst)
{
    std::memset(dst->m, 0, sizeof dst->m);
    dst->m[15] = 1.0f;
    return dst;
}

Matrix *MathFunctions_MatrixRotationX(Matrix *dst, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    ClearToOne(dst);
    dst->m[0] = 1.0f;
    // With row vectors a positive angle turns y towards z. RotationY turns z towards x, and
    // RotationZ turns x towards y.
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
    return dst;
}

Matrix *MathFunctions_MatrixRotationY(Matrix *dst, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    ClearToOne(dst);
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[5] = 1.0f;
    dst->m[8] = s;
    dst->m[10] = c;
    return dst;
}

Matrix *MathFunctions_MatrixRotationZ(Matrix *dst, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    ClearToOne(dst);
    dst->m[0] = c;
    dst->m[1] = s;
    dst->m[4] = -s;
    dst->m[5] = c;
    dst->m[10] = 1.0f;
    return dst;
}

Matrix *MathFunctions_MatrixRotationZXY(Matrix *dst, const Vector4 *angles)
{
    Matrix z, x, y;
    MathFunctions_MatrixRotationZ(&z, angles->z);
    MathFunctions_MatrixRotationX(&x, angles->x);
    MathFunctions_MatrixRotationY(&y, angles->y);
    // With row vectors the leftmost factor acts first: Z, then X, then Y. This product is written
    // over its own left operand, so it depends on the library's multiply accepting that overlap.
    VectaDLL_MatrixMultiply(&z, &z, &x);
    VectaDLL_MatrixMultiply(dst, &z, &y);
    return dst;
}

Matrix *MathFunctions_MatrixRotationAxis(Matrix *dst, const Vector4 *axis, float angle)
{
    // The axis must have unit length, as it is not normalised here. For the axis (0, 0, 1) the
    // elements reduce to those of RotationZ.
    float x = axis->x, y = axis->y, z = axis->z;
    float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    float *m = dst->m;
    m[0] = x * x + (1.0f - x * x) * c;
    m[1] = k * x * y + s * z;
    m[2] = k * x * z - s * y;
    m[3] = 0.0f;
    m[4] = k * x * y - s * z;
    m[5] = y * y + (1.0f - y * y) * c;
    m[6] = k * y * z + s * x;
    m[7] = 0.0f;
    m[8] = k * x * z + s * y;
    m[9] = k * y * z - s * x;
    m[10] = z * z + (1.0f - z * z) * c;
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return dst;
}

Matrix *MathFunctions_MatrixFromDirection(Matrix *dst, const Vector4 *direction)
{
    // Drops the input's w so that it cannot affect the normalised length.
    Vector4 d = {direction->x, direction->y, direction->z, 0.0f};
    Vector4 n, negN, right, second;
    VectaDLL_Vector4Normalise(&n, &d);
    MathFunctions_Vector4Set(&negN, -n.x, -n.y, -n.z, 0.0f);
    const Vector4 up = {0.0f, 1.0f, 0.0f, 0.0f};
    // Works out to (n.z, 0, -n.x), a horizontal vector at right angles to the direction. The
    // direction (0, 0, 1) gives (1, 0, 0) here, then (0, 1, 0) as the second row, so the whole
    // matrix is the identity.
    MathFunctions_Vector4Cross(&right, &negN, &up);
    // A vertical direction is parallel to up and leaves no horizontal vector. Rotating the
    // components gives a perpendicular one instead: n = (0, 1, 0) yields (1, 0, 0).
    if (VectaDLL_Vector4Normalise(&right, &right) == 0.0f) MathFunctions_Vector4Set(&right, n.y, n.z, n.x, 0.0f);
    MathFunctions_Vector4Cross(&second, &right, &negN);
    float *m = dst->m;
    m[0] = right.x, m[1] = right.y, m[2] = right.z, m[3] = 0.0f;
    m[4] = second.x, m[5] = second.y, m[6] = second.z, m[7] = 0.0f;
    m[8] = n.x, m[9] = n.y, m[10] = n.z, m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
    return dst;
}

Matrix *MathFunctions_MatrixScaleUniform(Matrix *dst, float s)
{
    ClearToOne(dst);
    dst->m[0] = dst->m[5] = dst->m[10] = s;
    return dst;
}

Matrix *MathFunctions_MatrixScale(Matrix *dst, const Vector4 *scales)
{
    ClearToOne(dst);
    dst->m[0] = scales->x;
    dst->m[5] = scales->y;
    dst->m[10] = scales->z;
    return dst;
}

Matrix *MathFunctions_MatrixReflect(Matrix *dst, const Vector4 *plane)
{
    // Expects a unit normal in x, y, z and the plane equation's constant in w. For the plane y =
    // 2, given as (0, 1, 0, -2), m[5] is -1 and m[13] is 4, so a point at y = 5 lands at -1.
    float a = plane->x, b = plane->y, c = plane->z, d = plane->w;
    float *m = dst->m;
    m[0] = 1.0f - 2.0f * a * a, m[1] = -2.0f * a * b, m[2] = -2.0f * a * c, m[3] = 0.0f;
    m[4] = -2.0f * a * b, m[5] = 1.0f - 2.0f * b * b, m[6] = -2.0f * b * c, m[7] = 0.0f;
    m[8] = -2.0f * a * c, m[9] = -2.0f * b * c, m[10] = 1.0f - 2.0f * c * c, m[11] = 0.0f;
    m[12] = -2.0f * a * d, m[13] = -2.0f * b * d, m[14] = -2.0f * c * d, m[15] = 1.0f;
    return dst;
}

// ---- planes and intersections ----

Vector4 *MathFunctions_PlaneFromPoints(Vector4 *dst, const Vector4 *a, const Vector4 *b, const Vector4 *c)
{
    // Copies with w = 0, so stray w values in the points reach neither the differences nor the dot
    // product for d.
    Vector4 pa = {a->x, a->y, a->z, 0.0f}, pb = {b->x, b->y, b->z, 0.0f}, pc = {c->x, c->y, c->z, 0.0f};
    Vector4 u, v, n;
    VectaDLL_Vector4Sub(&u, &pc, &pa);
    VectaDLL_Vector4Normalise(&u, &u);
    VectaDLL_Vector4Sub(&v, &pc, &pb);
    VectaDLL_Vector4Normalise(&v, &v);
    // The order of the points sets the side the normal faces: (0,0,0), (1,0,0), (0,1,0) give (0,
    // 0, 1), and swapping two of them reverses it.
    MathFunctions_Vector4Cross(&n, &u, &v);
    VectaDLL_Vector4Normalise(&n, &n);
    float d = -VectaDLL_Vector4DotProduct(&pa, &n);
    return MathFunctions_Vector4Set(dst, n.x, n.y, n.z, d);
}

float MathFunctions_PlaneDistance(const Vector4 *plane, const Vector4 *point)
{
    // The point's w is ignored and taken as 1. The result is a true distance only for a unit
    // normal: plane (0, 1, 0, -2) and a point at y = 5 give 3.
    return plane->x * point->x + plane->y * point->y + plane->z * point->z + plane->w;
}

int MathFunctions_PlaneSide(const Vector4 *plane, const Vector4 *point, float tolerance)
{
    float s = MathFunctions_PlaneDistance(plane, point);
    if (std::fabs(s) > tolerance) return 0;
    return s >= 0.0f ? 1 : -1;
}

int MathFunctions_IsInFront(const Vector4 *p, const Vector4 *q, const Vector4 *n)
{
    Vector4 d;
    VectaDLL_Vector4Sub(&d, p, q);
    // A point lying exactly in the plane through q counts as in front.
    return VectaDLL_Vector4DotProduct(&d, n) >= 0.0f ? 1 : 0;
}

int MathFunctions_SegmentPlaneIntersect(const Vector4 *start, const Vector4 *end, const Vector4 *pointOnPlane,
                                        const Vector4 *normal, float *outT)
{
    Vector4 e, f;
    VectaDLL_Vector4Sub(&e, end, start);
    VectaDLL_Vector4Sub(&f, pointOnPlane, start);
    // The parameter is a / b, the plane's offset from start over the segment's whole travel, both
    // measured along the normal. From y = 4 to y = -4 with the plane at y = 1, that is -3 / -8 =
    // 0.375.
    float b = VectaDLL_Vector4DotProduct(&e, normal);
    float a = VectaDLL_Vector4DotProduct(&f, normal);
    // Nearly parallel to the plane, so the division is avoided. outT gets the largest float,
    // signed as a / b would be, or negative when either is zero. The limit applies to an unscaled
    // dot product, so it depends on the lengths of segment and normal.
    if (std::fabs(b) < 0.001f) {
        if (outT) {
            bool same = (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f);
            *outT = same ? 3.4028235e38f : -3.4028235e38f;
        }
        return 0;
    }
    float t = a / b;
    // Stored even when it falls outside 0 to 1, so a caller can see where the extended line meets
    // the plane.
    if (outT) *outT = t;
    return (t >= 0.0f && t <= 1.0f) ? 1 : 0;
}

int MathFunctions_RayTriangleIntersect(const Vector4 *origin, const Vector4 *direction, const Vector4 *tri,
                                       float *outT, float *outU, float *outV)
{
    // Möller-Trumbore test: u and v are the hit's weights along the edges from tri[0], t the
    // distance in units of direction. For the triangle (0,0,0), (1,0,0), (0,1,0), origin (0.25,
    // 0.25, 1) and direction (0, 0, -1), det is 1, u and v are 0.25 and t is 1.
    Vector4 e1, e2, p, s, q;
    VectaDLL_Vector4Sub(&e1, &tri[1], &tri[0]);
    VectaDLL_Vector4Sub(&e2, &tri[2], &tri[0]);
    MathFunctions_Vector4Cross(&p, direction, &e2);
    float det = VectaDLL_Vector4DotProduct(&e1, &p);
    // Rejects rays nearly parallel to the triangle. Using the absolute value accepts hits from
    // both faces.
    if (std::fabs(det) < 0.001f) return 0;
    float inv = 1.0f / det;
    VectaDLL_Vector4Sub(&s, origin, &tri[0]);
    float u = VectaDLL_Vector4DotProduct(&s, &p) * inv;
    *outU = u;
    // The outputs are filled as the test proceeds, so after a return of 0 some may be written and
    // others untouched; use them only after a 1.
    if (u < 0.0f || u > 1.0f) return 0;
    MathFunctions_Vector4Cross(&q, &s, &e1);
    float v = VectaDLL_Vector4DotProduct(direction, &q) * inv;
    *outV = v;
    if (v < 0.0f || u + v > 1.0f) return 0;
    *outT = VectaDLL_Vector4DotProduct(&e2, &q) * inv;
    // The sign of t is not tested, so a triangle behind the origin also returns 1, with a negative
    // outT.
    return 1;
}

// ---- half floats ----

uint16_t MathFunctions_FloatToHalf(float f)
{
    if (f == 0.0f) return 0;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Keeps 14 mantissa bits, adds half of the last kept step and drops four, which rounds to 10
    // bits.
    uint32_t mantissa = (((bits >> 9) & 0x3FFFu) + 8u) >> 4;
    // Changing the exponent bias from 127 to 15 means subtracting 112, which equals 16 modulo 32,
    // so 16 is enough under the 5-bit mask. For 1.0 it gives (127 - 16) & 31 = 15, hence 0x3C00.
    // The exponent wraps and is not clamped, so inputs must lie within the half format's range.
    uint32_t exponent = (((bits >> 23) - 16u) & 0x1Fu) << 10;
    uint32_t sign = (bits & 0x80000000u) ? 0x8000u : 0u;
    return (uint16_t)(mantissa | exponent | sign);
}

float MathFunctions_HalfToFloat(uint16_t h)
{
    // Zero needs its own case, as adding the bias below would turn it into a small non-zero
    // number.
    if (h == 0) return 0.0f;
    uint32_t bits = ((uint32_t)(h & 0x8000u) << 16) | ((uint32_t)(h & 0x7FFFu) << 13);
    // Restores the exponent bias, 127 - 15 = 112. For 0x3C00 the shifted bits 0x07800000 plus
    // 0x38000000 give 0x3F800000, which is 1.0.
    bits += 112u << 23;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
