// Keeper positioning in a real computer-v-computer match through the game
// frame: once a keeper is back in his area and his arc spot has stayed put
// for 2 s, he stands within 0.5 m of it; with the ball far off that spot is
// 0.8 m in front of his goal centre; in play he leaves his area only to
// engage, rush or race.
#include "game/ai/PitchZone.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveTable.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kSettleMs = 2000;

float DistXZ(const Vector4 &a, const Vector4 &b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The keeper plays one of his own moves (save execution moves him), not
// the men's run that brings him back from afar.
bool OnHisOwnMoves(int team)
{
    const Footballer *k = MatchEntities_GetMan(team, 0);
    const Man *man = k ? Footballer_GetMan(k) : nullptr;
    if (!man) return false;
    const int anim = ManAnim_GetAnimId(man);
    return GKSaveTable_FindEntry(anim, ManAnim_IsMirrored(man)) >= 0 || GKSaveTable_FindLoose(anim) >= 0;
}

TEST(KeeperPositionMatchTest, KeeperStandsOnHisArcSpotAndStaysInHisArea)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    Vector4 lastSpot[2]{};
    int stillMs[2] = {0, 0};
    int back[2] = {0, 0};
    int checked = 0, off = 0, outside = 0, farChecked = 0, farOff = 0;
    int farBefore[2] = {0, 0};
    const MatchRunResult r = MatchRun_Play(4242, 0, 30000, [&](int frame, int after) {
        if (!after) return;
        for (int t = 0; t < 2; t++) {
            // The arc mode is one for both keepers: the other keeper's search
            // may have left it off, and reading a spot then would set this
            // keeper to follow the ball. Such a frame is not looked at.
            if (!GKCover_GetArcMode()) {
                stillMs[t] = 0;
                farBefore[t] = 0;
                continue;
            }
            Vector4 spot, k;
            GKCover_GetArcPosition(t, &spot);
            MatchEntities_GetManPosition(&k, t, 0);
            const KeeperArcRecord *arc = GKCover_GetRecord(t);
            const bool inPlay = MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress();
            const bool holds = Possession_HasHolder() && Possession_GetTeam() == t && Possession_GetHolderSlot() == 0;
            const bool busy = GKSave_IsSaving(t) || GKPosition_IsRushOn(t) || arc->raceState == GKCOVER_RACE_RACING ||
                              GKPosition_IsKeeperEngaged(t) || GKPlan_IsKeeperBusy(t) || holds;
            const bool inArea = PitchZone_IsIn(38, &k, MatchEntities_GetAttackSign(t)) != 0;
            // After the men's walk-on from a stoppage, or a keeper's run out
            // with the ball (he may carry a goal kick out of his area), he
            // runs back as the other men move; the settle is his own moves'
            // from where they take him over: in his area, within 4 m of his
            // spot.
            const int wasBack = back[t];
            if (!inPlay || holds || GKPosition_IsKeeperEngaged(t) || !inArea) back[t] = 0;
            else if (DistXZ(k, spot) <= GKPOSITION_WALK_BACK && OnHisOwnMoves(t)) back[t] = 1;
            // The spot counts as his from when the computer positions him:
            // after a re-initialisation (every restart) or a release of the
            // stick the arc holds him where he stands for a second. While a
            // struck shot is live (until a side has the ball again) his moves
            // aim at the positioning target, not at the arc spot.
            if (DistXZ(spot, lastSpot[t]) > 0.02f || !inPlay || busy || arc->shotStruck || !arc->aiControl || !back[t])
                stillMs[t] = 0;
            else stillMs[t] += FrameTiming_GetMsPerFrame();
            lastSpot[t] = spot;
            // Once back, he leaves his area only to engage, rush or race.
            if (inPlay && !busy && wasBack && !inArea && outside++ < 5)
                ADD_FAILURE() << "frame " << frame << " team " << t << " keeper left his area: " << k.x << " " << k.z;
            // With the ball more than 22.36 m from his goal centre the
            // computer's spot is 0.8 m in front of it (from the second
            // such frame: the home point steps back within a frame). The
            // arc is refined only for a move that positioning asks of him:
            // while he is busy (engaged with the ball, saving, holding it,
            // his plan running) it keeps the last frame's spot.
            const BallState *ball = MatchEntities_GetBall();
            const float gx = -(float)MatchEntities_GetAttackSign(t) * 52.46f;
            const bool far = inPlay && !busy && ball && std::hypot(ball->position.x - gx, ball->position.z) > 22.4f &&
                             arc->aiControl && !arc->shotStruck && arc->raceState == GKCOVER_RACE_NORMAL;
            if (far && farBefore[t]) {
                farChecked++;
                if (std::hypot(spot.x - (gx - (gx > 0 ? 0.8f : -0.8f)), spot.z) > 0.05f && farOff++ < 5)
                    ADD_FAILURE() << "frame " << frame << " team " << t << " spot " << spot.x << " " << spot.z
                                  << " with the ball far";
            }
            farBefore[t] = far;
            if (stillMs[t] < kSettleMs) continue;
            checked++;
            if (DistXZ(k, spot) > 0.5f && off++ < 5)
                ADD_FAILURE() << "frame " << frame << " team " << t << " settled keeper " << k.x << " " << k.z
                              << " off his spot " << spot.x << " " << spot.z;
        }
    });
    ASSERT_TRUE(r.started);
    EXPECT_GT(checked, 1000);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(farChecked, 1000);
    EXPECT_EQ(farOff, 0);
    EXPECT_EQ(off, 0);
}

} // namespace
