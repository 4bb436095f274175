// A match through the real game frame with controller port 0 on side 0 and a
// scripted pad: the man given the ball pushes toward a mate and passes; a
// pass to a mate in front is recorded, makes him the receiver and hands him
// the port's control while the ball travels, and his stick then turns him
// back toward the ball; the receiver takes the pass and shoots or chips at
// the goal; a man given the ball near the goal shoots, or chips, at the goal
// mouth.
#include "game/ai/AISchedule.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <cmath>
#include <functional>
#include "game/actions/ManAction.h"
#include <gtest/gtest.h>

namespace {

void Steer(float dx, float dz) { ScriptedPads_Steer(0, dx, dz); }

// The outfield mate of side 0 nearest `from` beyond 6 m; -1 when none.
int NearestMate(int from)
{
    const Vector4 *p = Footballer_GetPosition(MatchEntities_GetMan(0, from));
    int best = -1;
    float bestD = 1e9f;
    for (int s = 1; s < 11; s++) {
        if (s == from || !MatchEntities_IsManActive(0, s)) continue;
        const Vector4 *q = Footballer_GetPosition(MatchEntities_GetMan(0, s));
        const float d = std::hypot(q->x - p->x, q->z - p->z);
        if (d > 6.0f && d < bestD) {
            bestD = d;
            best = s;
        }
    }
    return best;
}

TEST(PassMatchTest, TheHolderPushesTowardAMateAndPasses)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    int passer = -1, mate = -1, given = -1, passFrame = -1, passAnim = -1, cutAt = -1, leftAt = -1;
    Vector4 kickedFrom{};
    MatchRun_Play(99, 0, 160, [&](int frame, int after) {
        if (frame == 0 && !after) {
            ScriptedPads_Install();
            ScriptedPads_Connect(0, 1);
        }
        BallState *b = MatchEntities_GetBall();
        if (!after) {
            // The stick toward the mate; the pass button held, then released
            // with the stick still pushed.
            ScriptedPads_ClearActions();
            ScriptedPads_PassAtRestarts(0);
            if (given < 0 || passer < 0 || mate < 0) return;
            const Vector4 *p = Footballer_GetPosition(MatchEntities_GetMan(0, passer));
            const Vector4 *q = Footballer_GetPosition(MatchEntities_GetMan(0, mate));
            const int t = frame - given;
            if (t >= 3 && t < 14) Steer(q->x - p->x, q->z - p->z);
            if (t >= 5 && t < 11) ScriptedPads_Press(0, 6);
            if (t == 11) ScriptedPads_Release(0, 6);
            return;
        }
        if (given < 0) {
            // The ball at the port's man's feet once play is open (the kick-off pass
            // has reached its man).
            if (!MatchRun_IsOpenPlay() || frame <= 30) return;
            passer = ActiveMan_GetManOrNone(0, 0);
            if (passer < 0) return;
            Vector4 at = *Footballer_GetPosition(MatchEntities_GetMan(0, passer));
            at.y = 0.11f;
            Ball_Place(b, &at);
            mate = NearestMate(passer);
            given = frame;
            return;
        }
        Footballer *f = MatchEntities_GetMan(0, passer);
        // His ball distance is measured in the next tick: the ball is his then.
        if (frame == given + 1) Possession_GiveBallTo(f);
        if (passFrame < 0 && Possession_IsPassInFlight() && Possession_GetPasserRef().slot == passer &&
            Possession_GetPassTargetTeam() == 0) {
            passFrame = frame;
            passAnim = FootballerAnim_GetAnimId(f);
            kickedFrom = *Ball_GetPosition(b);
        }
        if (passFrame < 0) return;
        const Vector4 *ball = Ball_GetPosition(b);
        const bool left = std::hypot(ball->x - kickedFrom.x, ball->z - kickedFrom.z) > 2.0f;
        if (left && leftAt < 0) leftAt = frame;
        if (leftAt < 0 && cutAt < 0 && FootballerAnim_GetAnimId(f) != passAnim) cutAt = frame;
    }, 1);
    ScriptedPads_Remove();
    ASSERT_GE(given, 0) << "play never started";
    ASSERT_GE(mate, 0);
    ASSERT_GE(passFrame, 0) << "the pass was never started";
    EXPECT_NE(passAnim, 908) << "the pass plays the standing animation";
    ASSERT_GE(leftAt, 0) << "the ball never left the passer";
    // The pass animation plays on to its contact: no dribble step cuts it.
    EXPECT_LT(cutAt, 0) << "the pass was cut at frame " << cutAt << " (passed at " << passFrame << ")";
    EXPECT_LT(leftAt - passFrame, 40);
}

