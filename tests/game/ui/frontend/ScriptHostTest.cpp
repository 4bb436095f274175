/*
 * Checks the Lua script host from opening to closing: running chunks, reading globals back,
 * walking tables, and failing cleanly on errors or exhausted memory. The fixture gives each test a
 * fresh interpreter and gathers its messages in a shared string. Tests run a chunk, then read its
 * results through dotted paths that start at the globals (flag 1) or at the table on top of the
 * Lua stack (flag 0), so pushes and pops must balance. Strings handed out by the host live in a
 * pool that outlasts the interpreter and is freed separately.
 */
#include "Core/system/Heap.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <lua.hpp>
#include <string>
#include <vector>

namespace {
std::string g_messages;
void Sink(const char *text) { g_messages += text; }

std::vector<std::string> g_walk;
void Enter(const char *key) { g_walk.push_back(std::string("enter ") + key); }
void Leave() { g_walk.push_back("leave"); }
// The null path with flag 0 reads the visited value itself, so this relies on the walk keeping
// that value on top of the stack during the callback. A number is logged as "x=1"; a value that
// cannot be read as one falls back to its type name, as in "deep=table".
void Leaf(const char *key, int type)
{
    float f = 0;
    // lua_typename picks from a fixed table and does not use its state argument, so null will do.
    std::string v = lua_typename(nullptr, type);
    if (ScriptHost_GetNumber(nullptr, 0, &f)) {
        // Whole numbers as integers; infinities and NaN (math.huge, 0/0) have
        // no int value, so they are written as the C library spells them.
        char text[64];
        // Converting a float outside the range of int is undefined, and 2e9 stays below
        // 2147483647. Larger finite values also take the %g branch.
        if (std::isfinite(f) && std::fabs(f) < 2e9f) snprintf(text, sizeof text, "%d", (int)f);
        else snprintf(text, sizeof text, "%g", (double)f);
        v = text;
    }
    g_walk.push_back(std::string(key) + "=" + v);
}

class ScriptHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(16u << 20);
        // The message string is global, so text from an earlier test would otherwise satisfy a
        // search in this one.
        g_messages.clear();
        ScriptHost_Construct();
        ScriptHost_SetMessageSink(Sink);
        ScriptHost_Open();
        ASSERT_TRUE(ScriptHost_IsOpen());
    }
    void TearDown() override
    {
        ScriptHost_Close();
        // Closing the interpreter leaves the pooled strings valid, so they need this call of their
        // own. Without it the next test would start with a partly filled pool.
        ScriptHost_FreeStrings();
        ScriptHost_SetMessageSink(nullptr);
        TestEngine_Stop();
    }
};
} // namespace

TEST_F(ScriptHostTest, ArenaComesFromTheTopOfTheHeapAndGoesWhole)
{
    // Both snapshots are copied by value, so the later call cannot change the earlier numbers. The
    // interpreter's whole arena counts as a single heap block, hence the drop of exactly one after
    // the close.
    HeapStats before = *Heap_GetStats(0, 0);
    EXPECT_GT(ScriptHost_ArenaUsed(), 0u);
    EXPECT_EQ(ScriptHost_ArenaUsed() % 16, 0u);
    ScriptHost_Close();
    HeapStats after = *Heap_GetStats(0, 0);
    EXPECT_EQ(after.usedBlocks, before.usedBlocks - 1);
    EXPECT_FALSE(ScriptHost_IsOpen());
    ScriptHost_Close(); // twice is harmless
}

TEST_F(ScriptHostTest, OnlyTheScriptLibrariesAreOpen)
{
    ASSERT_TRUE(DoScript("ok = (io == nil) and (os == nil) and (require == nil) and (debug == nil)"
                         " and string ~= nil and table ~= nil and math ~= nil and coroutine ~= nil",
                         -1, "libs"));
    uint8_t ok = 0;
    EXPECT_TRUE(ScriptHost_GetBool("ok", 1, &ok));
    EXPECT_EQ(ok, 1);
}

TEST_F(ScriptHostTest, ChunkWithoutTerminatorRunsUnchanged)
{
    const char text[] = {'x', ' ', '=', ' ', '4', '2'}; // no terminating zero
    // The explicit length of 6 is all that marks the end of this chunk; the terminated literals
    // elsewhere are passed with -1.
    ASSERT_TRUE(DoScript(text, sizeof text, "noterm"));
    float x = 0;
    ASSERT_TRUE(ScriptHost_GetNumber("x", 1, &x));
    EXPECT_EQ(x, 42.0f);
}

