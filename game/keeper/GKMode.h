// Keeper mode: per team, which positioning rule applies this frame, chosen
// from the team's keeper situation (where the ball will be contested and
// who gets there first).
#pragma once

struct KeeperSituation;

// The keeper modes and the target each selects in positioning.
enum GKModeValue : int {
    GKMODE_HELD = 0,         // a man holds the ball: cover line, projected
    GKMODE_WIDE = 1,         // wide in the own end, outside the wedge: cover point
    GKMODE_APPROACH = 2,     // an opponent holds it in the wedge or the area: arc point
    GKMODE_WIDE_WEDGE = 3,   // wide in the wedge, or a near ball he does not win: cover line
    GKMODE_NEAR_GOAL = 4,    // loose ball near the goal that he wins: the ball point
    GKMODE_LOOSE_AWAY = 5,   // loose ball away from the goal area: cover line
    GKMODE_STOPPED = 6,      // play stopped: 4 m in front of the goal centre
    GKMODE_NONE = 7,         // from a restart until the next update: pitch centre
};

// The phase state that counts as play stopped.
constexpr int GKMODE_PHASE_STOPPED = 1;
// The man flags the engagement wish writes, in order (flag 4 twice).
constexpr int GKMODE_KEEPER_FLAGS[7] = {4, 2, 13, 4, 16, 20, 21};
// The clear-path triangle: corners (20, 0, +-7) scaled by min(1, 0.05 |D|);
// a team mate within 3 m of the ball blocks the path.
constexpr float GKMODE_PATH_LENGTH = 20.0f;
constexpr float GKMODE_PATH_HALF_WIDTH = 7.0f;
constexpr float GKMODE_PATH_SCALE = 0.05f;
constexpr float GKMODE_PATH_BALL_RADIUS = 3.0f;

void GKMode_Init();
void GKMode_Reset();
// A restart has just begun: every mode 7 until the next update.
void GKMode_OnRestart();
void GKMode_ResetAll();
void GKMode_ResetAllCopy();
void GKMode_Hook();
// Per frame, in the AI update after the situation records.
void GKMode_Update();
void GKMode_UpdateAll();
// The mode rule on a team's situation record (the flags are its first words).
int GKMode_Decide(const KeeperSituation *flags, const KeeperSituation *record);
// A loose ball in the goal-area strip, or nearer the goal where the keeper
// beats both teams to it.
int GKMode_IsNearGoalShot(const KeeperSituation *record);
// The team's mode; 7 for a bad team.
int GKMode_Get(int team);
void GKMode_SetDebugValue(int value);
int GKMode_GetDebugValue();
int GKMode_IsInitialised();
// 1 when no team mate stands in the triangle from the keeper toward the
// ball, nor within 3 m of it (always while nobody or his team holds it).
int GKMode_IsPathToBallClear(int team);
// The keeper's flags 4, 2, 13, 4, 16, 20, 21 to one value.
void GKMode_SetKeeperFlags(int team, int on);