// Side 0's men but the named ones, and all of side 1's outfield men, stand
// in a row deep in side 0's own half, out of every pass lane and shot.
void ClearTheWay(int sign, int keepA, int keepB)
{
    for (int t = 0; t < 2; t++)
        for (int m = 1; m < 11; m++) {
            if (t == 0 && (m == keepA || m == keepB)) continue;
            const Vector4 p = {-(float)sign * (30.0f + 5.0f * (float)t), 0, -30.0f + 3.0f * (float)m, 1};
            Footballer_SetPosition(MatchEntities_GetMan(t, m), &p);
        }
}

// One of side 1's men a step goal-side of a receiver at x, far out on the
// wing: he keeps the receiver onside without coming near the pass.
void KeepOnside(int sign, float x)
{
    const Vector4 p = {x + (float)sign, 0, 28.0f, 1};
    Footballer_SetPosition(MatchEntities_GetMan(1, 10), &p);
}

// Runs a match with port 0 on side 0 until play is open (after frame 30,
// the kick-off pass taken),
// then calls `place` once (with side 0's attack sign) after a frame; from
// then on `script` runs before each frame (the pad cleared first) and
// `watch` after it, each with the frames since the placing.
void PlayFromPlacement(int maxFrames, const std::function<void(int sign)> &place,
                       const std::function<void(int t)> &script, const std::function<void(int t)> &watch)
{
    int placed = -1;
    MatchRun_Play(99, 0, maxFrames, [&](int frame, int after) {
        if (frame == 0 && !after) {
            ScriptedPads_Install();
            ScriptedPads_Connect(0, 1);
        }
        if (!after) {
            ScriptedPads_ClearActions();
            ScriptedPads_PassAtRestarts(0);
            if (placed >= 0) script(frame - placed);
            return;
        }
        if (placed >= 0) {
            watch(frame - placed);
            return;
        }
        if (!MatchRun_IsOpenPlay() || frame <= 30) return;
        place(MatchEntities_GetAttackSign(0));
        placed = frame;
    }, 1);
    ScriptedPads_Remove();
}

// Puts the man at a spot facing the attack with the ball at his feet and
// makes him the port's man; the ball is given him now and again a frame
// later (his ball distance is measured in the next tick).
void PlaceWithBall(int man, int sign, float x, float z)
{
    Footballer *f = MatchEntities_GetMan(0, man);
    Vector4 at = {x, 0, z, 1};
    // His running animation's contact points go with him: its trap would
    // otherwise put the ball back where he stood.
    const Vector4 was = *Footballer_GetPosition(f);
    for (Vector4 *c : {Footballer_GetAnimPointA(f), Footballer_GetAnimPointB(f)}) {
        c->x += x - was.x;
        c->z += z - was.z;
    }
    Footballer_SetPosition(f, &at);
    Footballer_SetHeading(f, sign > 0 ? 0.0f : 3.1415927f);
    // He starts afresh from where he stands: standing, with no target of
    // the computer's left over from his old place.
    Footballer_SetTargetPosition(f, &at);
    ManAnim_PlayDefault(Footballer_GetMan(f), MANANIM_MODE_NOW, 908);
    ActiveMan_Assign(0, 0, man);
    at.x += 0.5f * (float)sign;
    at.y = Ball_GetRadius();
    Ball_Place(MatchEntities_GetBall(), &at);
    // The ball is his at once as well: a man still holding it (the kick-off
    // pass's receiver, when play opened with him on the ball) would
    // otherwise take the port back in the next frame and play the pad's pass.
    Possession_GiveBallTo(f);
}

