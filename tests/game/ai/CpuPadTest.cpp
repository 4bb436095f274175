/*
 * Checks how computer controller pads turn into men's actions. A fixture sets up an in-play match
 * with one computer slot a side; tests then either hand a VirtualPad straight to CpuPad_Feed or
 * let CpuPad_UpdateAll pick the men and pads itself. Results are read back from the action pending
 * on a man, the button table, or the power bar. Where the ball holder's pad matters,
 * HolderWatch_Update and PossessorBrain_Update run before CpuPad_UpdateAll, as they do in a match
 * frame.
 */
#include "Core/system/CRand.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/IdleMen.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/PossSituation.h"
#include "game/ai/PossStage.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/TacticsSwap.h"
#include "game/ai/TeamShape.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/shell/FloorHooks.h"

#include <gtest/gtest.h>

namespace {

// The modules under test keep their state globally, so SetUp rebuilds it for each test and the
// helpers are static functions over that shared state, not over members of the fixture.
class CpuPadTest : public testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        Tweak_ResetValues();
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        // A fixed seed makes the random draws repeat from run to run.
        CRand_Seed(11);
        MatchEntities_InitMatch();
        // Team 0 is reset with -10 and team 1 with 10, and the last argument runs from -5 for man
        // 0 to 5 for man 10, so no two men are reset with the same values.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++)
                Footballer_Reset(Man(t, m), ManRef{t, m}, t ? 10.0f : -10.0f, 0.0f, m - 5.0f);
        ActiveMan_Init();
        // One computer controller slot a side, its active man the side's man 10.
        for (int t = 0; t < 2; t++) {
            ActiveMan_SetSlots(t, 1, 0);
            ActiveMan_Assign(t, 0, 10);
        }
        ManAction_Init();
        PowerBar_Init();
        Possession_Init();
        MatchPhase_Reset();
        // Feeding depends on this state: NothingIsFedOutsidePlayOrWhenSwitchedOff shows that
        // nobody is fed in another one.
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        Difficulty_Init();
        TacticsSwap_Init();
        PossessorBrain_Init();
        for (int stage = 0; stage < POSSSTAGE_COUNT; stage++) PossStage_Init(stage);
        DribbleMoves_Init();
        PossSituation_InitDirectionTable();
        CpuPad_Init();
        // Gives each man's own pad a neutral start; tests that need a stick on these pads write it
        // afterwards.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) VirtualPad_Reset(CpuPad_GetManPad(t, m));
    }
    // Tests write to the global g_tweak, so its values are put back before another test can see
    // them.
    void TearDown() override { Tweak_ResetValues(); }
    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    // Moves both the ball and the side's only controller slot to the man. Without the slot change
    // man 10 would stay the side's pad-driven man.
    static void Hold(int team, int slot)
    {
        Possession_GiveBallTo(Man(team, slot));
        Possession_EndFrame();
        Possession_EndFrame();
        // The side's controller slot follows the ball holder.
        ActiveMan_Assign(team, 0, slot);
    }
    // Drops pending actions on both sides, so that a later Fed can only be true through something
    // posted after this call.
    static void ClearActions()
    {
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) ManAction_ClearPending(Man(t, m));
    }
    // Reads the pending flag, whoever posted the action: a keeper's save or an off-ball walk
    // counts as much as a pad's move.
    static bool Fed(int team, int slot) { return ManAction_IsActionPending(Man(team, slot)) != 0; }
};

} // namespace

