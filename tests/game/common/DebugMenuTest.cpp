/*
 * Checks how the debug menu numbers its lines, stores their texts and runs bound buttons, and what
 * happens when a bank is full. The menu keeps its state between calls, so each test resets it
 * before and after.
 */
#include "game/common/DebugMenu.h"

#include <gtest/gtest.h>

namespace {

class DebugMenuTest : public ::testing::Test {
protected:
    void SetUp() override { DebugMenu_Reset(); }
    void TearDown() override { DebugMenu_Reset(); }
};

TEST_F(DebugMenuTest, BanksFillReuseFreedNumbersAndNameEmptyLines)
{
    // Bank 0 owns the numbers 0 to 63, so the first line of bank 1 is 64.
    for (int i = 0; i < 64; ++i) ASSERT_EQ(DebugMenu_AddItem(0, "line"), i);
    EXPECT_EQ(DebugMenu_AddItem(0, "one too many"), -1);
    EXPECT_EQ(DebugMenu_AddItem(1, nullptr), 64);
    EXPECT_STREQ(DebugMenu_GetItemText(64), "No heading specified");
    EXPECT_EQ(DebugMenu_AddItem(1, ""), 65);
    EXPECT_STREQ(DebugMenu_GetItemText(65), "No heading specified");

    // A static can be reached by a lambda without captures; it is zeroed here in case the test is
    // repeated in one process.
    static int calls;
    calls = 0;
    DebugMenu_BindButton(3, 6, [] { ++calls; });
    EXPECT_EQ(DebugMenu_RunAction(3, 6), 1);
    DebugMenu_RemoveItem(3);
    EXPECT_EQ(DebugMenu_RunAction(3, 6), 0) << "removing a line frees its bindings";
    EXPECT_EQ(DebugMenu_AddItem(0, "again"), 3);
    EXPECT_EQ(calls, 1);

    // A text with a conversion in it is stored as it stands.
    DebugMenu_SetItemText(3, "100% %s %n");
    EXPECT_STREQ(DebugMenu_GetItemText(3), "100% %s %n");
}

TEST_F(DebugMenuTest, BindingsStopAtTheBankCapacity)
{
    int32_t item = DebugMenu_AddItem(0, "many");
    // The five surplus bindings must be dropped and not run over into the array of bank 1.
    for (int i = 0; i < DEBUGMENU_BINDINGS_PER_BANK + 5; ++i) DebugMenu_BindButton(item, 6, [] {});
    int used = 0;
    DebugMenuBinding *b = DebugMenu_GetBindings(0);
    for (int i = 0; i < DEBUGMENU_BINDINGS_PER_BANK; ++i) used += b[i].item == item ? 1 : 0;
    EXPECT_EQ(used, DEBUGMENU_BINDINGS_PER_BANK);
    EXPECT_EQ(DebugMenu_GetBindings(1)[0].item, -1) << "bank 1 untouched";
}

} // namespace
