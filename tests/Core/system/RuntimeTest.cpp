/*
 * Checks what a run-time report does at each severity: show a box, then return or shut the process
 * down. Boxes go to a sink that records them and answers with g_answer, so no window opens. Paths
 * that end the process run in death tests, whose child shares no memory with the parent
 * afterwards; its order of shutdown is therefore read from stderr.
 */
#include "Core/system/Destruct.h"
#include "Core/system/Runtime.h"
#include "platform/os/OsMessageBox.h"
#include "platform/os/OsProcess.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {
struct Box {
    std::string text, title;
    int style;
};
// Globals, because the sink is a plain function without a context argument; they outlive a test,
// so each user clears them first.
std::vector<Box> g_boxes;
int g_answer = OSBOX_ANSWER_OK;
int Sink(const char *text, const char *title, int style)
{
    g_boxes.push_back({text, title, style});
    return g_answer;
}

// Death-test helpers write what ran to stderr, in order.
void DeinitA() { std::fprintf(stderr, "[deinitA]"); }
void DeinitB() { std::fprintf(stderr, "[deinitB]"); }
// Raises a second fatal report while the first is still running the deinit stack.
void DeinitReporting()
{
    std::fprintf(stderr, "[reporting]");
    Runtime_Report("second", RUNTIME_FATAL);
}
void ExitHook(int code) { std::fprintf(stderr, "[exit %d]", code); }

class RuntimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        g_answer = OSBOX_ANSWER_OK;
        // Installed before the engine starts and removed after it stops, so reports from either
        // step reach the sink too.
        OsMessageBox_SetSink(Sink);
        TestEngine_Start(1 << 20);
    }
    void TearDown() override
    {
        TestEngine_Stop();
        OsMessageBox_SetSink(nullptr);
    }
};
} // namespace

TEST_F(RuntimeTest, WarningReturnsZeroAndTheNextReportShowsAgain)
{
    EXPECT_EQ(Runtime_Report("careful", RUNTIME_WARNING), 0);
    EXPECT_EQ(Runtime_Report("again", RUNTIME_WARNING), 0);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0].title, "Run-time Warning");
    EXPECT_EQ(g_boxes[0].style, OSBOX_WARNING_OK);
    EXPECT_EQ(g_boxes[1].text, "again");
}

// A continued error returns 1, where a warning returns 0.
TEST_F(RuntimeTest, ErrorAnsweredYesGoesOn)
{
    g_answer = OSBOX_ANSWER_YES;
    EXPECT_EQ(Runtime_Report("odd", RUNTIME_ERROR), 1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].title, "Run-time Error");
    EXPECT_EQ(g_boxes[0].style, OSBOX_QUESTION_YESNO);
}

// The pattern is anchored at both ends, so a deinit run twice or extra output fails it. It spells
// the exit code as 1 and must change along with RUNTIME_EXIT_CODE.
TEST_F(RuntimeTest, ErrorAnsweredNoShutsDownAndExits)
{
    g_answer = OSBOX_ANSWER_NO;
    // Everything the child must see is set up inside the death test.
    EXPECT_EXIT(
        {
            Destruct_Push(Destruct_GetMainStack(), DeinitA);
            OsProcess_SetExitHook(ExitHook);
            Runtime_Report("odd", RUNTIME_ERROR);
        },
        testing::ExitedWithCode(RUNTIME_EXIT_CODE), "^\\[deinitA\\]\\[exit 1\\]$");
}

// Deinits run in reverse order of pushing: B was pushed last and runs first.
TEST_F(RuntimeTest, FatalRunsEveryDeinitOnceThenTheExitHook)
{
    EXPECT_EXIT(
        {
            Destruct_Push(Destruct_GetMainStack(), DeinitA);
            Destruct_Push(Destruct_GetMainStack(), DeinitB);
            OsProcess_SetExitHook(ExitHook);
            Runtime_Report("broken", RUNTIME_FATAL);
        },
        testing::ExitedWithCode(RUNTIME_EXIT_CODE), "^\\[deinitB\\]\\[deinitA\\]\\[exit 1\\]$");
}

// The nested report carries on with what is left on the stack: B and the reporting deinit do not
// run again, A still does, and the exit hook runs once.
TEST_F(RuntimeTest, ReportFromADeinitStillRunsEachDeinitOnce)
{
    EXPECT_EXIT(
        {
            Destruct_Push(Destruct_GetMainStack(), DeinitA);
            Destruct_Push(Destruct_GetMainStack(), DeinitReporting);
            Destruct_Push(Destruct_GetMainStack(), DeinitB);
            OsProcess_SetExitHook(ExitHook);
            Runtime_Report("broken", RUNTIME_FATAL);
        },
        testing::ExitedWithCode(RUNTIME_EXIT_CODE), "^\\[deinitB\\]\\[reporting\\]\\[deinitA\\]\\[exit 1\\]$");
}

// Runs without the fixture, so it sets and removes the sink itself. The empty pattern accepts any
// output; only the exit code counts.
TEST(RuntimeDefaults, UnknownSeverityIsFatal)
{
    OsMessageBox_SetSink(Sink);
    g_boxes.clear();
    EXPECT_EXIT(Runtime_Report("x", 9), testing::ExitedWithCode(RUNTIME_EXIT_CODE), "");
    OsMessageBox_SetSink(nullptr);
}