TEST_F(ScriptHostTest, ErrorsGoToTheSinkWithTheChunkName)
{
    EXPECT_FALSE(DoScript("x = = 1", -1, "frontend\\screens.big:Main"));
    EXPECT_NE(g_messages.find("Lua error loading string: "), std::string::npos);
    EXPECT_NE(g_messages.find("screens.big:Main"), std::string::npos);
    g_messages.clear();
    EXPECT_FALSE(DoScript("error('boom')", -1, "run"));
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the prefix.
    EXPECT_EQ(g_messages.rfind("Lua error executing in DoScript() function: ", 0), 0u) << g_messages;
    EXPECT_NE(g_messages.find("boom"), std::string::npos);
    // Neither the failed load nor the failed run may leave its error value on the Lua stack.
    EXPECT_EQ(lua_gettop(ScriptHost_GetState()), 0);
}

TEST_F(ScriptHostTest, PrintJoinsWithTabsAndEndsWithANewline)
{
    ASSERT_TRUE(DoScript("print(1, nil, 'x')", -1, "p"));
    EXPECT_EQ(g_messages, "1\tnil\tx\n");
    g_messages.clear();
    // A 5000-character line is cut to at most 2047 bytes, and the newline must survive the cut.
    ASSERT_TRUE(DoScript("Print(string.rep('a', 5000))", -1, "long"));
    EXPECT_LE(g_messages.size(), 2047u);
    EXPECT_EQ(g_messages.back(), '\n');
}

TEST_F(ScriptHostTest, ArrayReadersRespectMaxAndClearTheStringTail)
{
    ASSERT_TRUE(DoScript("T = { nums = {1.5, 'two', 3}, names = {'a', 'b', 'c'} }", -1, "t"));
    // The nines show which slots are written. The count of 3 includes the string 'two', whose slot
    // is skipped rather than closed up, so 3 still lands at index 2.
    float nums[4] = {9, 9, 9, 9};
    int32_t n = 0;
    ASSERT_TRUE(ScriptHost_GetNumbers("T.nums", 1, nums, 4, &n));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(nums[0], 1.5f);
    EXPECT_EQ(nums[1], 9.0f); // not a number: untouched
    EXPECT_EQ(nums[2], 3.0f);
    EXPECT_EQ(nums[3], 9.0f);
    // Unlike the number reader, the string reader writes past the last entry: slot 3 must change
    // from "?" to null.
    const char *names[4] = {"?", "?", "?", "?"};
    ASSERT_TRUE(ScriptHost_GetStrings("T.names", 1, names, 4, &n));
    EXPECT_STREQ(names[2], "c");
    EXPECT_EQ(names[3], nullptr);
    EXPECT_FALSE(ScriptHost_GetNumbers("T.missing", 1, nums, 4, &n));
    EXPECT_EQ(lua_gettop(ScriptHost_GetState()), 0);
}

TEST_F(ScriptHostTest, PathsFromGlobalsAndFromTheTopTable)
{
    ASSERT_TRUE(DoScript("Panel = { Gadgets = { Ok = { x = 3 } }, flag = true, count = 7, name = 'Main' }", -1, "p"));
    int32_t count = 0;
    ASSERT_TRUE(ScriptHost_PushPath("Panel", &count, 1));
    // Keyed fields are counted too: Gadgets, flag, count and name make 4.
    EXPECT_EQ(count, 4);
    float x = 0;
    EXPECT_TRUE(ScriptHost_GetNumber("Gadgets.Ok.x", 0, &x));
    EXPECT_EQ(x, 3.0f);
    uint8_t b = 9;
    EXPECT_FALSE(ScriptHost_GetBool("count", 0, &b)); // a number is no boolean
    EXPECT_EQ(b, 9);
    EXPECT_TRUE(ScriptHost_GetBool("flag", 0, &b));
    EXPECT_EQ(b, 1);
    // The walk stops at a value that is not a table.
    EXPECT_FALSE(ScriptHost_PushPath("count.deeper", nullptr, 0));
    // A failed push still leaves one value behind, so it needs a pop like a successful one. The
    // three pops here match the two failures and the Panel table, and the final check for an empty
    // stack proves it.
    ScriptHost_Pop(1);
    EXPECT_FALSE(ScriptHost_PushPath(std::string(300, 'a').c_str(), nullptr, 0));
    ScriptHost_Pop(1);
    ScriptHost_Pop(1);
    EXPECT_EQ(lua_gettop(ScriptHost_GetState()), 0);
}

