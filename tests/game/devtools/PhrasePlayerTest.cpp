// The phrase player: kind and number steps with their limits, the selector's
// wrap, the event it records and its debug line.
#include "game/devtools/PhrasePlayer.h"

#include <gtest/gtest.h>

#include "game/common/DebugMenu.h"
#include "game/match/MatchStats.h"
#include "game/ui/menu/PadMap.h"

namespace {

class PhrasePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The player, the debug menu and the stats keep their state outside the fixture, so all
        // three are cleared first. Start comes last so that its toggle line goes into an empty
        // debug menu.
        PhrasePlayer_Reset();
        DebugMenu_Reset();
        MatchStats_Reset();
        PhrasePlayer_Start();
    }
    void TearDown() override
    {
        PhrasePlayer_Reset();
        DebugMenu_Reset();
    }
    // Each call is one pad step with a fresh zeroed record, so no press carries over. An analogue
    // index sets that action's amount to a full 1.0; -1 leaves every amount at zero.
    static void Press(std::initializer_list<int> pressed, int analogue = -1)
    {
        PadActionRecord pad{};
        for (int a : pressed) pad.pressed[a] = 1;
        if (analogue >= 0) pad.amount[analogue] = 1.0f;
        PhrasePlayer_PadStep(&pad);
    }
};

TEST_F(PhrasePlayerTest, StartAddsTheToggleLineOnce)
{
    EXPECT_EQ(PhrasePlayer_IsShown(), 1);
    EXPECT_EQ(DebugMenu_CountInUse(1), 1);
    PhrasePlayer_Start();
    EXPECT_EQ(DebugMenu_CountInUse(1), 1);
    EXPECT_STREQ(DebugMenu_GetTexts(1)[0], "Toggle Phrase Player");
    EXPECT_EQ(PhrasePlayer_IsActive(), 0);
    PhrasePlayer_Toggle();
    EXPECT_EQ(PhrasePlayer_IsActive(), 1);
    EXPECT_EQ(PhrasePlayer_GetPanelPosition(), 26);
    for (int i = 0; i < 20; i++) PhrasePlayer_SlidePanel();
    EXPECT_EQ(PhrasePlayer_GetPanelPosition(), 138);
}

TEST_F(PhrasePlayerTest, KindStepsWithinItsRange)
{
    // Action 12 steps the kind down, by button or by full trigger, and both must stop at 0.
    Press({12});
    EXPECT_EQ(PhrasePlayer_GetKind(), 0);
    Press({}, 12);
    EXPECT_EQ(PhrasePlayer_GetKind(), 0);
    Press({13});
    Press({}, 13);
    EXPECT_EQ(PhrasePlayer_GetKind(), 2);
    // A part-way trigger does nothing.
    PadActionRecord pad{};
    pad.amount[13] = 0.99f;
    PhrasePlayer_PadStep(&pad);
    EXPECT_EQ(PhrasePlayer_GetKind(), 2);
    // Eighty more steps up from 2 run into the upper limit, where the kind must stay.
    for (int i = 0; i < 80; i++) Press({13});
    EXPECT_EQ(PhrasePlayer_GetKind(), PHRASEPLAYER_MAX_KIND);
}

TEST_F(PhrasePlayerTest, PhraseNumberStopsAt2516)
{
    for (int i = 0; i < 2516; i++) Press({11});
    EXPECT_EQ(PhrasePlayer_GetPhrase(), 2516);
    Press({11});
    Press({}, 11);
    EXPECT_EQ(PhrasePlayer_GetPhrase(), 2516);
    Press({10});
    EXPECT_EQ(PhrasePlayer_GetPhrase(), 2515);
}

TEST_F(PhrasePlayerTest, SelectorWrapsBothWays)
{
    // The selector runs from 0 to 4. Action 2 steps down, so 0 wraps to 4; action 3 steps up, so 4
    // wraps to 0.
    Press({2});
    EXPECT_EQ(PhrasePlayer_GetSelector(), 4);
    Press({3});
    EXPECT_EQ(PhrasePlayer_GetSelector(), 0);
    for (int i = 0; i < 4; i++) Press({3});
    EXPECT_EQ(PhrasePlayer_GetSelector(), 4);
    Press({3});
    EXPECT_EQ(PhrasePlayer_GetSelector(), 0);
    // Down wins when both are pressed.
    Press({2, 3});
    EXPECT_EQ(PhrasePlayer_GetSelector(), 4);
}

TEST_F(PhrasePlayerTest, FireRecordsAnEventOfThePickedKind)
{
    // Five steps raise the kind from 0 to 5. A kind with no recorded event reads 9999, and firing
    // drops the picked kind to 0 while its neighbour 4 keeps 9999.
    for (int i = 0; i < 5; i++) Press({13});
    EXPECT_EQ(MatchStats_GetFramesSince(5), 9999);
    Press({4});
    EXPECT_EQ(MatchStats_GetFramesSince(5), 0);
    EXPECT_EQ(MatchStats_GetFramesSince(4), 9999);
}

} // namespace
