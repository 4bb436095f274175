// The three processor libraries must give the same bits for the same inputs,
// so that a match plays out alike on every machine.
#include "platform/vecta/Vecta.h"
#include "tests/Core/math/MathTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Runs one fixed stream of random vectors and matrices through each of three shared libraries and
// compares the results word by word. The test opens a library, Open fills the function table
// through Bind, and RunAll turns the table into a list of raw words. The first library's list
// becomes the reference for the other two. The function pointers have no value until Open has
// succeeded, so the table must not be called before that.
struct Exports {
    void *handle = nullptr;
    int (*version)(VectaVersionInfo *);
    float (*dot)(const float *, const float *);
    float (*magnitude)(const float *);
    float (*normalise)(float *, const float *);
    void (*add)(float *, const float *, const float *);
    void (*sub)(float *, const float *, const float *);
    void (*mul)(float *, const float *, const float *);
    void (*scale)(float *, const float *, float);
    void (*invScale)(float *, const float *, float);
    void (*apply)(float *, const float *, const float *);
    void (*applyT)(float *, const float *, const float *);
    void (*matMul)(float *, const float *, const float *);
    void (*transpose)(float *, const float *);
    void (*inverse)(float *, const float *);
};

// F is deduced from the field passed in, so the cast follows the signature declared in Exports;
// dlsym knows only the name and cannot check it. A failed ASSERT leaves just this function, so
// Open goes on to the next name.
template <typename F> void Bind(void *h, const char *name, F &fn)
{
    void *p = dlsym(h, name);
    ASSERT_NE(p, nullptr) << name;
    fn = reinterpret_cast<F>(p);
}

void Open(const std::string &path, Exports &e)
{
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a run. RTLD_LOCAL keeps
    // the exports, which have the same names in all three libraries, out of each other's symbol
    // lookup.
    e.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(e.handle, nullptr) << path;
    Bind(e.handle, "VectaDLL_GetVersionInfo", e.version);
    Bind(e.handle, "VectaDLL_Vector4DotProduct", e.dot);
    Bind(e.handle, "VectaDLL_Vector4Magnitude", e.magnitude);
    Bind(e.handle, "VectaDLL_Vector4Normalise", e.normalise);
    Bind(e.handle, "VectaDLL_Vector4Add", e.add);
    Bind(e.handle, "VectaDLL_Vector4Sub", e.sub);
    Bind(e.handle, "VectaDLL_Vector4Mul", e.mul);
    Bind(e.handle, "VectaDLL_Vector4Scale", e.scale);
    Bind(e.handle, "VectaDLL_Vector4InvScale", e.invScale);
    Bind(e.handle, "VectaDLL_Vector4ApplyMatrix", e.apply);
    Bind(e.handle, "VectaDLL_Vector4ApplyTransposeMatrix", e.applyT);
    Bind(e.handle, "VectaDLL_MatrixMultiply", e.matMul);
    Bind(e.handle, "VectaDLL_MatrixTranspose", e.transpose);
    Bind(e.handle, "VectaDLL_MatrixInverseFull", e.inverse);
}

// Every result of one library over a fixed set of inputs, as raw words.
std::vector<uint32_t> RunAll(const Exports &e)
{
    // The generator is made anew with the same seed on each call, so each library sees the same
    // inputs. A round adds 107 words, so a mismatch at result 150 is word 43 of round 1, element 8
    // of the first matMul.
    std::mt19937 rng(20061);
    std::uniform_real_distribution<float> small(-2.0f, 2.0f), wide(-1000.0f, 1000.0f);
    std::vector<uint32_t> out;
    auto put = [&](float f) { out.push_back(MathTest_Bits(f)); };
    auto putN = [&](const float *p, int n) {
        for (int i = 0; i < n; ++i) put(p[i]);
    };
    for (int round = 0; round < 400; ++round) {
        auto &dist = (round & 1) ? wide : small;
        alignas(16) float a[4], b[4], m[16], n[16], r[16];
        for (float &f : a) f = dist(rng);
        for (float &f : b) f = dist(rng);
        for (float &f : m) f = dist(rng);
        for (float &f : n) f = small(rng);
        // Happens after the draws, so the random sequence is not shifted. a[3] keeps its drawn
        // value.
        if (round % 50 == 0) a[0] = a[1] = a[2] = 0.0f; // zero-length vector
        float s = dist(rng);
        put(e.dot(a, b));
        put(e.magnitude(a));
        put(e.normalise(r, a));
        putN(r, 4);
        e.add(r, a, b), putN(r, 4);
        e.sub(r, a, b), putN(r, 4);
        e.mul(r, a, b), putN(r, 4);
        e.scale(r, a, s), putN(r, 4);
        e.invScale(r, a, s), putN(r, 4);
        e.apply(r, a, m), putN(r, 4);
        e.applyT(r, a, m), putN(r, 4);
        e.matMul(r, m, n), putN(r, 16);
        e.transpose(r, m), putN(r, 16);
        e.inverse(r, m), putN(r, 16);
        // In place.
        e.matMul(m, m, n), putN(m, 16);
        // The in-place calls overwrite m, a and b, so they must stay behind the calls that read
        // those as inputs.
        e.apply(a, a, n), putN(a, 4);
        e.normalise(b, b), putN(b, 4);
    }
    return out;
}

TEST(VectaLibraries, GiveTheSameBitsForTheSameInputs)
{
    std::string bin = MathTest_LibraryFolder();
    const char *names[] = {"VectaCPU", "VectaPIII", "Vecta3dNow"};
    std::vector<uint32_t> reference;
    for (const char *name : names) {
        SCOPED_TRACE(name);
        Exports e;
        Open(bin + "/lib" + name + ".so", e);
        // A fatal failure inside Open returns only from the helper, so without this check RunAll
        // could call through unset pointers.
        if (HasFatalFailure()) return;
        VectaVersionInfo v;
        EXPECT_EQ(e.version(&v), 0);
        EXPECT_EQ(v.fileVersion[0], 1);
        EXPECT_EQ(v.fileVersion[3], 6);
        std::vector<uint32_t> results = RunAll(e);
        if (reference.empty()) reference = results;
        else {
            ASSERT_EQ(results.size(), reference.size());
            // Stops at the first difference, since one early mismatch could otherwise report
            // thousands.
            for (size_t i = 0; i < results.size(); ++i) ASSERT_EQ(results[i], reference[i]) << "result " << i;
        }
        dlclose(e.handle);
    }
}

} // namespace
