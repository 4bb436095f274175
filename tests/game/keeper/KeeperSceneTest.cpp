// Keeper positioning in scripted scenes through the game frame: an
// attacker dribbling at goal through the middle (keeper mode 2, then the
// computer's rush off his line toward him), a loose ball in the area that
// the keeper reaches first (he races for it and gathers it), and a human steering
// the keeper with the right stick (along the arc, out of his goal, only
// marked outside his area, held a second after the release, then back to
// the computer's spot). Side 1's keeper is the one watched; every other man
// is sent far up the pitch when a scene is set.
#include "game/ai/PitchZone.h"
#include "game/control/ActiveMan.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPosition.h"
#include "game/ai/TeamShape.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr float kGoalLine = 52.46f;
constexpr int kKeeperTeam = 1, kAttacker = 9;

float DistXZ(const Vector4 &a, const Vector4 &b) { return std::hypot(a.x - b.x, a.z - b.z); }

void Move(Footballer *f, const Vector4 &at)
{
    const Vector4 was = *Footballer_GetPosition(f);
    for (Vector4 *p : {Footballer_GetAnimPointA(f), Footballer_GetAnimPointB(f)}) {
        p->x += at.x - was.x;
        p->z += at.z - was.z;
    }
    Footballer_SetPosition(f, &at);
}

// Where the scene stands: side 0 attacks the goal of side 1 at x = sign x
// 52.46; `X` gives the x of a point `fromLine` metres out from that goal.
struct Scene {
    int sign = 1;
    float X(float fromLine) const { return (float)sign * (kGoalLine - fromLine); }
    Vector4 Goal() const { return Vector4{(float)sign * kGoalLine, 0, 0, 1}; }
    Footballer *Keeper() const { return MatchEntities_GetMan(kKeeperTeam, 0); }
    Vector4 KeeperAt() const { return *Footballer_GetPosition(Keeper()); }
    float KeeperOut() const { return kGoalLine - std::fabs(KeeperAt().x); }
};

// Plays a match and, once play is on (after frame 30), sets the scene once
// through `place` (every man but the keepers and `keep` of side 0 sent
// far up the pitch), then calls `step` after every frame with the frames
// since the scene was set, and before every frame through `pads`.
void PlayScene(int players, int frames, int keep, const std::function<void(Scene &)> &place,
               const std::function<void(Scene &, int t)> &step, const std::function<void(Scene &, int t)> &pads = {})
{
    Scene sc;
    int placed = -1;
    MatchRun_Play(
        77, 0, frames,
        [&](int frame, int after) {
            if (frame == 0 && !after) {
                ScriptedPads_Install();
                for (int p = 0; p < players; p++) ScriptedPads_Connect(p, 1);
            }
            if (!after) {
                ScriptedPads_ClearActions();
                // The side's own kick-off is taken by its pad.
                ScriptedPads_PassAtRestarts(0);
                if (placed >= 0 && pads) pads(sc, frame - placed);
                return;
            }
            if (placed < 0) {
                if (!MatchRun_IsOpenPlay() || frame <= 30) return;
                sc.sign = MatchEntities_GetAttackSign(0);
                for (int t = 0; t < 2; t++)
                    for (int m = 1; m < 11; m++) {
                        if (t == 0 && m == keep) continue;
                        Move(MatchEntities_GetMan(t, m),
                             Vector4{-(float)sc.sign * (30.0f + 5.0f * (float)t), 0, -30.0f + 3.0f * (float)m, 1});
                    }
                Move(sc.Keeper(), Vector4{sc.X(0.8f), 0, 0, 1});
                Footballer_SetHeading(sc.Keeper(), sc.sign > 0 ? 3.1415927f : 0.0f);
                place(sc);
                placed = frame;
                return;
            }
            step(sc, frame - placed);
        },
        players);
    ScriptedPads_Remove();
}

class KeeperSceneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built"; }
};

