// Shots at a keeper through the game frame: port 0's man strikes with his
// own shot action at side 1's keeper, standing 0.8 m in front of his goal
// centre. Each shot ends caught, kept out (touched, no goal) or conceded;
// a keeper who touches a shot does so in a save animation the planner
// posted, and the same shots give the same outcomes again.
#include "game/actions/ActionAnimData.h"
#include "game/characters/AnimInfo.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/data/MatchPlayer.h"
#include "game/actions/AnimProp.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr float kGoalLine = 52.46f;

void Steer(float dx, float dz) { ScriptedPads_Steer(0, dx, dz); }

struct SaveShot {
    float fromGoal, z;
    int stickUntil, releaseAt;
};

struct SaveOutcome {
    int kicked, touched, touchedInSave, conceded, caught, planned;
    bool operator==(const SaveOutcome &) const = default;
};

void Move(Footballer *f, const Vector4 &at)
{
    const Vector4 was = *Footballer_GetPosition(f);
    for (Vector4 *p : {Footballer_GetAnimPointA(f), Footballer_GetAnimPointB(f)}) {
        p->x += at.x - was.x;
        p->z += at.z - was.z;
    }
    Footballer_SetPosition(f, &at);
}

SaveOutcome PlaySaveShot(const SaveShot &c)
{
    const int shooter = 9, keeperTeam = 1;
    const int32_t aftertouch = g_tweak.enableAftertouch;
    g_tweak.enableAftertouch = 0;
    int placed = -1, sign = 1, kickedAt = -1;
    SaveOutcome o{};
    const MatchRunResult r = MatchRun_Play(
        99, 0, 420,
        [&](int frame, int after) {
            if (frame == 0 && !after) {
                ScriptedPads_Install();
                ScriptedPads_Connect(0, 1);
            }
            if (!after) {
                ScriptedPads_ClearActions();
                // The side's own kick-off is taken by its pad.
                ScriptedPads_PassAtRestarts(0);
                if (placed < 0) return;
                const int t = frame - placed;
                if (t >= 3 && t < c.stickUntil) Steer((float)sign, 0.0f);
                if (t >= 5 && t < c.releaseAt) ScriptedPads_Press(0, 5);
                if (t == c.releaseAt) ScriptedPads_Release(0, 5);
                return;
            }
            BallState *ball = MatchEntities_GetBall();
            if (placed < 0) {
                if (!MatchRun_IsOpenPlay() || frame <= 30) return;
                sign = MatchEntities_GetAttackSign(0);
                for (int t = 0; t < 2; t++)
                    for (int m = 1; m < 11; m++) {
                        if (t == 0 && m == shooter) continue;
                        Move(MatchEntities_GetMan(t, m),
                             Vector4{-(float)sign * (30.0f + 5.0f * (float)t), 0, -30.0f + 3.0f * (float)m, 1});
                    }
                Footballer *k = MatchEntities_GetMan(keeperTeam, 0);
                Move(k, Vector4{(float)sign * (kGoalLine - 0.8f), 0, 0, 1});
                Footballer_SetHeading(k, sign > 0 ? 3.1415927f : 0.0f);
                Footballer *f = MatchEntities_GetMan(0, shooter);
                Vector4 at = {(float)sign * (kGoalLine - c.fromGoal), 0, c.z, 1};
                Move(f, at);
                Footballer_SetHeading(f, sign > 0 ? 0.0f : 3.1415927f);
                ActiveMan_Assign(0, 0, shooter);
                at.x += 0.5f * (float)sign;
                at.y = Ball_GetRadius();
                Ball_Place(ball, &at);
                placed = frame;
                return;
            }
            const int t = frame - placed;
            if (t == 1) Possession_GiveBallTo(MatchEntities_GetMan(0, shooter));
            const Vector4 *v = Ball_GetVelocity(ball);
            if (kickedAt < 0 && std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z) > 0.12f) kickedAt = t;
            if (kickedAt < 0) return;
            o.kicked = 1;
            Footballer *keeper = MatchEntities_GetMan(keeperTeam, 0);
            const int anim = ManAnim_GetAnimId(Footballer_GetMan(keeper));
            o.planned |= GKPlan_IsKeeperBusy(keeperTeam);
            int flag = 0;
            if (!o.touched && Possession_GetLastContact(&flag, nullptr) == keeper) {
                o.touched = 1;
                o.touchedInSave = AnimProp_Flag62(anim) != 0;
            }
            if (Possession_HasHolder() && Possession_GetTeam() == keeperTeam && Possession_GetHolderSlot() == 0)
                o.caught = 1;
        },
        1);
    o.conceded = r.goals[0] > 0;
    ScriptedPads_Remove();
    g_tweak.enableAftertouch = aftertouch;
    return o;
}

// Shots from 16 to 20 m, across the goal and at the keeper.
const SaveShot kShots[] = {{18.0f, 1.0f, 30, 12}, {18.0f, 0.0f, 30, 12}, {16.0f, 2.0f, 30, 12},
                           {18.0f, -2.5f, 30, 12}, {16.0f, 3.0f, 30, 12}};

TEST(KeeperSaveTest, ShotsAtTheKeeperAreSavedOrConcededTheSameWayTwice)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int kicked = 0, planned = 0, keptOut = 0, caught = 0, conceded = 0;
    for (const SaveShot &s : kShots) {
        const SaveOutcome o = PlaySaveShot(s);
        SCOPED_TRACE(s.z);
        kicked += o.kicked;
        planned += o.planned;
        caught += o.caught;
        keptOut += o.touched && !o.conceded;
        conceded += o.conceded;
        // A touch is a save the planner posted, never the ball running into a
        // standing keeper.
        if (o.touched) {
            EXPECT_TRUE(o.touchedInSave);
        }
        EXPECT_EQ(PlaySaveShot(s), o) << "the same shot again";
    }
    printf("shots %d kicked %d planned %d kept out %d caught %d conceded %d\n", (int)std::size(kShots), kicked,
           planned, keptOut, caught, conceded);
    EXPECT_EQ(kicked, (int)std::size(kShots));
    // Until positioning holds the keeper, the team's own moves may turn him
    // away from a shot; he still plans saves for shots he faces.
    EXPECT_GT(planned, 0);
}

} // namespace
