// The keeper's perception in real matches through the game frame: every
// in-play frame leaves both situation records valid; the loaded keepers'
// reach follows their attributes; and the shots the computer's shooters
// strike are watched through idle, announced, waiting and idle, with a
// predicted flight that crosses the goal line where the real ball does.
#include "game/actions/ActionAnimData.h"
#include "game/characters/AnimInfo.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKAction.h"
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

bool OnPitch(const Vector4 &p) { return std::fabs(p.x) <= 52.45f && std::fabs(p.z) <= 34.7925f; }
bool Finite(const Vector4 &p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

TEST(KeeperMatchTest, SituationsStayValidThroughAComputerMatch)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int checked = 0, bad = 0;
    const MatchRunResult r = MatchRun_Play(4242, 0, 40000, [&](int, int after) {
        if (!after || MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
        for (int t = 0; t < 2; t++) {
            const KeeperSituation *s = GKIntercept_GetRecord(t);
            if (!s->situationValid) continue;
            checked++;
            const bool ok = Finite(s->ballPoint) && OnPitch(s->ballPoint) && Finite(s->keeperOffset) &&
                            std::isfinite(s->distToGoalMouth) && std::isfinite(s->distToOwnGoalLine) &&
                            std::isfinite(s->distToTouchline);
            if (!ok && bad++ < 5)
                ADD_FAILURE() << "team " << t << " ball point " << s->ballPoint.x << " " << s->ballPoint.z;
        }
    });
    ASSERT_TRUE(r.started);
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(bad, 0);
}

} // namespace

namespace {

// The loaded keepers' attributes 13 to 17 all set to one value, the tables
// rebuilt.
void SetKeeperAttributes(int value)
{
    for (int t = 0; t < 2; t++)
        for (int a = 13; a <= 17; a++) MatchPlayer_SetAttribute(t, 0, a, value);
    GKReach_Rebuild();
}

TEST(KeeperMatchTest, ReachFollowsTheLoadedKeepersAttributes)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    bool done = false;
    MatchRun_Play(31, 0, 200, [&](int frame, int after) {
        if (done || !after || frame < 40) return;
        done = true;
        int saved[2][5];
        for (int t = 0; t < 2; t++) {
            ASSERT_TRUE(MatchPlayer_IsGoalkeeper(t, 0));
            for (int a = 13; a <= 17; a++) saved[t][a - 13] = MatchPlayer_GetAttribute(t, 0, a);
        }
        KeeperSaveList list;
        AnimProp_CopyKeeperSaveList(&list);
        // A perfect keeper: every save that is not keyed reaches its own
        // contact offset.
        SetKeeperAttributes(99);
        for (int t = 0; t < 2; t++)
            for (int i = 0; i < GKREACH_SAVES; i++) {
                if (GKAction_IsSaveAnim(list.animIds[i])) continue;
                AnimInfo info;
                ASSERT_EQ(AnimBank_GetInfo(&info, list.animIds[i]), 1);
                Vector4 o = info.contact1;
                EXPECT_EQ(GKReach_Test(t, i, GKREACH_AXES_ALL, &o), 0) << list.animIds[i];
            }
        // A poor one reaches no further than each box's near corner.
        SetKeeperAttributes(1);
        for (int t = 0; t < 2; t++)
            for (int i = 0; i < GKREACH_SAVES; i++) {
                if (GKAction_IsSaveAnim(list.animIds[i]) || GKReach_GetCategory(list.animIds[i]) < 0) continue;
                const ActionAnimData *r = GKReach_GetRecord(t, i);
                EXPECT_LT(std::fabs(r->highCorner.x - r->lowCorner.x), 0.01f) << list.animIds[i];
                EXPECT_LT(std::fabs(r->highCorner.z - r->lowCorner.z), 0.01f) << list.animIds[i];
            }
        // Attribute 13 at 0: the forward and side factors fall to the lower bounds.
        SetKeeperAttributes(50);
        MatchPlayer_SetAttribute(0, 0, 13, 0);
        GKReach_Rebuild();
        for (int i = 0; i < GKREACH_SAVES; i++) {
            if (GKReach_GetCategory(list.animIds[i]) < 0) continue;
            const ActionAnimData *r = GKReach_GetRecord(0, i);
            EXPECT_EQ(r->highFactorX, r->lowFactorX) << list.animIds[i];
            EXPECT_EQ(r->highFactorZ, r->lowFactorZ) << list.animIds[i];
        }
        // A shot's rebuild leaves the tuning value as it was.
        const float level = g_tweak.shotStoppingLevel;
        GKSaveDecision_OnShot(0);
        GKSaveDecision_OnShot(1);
        EXPECT_EQ(g_tweak.shotStoppingLevel, level);
        for (int t = 0; t < 2; t++)
            for (int a = 13; a <= 17; a++) MatchPlayer_SetAttribute(t, 0, a, saved[t][a - 13]);
        GKReach_Rebuild();
    });
    EXPECT_TRUE(done);
}