TEST_F(ScriptHostTest, StringsAreInternedAndOutliveTheInterpreter)
{
    ASSERT_TRUE(DoScript("a = 'Keeper'; b = 'Keeper'; n = 12", -1, "s"));
    const char *a = nullptr, *b = nullptr, *n = nullptr;
    ASSERT_TRUE(ScriptHost_GetString("a", 1, &a));
    ASSERT_TRUE(ScriptHost_GetString("b", 1, &b));
    // Comparing pointers, not text: equal strings share one pooled copy.
    EXPECT_EQ(a, b);
    ASSERT_TRUE(ScriptHost_GetString("n", 1, &n)); // numbers count as strings
    EXPECT_STREQ(n, "12");
    EXPECT_STREQ(ScriptHost_GetGlobalString("n"), "12");
    char buf[4];
    // Four bytes hold three characters and the terminator, so "Keeper" is cut to "Kee".
    ASSERT_TRUE(ScriptHost_CopyString("a", 1, buf, sizeof buf));
    EXPECT_STREQ(buf, "Kee");
    ScriptHost_Close();
    EXPECT_STREQ(a, "Keeper");
    // The two entries are "Keeper", shared by a and b, and "12". The truncated copy added none.
    EXPECT_EQ(ScriptHost_GetStringCount(), 2);
}

TEST_F(ScriptHostTest, FullStringPoolRefusesNewStrings)
{
    ASSERT_TRUE(DoScript("function name(i) return 'n' .. i end", -1, "pool"));
    const char *out;
    // Fills the pool with the distinct names n0, n1, n2 and so on. Reading the global is what
    // pools it, and the count works out only if the pool starts empty.
    for (int i = 0; i < SCRIPTHOST_MAX_STRINGS; i++) {
        ScriptHost_SetGlobalString("s", ("n" + std::to_string(i)).c_str());
        ASSERT_TRUE(ScriptHost_GetString("s", 1, &out));
    }
    ScriptHost_SetGlobalString("s", "one too many");
    EXPECT_FALSE(ScriptHost_GetString("s", 1, &out));
    ScriptHost_SetGlobalString("s", "n7");
    EXPECT_TRUE(ScriptHost_GetString("s", 1, &out)); // already pooled
}

TEST_F(ScriptHostTest, WalkEntersOneLevelAndSkipsTheGlobalsTable)
{
    ASSERT_TRUE(DoScript("W = { A = { x = 1, deep = { y = 2 } } }", -1, "w"));
    ASSERT_TRUE(ScriptHost_PushPath("W", nullptr, 1));
    g_walk.clear();
    // With a depth of 1 the walk enters A but reports the table inside it as a leaf.
    ScriptHost_WalkTable(Enter, Leave, Leaf, 1);
    ScriptHost_Pop(1);
    // Lua does not define the order in which table keys are visited, so the leaves are sorted. The
    // first and last entries stay in place because "enter" and "leave" must enclose them.
    std::sort(g_walk.begin() + 1, g_walk.end() - 1);
    EXPECT_EQ(g_walk, (std::vector<std::string>{"enter A", "deep=table", "x=1", "leave"}));

    // Walking the globals at any depth terminates: _G is never entered.
    lua_pushvalue(ScriptHost_GetState(), LUA_GLOBALSINDEX);
    g_walk.clear();
    ScriptHost_WalkTable(nullptr, nullptr, Leaf, -1);
    ScriptHost_Pop(1);
    for (const std::string &e : g_walk) EXPECT_NE(e.rfind("_G=", 0), 0u);
}

TEST_F(ScriptHostTest, GlobalCallAndSetters)
{
    ASSERT_TRUE(DoScript("function Twice(v) result = v * 2 end function Bad() error('x') end", -1, "g"));
    EXPECT_TRUE(GlobalCall("Twice", 21));
    float r = 0;
    ASSERT_TRUE(ScriptHost_GetNumber("result", 1, &r));
    EXPECT_EQ(r, 42.0f);
    EXPECT_FALSE(GlobalCall("Bad", 1));
    EXPECT_FALSE(GlobalCall("Missing", 1));
    ScriptHost_SetGlobalInt("i", -5);
    // 0.25 is exact in binary, so the float still equals the script's double.
    ScriptHost_SetGlobalFloat("f", 0.25f);
    ScriptHost_SetGlobalBool("b", true);
    ASSERT_TRUE(DoScript("ok = (i == -5 and f == 0.25 and b == true)", -1, "g2"));
    uint8_t ok = 0;
    EXPECT_TRUE(ScriptHost_GetBool("ok", 1, &ok));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(lua_gettop(ScriptHost_GetState()), 0);
}