// Port 0's man carries the ball from 25 m straight at the goal through the
// middle at 5 m/s (moved by the scene each frame, facing the goal, the ball
// at his feet and his): no input, so he neither passes nor shoots. Once
// the rushing keeper claims the ball the scene's hand-back is no longer
// play, so the wedge is counted up to his claim.
TEST_F(KeeperSceneTest, ADribblerThroughTheMiddleMeetsModeTwoThenTheRush)
{
    constexpr float kSpeed = 5.0f;
    int inWedge = 0, modeTwo = 0, rushFrame = -1, rushFrames = 0;
    bool claimed = false;
    float rushFromLine = 0, outAtRush = 0, outLater = 0, offLine = 0;
    PlayScene(
        1, 400, kAttacker,
        [&](Scene &) { ActiveMan_Assign(0, 0, kAttacker); },
        [&](Scene &sc, int t) {
            Footballer *a = MatchEntities_GetMan(0, kAttacker);
            const float fromLine = 25.0f - kSpeed * 0.02f * (float)t; // 20 ms a frame
            if (fromLine < 6.0f) return; // the planner's own business from here
            if (Possession_GetContactMan() == MatchEntities_GetMan(kKeeperTeam, 0)) claimed = true;
            const Vector4 at{sc.X(fromLine), 0, 0, 1};
            Move(a, at);
            Footballer_SetHeading(a, sc.sign > 0 ? 0.0f : 3.1415927f);
            BallState *ball = MatchEntities_GetBall();
            Vector4 b{sc.X(fromLine - 0.4f), Ball_GetRadius(), 0, 1};
            Ball_Place(ball, &b);
            const Vector4 v{(float)sc.sign * kSpeed * FrameTiming_GetDt(), 0, 0, 0};
            Ball_SetVelocity(ball, &v);
            if (!(Possession_HasHolder() && Possession_GetTeam() == 0 && Possession_GetHolderSlot() == kAttacker))
                Possession_GiveBallTo(a);
            if (t < 5) return;
            if (fromLine < 22.0f && !claimed) {
                inWedge++;
                modeTwo += GKMode_Get(kKeeperTeam) == GKMODE_APPROACH;
            }
            if (rushFrame < 0 && MatchEntities_GetKeeperMode(kKeeperTeam) == 1) {
                rushFrame = t;
                rushFromLine = fromLine;
                outAtRush = sc.KeeperOut();
                EXPECT_TRUE(GKPosition_IsBallInShotRange(kKeeperTeam)) << "the rush starts in shot range";
            }
            if (rushFrame >= 0 && GKPosition_IsAIRush(kKeeperTeam)) {
                rushFrames++;
                outLater = std::max(outLater, sc.KeeperOut());
                // His distance from the line from the goal centre to the
                // attacker.
                const Vector4 g = sc.Goal(), k = sc.KeeperAt();
                const float dx = at.x - g.x, dz = at.z - g.z;
                const float side = std::fabs((k.x - g.x) * dz - (k.z - g.z) * dx) / std::hypot(dx, dz);
                offLine = std::max(offLine, side);
            }
        });
    printf("%d frames in the wedge (mode 2 on %d); rush at frame %d with the attacker %.1f m out, keeper %.2f m "
           "out, %d frames of rush reaching %.2f m out, at most %.2f m off the line\n",
           inWedge, modeTwo, rushFrame, rushFromLine, outAtRush, rushFrames, outLater, offLine);
    ASSERT_GT(inWedge, 30);
    EXPECT_EQ(modeTwo, inWedge);
    ASSERT_GE(rushFrame, 0) << "no computer rush";
    EXPECT_LT(rushFromLine, 19.2f);
    EXPECT_GT(outLater, outAtRush + 1.0f) << "he comes off his line";
    EXPECT_LT(offLine, 1.0f) << "toward the attacker, on the goal-to-attacker line";
}

