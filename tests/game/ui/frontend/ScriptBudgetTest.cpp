/*
 * Runs ordinary and unbounded Lua chunks through the script host and checks that it cuts off the
 * unbounded ones with a report instead of hanging. Both tests start the engine, construct the
 * host, install the sink and open the interpreter, then close down in the reverse order. The sink
 * appends to one shared string, which is cleared before a chunk whose report is searched.
 */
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
    // The endless loop uses up all 200000 instructions. The thousand-pass loop after it needs only
    // a few thousand, so it would fail only if the spent count carried over.
    ScriptHost_SetInstructionBudget(200000);
    g_text.clear();
    EXPECT_FALSE(DoScript("while true do end", -1, "spin"));
    EXPECT_NE(g_text.find("instruction budget"), std::string::npos) << g_text;
    // The budget is per call: the next chunk runs normally.
    EXPECT_TRUE(DoScript("for i = 1, 1000 do x = i end", -1, "short"));
    // Restores the default so the lowered limit is not left behind for other tests in this
    // process.
    ScriptHost_SetInstructionBudget(SCRIPTHOST_INSTRUCTION_BUDGET);
    ScriptHost_Close();
    ScriptHost_SetMessageSink(nullptr);
    TestEngine_Stop();
}

// Pattern matches are bounded before they start; the everyday ones still
// give the library's answers, also as string methods.
TEST(ScriptHostSafety, PatternMatchesAreBoundedBeforeTheyStart)
{
    TestEngine_Start();
    ScriptHost_Construct();
    ScriptHost_SetMessageSink(Sink);
    ScriptHost_Open();
    // The last row has a trivial pattern but is refused over 70000 characters, while the plain
    // find over 100002 runs because its fourth argument turns pattern matching off. There, 'x' and
    // 100000 dots put 'y' at 100002.
    const struct {
        const char *script;
        const char *expect; // the global `r` afterwards, or null when refused
    } cases[] = {
        {"r = ('  Friendly match  '):match('^%s*(.-)%s*$')", "Friendly match"},
        {"r = string.gsub('a,b,,c', ',+', ';')", "a;b;c"},
        {"r = '' for w in ('one two three'):gmatch('%a+') do r = r .. w:sub(1, 1) end", "ott"},
        {"r = tostring(string.find('x' .. string.rep('.', 100000) .. 'y', 'y', 1, true))", "100002"},
        {"r = tostring(string.find(string.rep('ab', 200) .. 'c', '[ab]*c'))", "1"},
        {"r = tostring(('(a(b)c)'):find('%b()'))", "1"},
        {"r = tostring(string.find(string.rep('a', 60), 'a*a*a*a*a*a*a*b'))", nullptr},
        {"r = string.gsub(string.rep('a', 50), '.-.-.-.-.-b', '')", nullptr},
        {"r = tostring(string.match(string.rep('a', 30), '^a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?a?b'))",
         nullptr},
        {"r = tostring(string.find(string.rep('a', 70000), 'b'))", nullptr},
    };
    for (const auto &c : cases) {
        g_text.clear();
        // A chunk that runs without assigning r then shows "unset" rather than the previous row's
        // answer.
        ScriptHost_SetGlobalString("r", "unset");
        const bool ran = DoScript(c.script, -1, "patterns");
        if (c.expect) {
            EXPECT_TRUE(ran) << c.script << "\n" << g_text;
            EXPECT_STREQ(ScriptHost_GetGlobalString("r"), c.expect) << c.script;
        } else {
            EXPECT_FALSE(ran) << c.script;
            EXPECT_NE(g_text.find("patterns\"]:1: pattern match refused"), std::string::npos) << c.script << "\n"
                                                                                           << g_text;
        }
    }
    ScriptHost_Close();
    ScriptHost_SetMessageSink(nullptr);
    TestEngine_Stop();
}
