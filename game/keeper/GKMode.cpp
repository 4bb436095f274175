/*
 * Turns each team's keeper situation into one stored mode, and answers whether team mates block
 * the keeper's way to the ball. GKMode_UpdateAll passes the record from GKIntercept_GetRecord to
 * GKMode_Decide as both arguments and keeps the result until the next update or reset. The
 * clear-path test reads positions directly and does not depend on the stored modes.
 */
#include "game/keeper/GKMode.h"

#include "game/actions/ManFlags.h"
#include "game/keeper/GKIntercept.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/Geom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {
int s_mode[2] = {GKMODE_NONE, GKMODE_NONE};
int s_initialised;
int s_debug;
} // namespace

void GKMode_ResetAll() { s_mode[0] = s_mode[1] = GKMODE_NONE; }
void GKMode_ResetAllCopy() { GKMode_ResetAll(); }
void GKMode_Hook() {}

void GKMode_Init()
{
    GKMode_ResetAll();
    s_debug = 0;
    s_initialised = 1;
}
void GKMode_Reset() { s_initialised = 0; }
void GKMode_OnRestart() { GKMode_ResetAll(); }
int GKMode_IsInitialised() { return s_initialised; }
void GKMode_SetDebugValue(int value) { s_debug = value; }
int GKMode_GetDebugValue() { return s_debug; }

int GKMode_IsNearGoalShot(const KeeperSituation *r)
{
    if (!r) return 0;
    if (r->goalAreaCode == GKGOALAREA_GOAL_LINE) return 1;
    return (r->goalAreaCode == GKGOALAREA_NEAR_GOAL || r->goalAreaCode == GKGOALAREA_BOX) &&
           r->keeperBeatsTeamMates && r->keeperBeatsOpponents;
}

int GKMode_Decide(const KeeperSituation *f, const KeeperSituation *r)
{
    if (!f || !r) return GKMODE_NONE;
    const int nearGoal = GKMode_IsNearGoalShot(r);
    int mode = f->ballHeld ? GKMODE_HELD : GKMODE_NONE;
    bool fallBack = false;
    // Being in the penalty area is enough for GKMODE_APPROACH even when wide, unless the point is
    // in the wedge as well.
    if (f->opponentHolds && ((!f->inWideOwnEnd && f->inApproachWedge) || f->inOwnPenaltyArea)) {
        mode = GKMODE_APPROACH;
        if (f->inWideOwnEnd && f->inApproachWedge) mode = GKMODE_WIDE_WEDGE;
    } else if (f->inWideOwnEnd) {
        if (!f->inApproachWedge) mode = GKMODE_WIDE;
        else mode = GKMODE_WIDE_WEDGE;
    } else {
        // The goal-area code decides only from here, and only for a ball nobody holds; a held ball
        // keeps GKMODE_HELD.
        fallBack = true;
    }
    if (fallBack && mode == GKMODE_NONE)
        mode = r->goalAreaCode == GKGOALAREA_NONE ? GKMODE_LOOSE_AWAY : nearGoal ? GKMODE_NEAR_GOAL : GKMODE_WIDE_WEDGE;
    // Tested last, so that stopped play overrides every choice above.
    if (f->phaseState == GKMODE_PHASE_STOPPED) mode = GKMODE_STOPPED;
    return mode;
}

void GKMode_UpdateAll()
{
    for (int t = 0; t < 2; t++) {
        const KeeperSituation *r = GKIntercept_GetRecord(t);
        s_mode[t] = r ? GKMode_Decide(r, r) : GKMODE_NONE;
    }
}
void GKMode_Update() { GKMode_UpdateAll(); }

int GKMode_Get(int team) { return team == 0 || team == 1 ? s_mode[team] : GKMODE_NONE; }

int GKMode_IsPathToBallClear(int team)
{
    if (team != 0 && team != 1) return 1;
    if (!Possession_HasTeamPossession() || Possession_GetTeam() == team) return 1;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return 1;
    Vector4 k;
    MatchEntities_GetManPosition(&k, team, 0);
    const Vector4 b = ball->position;
    const float dx = b.x - k.x, dz = b.z - k.z;
    // The triangle shrinks with the distance: a ball 10 m away gives 0.5, so the far corners lie
    // 10 m out and 3.5 m to each side.
    const float s = fminf(1.0f, sqrtf(dx * dx + dz * dz) * GKMODE_PATH_SCALE);
    const float a = atan2f(dz, dx);
    const float c = cosf(a), sn = sinf(a);
    const float cx = GKMODE_PATH_LENGTH * s, cz = GKMODE_PATH_HALF_WIDTH * s;
    const Vector4 c1{k.x + cx * c - cz * sn, 0, k.z + cx * sn + cz * c, 1};
    const Vector4 c2{k.x + cx * c + cz * sn, 0, k.z + cx * sn - cz * c, 1};
    // Slot 0 is the keeper, who stands at the triangle's own corner, so the search starts at 1.
    for (int slot = 1; slot <= 10; slot++) {
        if (!MatchEntities_IsManActive(team, slot)) continue;
        Vector4 p;
        MatchEntities_GetManPosition(&p, team, slot);
        if (Geom_IsPointInTriangle(&k, &p, &c1, &c2)) return 0;
        const float mx = p.x - b.x, mz = p.z - b.z;
        if (mx * mx + mz * mz < GKMODE_PATH_BALL_RADIUS * GKMODE_PATH_BALL_RADIUS) return 0;
    }
    return 1;
}

void GKMode_SetKeeperFlags(int team, int on)
{
    for (int flag : GKMODE_KEEPER_FLAGS) ManFlags_Set(team, 0, flag, on);
}
