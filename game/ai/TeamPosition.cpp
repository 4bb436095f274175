/*
 * Turns shape spots into walking targets for both teams. Each frame TeamPosition_Update compares
 * the ball's present and last position to start or end the depth freeze, then takes man 0 from the
 * keeper code and the other men through TeamPosition_UpdateMan. That method records the last
 * target computed without a freeze, which supplies the depth while one holds. The spots must
 * already be current when the update runs, since they are read here and not computed.
 */
#include "game/ai/TeamPosition.h"

#include "game/ai/RunTarget.h"
#include "game/ai/TeamShape.h"
#include "game/keeper/GKPosition.h"
#include "game/match/BallTypes.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/rules/Offside.h"

namespace {

constexpr float kHalfLength = 52.46f;
constexpr Vector4 kIdle{0.0f, 0.0f, 0.0f, 1.0f};

struct State {
    Vector4 target[2][11];
    Vector4 lastFree[2][11];
    int haveFree[2][11]; // a free target was computed since the reset
    Vector4 lastBall;
    int haveLastBall; // a frame has run since the reset
    int freeze;
    int men[2];
};
State s = [] {
    State st{};
    for (int t = 0; t < 2; t++) {
        st.men[t] = 11;
        for (int m = 0; m < 11; m++) st.target[t][m] = st.lastFree[t][m] = kIdle;
    }
    st.lastBall = kIdle;
    return st;
}();

bool Valid(int team, int man) { return team >= 0 && team < 2 && man >= 0 && man < 11; }

void RefreshCounts()
{
    for (int t = 0; t < 2; t++) {
        const int n = MatchEntities_GetMenCount(t);
        // Held to 0..11 because the count bounds the loop over the target arrays in
        // TeamPosition_Update.
        s.men[t] = n < 0 ? 0 : (n > 11 ? 11 : n);
    }
}

void ResetKeepingTargets()
{
    RefreshCounts();
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) {
            s.lastFree[t][m] = kIdle;
            s.haveFree[t][m] = 0;
        }
    s.lastBall = kIdle;
    s.haveLastBall = 0;
    s.freeze = 0;
}

} // namespace

void TeamPosition_Init()
{
    ResetKeepingTargets();
    for (auto &team : s.target)
        for (Vector4 &v : team) v = kIdle;
}

void TeamPosition_ResetForRestart() { ResetKeepingTargets(); }

int TeamPosition_IsHeldInOwnHalf(const Vector4 *position)
{
    if (!position || !Possession_HasHolder()) return 0;
    const int sign = MatchEntities_GetAttackSign(Possession_GetTeam());
    const float edge = kTeamPositionFreezeZone - kHalfLength; // -5
    if (sign > 0) return position->x < edge ? 1 : 0;
    return position->x > -edge ? 1 : 0;
}

void TeamPosition_UpdateMan(int man, int team, int attackSign)
{
    if (!Valid(team, man)) return;
    Vector4 spot;
    TeamShape_GetManSpot(&spot, team, man);
    spot.w = 1.0f;
    Vector4 &last = s.lastFree[team][man];
    // A man with no free target since the reset has no depth to keep: he
    // takes his spot as if there were no freeze.
    if (s.freeze && s.haveFree[team][man]) {
        // Depth comes from the last free target, width from the new spot, so men still shift
        // sideways with the play. The keep-clear step works on a copy; if its result went into
        // last, its shifts could add up frame after frame.
        Vector4 t{last.x, last.y, spot.z, last.w};
        last.z = spot.z;
        RunTarget_KeepClearOfHolder(team, &t);
        s.target[team][man] = t;
        return;
    }
    if (Offside_IsInOffsidePosition(team, man)) {
        const float line = Offside_GetLineX(team);
        // Measured along the attack direction: attacking +x with the line at 30, a spot at 36 is 6
        // beyond and moves to 30, one at 34 stays.
        const float beyond = (spot.x - line) * (attackSign < 0 ? -1.0f : 1.0f);
        if (beyond > kTeamPositionOffsidePullBack) spot.x = line;
    }
    RunTarget_KeepClearOfHolder(team, &spot);
    s.target[team][man] = spot;
    last = spot;
    s.haveFree[team][man] = 1;
}

void TeamPosition_Update()
{
    const BallState *ball = MatchEntities_GetBall();
    const Vector4 now = ball ? ball->position : kIdle;
    const int isNow = TeamPosition_IsHeldInOwnHalf(&now);
    // The first frame after a reset has no last ball to cross from: without
    // a last free target either, a freeze begun then would send every man
    // to the halfway line.
    const int was = s.haveLastBall ? TeamPosition_IsHeldInOwnHalf(&s.lastBall) : isNow;
    s.lastBall = now;
    s.haveLastBall = 1;
    // Both tests use the present holder, so a change of possession alone does not look like a
    // crossing; the ball has to move over the edge.
    if (isNow && !was) s.freeze = 1;
    if (was && !isNow) s.freeze = 0;
    if (!Possession_HasHolder()) s.freeze = 0;
    for (int t = 0; t < 2; t++) {
        const int sign = MatchEntities_GetAttackSign(t);
        for (int m = 0; m < s.men[t]; m++) {
            if (m == 0) {
                GKPosition_GetTarget(&s.target[t][0], t);
            } else {
                TeamPosition_UpdateMan(m, t, sign);
            }
        }
    }
}

void TeamPosition_GetTarget(Vector4 *out, int team, int man)
{
    if (!out) return;
    *out = Valid(team, man) ? s.target[team][man] : kIdle;
}

int TeamPosition_IsFrozen() { return s.freeze; }