// A loose ball rolling slowly in the area 14 m out and 4 m to the side,
// everybody else far away: the keeper races for it, closes on it once it
// has stopped, and the planner gathers it (a catching save, not one that
// pushes it away): he ends holding it.
TEST_F(KeeperSceneTest, ALooseBallInTheAreaHeReachesFirstIsRacedForAndGathered)
{
    int raced = -1, gathered = -1, pushedAway = 0;
    float nearest = 99.0f, startDistance = 0;
    PlayScene(
        0, 400, -1,
        [&](Scene &sc) {
            const float from = 14.0f, speed = 3.0f;
            Vector4 b{sc.X(from), Ball_GetRadius(), 4.0f, 1};
            Ball_Place(MatchEntities_GetBall(), &b);
            const Vector4 v{(float)sc.sign * speed * FrameTiming_GetDt(), 0, 0, 0};
            Ball_SetVelocity(MatchEntities_GetBall(), &v);
            // Nobody's: neither held nor due back to the man who last took it.
            Possession_ReleaseHolder();
            Possession_ClearContact();
            startDistance = DistXZ(sc.KeeperAt(), b);
        },
        [&](Scene &sc, int t) {
            if (raced < 0 && GKCover_GetRecord(kKeeperTeam)->raceState == GKCOVER_RACE_RACING) raced = t;
            const Vector4 b = MatchEntities_GetBall()->position;
            const float d = DistXZ(sc.KeeperAt(), b);
            if (gathered < 0 && Possession_HasHolder() && Possession_GetTeam() == kKeeperTeam &&
                Possession_GetHolderSlot() == 0)
                gathered = t;
            // Once he was on the ball it never ends up away from him.
            if (gathered < 0 && nearest < 0.7f && d > 1.5f) pushedAway = 1;
            nearest = std::min(nearest, d);
        });
    printf("raced from frame %d; %.2f m from the ball at the start, nearest %.2f m; gathered at frame %d\n", raced,
           startDistance, nearest, gathered);
    ASSERT_GE(raced, 0);
    EXPECT_LT(raced, 5) << "he races at once";
    EXPECT_LT(nearest, 1.0f);
    EXPECT_EQ(pushedAway, 0) << "a loose ball nobody contests is not pushed away";
    EXPECT_GE(gathered, 0) << "the planner gathers the ball";
}

// The first man of a side whose shape role lies in [lo, hi]; -1 when none.
int ManOfRole(int team, int lo, int hi)
{
    for (int m = 1; m < 11; m++) {
        const int role = TeamShape_GetRole(team, m);
        if (role >= lo && role <= hi) return m;
    }
    return -1;
}

// The same loose ball, with one of the keeper's defenders standing a metre
// from where it comes to rest: the defender gets there first, so the
// keeper does not race for it.
TEST_F(KeeperSceneTest, ALooseBallADefenderReachesFirstIsLeftToHim)
{
    int defender = -1, raced = 0;
    PlayScene(
        0, 120, -1,
        [&](Scene &sc) {
            defender = ManOfRole(kKeeperTeam, SHAPE_ROLE_FULL_BACK, SHAPE_ROLE_WING_BACK);
            if (defender < 0) return;
            Vector4 b{sc.X(12.0f), Ball_GetRadius(), 4.0f, 1};
            Ball_Place(MatchEntities_GetBall(), &b);
            const Vector4 still{0, 0, 0, 0};
            Ball_SetVelocity(MatchEntities_GetBall(), &still);
            // Nobody's: neither held nor due back to the man who last took it.
            Possession_ReleaseHolder();
            Possession_ClearContact();
            Move(MatchEntities_GetMan(kKeeperTeam, defender), Vector4{sc.X(11.0f), 0, 4.0f, 1});
        },
        [&](Scene &, int t) {
            if (t < 60) raced += GKCover_GetRecord(kKeeperTeam)->raceState == GKCOVER_RACE_RACING;
        });
    ASSERT_GE(defender, 0) << "no defender in the keeper's side's shape";
    EXPECT_EQ(raced, 0);
}

// Port 1 controls side 1, whose keeper the right stick steers.
class KeeperStickTest : public KeeperSceneTest {
protected:
    static void Stick(Scene &sc, float x, float forward)
    {
        PadActionRecord a{};
        a.amount[GKCOVER_STICK_X_ACTION] = x;
        // Forward is toward the pitch: -y once turned into the keeper's frame.
        a.amount[GKCOVER_STICK_Y_ACTION] = forward * (sc.sign > 0 ? 1.0f : -1.0f);
        for (int i : {GKCOVER_STICK_X_ACTION, GKCOVER_STICK_Y_ACTION}) a.value[i] = (int)(a.amount[i] * 32767.0f);
        ScriptedPads_SetDevice(1, &a);
    }
    static Vector4 Spot()
    {
        Vector4 s;
        GKCover_GetArcPosition(kKeeperTeam, &s);
        return s;
    }
};

