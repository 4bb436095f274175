// Choosing, loading, checking and binding the processor-specific library.
#include "Core/math/MathFunctions.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsCpu.h"
#include "platform/os/OsMessageBox.h"
#include "tests/Core/math/MathTestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Drives the loader through fake processors, folders and deliberately unsuitable libraries, and
// checks which library ends up loaded or which fatal message appears. Successful loads run in the
// test process and are confirmed by asking the dynamic linker. Refusals end the program, so they
// run in a child process, where a replacement message box compares the text and turns the outcome
// into an exit code: 42 for the expected message, 43 for another, 0 when nothing was refused. The
// fixture keeps the environment variable and the fake processor from leaking between tests.
constexpr uint32_t MMX = 1u << 23, SSE = 1u << 25, SSE2 = 1u << 26, NOW3D = 1u << 31;

// Fakes the processor before the system module reads it.
void StartWithCpu(uint32_t edx1, uint32_t edxExt)
{
    OsCpu_SetFake(1, edx1, edxExt ? 0x80000001u : 0u, edxExt);
    TestEngine_Start();
}

void StopAll()
{
    TestEngine_Stop();
    OsCpu_SetFake(0);
}

// RTLD_NOLOAD only looks up a library that is already in the process. A successful lookup still
// adds a reference, so without the dlclose the library would stay loaded and later unload checks
// would fail.
bool IsLoaded(const std::string &path)
{
    void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return false;
    dlclose(h);
    return true;
}

std::string LibPath(const std::string &folder, const char *name) { return folder + "/lib" + name + ".so"; }

// The fatal box's text, compared in the dying child; the exit code says
// whether it was the expected one.
std::string g_expectedText;
// _exit ends the child at once, without exit handlers or static destructors. The printed text is
// there for reading a failure; the verdict rests on the exit code alone, since the tests pass an
// empty pattern for stderr.
int ExpectTextSink(const char *text, const char *title, int)
{
    std::fprintf(stderr, "[%s] %s\n", title, text);
    _exit(std::strcmp(title, "Fatal Error") == 0 && g_expectedText == text ? 42 : 43);
}

// Meant for the child process only, as it never returns. The sink has to be installed before Init,
// or the fatal message would not reach the comparison.
void InitExpectingFatal(int useCpuDlls, const std::string &folder, const std::string &text)
{
    g_expectedText = text;
    OsMessageBox_SetSink(ExpectTextSink);
    TestEngine_Start();
    MathFunctionsParams p;
    MathTest_FillParams(&p, useCpuDlls, folder);
    MathFunctions_Init(&p);
    _exit(0); // init returned: nothing was refused
}

// TW_VECTA_DIR overrides the folder parameter, so a value inherited from the shell would send the
// tests to the wrong library; it is cleared before and after each one.
class MathLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("TW_VECTA_DIR"); }
    void TearDown() override
    {
        unsetenv("TW_VECTA_DIR");
        // This also runs after tests that started the engine only in a child or already stopped
        // it, so TestEngine_Stop must accept a call with no engine running.
        StopAll();
    }
    std::string bin = MathTest_LibraryFolder();
};

struct ChoiceCase {
    const char *label;
    uint32_t edx1;
    uint32_t edxExt;
    int useCpuDlls;
    int level;
    const char *library;
};

// 3DNow! outranks SSE2, and MMX alone has no library of its own. Turning the switch off leaves the
// reported level unchanged but always leads to the plain library.
const ChoiceCase kChoices[] = {
    {"plain", 0, 0, 1, 0, "VectaCPU"},
    {"mmx", MMX, 0, 1, 1, "VectaCPU"},
    {"sse", MMX | SSE, 0, 1, 2, "VectaPIII"},
    {"sse2", MMX | SSE | SSE2, 0, 1, 3, "VectaPIII"},
    {"3dnow_with_sse2", MMX | SSE | SSE2, NOW3D, 1, 4, "Vecta3dNow"},
    {"3dnow_only", MMX, NOW3D, 1, 4, "Vecta3dNow"},
    {"sse2_switch_off", MMX | SSE | SSE2, 0, 0, 3, "VectaCPU"},
    {"3dnow_switch_off", MMX, NOW3D, 0, 4, "VectaCPU"},
};