TEST_F(CpuPadTest, PadStates)
{
    VirtualPad pad;
    VirtualPad_Clear(&pad);
    EXPECT_FLOAT_EQ(pad.stick.w, 0.0f);
    EXPECT_EQ(pad.button13, kPadIdle);
    EXPECT_EQ(pad.aim, 0);
    VirtualPad_Reset(&pad);
    EXPECT_FLOAT_EQ(pad.stick.w, 1.0f);
    pad.stick = Vector4{3, 1, 2, 0};
    pad.button6 = pad.button12 = pad.button13 = pad.button11 = kPadHeld;
    pad.aim = 1;
    pad.power = 0.3f;
    pad.noMove = 1;
    // Neutralising is partial: the stick and buttons 6 and 11 go back to rest, while buttons 12
    // and 13, aim, power and noMove keep what was set above.
    VirtualPad_Neutralise(&pad);
    EXPECT_FLOAT_EQ(pad.stick.x, 0.0f);
    EXPECT_FLOAT_EQ(pad.stick.w, 1.0f);
    EXPECT_EQ(pad.button6, kPadIdle);
    EXPECT_EQ(pad.button11, kPadIdle);
    EXPECT_EQ(pad.button12, kPadHeld);
    EXPECT_EQ(pad.button13, kPadHeld);
    EXPECT_EQ(pad.aim, 1);
    EXPECT_FLOAT_EQ(pad.power, 0.3f);
    EXPECT_EQ(pad.noMove, 1);
    // A team or man index out of range gives null, so callers with unchecked indices must test the
    // result.
    EXPECT_EQ(CpuPad_GetManPad(2, 0), nullptr);
    EXPECT_EQ(CpuPad_GetManPad(0, -1), nullptr);
    EXPECT_EQ(CpuPad_GetManPad(0, 11), nullptr);
}

TEST_F(CpuPadTest, Button13WinsOverButton11AndSetsTheButtonsDown)
{
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    pad.button13 = kPadHeld;
    pad.button11 = kPadHeld;
    pad.button12 = kPadPressed;
    pad.button10 = kPadHeld;
    pad.button6 = kPadPressed;
    // Button 7 and the hold time of button 5 are set beforehand as leftovers; the feed has to wipe
    // both, since the pad has neither button down.
    ActionRequest_SetButtonDown(7);
    ActionRequest_SetHoldTime(5, 400);
    CpuPad_Feed(&pad, 1, 10);
    // The feed writes to the pad it is given, so the caller's copy loses button 11 as well.
    EXPECT_EQ(pad.button11, kPadIdle);
    EXPECT_EQ(ActionRequest_IsButtonDown(11), 0);
    EXPECT_EQ(ActionRequest_IsButtonDown(13), 0); // 13 sends its event but is never set down
    EXPECT_EQ(ActionRequest_IsButtonDown(12), 1);
    EXPECT_EQ(ActionRequest_IsButtonDown(10), 1);
    EXPECT_EQ(ActionRequest_IsButtonDown(6), 1);
    EXPECT_EQ(ActionRequest_IsButtonDown(7), 0); // the table is reloaded for each man
    EXPECT_EQ(ActionRequest_GetHoldTime(5), 0);
}

TEST_F(CpuPadTest, AnAimedKickPreloadsTheBar)
{
    // Button 5 beats button 7 in naming the bar's button, and button 10, pressed or held, selects
    // variant 1. In the second row 5, 7 and 10 are down together, giving button 5 with variant 1;
    // in the last, 10 alone gives button 0 but still loads power 0.2.
    struct Case {
        int button5, button7, button10;
        float power;
        int barButton, variant;
    } cases[] = {
        {kPadHeld, kPadIdle, kPadIdle, 0.8f, 5, 0},
        {kPadHeld, kPadHeld, kPadPressed, 0.4f, 5, 1},
        {kPadIdle, kPadHeld, kPadIdle, 0.6f, 7, 0},
        {kPadIdle, kPadIdle, kPadHeld, 0.2f, 0, 1},
    };
    for (const Case &c : cases) {
        // Starting from a fresh bar keeps one case's button, power or variant from satisfying the
        // next.
        PowerBar_Init();
        VirtualPad pad;
        VirtualPad_Reset(&pad);
        pad.button5 = c.button5;
        pad.button7 = c.button7;
        pad.button10 = c.button10;
        pad.aim = 1;
        pad.power = c.power;
        CpuPad_Feed(&pad, 1, 10);
        EXPECT_EQ(PowerBar_GetButton(1), c.barButton);
        EXPECT_FLOAT_EQ(PowerBar_GetPower(1), c.power);
        EXPECT_EQ(PowerBar_GetKickVariant(1), c.variant);
    }
    // Without aim the bar is left alone.
    PowerBar_Init();
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    pad.button5 = kPadHeld;
    pad.power = 0.9f;
    CpuPad_Feed(&pad, 1, 10);
    EXPECT_FLOAT_EQ(PowerBar_GetPower(1), 0.0f);
}

