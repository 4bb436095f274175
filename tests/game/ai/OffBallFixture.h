// A small match for the off-ball tests: 22 men placed by hand (side 0
// attacks +x, side 1 -x), no controller slots unless a test gives some, the
// ball in play, the off-ball modules freshly initialised.
#pragma once
#include "Core/system/CRand.h"
#include "game/actions/ManAction.h"
#include "game/ai/IdleMen.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/RunTarget.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamShape.h"
#include "game/ai/ZoneAI.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/SetPieceSeq.h"
#include "game/keeper/GKPosition.h"
#include "game/shell/FloorHooks.h"

#include <gtest/gtest.h>

class OffBallTest : public testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        Tweak_ResetValues();
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        CRand_Seed(7);
        MatchEntities_InitMatch();
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        // Side 0 stands in a column at x = -10, side 1 at x = 10.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) Footballer_Reset(Man(t, m), ManRef{t, m}, t ? 10.0f : -10.0f, 0.0f, m * 3.0f - 15.0f);
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
        FrameTiming_Init();
        ManAction_Init();
        Possession_Init();
        MatchPhase_Reset();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        SetPieceState_SetInProgress(0);
        TeamShape_Init();
        TeamShape_InitRecords();
        SetPieceAITuning_Init();
        // No settings are loaded here: the off-ball cases are written for
        // neutral set-piece tuning (unit scales, a metre's marking gap).
        SetPieceAITuning *tuning = const_cast<SetPieceAITuning *>(SetPieceAITuning_Get());
        tuning->setpieceMarkingDistance = 1.0f;
        tuning->setpieceRunDistanceScaleFactor = tuning->setpieceRunTowardBallScaleFactor = 1.0f;
        tuning->setpieceFreeKickRunDistanceScaleFactorFar = tuning->setpieceFreeKickRunDistanceScaleFactorClose = 1.0f;
        tuning->setpieceFreeKickRunTowardBallScaleFactor = 1.0f;
        tuning->setpieceFreeKickBallRadius = 9.15f;
        PlayerRuns_Init();
        Offside_Init();
        TeamPosition_Init();
        RunTarget_Init();
        IdleMen_Init();
        MarkRunners_Init();
        ZoneAI_Init();
        PlaceBall(0.0f, 0.0f);
    }
    // What the other suites of the program take as found.
    void TearDown() override
    {
        Tweak_ResetValues();
        MatchEntities_SetShootOutMode(0, 0);
        MatchEntities_SetShootOutMode(1, 0);
        SetPieceState_SetInProgress(0);
        Possession_Init();
        PlayerRuns_Init();
        MarkRunners_Init();
        IdleMen_Init();
        TeamPosition_Init();
        RunTarget_Init();
        ActiveMan_Init();
        MatchPhase_Reset();
        // The men go back to the centre spot, as a fresh program has them.
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) Footballer_Reset(Man(t, m), ManRef{t, m}, 0.0f, 0.0f, 0.0f);
    }

    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    static void Put(int team, int slot, float x, float z, float heading = 0.0f)
    {
        const Vector4 p{x, 0.0f, z, 1.0f};
        Footballer_SetPosition(Man(team, slot), &p);
        Footballer_SetHeading(Man(team, slot), heading);
    }
    static void PlaceBall(float x, float z)
    {
        const Vector4 p{x, 0.11f, z, 1.0f};
        Ball_Place(MatchEntities_GetBall(), &p);
    }
    static void Hold(int team, int slot)
    {
        Possession_GiveBallTo(Man(team, slot));
        Possession_EndFrame();
        Possession_EndFrame();
    }
    static Vector4 V(float x, float z) { return Vector4{x, 0.0f, z, 1.0f}; }
};