// The holder pushes toward a mate 10 m in front and passes: possession
// records the pass to him, the AI schedule makes him the receiver, and once
// the ball has left the passer the port's control moves to him with the
// ball still travelling his way; his stick then turns him to meet it.
TEST(PassMatchTest, PassToAMateInFrontHandsHimControlWhileTheBallTravels)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    const int passer = 6, mate = 9;
    int s = 1, passAt = -1, passerRef = -1, receiverAt = -1, modeTwo = 0, leftAt = -1, switchAt = -1;
    int inFlightAtSwitch = 0, targetAtSwitch = -1;
    float towardMate = 0.0f, headingLater = 0.0f, xAtSwitch = 0.0f, xLater = 0.0f;
    auto holdPlaces = [&]() {
        ClearTheWay(s, passer, mate);
        const Vector4 r = {(float)s * 22.0f, 0, 0, 1};
        Footballer_SetPosition(MatchEntities_GetMan(0, mate), &r);
        KeepOnside(s, r.x);
    };
    PlayFromPlacement(
        140,
        [&](int sign) {
            s = sign;
            holdPlaces();
            PlaceWithBall(passer, s, (float)s * 12.0f, 0.0f);
        },
        [&](int t) {
            // Stick along the attack, the pass button tapped.
            // Once the mate has control, the stick back toward the ball.
            if (switchAt >= 0) Steer(-(float)s, 0.0f);
            else if (t >= 3 && t < 14) Steer((float)s, 0.0f);
            if (t >= 5 && t < 11) ScriptedPads_Press(0, 6);
            if (t == 11) ScriptedPads_Release(0, 6);
        },
        [&](int t) {
            // Nobody runs into the lane, and the receiver waits, until the
            // ball is his to take.
            if (t == 1) Possession_GiveBallTo(MatchEntities_GetMan(0, passer));
            if (switchAt < 0) holdPlaces();
            BallState *b = MatchEntities_GetBall();
            if (passAt < 0 && Possession_IsPassInFlight()) {
                passAt = t;
                passerRef = Possession_GetPasserRef().slot;
            }
            if (AISchedule_GetMode() == 2) modeTwo = 1;
            if (receiverAt < 0 && Footballer_GetBrainState(MatchEntities_GetMan(0, mate)) == 1) receiverAt = t;
            const Vector4 *ball = Ball_GetPosition(b);
            // Played: the passer no longer holds it (a dribble touch before
            // the pass may already have rolled it on).
            if (passAt >= 0 && leftAt < 0 &&
                (!Possession_HasHolder() || Footballer_GetSlot(Possession_GetHolder()) != passer))
                leftAt = t;
            if (switchAt < 0 && ActiveMan_GetManOrNone(0, 0) == mate) {
                switchAt = t;
                inFlightAtSwitch = Possession_IsPassInFlight();
                targetAtSwitch = Possession_GetPassTargetSlot();
                xAtSwitch = Footballer_GetPosition(MatchEntities_GetMan(0, mate))->x;
            }
            if (switchAt >= 0 && t == switchAt + 35) headingLater = Footballer_GetHeading(MatchEntities_GetMan(0, mate));
            if (switchAt >= 0 && t == switchAt + 50) xLater = Footballer_GetPosition(MatchEntities_GetMan(0, mate))->x;
            if (switchAt >= 0 && t == switchAt + 3) {
                const Vector4 *v = Ball_GetVelocity(MatchEntities_GetBall());
                const Vector4 *r = Footballer_GetPosition(MatchEntities_GetMan(0, mate));
                towardMate = v->x * (r->x - ball->x) + v->z * (r->z - ball->z);
            }
        });
    ASSERT_GE(passAt, 0) << "the pass was never recorded";
    EXPECT_EQ(passerRef, passer);
    ASSERT_GE(receiverAt, 0) << "the mate never became the receiver";
    EXPECT_EQ(modeTwo, 1);
    EXPECT_GT(receiverAt, passAt);
    ASSERT_GE(leftAt, 0) << "the ball never left the passer";
    ASSERT_GE(switchAt, 0) << "control never moved to the receiver";
    // Not before the passer has played the ball: then at once.
    EXPECT_GE(switchAt, leftAt - 1);
    EXPECT_LE(switchAt, leftAt);
    EXPECT_EQ(inFlightAtSwitch, 1);
    EXPECT_EQ(targetAtSwitch, mate);
    EXPECT_GT(towardMate, 0.0f) << "the ball is not going his way";
    // The stick turns him: he faces it and heads back toward the ball, whatever
    // the computer had queued for him before he was the port's man.
    const float stick = s > 0 ? 3.1415927f : 0.0f;
    EXPECT_LT(std::fabs(std::remainder(headingLater - stick, 6.2831853f)), 0.3f) << "heading " << headingLater;
    EXPECT_GT((xAtSwitch - xLater) * (float)s, 1.0f) << "he did not come back toward the ball";
}

