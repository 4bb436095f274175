// The per-frame action updates between the requesters and the executor: the
// per-man update turns pending codes into power-bar, play, run and keeper
// state; the per-team update posts what follows from a man's situation
// (recoveries, challenge reactions, idle turns, the walk back onto the
// pitch) and keeps a few per-team facts for the AI. Also the stick-rotation
// gesture that the shot aim and the power bar read.
#pragma once
#include "Core/math/MathFunctions.h"

struct Footballer;
struct ActionPlan;
struct ActionChain;

// The recovery animations by recovery kind: after a header or volley (2),
// after being slide-tackled (4), kind 5 (a mirrored and a plain form) and
// kind 6.
constexpr int ACTIONUPDATE_ANIM_HEADER_RECOVERY = 402;
constexpr int ACTIONUPDATE_ANIM_TACKLED_RECOVERY = 562;
constexpr int ACTIONUPDATE_ANIM_KIND5_RECOVERY_MIRRORED = 1146;
constexpr int ACTIONUPDATE_ANIM_KIND5_RECOVERY = 1147;
constexpr int ACTIONUPDATE_ANIM_KIND6_RECOVERY = 401;

// The cue flag the per-frame update raises from its possession and position
// tests (read by the crowd's reactions). Until those tests are built it is
// never raised: 0.
int ActionUpdate_GetCueFlag();

// Match-module init (state cleared, footballer flags loaded) and reset.
void ActionUpdate_Init();
void ActionUpdate_Reset();
// The three per-frame entries of the logic step, in this order.
void ActionUpdate_UpdateTeamActions();
void ActionUpdate_UpdateAll();
void ActionUpdate_UpdateTeams();

// Per-man steps of ActionUpdate_UpdateAll (a pending request's power-bar
// transitions, what an allowed request changes, the action transitions).
void ActionUpdate_PowerBarInput(Footballer *f);
void ActionUpdate_ApplyRequest(Footballer *f);
void ActionUpdate_ActionTransitions(Footballer *f);
// Per-team steps of ActionUpdate_UpdateAll.
void ActionUpdate_PowerBarRules(int team);
void ActionUpdate_ConsumeRequests(int team);
// The team's chasing word (run requests that ask for support).
int ActionUpdate_GetChasing(int team);
// The team's first-time shot stamp (match-clock ms, 0 none).
int ActionUpdate_GetFirstTimeShotStamp(int team);

// Recovery after a slide, header or tackle (executor of code 145): fills the
// plan, keeps the man out of selection as long as the recovery plays.
void ActionUpdate_Recover(ActionPlan *plan, Footballer *f, int anim);
// Recovery kind of the animation (-1 the current one): 0 none, 1 slide,
// 2 header or volley, 4, 5, 6 the tackle falls; mirrored from the man.
void ActionUpdate_ClassifyRecovery(const Footballer *f, int *kind, int *mirrored, int anim);
// Posts 145 when the current animation has property 21 and a recovery kind.
void ActionUpdate_CheckRecovery(Footballer *f);
// The turn animation of a slide's recovery, appended to the chain.
int ActionUpdate_RecoveryTurn(Footballer *f, ActionChain *chain);
// The animation length in ms of a selection lockout of the given seconds.
int ActionUpdate_RecoveryMs(float seconds);
void ActionUpdate_ApplyReaction(Footballer *f);
void ActionUpdate_IdleTurns(Footballer *f);
void ActionUpdate_BackOntoPitch(Footballer *f);
// The team's active man nearest the point (x-z); ties keep the lower slot.
// Not found: slot -1.
void ActionUpdate_FindNearestMan(int team, const Vector4 *point, int *found, int *slot, int onlyEligible);
int ActionUpdate_IsEligibleNearest(const Footballer *f);
int ActionUpdate_IsManPlaying(int team, int slot);
int ActionUpdate_GetHighBallFlag(int team);
int ActionUpdate_GetHighBallMan(int team);
int ActionUpdate_GetInterceptMan(int team);
// Step of the per-team update: each team's interception man. With an
// interception inside the predicted path, each team's man nearest the ball
// at its step; otherwise the interception module's own man of the team when
// his step lies in the path, else the team's man nearest the ball at step
// 383 (the path's last point until extrapolation exists).
void ActionUpdate_UpdateInterceptMen();
int ActionUpdate_GetReturnedToPasser();
int ActionUpdate_IsAnyOnBall();
// The predicted ball at a path step; steps past the path's end take its last
// point (0 and the ball itself when there is no path).
void ActionUpdate_PathPoint(int step, Vector4 *out);
// The one-two touch mode step (also part of ActionUpdate_UpdateTeams).
void ActionUpdate_UpdateOneTwo();

// The stick-rotation gesture of one watched pad.
struct ActionRotation {
    int done;
    int clockwise;
    int count;
    int lastSector;
    int startSector;
    int elapsed;
};
void ActionUpdate_WatchRotation(int padSlot);
void ActionUpdate_StopRotation();
int ActionUpdate_IsWatchedPad(int padSlot);
// Per frame for the watched pad: the movement stick and the four direction
// slots (left, right, up, down; 0 when not given).
void ActionUpdate_TrackRotation(const Vector4 *stick, const float *dirSlots);
// Reads the gesture and stops watching. The gesture reads the same for the
// rest of the frame; the next frame's `ActionUpdate_UpdateAll` clears it.
void ActionUpdate_ReadRotation(ActionRotation *out);
// A computer's gesture: the start sector read back is the direction's.
void ActionUpdate_RandomRotation(const Vector4 *direction);