TEST_F(ScriptHostTest, ArenaExhaustionIsAScriptErrorNotACrash)
{
    // Ten million strings of over 100 bytes need more than 1 GB, while the arena comes out of a 16
    // MB heap, so memory runs out long before the loop ends.
    EXPECT_FALSE(DoScript("local t = {} for i = 1, 10000000 do t[i] = string.rep('x', 100) .. i end", -1, "big"));
    EXPECT_NE(g_messages.find("not enough memory"), std::string::npos) << g_messages;
    EXPECT_LE(ScriptHost_ArenaUsed(), SCRIPTHOST_ARENA_SIZE);
}

namespace {

// Counts applied leaves whatever their value. It is global, so the tests set it to zero first.
int g_applied;
void CountApplied(const char *, int, double) { g_applied++; }

// A tweak script that never ends is stopped, reported, and applies nothing;
// the host stays usable for the next script.
TEST_F(ScriptHostTest, RunawayTweakScriptIsStoppedAndReported)
{
    g_applied = 0;
    // The table is filled before the loop starts, so a count above 0 would mean that a stopped
    // script's values were applied.
    const char runaway[] = "TSTweaks = { a = 1 } while true do end";
    EXPECT_FALSE(ScriptHost_RunTweakScript(runaway, sizeof runaway - 1, "ini\\tweaks.lua", CountApplied));
    EXPECT_EQ(g_applied, 0);
    EXPECT_NE(g_messages.find("stopped after 2000000 instructions"), std::string::npos) << g_messages;
    EXPECT_NE(g_messages.find("tweaks.lua"), std::string::npos) << g_messages;
    // The "+ 1" after the call keeps it from being a tail call, so each level uses up stack and
    // the recursion must fail.
    const char deep[] = "local function f(n) return f(n + 1) + 1 end f(0)";
    EXPECT_FALSE(ScriptHost_RunTweakScript(deep, sizeof deep - 1, "deep", CountApplied));
    const char fine[] = "local s = 0 for i = 1, 100000 do s = s + i end TSTweaks = { a = s, b = true }";
    EXPECT_TRUE(ScriptHost_RunTweakScript(fine, sizeof fine - 1, "fine", CountApplied));
    EXPECT_EQ(g_applied, 2);
}

// A script that fills the script arena fails with a report; the arena is
// not given back, so the next script may fail too, but it is reported and
// the program runs on (growing the stack for the walk is protected).
TEST_F(ScriptHostTest, TweakScriptAfterOneThatFilledTheArena)
{
    g_applied = 0;
    // Strings of 9000 bytes fill the arena within about two thousand passes, well before the limit
    // of 2000000 instructions could stop the script first.
    const char greedy[] = "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 9000) .. i end";
    EXPECT_FALSE(ScriptHost_RunTweakScript(greedy, sizeof greedy - 1, "greedy", CountApplied));
    EXPECT_NE(g_messages.find("not enough memory"), std::string::npos) << g_messages;
    g_messages.clear();
    const char fine[] = "TSTweaks = { a = 1, b = { c = 2 } }";
    // Either outcome passes. On success the count is 2, from a and the nested c; the table b adds
    // nothing itself.
    if (ScriptHost_RunTweakScript(fine, sizeof fine - 1, "fine", CountApplied))
        EXPECT_EQ(g_applied, 2);
    else
        EXPECT_NE(g_messages.find("Lua error"), std::string::npos);
}

// A tweak table that holds itself is walked to the depth limit and ends.
TEST_F(ScriptHostTest, SelfHoldingTweakTableEnds)
{
    g_applied = 0;
    // Every level holds the number a and the same table again. With a limit of 3, a would be
    // applied at levels 0 to 3 and the table once, making 5.
    const char cycle[] = "TSTweaks = { a = 1 } TSTweaks.self = TSTweaks";
    EXPECT_TRUE(ScriptHost_RunTweakScript(cycle, sizeof cycle - 1, "cycle", CountApplied));
    // "a" at levels 0 to the limit, then the table itself as a leaf there.
    EXPECT_EQ(g_applied, SCRIPTHOST_WALK_DEPTH_LIMIT + 2);
}

} // namespace