TEST_F(MathLoaderTest, ChoosesLibraryByProcessorLevelAndSwitch)
{
    const char *all[] = {"VectaCPU", "VectaPIII", "Vecta3dNow"};
    for (const ChoiceCase &c : kChoices) {
        SCOPED_TRACE(c.label);
        StartWithCpu(c.edx1, c.edxExt);
        ASSERT_EQ(System_GetCpuLevel(), c.level);
        EXPECT_EQ(MathFunctions_IsSseLevel(), (c.level == 2 || c.level == 3) ? 1 : 0);
        EXPECT_EQ(MathFunctions_Is3dNowLevel(), c.level == 4 ? 1 : 0);
        MathFunctionsParams p;
        MathTest_FillParams(&p, c.useCpuDlls, bin);
        ASSERT_EQ(MathFunctions_Init(&p), 0);
        EXPECT_EQ(MathFunctions_IsInitialised(), 1);
        // All three libraries are checked, not just the chosen one, so a loader that left a
        // rejected library in memory would fail.
        for (const char *name : all) EXPECT_EQ(IsLoaded(LibPath(bin, name)), std::strcmp(name, c.library) == 0) << name;

        // The bound operations answer through the chosen library.
        Vector4 a = {1, 2, 3, 4}, b = {10, 20, 30, 40}, r;
        VectaDLL_Vector4Add(&r, &a, &b);
        EXPECT_EQ(r.x, 11.0f);
        EXPECT_EQ(r.w, 44.0f);
        // 10 + 40 + 90 = 140; including w would give 300.
        EXPECT_EQ(VectaDLL_Vector4DotProduct(&a, &b), 140.0f);

        // Stopping inside the loop lets the next row's fake processor be read afresh, and shows
        // that engine shutdown unloads the library without an explicit DeInit.
        StopAll();
        EXPECT_EQ(MathFunctions_IsInitialised(), 0);
        EXPECT_FALSE(IsLoaded(LibPath(bin, c.library)));
    }
}

TEST_F(MathLoaderTest, DefaultsUseProcessorLibrariesAndAnEmptyFolder)
{
    TestEngine_Start();
    MathFunctionsParams p;
    // The pattern makes a field that GetDefaults leaves untouched show up, where zeroed memory
    // could pass for an empty folder.
    std::memset(&p, 0x55, sizeof p);
    int32_t tag = MathFunctions_GetDefaults(&p);
    EXPECT_EQ(tag, System_GetModuleTag("MathFunctions.cpp"));
    EXPECT_EQ(p.tag, tag);
    EXPECT_EQ(p.useCpuDlls, 1);
    EXPECT_STREQ(p.dllFolder, "");
}

TEST_F(MathLoaderTest, EmptyFolderFindsTheLibraryOnTheProgramsPath)
{
    TestEngine_Start();
    MathFunctionsParams p;
    // No processor is faked here, so the switch is off to get the plain library on whatever
    // machine runs the test.
    MathTest_FillParams(&p, 0, "");
    MathFunctions_Init(&p);
    EXPECT_TRUE(IsLoaded(LibPath(bin, "VectaCPU")));
}

TEST_F(MathLoaderTest, EnvironmentFolderOverridesTheParameter)
{
    setenv("TW_VECTA_DIR", bin.c_str(), 1);
    TestEngine_Start();
    MathFunctionsParams p;
    // This folder does not exist, so using it would end in the fatal box; getting past Init proves
    // that the environment won.
    MathTest_FillParams(&p, 0, "/nonexistent-tw-vecta");
    MathFunctions_Init(&p);
    EXPECT_EQ(MathFunctions_IsInitialised(), 1);
    EXPECT_TRUE(IsLoaded(LibPath(bin, "VectaCPU")));
}

TEST_F(MathLoaderTest, SecondInitWhileLoadedChangesNothing)
{
    MathTest_Start(0);
    // The count of the main destruct stack must stay the same, or shutdown would have an extra
    // entry to run for a library loaded once.
    uint32_t pushed = Destruct_GetCount(Destruct_GetMainStack());
    MathFunctionsParams p;
    // Again a missing folder: a second load attempt would be fatal, so returning 0 means that Init
    // stopped before looking at the path.
    MathTest_FillParams(&p, 0, "/nonexistent-tw-vecta");
    EXPECT_EQ(MathFunctions_Init(&p), 0);
    EXPECT_EQ(Destruct_GetCount(Destruct_GetMainStack()), pushed);
}

struct PathCase {
    const char *folder;
    const char *path;
};

TEST_F(MathLoaderTest, MissingLibraryNamesThePathWithOneSeparator)
{
    // Backslashes become slashes, and a separator is added only when the folder does not already
    // end in one, so all four spellings lead to the same path.
    const PathCase cases[] = {
        {"/nonexistent-tw/vecta", "/nonexistent-tw/vecta/libVectaCPU.so"},
        {"/nonexistent-tw/vecta/", "/nonexistent-tw/vecta/libVectaCPU.so"},
        {"/nonexistent-tw\\vecta\\", "/nonexistent-tw/vecta/libVectaCPU.so"},
        {"/nonexistent-tw\\vecta", "/nonexistent-tw/vecta/libVectaCPU.so"},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EXIT(InitExpectingFatal(0, c.folder, std::string("Can't load file ") + c.path),
                    ::testing::ExitedWithCode(42), "");
    }
}