// The holder passes to a mate in front; the mate, the pass's receiver, takes
// the ball as it arrives and holds it. Then, the port's man, he shoots a
// power shot and the ball crosses the goal line between the posts (the other
// side's keeper stands aside); or, the stick let go as the shot charges, he
// chips it toward the goal mouth.
TEST(PassMatchTest, TheReceiverTakesThePassThenShootsOrChips)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    struct Case {
        const char *what;
        int stickFor;   // frames the stick is pushed toward the goal, from the take + 30
        int chip;
    } cases[] = {{"power shot", 30, 0}, {"chip", 5, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int passer = 6, mate = 9;
        int s = 1, passAt = -1, receiverAt = -1, heldAt = -1, scoredAt = -1, kickedAt = -1, stateBeforeHeld = 0;
        float zAtLine = 99.0f, yAtLine = 99.0f;
        Vector4 kickFrom{}, kickVelocity{};
        auto holdPlaces = [&]() {
            ClearTheWay(s, passer, mate);
            const Vector4 r = {(float)s * 30.0f, 0, 0, 1};
            Footballer_SetPosition(MatchEntities_GetMan(0, mate), &r);
            KeepOnside(s, r.x);
        };
        auto keeperAside = [&]() {
            const Vector4 k = {(float)s * 40.0f, 0, 30.0f, 1};
            Footballer_SetPosition(MatchEntities_GetMan(1, 0), &k);
        };
        PlayFromPlacement(
            260,
            [&](int sign) {
                s = sign;
                holdPlaces();
                PlaceWithBall(passer, s, (float)s * 20.0f, 0.0f);
            },
            [&](int t) {
                // The pass along the attack; once the mate holds the ball and
                // his take has played out, the stick toward the goal and the
                // shot button held, then let go.
                if (heldAt < 0) {
                    if (t >= 3 && t < 14) Steer((float)s, 0.0f);
                    if (t >= 5 && t < 11) ScriptedPads_Press(0, 6);
                    if (t == 11) ScriptedPads_Release(0, 6);
                    return;
                }
                const int u = t - heldAt;
                const Vector4 *p = Footballer_GetPosition(MatchEntities_GetMan(0, mate));
                if (u >= 30 && u < 30 + c.stickFor) Steer((float)s * 52.46f - p->x, -p->z);
                if (u >= 32 && u < 39) ScriptedPads_Press(0, 5);
                if (u == 39) ScriptedPads_Release(0, 5);
            },
            [&](int t) {
                if (t == 1) Possession_GiveBallTo(MatchEntities_GetMan(0, passer));
                keeperAside();
                if (passAt < 0) {
                    holdPlaces();
                    if (Possession_IsPassInFlight()) passAt = t;
                    return;
                }
                const int state = Footballer_GetBrainState(MatchEntities_GetMan(0, mate));
                if (receiverAt < 0 && state == 1) receiverAt = t;
                if (heldAt < 0 && Possession_GetHolder() == MatchEntities_GetMan(0, mate)) heldAt = t;
                // His last job before he held the ball.
                if (heldAt < 0 && state != 0) stateBeforeHeld = state;
                if (heldAt < 0) return;
                BallState *b = MatchEntities_GetBall();
                const Vector4 *v = Ball_GetVelocity(b);
                // Faster than any dribble touch: the shot.
                if (kickedAt < 0 && std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z) > 0.12f) {
                    kickedAt = t;
                    kickFrom = *Ball_GetPosition(b);
                    kickVelocity = *v;
                }
                const Vector4 *ball = Ball_GetPosition(b);
                if (scoredAt < 0 && ball->x * (float)s >= 52.46f) {
                    scoredAt = t;
                    zAtLine = ball->z;
                    yAtLine = ball->y;
                }
            });
        ASSERT_GE(passAt, 0) << "the pass was never made";
        ASSERT_GE(receiverAt, 0) << "the mate never became the receiver";
        ASSERT_GE(heldAt, 0) << "the receiver never took the ball";
        EXPECT_EQ(stateBeforeHeld, 1) << "he took it as the pass's receiver";
        ASSERT_GE(kickedAt, 0) << "he never shot";
        ASSERT_GT(kickVelocity.x * (float)s, 0.0f) << "not toward the goal";
        const float elevation = std::atan2(kickVelocity.y, std::hypot(kickVelocity.x, kickVelocity.z)) / 0.017453292f;
        if (c.chip) {
            EXPECT_GT(elevation, 35.0f);
            EXPECT_LT(elevation, 45.0f);
            const float z = kickFrom.z + kickVelocity.z * ((float)s * 52.46f - kickFrom.x) / kickVelocity.x;
            EXPECT_LT(std::fabs(z), 3.72f) << "not toward the goal mouth";
            continue;
        }
        EXPECT_LT(elevation, 30.0f);
        ASSERT_GE(scoredAt, 0) << "the ball never reached the goal line";
        EXPECT_LT(std::fabs(zAtLine), 3.72f);
        EXPECT_LT(yAtLine, 2.44f);
    }
}

