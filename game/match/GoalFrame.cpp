/*
 * Stops the ball at the goal's wood and net by testing its path over one frame, from the stored
 * start to its current position. The posts and the bar go first, as swept circles, and the net
 * then tests from the same start to wherever the wood left the ball. A hit reflects the ball, cuts
 * its side spin, records the contact and counts an event. The start, the hit flag and the net's
 * restitution live in one shared state, so the start has to be stored before the ball moves and
 * the test run after.
 */
#include "game/match/GoalFrame.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/BodyCollision.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <cmath>

namespace {
GoalFrameHooks s_hooks;
}

// Copies the hooks, so the caller's struct need not outlive the call. A null pointer empties them,
// and Net then skips the impact call.
void GoalFrame_SetHooks(const GoalFrameHooks *hooks) { s_hooks = hooks ? *hooks : GoalFrameHooks{}; }

namespace {

// All lengths are for the goal at positive x. The other goal is reached through a sign of -1,
// either on the post's x or by mirroring the ball.
constexpr float kPostX = 52.4f;      // posts' and bar's axis
constexpr float kPostZ = 3.72f;
// Also baked into the literals 52.34 (52.4 - 0.06) and 2.56 (2.5 + 0.06) of the early outs in
// PostsAndBar, so change them together.
constexpr float kWoodRadius = 0.06f;
constexpr float kBarY = 2.5f;
// Net's panel check holds 54.445, 2.51 and 3.73 as literals, which are the back, roof and side
// values plus 0.01. They must follow any change here.
constexpr float kNetBack = 54.435f;
constexpr float kWoodRestitution = 0.5f;

// start is the ball's position before its move, tuning[0] the restitution of the net. hit covers
// posts and bar but not the net.
struct GoalFrameState {
    Vector4 start;
    int hit;
    int hitKinds;
    float tuning[2];
};
GoalFrameState s = {{0, 0, 0, 1}, 0, 0, {0.1f, 0.5f}};

Vector4 V(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }
// Turns height into z and z into height, so that the bar, which runs along z, stands upright like
// a post for a circle test that works in x/z. Applying it twice gives the point back.
Vector4 SwapYZ(const Vector4 &p) { return Vector4{p.x, p.z, p.y, p.w}; }
// With a sign of 1 or -1 it is its own inverse, so Net uses it both to enter and to leave the
// mirrored frame.
Vector4 MirrorX(const Vector4 &p, float sign) { return Vector4{p.x * sign, p.y, p.z, p.w}; }

// time is a fraction of the frame. The velocity and spin handed on are the ball's at the moment of
// the call, so its place among the writes to the ball matters.
void RecordContact(BallState *ball, const Vector4 &point, float time)
{
    Ball_RecordContact(ball, &point, &ball->orientation, time, &ball->velocity, Ball_GetEffectiveSideSpin(ball),
                       Ball_GetEffectiveTopSpin(ball), 0);
}

// Part 0 post +z, 1 post -z, 2 the crossbar; the swept test of the ball's
// circle against the part's. Answers whether a hit counts.
bool TestPart(int part, float sign, const Vector4 &S, const Vector4 &B, float r, SweptCircleContact *c,
              bool *swapped)
{
    const bool bar = part == 2;
    *swapped = bar;
    // In swapped axes the bar is a circle at x 52.4 and z 2.5, its height. The wood does not move,
    // so the query gets the same point as its start and end.
    Vector4 wood = bar ? V(sign * kPostX, 0.0f, kBarY) : V(sign * kPostX, 0.0f, part == 0 ? kPostZ : -kPostZ);
    Vector4 s0 = bar ? SwapYZ(S) : S, s1 = bar ? SwapYZ(B) : B;
    SweptCircleQuery q{&wood, &wood, &s0, &s1, kWoodRadius, r};
    if (!Geom_SweptCircles(c, &q)) return false;
    // The circle test ignores height and would treat a post as endless. A ball whose centre passes
    // more than its radius above 2.5 has missed it.
    if (!bar) return c->bAt.y <= r + kBarY;
    return std::fabs(c->bAt.y) <= r + kPostZ; // the real z of the centre
}

void PostsAndBar(BallState *ball, float sign)
{
    const float r = Ball_GetRadius();
    const Vector4 S = s.start;
    Vector4 B = ball->position;
    // Both ends above the top of the bar by more than the radius, or both short of the front of
    // the wood, mean the straight path cannot touch it.
    if (B.y > r + 2.56f && S.y > r + 2.56f) return;
    if (std::fabs(B.x) < 52.34f - r && std::fabs(S.x) < 52.34f - r) return;

    float g = 1.0f;
    int excluded = -1;
    // Two passes allow for a ball that comes off one part into another, such as post then bar. The
    // part just hit is left out of the second pass, so the ball is not caught on it again.
    for (int pass = 0; pass < 2; ++pass) {
        int best = -1;
        SweptCircleContact bestContact{};
        bool bestSwapped = false;
        for (int part = 0; part < 3; ++part) {
            if (part == excluded) continue;
            SweptCircleContact c;
            bool swapped;
            if (!TestPart(part, sign, S, B, r, &c, &swapped)) continue;
            // The earliest contact wins. With equal times the lower part number stays, so a post
            // goes before the bar.
            if (best < 0 || c.t < bestContact.t) {
                best = part;
                bestContact = c;
                bestSwapped = swapped;
            }
        }
        if (best < 0) break;

        Vector4 C = bestSwapped ? SwapYZ(bestContact.bAt) : bestContact.bAt;
        Vector4 P = bestSwapped ? SwapYZ(bestContact.point) : bestContact.point;
        // The normal stays perpendicular to the part: the axis point takes
        // the centre's own height (post) or z (bar).
        if (bestSwapped) P.z = C.z;
        else P.y = C.y;
        C.w = P.w = 1.0f;
        const float t = bestContact.t;
        Vector4 position, velocity;
        // The results go to locals because the ball's velocity is also an input of the reflection.
        BodyCollision_Reflect(&C, &P, t, &S, &B, &ball->velocity, &position, &velocity, kWoodRestitution);
        ball->position = position;
        ball->velocity = velocity;
        Ball_SetSideSpin(ball, Ball_GetSideSpin(ball) * 0.3f);
        s.hit = 1;
        // One bit for each part: 1 for the post at +z, 2 for the post at -z, 4 for the bar.
        s.hitKinds |= 1 << best;
        Ball_SetMotionChanged(ball);
        RecordContact(ball, P, 1.0f - g + g * t);
        g = g * t + (1.0f - g);
        MatchStats_AddBallEvent(best == 2 ? MATCHEVENT_HIT_BAR : MATCHEVENT_HIT_POST);
        excluded = best;
        B = ball->position;
    }
}

// The net's box grown by the radius, in mirrored coordinates. There is no lower limit on height.
bool InsideNet(const Vector4 &p, float r)
{
    return p.x > kPostX - r && p.x < kNetBack + r && p.y < kBarY + r && p.z > -kPostZ - r && p.z < kPostZ + r;
}

// A coordinate within r of a wall value is moved out to w +- r, on its own side.
void PushOutOfSlab(float *c, float w, float r)
{
    // With w 3.72 and r 0.1, 3.75 moves to 3.82 and 3.70 to 3.62. A value exactly on the wall goes
    // to the positive side.
    if (*c >= w && *c < w + r) *c = w + r;
    else if (*c > w - r && *c < w) *c = w - r;
}

// The sides, back and roof push, but not the plane of the goal mouth, which is open.
void PushOut(Vector4 *p, float r)
{
    if (!InsideNet(*p, r)) return;
    PushOutOfSlab(&p->z, -kPostZ, r);
    PushOutOfSlab(&p->z, kPostZ, r);
    PushOutOfSlab(&p->x, kNetBack, r);
    PushOutOfSlab(&p->y, kBarY, r);
}

float Axis(const Vector4 &p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
void SetAxis(Vector4 *p, int axis, float v) { (axis == 0 ? p->x : (axis == 1 ? p->y : p->z)) = v; }

// Works with the goal mirrored to positive x, so one table of walls serves both ends. Position and
// velocity are mirrored back at the end.
void Net(BallState *ball, float sign)
{
    const float r = Ball_GetRadius();
    const Vector4 S = MirrorX(s.start, sign);
    const Vector4 B = MirrorX(ball->position, sign);
    // False when both ends of the path lie beyond the same face of the net's box, since a straight
    // path cannot then reach it.
    const bool near = !(B.y > r + kBarY && S.y > r + kBarY) &&
                      !(std::fabs(B.x) < kPostX - r && std::fabs(S.x) < kPostX - r) &&
                      !(std::fabs(B.x) > kNetBack + r && std::fabs(S.x) > kNetBack + r) &&
                      !(std::fabs(B.z) > kPostZ + r && std::fabs(S.z) > kPostZ + r);
    if (!near) {
        ball->netWord = 0;
        return;
    }

    // Walls: sides z = -3.72 and +3.72, the roof y = 2.5, the back x = 54.435.
    struct Wall {
        int axis;
        float value;
    };
    // kRoof and kBack are indices into this table, so its order must stay in step with them.
    const Wall walls[4] = {{2, -kPostZ}, {2, kPostZ}, {1, kBarY}, {0, kNetBack}};
    constexpr int kRoof = 2, kBack = 3;

    Vector4 P0 = S, P1 = B, Vel = MirrorX(ball->velocity, sign);
    // Puts a start that touches a wall clearly on one side of it, as the side of the start decides
    // which face the ball meets.
    PushOut(&P0, r);
    Vector4 D{P1.x - P0.x, P1.y - P0.y, P1.z - P0.z, 0.0f};
    // The share of the frame still to run. A hit halfway is recorded at 0.5 and leaves 0.5;
    // another halfway through the rest is recorded at 0.75.
    float g = 1.0f;
    int excluded = -1;
    for (int pass = 0; pass < 4; ++pass) {
        const bool backInPlay = std::fabs(P0.z) <= kPostZ || std::fabs(P1.z) <= kPostZ;
        // A ball that starts above the roof and within its outline can only meet the roof first.
        const bool fromAbove = P0.y > kBarY && P0.x > kPostX && P0.x < kNetBack && std::fabs(P0.z) < kPostZ;
        int best = -1;
        float bestT = 0.0f;
        Vector4 bestQ{};
        for (int w = 0; w < 4; ++w) {
            if (w == excluded || (w == kBack && !backInPlay) || (fromAbove && w != kRoof)) continue;
            const float p0 = Axis(P0, walls[w].axis), p1 = Axis(P1, walls[w].axis), wv = walls[w].value;
            // No movement along the wall's axis means no crossing, and the divisions below would
            // be by zero.
            if (p0 == p1) continue;
            float t;
            // The walls stop the ball from either side, once its centre is r away. From 2 to 3
            // against 2.5 with r 0.1, t is (2.5 - 0.1 - 2) / 1 = 0.4.
            if (p0 > wv) {
                if (!(p1 < wv + r)) continue;
                t = (wv + r - p0) / (p1 - p0);
            } else {
                if (!(p1 > wv - r)) continue;
                t = (wv - r - p0) / (p1 - p0);
            }
            if (t < 0.0f || t > 1.0f) continue;
            Vector4 Q{P0.x + D.x * t, P0.y + D.y * t, P0.z + D.z * t, 1.0f};
            // The planes have no ends, so the contact point must also lie on the net itself, give
            // or take the radius and 0.01.
            if (Q.x < kPostX - r - 0.01f || Q.x > 54.445f + r || Q.y > 2.51f + r || std::fabs(Q.z) > 3.73f + r)
                continue;
            if (best < 0 || t < bestT) {
                best = w;
                bestT = t;
                bestQ = Q;
            }
        }
        if (best < 0) break;

        if (best == kRoof && Vel.y > -0.2f && Vel.y < 0.0f) {
            // A slow ball settles on the roof of the net.
            Vel.y = 0.0f;
            MatchStats_AddBallEvent(MATCHEVENT_BALL_IN_NET);
        }
        // The centre moved straight onto the wall, so the line between the two points is the
        // wall's normal for the reflection.
        Vector4 onWall = bestQ;
        SetAxis(&onWall, walls[best].axis, walls[best].value);
        const Vector4 contact = MirrorX(onWall, sign);
        RecordContact(ball, contact, 1.0f - g + g * bestT);
        Ball_SetMotionChanged(ball);
        const Vector4 impactVelocity = MirrorX(Vel, sign);
        if (s_hooks.netImpact) s_hooks.netImpact(&contact, &impactVelocity);
        Vector4 position, velocity;
        BodyCollision_Reflect(&bestQ, &onWall, bestT, &P0, &P1, &Vel, &position, &velocity, s.tuning[0]);
        Ball_SetSideSpin(ball, Ball_GetSideSpin(ball) * 0.1f);
        g *= 1.0f - bestT;
        // The next pass runs from this contact to the reflected end, without the wall just hit.
        P0 = bestQ;
        P1 = position;
        Vel = velocity;
        D = Vector4{P1.x - P0.x, P1.y - P0.y, P1.z - P0.z, 0.0f};
        MatchStats_AddBallEvent(MATCHEVENT_BALL_IN_NET);
        excluded = best;
    }
    // Runs even when no wall was hit, so a ball that ends its move within r of a wall is still
    // moved clear of it.
    PushOut(&P1, r);
    P1.w = 1.0f;
    ball->position = MirrorX(P1, sign);
    ball->velocity = MirrorX(Vel, sign);
}

} // namespace

// Restores both tuning values, undoing earlier GoalFrame_SetTuning calls. The stored start is left
// alone.
void GoalFrame_Init()
{
    s.tuning[0] = 0.1f;
    s.tuning[1] = 0.5f;
    s.hit = 0;
    s.hitKinds = 0;
}

void GoalFrame_FrameReset() { s.hitKinds = 0; }

void GoalFrame_StoreBallStart(const BallState *ball)
{
    // A null ball keeps the start stored before.
    if (ball) s.start = ball->position;
}

int GoalFrame_IsActive()
{
    if (SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == RESTART_KEEPER_HOLDS) return 0;
    // During a stoppage, possession by the man in slot 0, the goalkeeper, is enough to switch the
    // goal off.
    if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE) {
        const Footballer *holder = Possession_GetHolder();
        if (holder && Footballer_GetSlot(holder) == 0) return 0;
    }
    if (MatchEntities_IsKeeperHolding()) return 0;
    return 1;
}

void GoalFrame_Test(BallState *ball)
{
    // Cleared before the early returns, so a hit from an earlier frame cannot be reported again.
    s.hit = 0;
    if (!ball) return;
    // The end of the pitch is chosen from where the ball is after its move. An x of exactly 0
    // takes the goal at negative x.
    const float sign = ball->position.x > 0.0f ? 1.0f : -1.0f;
    if (!GoalFrame_IsActive()) return;
    PostsAndBar(ball, sign);
    Net(ball, sign);
}

int GoalFrame_WasHitThisFrame() { return s.hit; }

float GoalFrame_GetTuning(int index) { return index == 0 || index == 1 ? s.tuning[index] : 0.0f; }

void GoalFrame_SetTuning(int index, float value)
{
    if (index == 0 || index == 1) s.tuning[index] = value;
}
