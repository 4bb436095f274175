// A hand-set match for the referee's tests: 22 active men in a line across
// the pitch, the ball still on the centre spot, a fresh kick record,
// possession, statistics, set piece and 90-minute clock, play running, and
// the referee's modules started.
#pragma once
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/rules/Offside.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"

#include <gtest/gtest.h>

class RefereeFixture : public testing::Test {
protected:
    int a0 = 1; // team 0's attack sign

    void SetUp() override
    {
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0.0f, 0.0f, -30.0f + 6.0f * (float)s);
                MatchEntities_SetManActive(ManRef{t, s}, 1);
            }
        MatchEntities_BuildActiveList();
        MatchEntities_ClearKeeperHolding();
        Vector4 centre = {0, 0.11f, 0, 1};
        Ball_Reset(MatchEntities_GetBall(), &centre);
        Ball_SavePosition(MatchEntities_GetBall());
        *MatchEntities_GetKickRecord(0) = KickRecord{};
        Possession_Init();
        TeamStats_Reset();
        SetPieceState_Reset();
        MatchClock_InitQuiet();
        MatchClock_Setup(5400000, 5400000, 0);
        MatchPhase_Reset();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        MatchPhase_ClearEnteredFlags();
        Restart_Init();
        RefDecision_Init();
        Offside_Reset();
        a0 = MatchEntities_GetAttackSign(0);
    }
};