// A man given the ball 18 m out, the stick toward the goal and the shot
// button held and let go: the power shot's kick leaves at its contact
// toward the goal and would cross the goal line between the posts. With the
// stick let go while the shot charges, the same shot is a chip: lofted at
// the chip's angle, still toward the goal mouth.
TEST(PassMatchTest, HumanHolderShootsAndChipsAtTheGoalMouth)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    struct Case {
        const char *what;
        int stickUntil;     // the stick is pushed toward the goal from frame 3 to this one
        int kind;           // the kicker's action kind at the kick
        float minElevation, maxElevation; // degrees
    } cases[] = {{"power shot", 30, 12, -5.0f, 30.0f}, {"chip", 8, 13, 35.0f, 45.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int shooter = 9;
        int s = 1, kickedAt = -1, kind = -1;
        Vector4 from{}, v{};
        PlayFromPlacement(
            120,
            [&](int sign) {
                s = sign;
                ClearTheWay(s, shooter, -1);
                PlaceWithBall(shooter, s, (float)s * 34.0f, 2.0f);
            },
            [&](int t) {
                const Vector4 *p = Footballer_GetPosition(MatchEntities_GetMan(0, shooter));
                if (t >= 3 && t < c.stickUntil) Steer((float)s * 52.46f - p->x, -p->z);
                if (t >= 5 && t < 12) ScriptedPads_Press(0, 5);
                if (t == 12) ScriptedPads_Release(0, 5);
            },
            [&](int t) {
                if (t == 1) Possession_GiveBallTo(MatchEntities_GetMan(0, shooter));
                if (kickedAt >= 0) return;
                BallState *b = MatchEntities_GetBall();
                const Vector4 *bv = Ball_GetVelocity(b);
                // Faster than any dribble touch.
                if (std::sqrt(bv->x * bv->x + bv->y * bv->y + bv->z * bv->z) < 0.12f) return;
                kickedAt = 1;
                v = *bv;
                from = *Ball_GetPosition(b);
                kind = Footballer_GetActionKind(MatchEntities_GetMan(0, shooter));
            });
        ASSERT_GE(kickedAt, 0) << "the shot never left the foot";
        EXPECT_EQ(kind, c.kind);
        ASSERT_GT(v.x * (float)s, 0.0f) << "not toward the goal";
        const float zAtLine = from.z + v.z * ((float)s * 52.46f - from.x) / v.x;
        EXPECT_LT(std::fabs(zAtLine), 3.72f);
        const float elevation = std::atan2(v.y, std::hypot(v.x, v.z)) / 0.017453292f;
        EXPECT_GT(elevation, c.minElevation);
        EXPECT_LT(elevation, c.maxElevation);
    }
}

} // namespace
