/*
 * Checks the brain state each footballer carries: what entering a state sets up, how it is left or
 * cleared, and what other code reads from it. States are mostly single-bit numbers, and entering
 * one may also set a sub-state, reset the play option and drop the man's reach plan in the player
 * AI. Later tests cover the per-frame think mark, the target a state offers, the choice of the man
 * who goes for the ball, and the debug labels. Some tests write the state directly with
 * Footballer_SetBrainState to avoid those entry effects.
 */
#include "game/actions/ManState.h"

#include "game/ai/PlayerAI.h"
#include "game/common/Tweak.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/shell/FloorHooks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }

class ManStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Tweaks and match entities are global, so the whole match is rebuilt before each test.
        // The men are reset before possession, the AI records and the states are initialised.
        FloorHooks_Install();
        Tweak_ResetValues();
        MatchEntities_InitMatch();
        // The sides mirror each other: man 9 stands at 14 for team 1 and at -14 for team 0, so no
        // two men share a place.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++)
                Footballer_Reset(Man(t, m), ManRef{t, m}, t ? 5.0f + m : -5.0f - m, 0.0f, (float)m);
        // The centre is raised by the radius so that the ball rests on the ground.
        const Vector4 centre = {0.0f, Ball_GetRadius(), 0.0f, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &centre);
        Possession_Init();
        PlayerAI_InitAll();
        ManState_Init();
    }
    void TearDown() override { Tweak_ResetValues(); }
};

// Each state's entry: the state, its sub-state, whether the play option is
// reset and whether the reach plan of the record is dropped.
TEST_F(ManStateTest, EntrySetsTheStateItsSubStateAndItsSetUp)
{
    struct Case {
        int state, subState, optionReset, planDropped;
    } cases[] = {
        {1, 1, 1, 1},   {2, 1, 0, 1},   {4, 1, 0, 1},    {16, 4, 1, 1},    {32, 1, 0, 1},
        {128, 7, 0, 0}, {256, 0, 1, 1}, {512, 0, 0, 1},  {1024, 1, 1, 1},  {2048, 1, 1, 1},
    };
    for (const Case &c : cases) {
        Footballer *f = Man(0, 6);
        // The same man serves every row, so each probe is set again to a value that entry would
        // not leave by itself: sub-state 5 is in no row, and option 3 differs from the reset value
        // 17. For state 128 the option stays 3 and the plan stays, while the sub-state becomes 7.
        Footballer_SetBrainState(f, 0);
        Footballer_SetBrainSubState(f, 5);
        Footballer_SetPlayOption(f, 3);
        PlayerAI_SetReachable(f, 1);
        ManState_EnterBrainState(f, c.state);
        EXPECT_EQ(Footballer_GetBrainState(f), c.state);
        EXPECT_EQ(Footballer_GetBrainSubState(f), c.subState) << c.state;
        EXPECT_EQ(Footballer_GetPlayOption(f), c.optionReset ? 17 : 3) << c.state;
        EXPECT_EQ(PlayerAI_IsReachable(f), c.planDropped ? 0 : 1) << c.state;
    }
}

TEST_F(ManStateTest, StateEightAndUnknownValuesLeaveTheManAsHeIs)
{
    Footballer *f = Man(1, 3);
    ManState_EnterBrainState(f, 256);
    // Set after the entry, because entering 256 drops the reach plan.
    PlayerAI_SetReachable(f, 1);
    // 8 is a real state with a label but has no entry here; 3 combines two bits, 64 is a single
    // bit without a state, and 4096 lies above the highest one.
    for (int state : {8, 3, 64, 4096, -1}) {
        ManState_EnterBrainState(f, state);
        EXPECT_EQ(Footballer_GetBrainState(f), 256) << state;
        EXPECT_EQ(Footballer_GetBrainSubState(f), 0) << state;
        EXPECT_EQ(PlayerAI_IsReachable(f), 1) << state;
    }
    // A null man must be ignored; the test passes if the call returns.
    ManState_EnterBrainState(nullptr, 1);
}

TEST_F(ManStateTest, EnteringZeroResetsTheRecord)
{
    Footballer *f = Man(0, 2);
    ManState_EnterBrainState(f, 2048);
    // Both marks are made after entering 2048, which would drop the plan, so the zeros below come
    // from entering 0.
    PlayerAI_SetReachable(f, 1);
    PlayerAI_SetPlanKind(f, 9);
    ManState_EnterBrainState(f, 0);
    EXPECT_EQ(Footballer_GetBrainState(f), 0);
    EXPECT_EQ(PlayerAI_IsReachable(f), 0);
    EXPECT_EQ(PlayerAI_GetPlanKind(f), 0);
}