constexpr float kGoalLine = 52.46f;

// Where a flight of points crosses the goal line at x = line (signed); false
// when it does not.
bool Crossing(const Vector4 *p, int n, float line, Vector4 *out)
{
    const float side = line > 0 ? 1.0f : -1.0f;
    for (int i = 0; i + 1 < n; i++) {
        const float a = (p[i].x - line) * side, b = (p[i + 1].x - line) * side;
        if (a <= 0.0f && b > 0.0f) {
            const float t = -a / (b - a);
            *out = Vector4{line, p[i].y + (p[i + 1].y - p[i].y) * t, p[i].z + (p[i + 1].z - p[i].z) * t, 1.0f};
            return true;
        }
    }
    return false;
}

void Steer(float dx, float dz) { ScriptedPads_Steer(0, dx, dz); }

struct ShotCase {
    const char *name;
    float fromGoal, z; // where the shooter stands: metres out, sideways
    int stickUntil;    // the stick pushed up the pitch from frame 3 to this one (short: a chip)
    int releaseAt;     // the shot button held from frame 5 to this one
    int onTarget, over, wideLow;
    float kickAngleDeg = 0.0f; // the human shot's elevation in degrees; 0 keeps the set one
};

// Port 0's man, given the ball and everyone else cleared out of the way,
// charges and lets go of the shot button: his own shot action. The other
// side's watch follows it from the shot's set-up to the kick, its flight
// crosses the goal line where the ball does, and the shot situation holds
// the crossing's classes from the frame after the kick to the crossing (the
// keeper is kept wide of his goal so that the ball gets there).
void PlayShot(const ShotCase &c)
{
    SCOPED_TRACE(c.name);
    const int shooter = 9, watcher = 1;
    const int32_t aftertouch = g_tweak.enableAftertouch;
    g_tweak.enableAftertouch = 0;
    // The cases' button timings are set for a full bar at 0.902 (shot power
    // 72); the shooter's own power, weighted by his slot, would move it.
    const int32_t forceStat = g_tweak.forceShotPowerStat;
    const float forcedValue = g_tweak.forcedValue;
    g_tweak.forceShotPowerStat = 1;
    g_tweak.forcedValue = 72.0f;
    const float kickAngle = g_tweak.kickAngleDefaultDeg;
    if (c.kickAngleDeg > 0.0f) g_tweak.kickAngleDefaultDeg = c.kickAngleDeg;
    int placed = -1, sign = 1, kickedAt = -1, crossedAt = -1, lastState = GKSHOTWATCH_IDLE;
    std::vector<int> states;
    bool havePath = false;
    Vector4 predicted[GKSHOTWATCH_PATH_STEPS], prevBall{}, realCross{};
    int flagFrames = 0, flagMisses = 0;
    MatchRun_Play(
        99, 0, 400,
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
                // Everyone but the shooter and the keeper deep in side 0's half.
                for (int t = 0; t < 2; t++)
                    for (int m = 1; m < 11; m++) {
                        if (t == 0 && m == shooter) continue;
                        const Vector4 p = {-(float)sign * (30.0f + 5.0f * (float)t), 0, -30.0f + 3.0f * (float)m, 1};
                        Footballer_SetPosition(MatchEntities_GetMan(t, m), &p);
                    }
                Footballer *f = MatchEntities_GetMan(0, shooter);
                Vector4 at = {(float)sign * (kGoalLine - c.fromGoal), 0, c.z, 1};
                const Vector4 was = *Footballer_GetPosition(f);
                for (Vector4 *p : {Footballer_GetAnimPointA(f), Footballer_GetAnimPointB(f)}) {
                    p->x += at.x - was.x;
                    p->z += at.z - was.z;
                }
                Footballer_SetPosition(f, &at);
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
            {
                // The watcher's keeper held well wide of his goal: he would
                // save these shots, and the ball is to reach the line.
                Footballer *keeper = MatchEntities_GetMan(watcher, 0);
                const Vector4 aside = {(float)sign * (kGoalLine - 0.5f), 0, 12.0f, 1};
                const Vector4 was = *Footballer_GetPosition(keeper);
                for (Vector4 *p : {Footballer_GetAnimPointA(keeper), Footballer_GetAnimPointB(keeper)}) {
                    p->x += aside.x - was.x;
                    p->z += aside.z - was.z;
                }
                Footballer_SetPosition(keeper, &aside);
            }
            const int st = GKShotWatch_GetState(watcher);
            if (st != lastState) states.push_back(st);
            lastState = st;
            if (!havePath && GKShotWatch_IsPathValid() && GKShotWatch_IsWatching(watcher)) {
                havePath = true;
                for (int i = 0; i < GKSHOTWATCH_PATH_STEPS; i++) predicted[i] = GKShotWatch_GetPathPoint(i);
            }
            const Vector4 b = *Ball_GetPosition(ball);
            if (crossedAt < 0 && kickedAt >= 0) {
                // From the frame after the kick to the crossing.
                flagFrames++;
                if (GKAttr_GetShotOnTarget(watcher) != c.onTarget || GKAttr_GetOverBar(watcher) != c.over ||
                    GKAttr_GetWideLow(watcher) != c.wideLow)
                    flagMisses++;
                const Vector4 seg[2] = {prevBall, b};
                if (Crossing(seg, 2, (float)sign * kGoalLine, &realCross)) crossedAt = t;
            }
            const Vector4 *v = Ball_GetVelocity(ball);
            if (kickedAt < 0 && std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z) > 0.12f) kickedAt = t;
            prevBall = b;
        },
        1);
    ScriptedPads_Remove();
    g_tweak.enableAftertouch = aftertouch;
    g_tweak.forceShotPowerStat = forceStat;
    g_tweak.forcedValue = forcedValue;
    g_tweak.kickAngleDefaultDeg = kickAngle;
    ASSERT_GE(placed, 0) << "play never started";
    ASSERT_GE(kickedAt, 0) << "the shot never left the foot";
    ASSERT_GE(crossedAt, 0) << "the ball never crossed the goal line";
    const std::vector<int> expected = {GKSHOTWATCH_ANNOUNCED, GKSHOTWATCH_WAITING, GKSHOTWATCH_IDLE};
    EXPECT_EQ(states, expected);
    ASSERT_TRUE(havePath) << "the shot was never predicted";
    Vector4 predictedCross;
    ASSERT_TRUE(Crossing(predicted, GKSHOTWATCH_PATH_STEPS, (float)sign * kGoalLine, &predictedCross))
        << "the watch's flight falls short: " << predicted[GKSHOTWATCH_PATH_STEPS - 1].x;
    EXPECT_LT(std::hypot(predictedCross.y - realCross.y, predictedCross.z - realCross.z), 0.5f)
        << "predicted " << predictedCross.y << " " << predictedCross.z << " real " << realCross.y << " " << realCross.z;
    EXPECT_GT(flagFrames, 3);
    EXPECT_EQ(flagMisses, 0) << flagFrames << " frames; the ball crossed at height " << realCross.y << ", " << realCross.z;
}

// The kicks of the generated set strike the ball where it lies: a full
// shot from 18 m at the set 9 degrees crosses at about 1.8 m, a softer one
// below 1 m, so a shot just wide of the post at that height is wide and
// low. Struck at 14 degrees, a full shot from 18 m crosses at about 3.2 m:
// over the bar.
TEST(KeeperMatchTest, ShotOnTarget) { PlayShot({"on target", 18.0f, 1.0f, 30, 12, 1, 0, 0}); }
TEST(KeeperMatchTest, ShotOverTheBarIsOnTargetAndOverTogether)
{
    PlayShot({"over", 18.0f, 0.0f, 30, 20, 1, 1, 0, 14.0f});
}
TEST(KeeperMatchTest, ShotWideAndHigh) { PlayShot({"wide and high", 18.0f, 4.9f, 30, 20, 0, 1, 0, 14.0f}); }
TEST(KeeperMatchTest, ShotJustWide) { PlayShot({"just wide and low", 18.0f, 4.9f, 30, 12, 0, 0, 1}); }

} // namespace
