/*
 * Covers the system module's separate services: module tags, version, start-up checks, processor
 * detection, hook lists, text conversion and shell opening. Processor tests feed made-up CPUID
 * feature words through a fake and switch it off afterwards, so later tests see the real
 * processor. The hook test records calls in g_calls, whose order is the result.
 */
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsCpu.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ModuleTag, IgnoresFoldersAndSuffixes)
{
    // Each character is weighted by a power of three, starting at 1: 72 + 101 x 3 + 97 x 9 + 112 x
    // 27 = 4272. Folders, the extension and anything from the underscore on do not count.
    const int32_t heap = 'H' + 'e' * 3 + 'a' * 9 + 'p' * 27;
    const char *same[] = {"Heap.cpp", "C:\\src\\Core\\Heap.cpp", "Core/system/Heap.cpp", "Heap_PC.cpp", "Heap"};
    for (const char *path : same) EXPECT_EQ(System_GetModuleTag(path), heap) << path;
    EXPECT_EQ(System_GetModuleTag("Destruct_Common.cpp"), System_GetModuleTag("Destruct.cpp"));
    EXPECT_NE(System_GetModuleTag("System.cpp"), System_GetModuleTag("system.cpp"));
}

TEST(ModuleTag, UsesAtMostFifteenCharacters)
{
    EXPECT_EQ(System_GetModuleTag("ABCDEFGHIJKLMNOPQRST.cpp"), System_GetModuleTag("ABCDEFGHIJKLMNO"));
    EXPECT_NE(System_GetModuleTag("ABCDEFGHIJKLMN"), System_GetModuleTag("ABCDEFGHIJKLMNO"));
    // The fifteenth character weighs 3^14.
    EXPECT_EQ(System_GetModuleTag("AAAAAAAAAAAAAAB") - System_GetModuleTag("AAAAAAAAAAAAAAA"), 4782969);
}

TEST(SystemVersion, IsTwoEightZero)
{
    CoreVersion v{};
    System_GetVersion(&v);
    EXPECT_EQ(v.major, 2);
    EXPECT_EQ(v.minor, 8);
    EXPECT_EQ(v.revision, 0);
}

// The defaults carry the right tag, so adding one is enough to be refused. Null parameters end the
// process as well instead of standing for the defaults.
TEST(SystemInit, WrongTagEndsTheProcess)
{
    SystemParams p;
    System_GetDefaults(&p);
    p.tag += 1;
    EXPECT_EXIT(System_Init(&p), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(System_Init(nullptr), testing::ExitedWithCode(1), "");
}

// In the CPUID words, bit 23 of edx1 is MMX, 25 SSE and 26 SSE2; bit 31 of edxExt is 3DNow!. The
// highest level found wins, and edxExt counts only if maxExt reaches 0x80000001.
TEST(SystemInit, ProcessorLevelFromFeatures)
{
    struct Case {
        uint32_t edx1, maxExt, edxExt;
        int level;
    } cases[] = {
        {0, 0, 0, 0},
        {1u << 23, 0, 0, 1},
        {(1u << 23) | (1u << 25), 0, 0, 2},
        {(1u << 23) | (1u << 25) | (1u << 26), 0x80000001u, 0, 3},
        {(1u << 26), 0x80000001u, 1u << 31, 4},           // 3DNow! ahead of SSE2
        {(1u << 25), 0x7FFFFFFFu, 1u << 31, 2},           // no extended leaf: 3DNow! unseen
    };
    for (const Case &c : cases) {
        // Set before the engine starts, so that start-up already sees this case's processor.
        OsCpu_SetFake(1, c.edx1, c.maxExt, c.edxExt);
        TestEngine_Start(1 << 20);
        EXPECT_EQ(System_GetCpuLevel(), c.level) << c.edx1;
        TestEngine_Stop();
    }
    OsCpu_SetFake(0);
}

namespace {
std::vector<std::string> g_calls;
void LostA() { g_calls.push_back("lostA"); }
void ResetA() { g_calls.push_back("resetA"); }
void LostB() { g_calls.push_back("lostB"); }
void ResetB() { g_calls.push_back("resetB"); }
void ViewportReset() { g_calls.push_back("viewport"); }
void FrameA() { g_calls.push_back("frameA"); }
void FrameB() { g_calls.push_back("frameB"); }
} // namespace

// Either half of a device pair may be null and is then passed over. The viewport hook runs after
// the registered reset hooks, whenever it was set.
TEST(SystemHooks, RunInRegistrationOrderAndRemoveExactPairs)
{
    TestEngine_Start(1 << 20);
    g_calls.clear();
    System_AddDeviceHooks(LostA, ResetA);
    System_AddDeviceHooks(nullptr, ResetB);
    System_AddDeviceHooks(LostB, nullptr);
    System_SetViewportResetHook(ViewportReset);
    System_RunDeviceLostHooks();
    System_RunDeviceResetHooks();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"lostA", "lostB", "resetA", "resetB", "viewport"}));

    // A pair that is not registered (members swapped) changes nothing.
    EXPECT_EQ(System_RemoveDeviceHooks(LostB, ResetB), -1);
    // Removal returns the entry's position in the list, here 1 for the second pair.
    EXPECT_EQ(System_RemoveDeviceHooks(nullptr, ResetB), 1);
    g_calls.clear();
    System_RunDeviceResetHooks();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"resetA", "viewport"}));

    g_calls.clear();
    System_AddFrameHook(FrameA);
    System_AddFrameHook(FrameB);
    System_AddFrameHook(FrameA);
    // FrameA is registered twice and only its first entry goes, leaving B, A; removing the last
    // one would have left A, B.
    EXPECT_EQ(System_RemoveFrameHook(FrameA), 0);
    System_RunFrameHooks();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"frameB", "frameA"}));
    System_SetViewportResetHook(nullptr);
    TestEngine_Stop();
}