TEST_F(ManStateTest, ReceiverEntryFlagsByTheTweaks)
{
    struct Case {
        int looseReceivers, looseTurns, actionCode;
        int subState, flagB;
    } cases[] = {
        {0, 0, 0, 1, 0},
        {0, 1, 0, 1, 1},
        {0, 1, 221, 1, 1},
        {0, 1, 226, 1, 1},
        {0, 1, 100, 1, 0},
    };
    for (const Case &c : cases) {
        // The loose-turn flag outlives an entry, so every row starts from a fresh match. SetUp
        // also resets the tweaks, hence they are written after it.
        SetUp();
        g_tweak.looseReceivers = c.looseReceivers;
        g_tweak.looseTurns = c.looseTurns;
        Footballer_SetActionCode(Man(0, 9), c.actionCode);
        ManState_EnterBrainState(Man(0, 9), 1);
        EXPECT_EQ(Footballer_GetBrainSubState(Man(0, 9)), c.subState);
        // With looseTurns on, action codes 0, 221 and 226 raise the flag but 100 does not; with it
        // off, code 0 does not either.
        EXPECT_EQ(ManState_GetLooseTurnFlag(), c.flagB) << c.actionCode;
        if (c.flagB) {
            EXPECT_FLOAT_EQ(ManState_GetLooseTurnValue(), 99999.0f);
        }
        EXPECT_EQ(ManState_GetReceiverFlag(), 0);
    }
}

TEST_F(ManStateTest, LooseReceiversKeepTheFlagsAsTheyWere)
{
    g_tweak.looseTurns = 1;
    ManState_EnterBrainState(Man(0, 9), 1);
    ASSERT_EQ(ManState_GetLooseTurnFlag(), 1);
    g_tweak.looseReceivers = 1;
    // Code 100 does not raise the flag, so the 1 read at the end can only be left from the first
    // man's entry. With looseReceivers on, entry picks sub-state 2 and skips the flags.
    Footballer_SetActionCode(Man(0, 8), 100);
    ManState_EnterBrainState(Man(0, 8), 1);
    EXPECT_EQ(Footballer_GetBrainState(Man(0, 8)), 1);
    EXPECT_EQ(Footballer_GetBrainSubState(Man(0, 8)), 2);
    EXPECT_EQ(ManState_GetLooseTurnFlag(), 1);
}

TEST_F(ManStateTest, LeaveAndClears)
{
    Footballer *a = Man(0, 4), *b = Man(1, 4), *c = Man(1, 5);
    ManState_EnterBrainState(a, 32);
    PlayerAI_SetReachable(a, 1);
    ManState_Leave(a);
    EXPECT_EQ(Footballer_GetBrainState(a), 0);
    EXPECT_EQ(PlayerAI_IsReachable(a), 0);

    ManState_EnterBrainState(b, 128);
    ManState_EnterBrainState(c, 256);
    // b is in 128, the one-two state, and is spared; c in 256 is cleared by the same call.
    ManState_ClearUnlessOneTwo(b);
    ManState_ClearUnlessOneTwo(c);
    EXPECT_EQ(Footballer_GetBrainState(b), 128);
    EXPECT_EQ(Footballer_GetBrainState(c), 0);

    ManState_EnterBrainState(a, 2);
    // Unlike the call above, this one spares nobody: a stood in 2 and b in 128, and no lookup
    // finds a man afterwards.
    ManState_ClearAll();
    EXPECT_EQ(ManState_FindManWithBrainState(0), nullptr);
    EXPECT_EQ(ManState_FindManWithBrainState(1), nullptr);
    EXPECT_EQ(ManState_FindManWithBrainState(2), nullptr);
}

TEST_F(ManStateTest, ThinkMarksTheManThoughtUntilTheFrameStart)
{
    for (int state : {0, 1, 2, 16, 32, 128, 512, 1024, 2048}) {
        Footballer *f = Man(0, 7);
        Footballer_SetBrainState(f, state);
        // Stands for the start of a frame. Without it the mark from the previous state would still
        // be set and the check after Think would prove nothing.
        ManState_ResetThoughtFlags();
        EXPECT_EQ(ManState_HasThought(f), 0);
        ManState_Think(f);
        EXPECT_EQ(ManState_HasThought(f), 1) << state;
        EXPECT_EQ(ManState_HasThought(Man(1, 7)), 0);
        // The thinks leave a man's state to his handler.
        EXPECT_EQ(Footballer_GetBrainState(f), state);
    }
    // The man is still in 2048, the loop's last state, so this runs that think again with the
    // tweak on.
    g_tweak.turfoLoseBallRuns = 1;
    ManState_ResetThoughtFlags();
    ManState_Think(Man(0, 7));
    EXPECT_EQ(ManState_HasThought(Man(0, 7)), 1);
}