TEST_F(MathLoaderTest, RelativeFolderCountsFromTheProgramsFolder)
{
    char exe[4096];
    // readlink does not terminate its result, so one byte is held back for the zero written at
    // exe[n].
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string dir(exe);
    // The + 1 keeps the trailing slash, so /a/b/tests becomes /a/b/ and names can be appended
    // directly.
    dir = dir.substr(0, dir.rfind('/') + 1);
    // The game's ".\" folder; beside the test program there is no library.
    ASSERT_NE(access((dir + "libVectaPIII.so").c_str(), F_OK), 0) << "a math library lies beside " << exe;
    // The folder ".\" becomes "./" and is appended as it stands; the message therefore contains
    // the dot rather than a shortened path.
    EXPECT_EXIT(InitExpectingFatal(0, ".\\", "Can't load file " + dir + "./libVectaCPU.so"),
                ::testing::ExitedWithCode(42), "");
}

struct VersionCase {
    const char *folder;   // under <build>/vecta-test
    const char *message;  // "" when accepted
};

TEST_F(MathLoaderTest, VersionRuleAndMessage)
{
    std::string build = MathTest_BuildFolder();
    std::string root = build + "/vecta-test/";
    const VersionCase cases[] = {
        // product 2.0.8.0 is enough whatever the file version says
        {"product208", ""},
        // file 1.5.0.0, product 1.0.0.0: the minor part shown is the fourth number
        {"old", "v1.00 instead of v1.06"},
        // file 1.0.0.5, product 2.0.7.0: both one short
        {"product207", "v1.05 instead of v1.06"},
    };
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.folder);
        std::string folder = root + c.folder;
        if (c.message[0]) {
            std::string text = "Incorrect Dll version, File " + folder + "/libVectaCPU.so " + c.message;
            EXPECT_EXIT(InitExpectingFatal(0, folder, text), ::testing::ExitedWithCode(42), "");
        } else {
            // No box is expected, so the child must exit with 0; if one appeared, the sink would
            // end it with 42 or 43.
            EXPECT_EXIT(InitExpectingFatal(0, folder, ""), ::testing::ExitedWithCode(0), "");
        }
    }
    // The libraries of the build carry file version 1.0.0.6.
    EXPECT_EXIT(InitExpectingFatal(1, MathTest_LibraryFolder(), ""), ::testing::ExitedWithCode(0), "");
}

TEST_F(MathLoaderTest, LibraryMissingAnOperationIsRefusedByName)
{
    std::string build = MathTest_BuildFolder();
    std::string folder = build + "/vecta-test/noinverse";
    // The message names the missing operation, so an incomplete library is refused during Init and
    // not at the first call.
    EXPECT_EXIT(InitExpectingFatal(0, folder,
                                   "Can't find function VectaDLL_MatrixInverseFull in file " + folder +
                                       "/libVectaCPU.so"),
                ::testing::ExitedWithCode(42), "");
}

TEST_F(MathLoaderTest, OperationBeforeInitEndsWithAReportNotACrash)
{
    // The engine is started but Init is never called. The operation must reach the fatal box by
    // itself; returning normally would exit with 0 and fail the test.
    auto callUnbound = [] {
        g_expectedText = "VectaDLL_Vector4Add called while no math library is loaded";
        OsMessageBox_SetSink(ExpectTextSink);
        TestEngine_Start();
        Vector4 a = {1, 2, 3, 4}, r;
        VectaDLL_Vector4Add(&r, &a, &a);
        _exit(0);
    };
    EXPECT_EXIT(callUnbound(), ::testing::ExitedWithCode(42), "");
}

TEST_F(MathLoaderTest, OperationsAfterDeInitAreUnboundAgain)
{
    MathTest_Start();
    MathFunctions_DeInit();
    EXPECT_EQ(MathFunctions_IsInitialised(), 0);
    // The child continues with the engine already started above, so only the sink and the expected
    // text are set here.
    auto callUnbound = [] {
        g_expectedText = "VectaDLL_MatrixMultiply called while no math library is loaded";
        OsMessageBox_SetSink(ExpectTextSink);
        Matrix m;
        // Building an identity does not go through the library, so it still works after DeInit and
        // the report can only come from the multiplication.
        MathFunctions_MatrixIdentity(&m);
        VectaDLL_MatrixMultiply(&m, &m, &m);
        _exit(0);
    };
    EXPECT_EXIT(callUnbound(), ::testing::ExitedWithCode(42), "");
}

} // namespace
