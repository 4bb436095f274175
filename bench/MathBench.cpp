// The per-frame maths hot path: the thirteen bound vector operations (through
// the engine's pointers, and straight from each processor library) and the
// match's angle helpers.
#include "Core/math/MathFunctions.h"
#include "game/match/Angle.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// Inputs that the compiler cannot fold: 64 vectors and 8 matrices.
struct Inputs {
    // Both array sizes here are powers of two, so a running counter masked with 63 or 7 cycles
    // through the inputs without a division or a bounds test. A new size must stay a power of two
    // and change those masks with it.
    Vector4 v[64];
    Matrix m[8];
    float angles[64];
    Inputs()
    {
        // Entry 0 is (0.3, -1.7, 2.2, 1) and entry 63 is (63.3, 29.8, -13.55, 1). The x part is at
        // least 0.3 throughout, so no vector has zero length for the normalise to divide by.
        for (int i = 0; i < 64; ++i) {
            float f = (float)i;
            MathFunctions_Vector4Set(&v[i], 0.3f + f, -1.7f + 0.5f * f, 2.2f - 0.25f * f, 1.0f);
            // The angles climb from -7.0 to 7.49 in steps of 0.23, past a full turn (6.28) at both
            // ends, so the helpers also meet values that lie outside one turn.
            angles[i] = -7.0f + 0.23f * f;
        }
        for (int k = 0; k < 8; ++k) {
            // The rotation angle grows with k, from 1.3 at k = 0 to 1.65 at k = 7, so the eight
            // matrices differ.
            Vector4 a = {0.1f * k, 0.7f - 0.2f * k, 1.3f + 0.05f * k, 0};
            MathFunctions_MatrixRotationZ(&m[k], a.z);
            m[k].m[0] += 0.5f; // not a pure rotation: keeps the inverse honest
            m[k].m[12] = (float)k;
            m[k].m[13] = 2.0f;
            m[k].m[14] = -1.0f;
        }
    }
};
const Inputs &In()
{
    // Built on the first call and shared by the benchmarks that take inputs. They call this before
    // their timed loop, so the filling is not measured, and the const reference keeps one
    // benchmark from changing what the next one reads.
    static Inputs in;
    return in;
}

// ---- through the engine's bound pointers ----