TEST_F(ManStateTest, StateTargetIsValidOnlyForStatesWithAPlanAndAReachPlan)
{
    Footballer *f = Man(0, 5);
    for (int state : {1, 2, 4, 8, 32, 256, 512, 2048}) {
        Footballer_SetBrainState(f, state);
        Vector4 p{9.0f, 9.0f, 9.0f, 1.0f};
        // -1 is neither answer, so a call that forgot to write the result would fail the check.
        int valid = -1;
        PlayerAI_SetReachable(f, 0);
        ManState_GetStateTarget(f, &p, &valid);
        EXPECT_EQ(valid, 0) << state;
        PlayerAI_SetReachable(f, 1);
        ManState_GetStateTarget(f, &p, &valid);
        EXPECT_EQ(valid, 1) << state;
    }
    for (int state : {0, 128, 1024}) {
        // The man's reach mark was last set to 1 above, so the 0 comes from the state and not from
        // a missing plan. The point must keep its 9s: without a valid target the output is left
        // alone.
        Footballer_SetBrainState(f, state);
        Vector4 p{9.0f, 9.0f, 9.0f, 1.0f};
        int valid = -1;
        ManState_GetStateTarget(f, &p, &valid);
        EXPECT_EQ(valid, 0) << state;
        EXPECT_FLOAT_EQ(p.x, 9.0f) << state;
    }
}

TEST_F(ManStateTest, BallSeeker)
{
    // Starts non-null so that the null expected for no seeker is seen to be written.
    Footballer *man = Man(0, 0);
    Vector4 p{};
    int valid = -1;
    // Nobody in a state and the ball held by an opponent: no seeker.
    Possession_GiveBallTo(Man(1, 9));
    ManState_FindBallSeeker(0, &man, &p, &valid);
    EXPECT_EQ(man, nullptr);
    EXPECT_EQ(valid, 0);
    // The holder of the team at his position.
    ManState_FindBallSeeker(1, &man, &p, &valid);
    // No man of team 1 is in a seeking state, so the search falls back to the ball holder.
    EXPECT_EQ(man, Man(1, 9));
    EXPECT_EQ(valid, 1);
    EXPECT_FLOAT_EQ(p.x, Footballer_GetPosition(Man(1, 9))->x);
    // The last of the receiver-like states wins.
    Footballer_SetBrainState(Man(0, 3), 256);
    Footballer_SetBrainState(Man(0, 6), 32);
    ManState_FindBallSeeker(0, &man, &p, &valid);
    // Slot 6 in state 32 beats slot 3 in state 256, so the larger state number does not decide.
    EXPECT_EQ(man, Man(0, 6));
    // A loose-ball seeker needs a reach plan.
    Footballer_SetBrainState(Man(1, 2), 2048);
    ManState_FindBallSeeker(1, &man, &p, &valid);
    // Without a reach plan the man in 2048 is passed over and the holder remains; with one he
    // comes before the holder.
    EXPECT_EQ(man, Man(1, 9));
    PlayerAI_SetReachable(Man(1, 2), 1);
    ManState_FindBallSeeker(1, &man, &p, &valid);
    EXPECT_EQ(man, Man(1, 2));
    EXPECT_EQ(valid, 1);
}

TEST_F(ManStateTest, BallSeekerAgainstAnAirBallManTheOneNearerHisTargetWins)
{
    // Both targets lie at the centre spot while nothing is planned.
    Footballer *air = Man(0, 4), *chaser = Man(0, 8);
    Footballer_SetBrainState(air, 16);
    Footballer_SetBrainState(chaser, 256);
    for (bool airNearer : {true, false}) {
        // Measured from the centre spot, near is 1 m away and far about 20.6 m (20 and 5 along the
        // axes).
        const Vector4 near = {1.0f, 0.0f, 0.0f, 1.0f}, far = {-20.0f, 0.0f, 5.0f, 1.0f};
        Footballer_SetPosition(air, airNearer ? &near : &far);
        Footballer_SetPosition(chaser, airNearer ? &far : &near);
        Footballer *man = nullptr;
        Vector4 p{};
        int valid = 0;
        ManState_FindBallSeeker(0, &man, &p, &valid);
        // The chaser has the later slot, so a rule that simply took the last man would fail when
        // the air-ball man is nearer.
        EXPECT_EQ(man, airNearer ? air : chaser);
    }
}

TEST_F(ManStateTest, Labels)
{
    struct Case {
        int state;
        const char *label;
    } cases[] = {{1, "R"},     {2, "L"},     {4, "LA"},    {8, "LGK"},  {16, "AIR"}, {32, "SD"},
                 {128, "1-2"}, {256, "ALA"}, {512, "PAA"}, {2048, "L2"}};
    for (const Case &c : cases) {
        ASSERT_NE(ManState_GetLabel(c.state), nullptr) << c.state;
        EXPECT_STREQ(ManState_GetLabel(c.state), c.label);
    }
    EXPECT_EQ(ManState_GetLabel(0), nullptr);
    // 1024 can be entered yet has no label, so callers must expect null even for a real state. 3
    // shows that combined bits are not looked up one by one.
    EXPECT_EQ(ManState_GetLabel(1024), nullptr);
    EXPECT_EQ(ManState_GetLabel(3), nullptr);
}

} // namespace