TEST_F(CpuPadTest, TheStickBecomesAMoveUnlessNoMove)
{
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    pad.stick = Vector4{1.0f, 0.0f, -2.0f, 1.0f};
    CpuPad_Feed(&pad, 1, 10);
    EXPECT_TRUE(Fed(1, 10));
    EXPECT_EQ(ManAction_GetActionCode(Man(1, 10)), 75);
    // The stick reaches the action unscaled: -2 stays -2 and is not cut to unit length.
    EXPECT_FLOAT_EQ(ManAction_GetDirection(Man(1, 10))->z, -2.0f);

    // A zero stick still moves (standing); noMove posts nothing.
    ClearActions();
    VirtualPad_Reset(&pad);
    CpuPad_Feed(&pad, 1, 9);
    EXPECT_EQ(ManAction_GetActionCode(Man(1, 9)), 74);
    // The stick is still zero, which gave man 9 code 74 just above, so only noMove can account for
    // man 8 getting nothing.
    pad.noMove = 1;
    CpuPad_Feed(&pad, 1, 8);
    EXPECT_FALSE(Fed(1, 8));
}

TEST_F(CpuPadTest, AKeepersPostedSaveIsNotReplacedByAMove)
{
    // The planner posts the save in the AI update; the pad's move in the next
    // frame's feed must leave it to be played.
    VirtualPad pad;
    VirtualPad_Reset(&pad);
    for (int code : {ACTION_KEEPER_PLAN, ACTION_KEEPER_SAVE}) {
        SCOPED_TRACE(code);
        // The save posted on the first pass would otherwise still be pending on the second.
        ClearActions();
        ManAction_PostAction(Man(1, 0), code);
        CpuPad_Feed(&pad, 1, 0);
        EXPECT_TRUE(Fed(1, 0));
        EXPECT_EQ(ManAction_GetActionCode(Man(1, 0)), code);
    }
    // Once played (no longer pending) the pad moves him again.
    ManAction_ClearPending(Man(1, 0));
    CpuPad_Feed(&pad, 1, 0);
    EXPECT_EQ(ManAction_GetActionCode(Man(1, 0)), ACTION_STOP_MOVING);
}

TEST_F(CpuPadTest, OnlyTheComputerHolderOfATeamIsFed)
{
    Hold(0, 5);
    // Pushes the stick on the whole side's pads, so a man fed by mistake would show up with a
    // pending move.
    for (int m = 0; m < 11; m++) CpuPad_GetManPad(0, m)->stick.x = 1.0f;
    HolderWatch_Update();
    PossessorBrain_Update();
    CpuPad_UpdateAll();
    EXPECT_TRUE(Fed(0, 5));
    // The brain's pad reached him (here it waits: his animation is at no
    // point where a decision can start).
    VirtualPad brain;
    PossessorBrain_GetPad(&brain, 0);
    EXPECT_EQ(PossessorBrain_GetDecisionCode(0), POSSCODE_NONE);
    EXPECT_EQ(brain.button6, kPadIdle);
    for (int m = 0; m < 11; m++) {
        if (m == 5) continue;
        EXPECT_FALSE(Fed(0, m)) << m;
    }
    // The other side's computer man (its man 10) is fed; the rest are not.
    EXPECT_TRUE(Fed(1, 10));
    for (int m = 0; m < 10; m++) EXPECT_FALSE(Fed(1, m)) << m;
}

TEST_F(CpuPadTest, StoppedPossessorControlsStandTheHolder)
{
    Hold(0, 5);
    // The holder is still fed with this switch on, but gets code 73 instead of a move from his
    // brain's pad.
    g_tweak.stopCpuPossessorControls = 1;
    HolderWatch_Update();
    PossessorBrain_Update();
    CpuPad_UpdateAll();
    EXPECT_EQ(ManAction_GetActionCode(Man(0, 5)), 73);
}

TEST_F(CpuPadTest, NothingIsFedOutsidePlayOrWhenSwitchedOff)
{
    struct Case {
        int state, enabled, disableAi;
    } cases[] = {{MATCHSTATE_IN_PLAY, 0, 0}, {MATCHSTATE_IN_PLAY, 1, 1}, {2, 1, 0}};
    // Each row breaks just one condition: feeding disabled, AI disabled, then a state other than
    // in play.
    for (const Case &c : cases) {
        ClearActions();
        MatchPhase_SetState(c.state);
        CpuPad_SetEnabled(c.enabled);
        g_tweak.disableAi = c.disableAi;
        CpuPad_UpdateAll();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) EXPECT_FALSE(Fed(t, m)) << t << " " << m;
    }
}