#define BOUND_VEC_FLOAT(NAME, CALL)                                  \
    void BM_Bound_##NAME(benchmark::State &state)                    \
    {                                                                \
        if (!BenchEngine_StartMath(4u << 20, 1)) return state.SkipWithError("no library"); \
        const Inputs &in = In();                                     \
        unsigned i = 0;                                              \
        alignas(16) Vector4 r;                                       \
        for (auto _ : state) {                                       \
            const Vector4 *a = &in.v[i & 63], *b = &in.v[(i + 1) & 63]; \
            const Matrix *m = &in.m[i & 7];                          \
            (void)a, (void)b, (void)m;                               \
            CALL;                                                    \
            benchmark::DoNotOptimize(r);                             \
            ++i;                                                     \
        }                                                            \
    }                                                                \
    BENCHMARK(BM_Bound_##NAME);

// Each line makes and registers one benchmark. The call is pasted into the timed loop, where a, b,
// m and r are in scope: b is the vector after a, wrapping from 63 to 0. A returned float is stored
// in r, because r is what DoNotOptimize keeps alive.
BOUND_VEC_FLOAT(Vector4DotProduct, r.x = VectaDLL_Vector4DotProduct(a, b))
BOUND_VEC_FLOAT(Vector4Magnitude, r.x = VectaDLL_Vector4Magnitude(a))
BOUND_VEC_FLOAT(Vector4Normalise, r.w = VectaDLL_Vector4Normalise(&r, a))
BOUND_VEC_FLOAT(Vector4Add, VectaDLL_Vector4Add(&r, a, b))
BOUND_VEC_FLOAT(Vector4Sub, VectaDLL_Vector4Sub(&r, a, b))
BOUND_VEC_FLOAT(Vector4Mul, VectaDLL_Vector4Mul(&r, a, b))
BOUND_VEC_FLOAT(Vector4Scale, VectaDLL_Vector4Scale(&r, a, 1.5f))
BOUND_VEC_FLOAT(Vector4InvScale, VectaDLL_Vector4InvScale(&r, a, 1.5f))
BOUND_VEC_FLOAT(Vector4ApplyMatrix, VectaDLL_Vector4ApplyMatrix(&r, a, m))
BOUND_VEC_FLOAT(Vector4ApplyTransposeMatrix, VectaDLL_Vector4ApplyTransposeMatrix(&r, a, m))

#define BOUND_MAT(NAME, CALL)                                        \
    void BM_Bound_##NAME(benchmark::State &state)                    \
    {                                                                \
        if (!BenchEngine_StartMath(4u << 20, 1)) return state.SkipWithError("no library"); \
        const Inputs &in = In();                                     \
        unsigned i = 0;                                              \
        Matrix r;                                                    \
        for (auto _ : state) {                                       \
            const Matrix *a = &in.m[i & 7], *b = &in.m[(i + 3) & 7]; \
            (void)b;                                                 \
            CALL;                                                    \
            benchmark::DoNotOptimize(r);                             \
            ++i;                                                     \
        }                                                            \
    }                                                                \
    BENCHMARK(BM_Bound_##NAME);

BOUND_MAT(MatrixMultiply, VectaDLL_MatrixMultiply(&r, a, b))
BOUND_MAT(MatrixTranspose, VectaDLL_MatrixTranspose(&r, a))
BOUND_MAT(MatrixInverseFull, VectaDLL_MatrixInverseFull(&r, a))

// ---- straight from each library, to compare the processor classes ----

struct Library {
    // Null when the library could not be opened; GetLibrary then returns null for it.
    void *handle = nullptr;
    // Indexed in the order of kExports. An entry is null when the library lacks that export, and
    // only that operation is skipped.
    void *fn[13] = {};
};
const char *const kLibNames[3] = {"VectaCPU", "VectaPIII", "Vecta3dNow"};
// The position in this list is the operation number that BM_Library's switch and its registered
// range 0 to 12 rely on, so reordering or adding a name means changing those too.
const char *const kExports[13] = {
    "VectaDLL_Vector4DotProduct", "VectaDLL_Vector4Magnitude", "VectaDLL_Vector4Normalise",
    "VectaDLL_Vector4Add", "VectaDLL_Vector4Sub", "VectaDLL_Vector4Mul", "VectaDLL_Vector4Scale",
    "VectaDLL_Vector4InvScale", "VectaDLL_Vector4ApplyMatrix", "VectaDLL_Vector4ApplyTransposeMatrix",
    "VectaDLL_MatrixMultiply", "VectaDLL_MatrixTranspose", "VectaDLL_MatrixInverseFull",
};

// The first call tries all three libraries and keeps the outcome for the rest of the run, so a
// failed open is not tried again. The handles stay open, which keeps the stored function pointers
// valid.
const Library *GetLibrary(int index)
{
    static Library libs[3];
    static bool opened = false;
    if (!opened) {
        opened = true;
        const char *dir = std::getenv("TW_VECTA_DIR");
        for (int l = 0; l < 3; ++l) {
            char path[4096];
            // With a directory set, the path is that directory plus, for example, libVectaCPU.so.
            // Unset or empty, the bare file name leaves the search to the dynamic loader.
            if (dir && dir[0]) std::snprintf(path, sizeof path, "%s/lib%s.so", dir, kLibNames[l]);
            else std::snprintf(path, sizeof path, "lib%s.so", kLibNames[l]);
            // The three libraries are asked for the same names, so RTLD_LOCAL keeps their symbols
            // apart and each lookup goes through its own handle. RTLD_NOW binds everything at
            // opening, so no lazy binding falls inside a timed loop.
            libs[l].handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            if (!libs[l].handle) continue;
            for (int k = 0; k < 13; ++k) libs[l].fn[k] = dlsym(libs[l].handle, kExports[k]);
        }
    }
    return libs[index].handle ? &libs[index] : nullptr;
}

// These types must match the exports' real signatures, since the casts from void pointers are
// unchecked. Vectors and matrices both pass as float pointers, which lets VVVFn serve vector
// pairs, a vector with a matrix, and two matrices.
typedef float (*DotFn)(const float *, const float *);
typedef float (*MagFn)(const float *);
typedef float (*NormFn)(float *, const float *);
typedef void (*VVVFn)(float *, const float *, const float *);
typedef void (*VVSFn)(float *, const float *, float);
typedef void (*MMFn)(float *, const float *);

void BM_Library(benchmark::State &state)
{
    int lib = (int)state.range(0), op = (int)state.range(1);
    const Library *l = GetLibrary(lib);
    if (!l || !l->fn[op]) return state.SkipWithError("library not found");
    // Adding 9 skips the "VectaDLL_" prefix: library 0 with operation 3 is labelled "VectaCPU
    // Vector4Add".
    state.SetLabel(std::string(kLibNames[lib]) + " " + (kExports[op] + 9));
    const Inputs &in = In();
    // Sixteen floats, so that the matrix operations fit as well as the vector ones.
    alignas(16) float r[16];
    unsigned i = 0;
    void *fn = l->fn[op];
    for (auto _ : state) {
        const float *a = &in.v[i & 63].x, *b = &in.v[(i + 1) & 63].x;
        const float *m = in.m[i & 7].m, *n = in.m[(i + 3) & 7].m;
        // The switch runs inside the timed loop and adds a little to each figure. It is the same
        // for each library, so compare one operation across libraries rather than reading the
        // times as bare call costs.
        switch (op) {
        case 0: r[0] = ((DotFn)fn)(a, b); break;
        case 1: r[0] = ((MagFn)fn)(a); break;
        // The returned float goes to r[4], past the four floats of the vector result.
        case 2: r[4] = ((NormFn)fn)(r, a); break;
        case 3: case 4: case 5: ((VVVFn)fn)(r, a, b); break;
        case 6: case 7: ((VVSFn)fn)(r, a, 1.5f); break;
        case 8: case 9: ((VVVFn)fn)(r, a, m); break;
        case 10: ((VVVFn)fn)(r, m, n); break;
        // Operations 11 and 12, the transpose and the full inverse, which take a single matrix.
        default: ((MMFn)fn)(r, m); break;
        }
        benchmark::DoNotOptimize(r);
        ++i;
    }
}
// Three libraries by thirteen operations gives 39 runs.
BENCHMARK(BM_Library)->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(0, 12, 1)});