TEST_F(KeeperStickTest, AcrossMovesHimAlongTheArcForwardStepsHimOutReleasedHeIsHeldThenReturns)
{
    // Frames: 10..69 across, 70..179 forward, 180..239 across again (now
    // far out: limited), then released.
    float paramAfterAcross = 1.0f, outAfterForward = 0, paramFarOut = 1.0f, spotMovedWhileHeld = 0;
    int heldMs = 0, returned = -1;
    Vector4 heldAt{}, aiSpot{};
    PlayScene(
        2, 600, -1,
        [&](Scene &sc) {
            // The ball far up the pitch: the computer's spot is the home point.
            Vector4 b{sc.X(40.0f), Ball_GetRadius(), 0, 1};
            Ball_Place(MatchEntities_GetBall(), &b);
        },
        [&](Scene &sc, int t) {
            const KeeperArcRecord *arc = GKCover_GetRecord(kKeeperTeam);
            if (t == 69) paramAfterAcross = arc->arcParam;
            if (t == 179) outAfterForward = kGoalLine - std::fabs(arc->home.x);
            if (t == 239) paramFarOut = arc->arcParam;
            if (t == 240) heldAt = Spot();
            // Held where the human left him for the second after the release.
            if (t >= 240 && arc->aiControl == 0) {
                heldMs += FrameTiming_GetMsPerFrame();
                EXPECT_EQ(arc->moveKind, GKCOVER_MOVE_HELD) << t;
                spotMovedWhileHeld = std::max(spotMovedWhileHeld, DistXZ(Spot(), heldAt));
            }
            if (t >= 240 && arc->aiControl == 1 && returned < 0) {
                aiSpot = Spot();
                if (DistXZ(sc.KeeperAt(), aiSpot) < 0.5f) returned = t;
            }
        },
        [&](Scene &sc, int t) {
            if (t >= 10 && t < 70) Stick(sc, 1.0f, 0.0f);
            if (t >= 70 && t < 180) Stick(sc, 0.0f, 1.0f);
            if (t >= 180 && t < 240) Stick(sc, -1.0f, 0.0f);
        });
    printf("arc %.2f after across, %.2f m out after forward, arc %.2f far out; held %d ms, back on the "
           "computer's spot at frame %d\n",
           paramAfterAcross, outAfterForward, paramFarOut, heldMs, returned);
    EXPECT_GT(paramAfterAcross, 1.5f) << "across moves him along the arc";
    EXPECT_GT(outAfterForward, 8.4f) << "forward steps him out";
    EXPECT_GE(paramFarOut, 0.7f - 1e-3f) << "8.315 m out the arc is limited";
    EXPECT_LT(paramFarOut, 1.0f) << "but still steered";
    EXPECT_NEAR(heldMs, 1000, 2 * FrameTiming_GetMsPerFrame()) << "held one second";
    EXPECT_LT(spotMovedWhileHeld, 0.05f) << "the spot stays where the human left it";
    EXPECT_GE(returned, 0) << "he walks back to the computer's spot";
}

TEST_F(KeeperStickTest, OutsideHisAreaTheStickOnlyMarksIt)
{
    int marked = 0;
    float homeMoved = 0, paramMoved = 0;
    Vector4 home0{};
    PlayScene(
        2, 120, -1,
        [&](Scene &sc) {
            Move(sc.Keeper(), Vector4{sc.X(20.0f), 0, 0, 1});
            Vector4 b{sc.X(45.0f), Ball_GetRadius(), 0, 1};
            Ball_Place(MatchEntities_GetBall(), &b);
        },
        [&](Scene &sc, int t) {
            const KeeperArcRecord *arc = GKCover_GetRecord(kKeeperTeam);
            if (t == 9) home0 = arc->home;
            if (t < 10 || t >= 40) return;
            if (PitchZone_IsIn(38, Footballer_GetPosition(sc.Keeper()), MatchEntities_GetAttackSign(kKeeperTeam)))
                return; // walked back in
            marked += arc->outOfArea;
            homeMoved = std::max(homeMoved, DistXZ(arc->home, home0));
            paramMoved = std::max(paramMoved, std::fabs(arc->arcParam - 1.0f));
        },
        [&](Scene &sc, int t) {
            if (t >= 10 && t < 40) Stick(sc, 1.0f, 1.0f);
        });
    EXPECT_GT(marked, 10);
    EXPECT_EQ(homeMoved, 0.0f);
    EXPECT_EQ(paramMoved, 0.0f);
}

} // namespace