// The result counts the terminator: four characters give 5. Characters outside ASCII and control
// characters become 1. A short buffer cuts the text but is still terminated, so size 3 holds two
// characters; size 0 writes nothing and returns 0.
TEST(SystemText, WideToAscii)
{
    const uint16_t text[] = {'A', 0xE9, 'b', 7, 0};
    char out[8];
    EXPECT_EQ(System_WideToAscii(text, out, 8), 5);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_STREQ(out, "A\x01" "b\x01");
    EXPECT_EQ(System_WideToAscii(text, out, 1), 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(System_WideToAscii(text, out, 3), 3);
    EXPECT_STREQ(out, "A\x01");
    EXPECT_EQ(System_WideToAscii(text, out, 0), 0);
}

// Names are tried in the order SSE2, SSE, extended 3DNow! (bit 30), 3DNow!, MMX. This differs from
// the processor level, where 3DNow! ranks above SSE2.
TEST(SystemGatherer, NamesTheProcessorByItsBestFeature)
{
    struct Case {
        uint32_t edx1, edxExt;
        const char *name;
    } cases[] = {
        {(1u << 26) | (1u << 25), 1u << 31, "Intel Pentium 4"},
        {1u << 25, 1u << 30, "Intel Pentium III"},
        {1u << 23, (1u << 30) | (1u << 31), "AMD Athlon"},
        {1u << 23, 1u << 31, "AMD K6"},
        {1u << 23, 0, "Intel Pentium II"},
        {0, 0, "Pentium Class"},
    };
    for (const Case &c : cases) {
        OsCpu_SetFake(1, c.edx1, 0x80000001u, c.edxExt);
        System_GatherInfo(nullptr);
        ASSERT_NE(System_GetInfo(), nullptr);
        EXPECT_STREQ(System_GetInfo()->processorName, c.name);
        EXPECT_EQ(System_GetInfo()->directXMajor, 9);
    }
    OsCpu_SetFake(0);
    System_FreeInfo();
    EXPECT_EQ(System_GetInfo(), nullptr);
}

TEST(SystemShell, RefusesAnEmptyPath)
{
    EXPECT_EQ(System_ShellOpen(""), 0);
    EXPECT_EQ(System_ShellOpen(nullptr), 0);
}
