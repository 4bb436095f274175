// Scenes for the possessor brain's measurements: the off-ball match with
// every man parked far from the play (side 0 deep at x = -45, side 1 beside
// it), so that each test places only the men it needs near the ball.
#pragma once
#include "game/ai/HolderWatch.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PossSituation.h"
#include "game/ai/Pressure.h"
#include "game/ai/SpaceSectors.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/Threat.h"
#include "game/match/PitchGeom.h"
#include "tests/game/ai/OffBallFixture.h"

class BrainTest : public OffBallTest {
protected:
    void SetUp() override
    {
        OffBallTest::SetUp();
        PitchZone_Init();
        PossSituation_Init();
        PossSituation_InitDirectionTable();
        SpaceSectors_Init();
        HolderWatch_Init();
        Threat_Init();
        Park();
    }
    void TearDown() override
    {
        for (int t = 0; t < 2; t++) Tweak_SetTeamRating(t, 0.0f);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        HolderWatch_Init();
        OffBallTest::TearDown();
    }
    // Every man out of the way: on the touch line at the -x end, 1 m apart.
    static void Park()
    {
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) Put(t, m, -50.0f + t * 11.0f + m, -34.0f);
    }
    // Side 0's man as a computer slot's holder, the watch updated.
    static void CpuHold(int team, int slot)
    {
        ActiveMan_SetSlots(team, 1, 0);
        ActiveMan_Assign(team, 0, slot);
        ActiveMan_UpdateControlModes();
        Hold(team, slot);
        HolderWatch_Update();
    }
    static void Frame(BrainFrame *f, int team, int slot)
    {
        Possession_UpdateBallDistances();
        BrainSituation_Fill(f, Man(team, slot));
    }
};