TEST_F(CpuPadTest, TheKeeperIsDrivenOnlyWhileHoldingTheBall)
{
    EXPECT_EQ(ActiveMan_GetControlMode(0, 0), 3);
    // CpuPad_IsPadDriven takes the man first and the team second, the reverse of CpuPad_GetManPad.
    EXPECT_EQ(CpuPad_IsPadDriven(0, 0), 0);
    EXPECT_EQ(CpuPad_IsPadDriven(10, 0), 1);
    EXPECT_EQ(CpuPad_IsPadDriven(4, 0), 0);
    Hold(0, 0);
    EXPECT_EQ(CpuPad_IsPadDriven(0, 0), 1);
    EXPECT_EQ(CpuPad_IsPadDriven(0, 1), 0);
    // Man 10 was driven before the handover; the slot has moved to the keeper, so he no longer is.
    EXPECT_EQ(CpuPad_IsPadDriven(10, 0), 0);
}

TEST_F(CpuPadTest, AnOverridePadSwitchesTheRoutineOnce)
{
    const int routine = MatchEntities_GetRoutineAt(1, 2);
    // Pressing the slot of the routine already active turns it off: if slot 2 holds 3 and 3 is
    // active, 0 is expected, otherwise 3. Both values must be read before the update changes the
    // active routine.
    const int expected = routine == MatchEntities_GetActiveRoutine(1) ? 0 : routine;
    TacticsSwap_PressRoutineSlot(2, 1);
    VirtualPad over;
    TacticsSwap_GetOverridePad(&over, 1);
    EXPECT_EQ(over.noMove, 1);
    EXPECT_FLOAT_EQ(over.stick.z, -1.0f);
    CpuPad_UpdateAll();
    EXPECT_EQ(TacticsSwap_HasOverride(1), 0);
    EXPECT_EQ(MatchEntities_GetActiveRoutine(1), expected);
    // It is applied only through a man with no pending request.
    TacticsSwap_PressRoutineSlot(2, 1);
    // Man 10 is the side's only pad-driven man, so his pending request holds the override back and
    // it stays waiting.
    ManAction_PostRequest(Man(1, 10), 2);
    CpuPad_UpdateAll();
    EXPECT_EQ(TacticsSwap_HasOverride(1), 1);
}

TEST_F(CpuPadTest, MenNoPadDrivesWalkToTheirPositioningTargets)
{
    TeamShape_Init();
    TeamShape_InitRecords();
    TeamPosition_Init();
    IdleMen_Init();
    // Possession must be settled before the positioning updates, because the holder and the other
    // side's slot man are left out of them.
    Hold(0, 5);
    TeamPosition_Update();
    IdleMen_Update();
    for (int t = 0; t < 2; t++) {
        for (int m = 1; m < 11; m++) {
            // CpuPad_UpdateAll is not called here, so a pending action on a driven man could only
            // mean the off-ball pass had moved him too.
            const bool driven = (t == 0 && m == 5) || (t == 1 && m == 10);
            EXPECT_EQ(Fed(t, m), !driven) << t << " " << m;
            if (driven) continue;
            EXPECT_EQ(ManAction_GetActionCode(Man(t, m)), 119) << t << " " << m;
            Vector4 target, pos;
            TeamPosition_GetTarget(&target, t, m);
            MatchEntities_GetManPosition(&pos, t, m);
            // The walk's direction is the full offset to the target, not a unit vector: a man at x
            // -10 with a target at -4 gets 6.
            EXPECT_FLOAT_EQ(ManAction_GetDirection(Man(t, m))->x, target.x - pos.x);
            EXPECT_FLOAT_EQ(ManAction_GetDirection(Man(t, m))->z, target.z - pos.z);
        }
    }
    // The keepers are left to their own positioning.
    EXPECT_NE(ManAction_GetActionCode(Man(0, 0)), 119);
    EXPECT_NE(ManAction_GetActionCode(Man(1, 0)), 119);
}