// ---- the match's angle helpers ----

void BM_Angle_Wrap(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Angle_Wrap(in.angles[i++ & 63]));
}
BENCHMARK(BM_Angle_Wrap);

void BM_Angle_ToSector(benchmark::State &state)
{
    const Inputs &in = In();
    int count = (int)state.range(0);
    unsigned i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Angle_ToSector(in.angles[i++ & 63], count));
}
// The argument is the number of sectors the turn is divided into.
BENCHMARK(BM_Angle_ToSector)->Arg(16)->Arg(8)->Arg(4);

void BM_Angle_VectorToSector(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Angle_VectorToSector(&in.v[i++ & 63], 16));
}
BENCHMARK(BM_Angle_VectorToSector);

void BM_Angle_FromSector(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Angle_FromSector((int)(i++ & 15)));
}
BENCHMARK(BM_Angle_FromSector);

void BM_Angle_IsBetween(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    for (auto _ : state) {
        // The other two angles sit 5 and 17 entries on, 1.15 and 3.91 further round until the
        // index wraps, and the flag alternates so both of its values are timed.
        benchmark::DoNotOptimize(
            Angle_IsBetween(in.angles[i & 63], in.angles[(i + 5) & 63], in.angles[(i + 17) & 63], (int)(i & 1)));
        ++i;
    }
}
BENCHMARK(BM_Angle_IsBetween);

void BM_Angle_IsNegativeTurn(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Angle_IsNegativeTurn(in.angles[i & 63], in.angles[(i + 9) & 63]));
        ++i;
    }
}
BENCHMARK(BM_Angle_IsNegativeTurn);

void BM_Angle_ClampToArc(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    float out;
    for (auto _ : state) {
        // As they stand, only entries 29 to 32 (-0.33 to 0.36) lie inside the arc from -0.5 to
        // 0.5.
        Angle_ClampToArc(in.angles[i & 63], -0.5f, 0.5f, in.angles[(i + 3) & 63], &out);
        benchmark::DoNotOptimize(out);
        ++i;
    }
}
BENCHMARK(BM_Angle_ClampToArc);

void BM_Angle_SectorDelta(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        // The low four bits give one sector and the next four the other, so 256 passes cover every
        // pair; i = 35 gives 3 and 2.
        benchmark::DoNotOptimize(Angle_SectorDelta((int)(i & 15), (int)((i >> 4) & 15)));
        ++i;
    }
}
BENCHMARK(BM_Angle_SectorDelta);

void BM_Angle_RotateVector(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    for (auto _ : state) {
        // The helper turns the vector in place, so each pass starts from a fresh copy. The copy is
        // part of the measured time.
        Vector4 v = in.v[i & 63];
        Angle_RotateVector(&v, in.angles[(i + 1) & 63]);
        benchmark::DoNotOptimize(v);
        ++i;
    }
}
BENCHMARK(BM_Angle_RotateVector);

void BM_Angle_ToUnitVector(benchmark::State &state)
{
    const Inputs &in = In();
    unsigned i = 0;
    Vector4 v;
    for (auto _ : state) {
        Angle_ToUnitVector(&v, in.angles[i++ & 63]);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_Angle_ToUnitVector);

void BM_Angle_TiltVector(benchmark::State &state)
{
    // Unlike the other angle benchmarks, this one starts the engine's maths first and is skipped
    // if that fails.
    if (!BenchEngine_StartMath(4u << 20, 1)) return state.SkipWithError("no library");
    const Inputs &in = In();
    unsigned i = 0;
    for (auto _ : state) {
        Vector4 v = in.v[i & 63];
        Angle_TiltVector(&v, in.angles[(i + 1) & 63]);
        benchmark::DoNotOptimize(v);
        ++i;
    }
}
BENCHMARK(BM_Angle_TiltVector);

} // namespace
