// A match through the real game frame with controller port 0 on side 0 and a
// scripted pad: the man given the ball pushes toward a mate and passes.
#include "game/characters/FootballerAnim.h"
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
#include <gtest/gtest.h>

namespace {

// Presses the stick direction (of 8) whose world direction lies nearest (dx, dz).
void Steer(float dx, float dz)
{
    static const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int best = 0;
    float bestDot = -1e9f;
    for (int i = 0; i < 8; i++) {
        float ex, ey;
        PadInput_RotateForCamera((float)dirs[i][0], (float)dirs[i][1], &ex, &ey);
        const float d = (ex * dx - ey * dz) / std::sqrt(ex * ex + ey * ey);
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    if (dirs[best][0] > 0) ScriptedPads_Press(0, 1);
    if (dirs[best][0] < 0) ScriptedPads_Press(0, 0);
    if (dirs[best][1] > 0) ScriptedPads_Press(0, 3);
    if (dirs[best][1] < 0) ScriptedPads_Press(0, 2);
}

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
            // The ball at the port's man's feet once play is on.
            if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY || SetPieceState_IsInProgress() || frame <= 30) return;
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

} // namespace
