#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string g_text;
void Sink(const char *text) { g_text += text; }
} // namespace

// Data scripts read nothing from disk and cannot hang the start-up.
TEST(ScriptHostSafety, NoFileLoadersAndEndlessLoopsAreStopped)
{
    TestEngine_Start();
    ScriptHost_Construct();
    ScriptHost_SetMessageSink(Sink);
    ScriptHost_Open();
    ASSERT_TRUE(DoScript("ok = (dofile == nil) and (loadfile == nil)", -1, "f"));
    uint8_t ok = 0;
    EXPECT_TRUE(ScriptHost_GetBool("ok", 1, &ok));
    EXPECT_EQ(ok, 1);
    ScriptHost_SetInstructionBudget(200000);
    g_text.clear();
    EXPECT_FALSE(DoScript("while true do end", -1, "spin"));
    EXPECT_NE(g_text.find("instruction budget"), std::string::npos) << g_text;
    // The budget is per call: the next chunk runs normally.
    EXPECT_TRUE(DoScript("for i = 1, 1000 do x = i end", -1, "short"));
    ScriptHost_SetInstructionBudget(SCRIPTHOST_INSTRUCTION_BUDGET);
    ScriptHost_Close();
    ScriptHost_SetMessageSink(nullptr);
    TestEngine_Stop();
}
