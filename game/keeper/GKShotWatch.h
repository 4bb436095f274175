// The shot watch: when an opponent starts a shooting animation, the
// defending team's watch records the kick his action chain is about to make
// and predicts the ball's flight from the kick point, so the keeper can
// react before the ball leaves the shooter's foot. While that prediction is
// valid the keeper modules read it in place of the ordinary ball path.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/BallTypes.h"
#include "game/match/MatchEntities.h"

#include <cstdint>

constexpr int GKSHOTWATCH_PATH_STEPS = 36;

enum GKShotWatchState : int32_t {
    GKSHOTWATCH_IDLE = 0,
    GKSHOTWATCH_ANNOUNCED = 1, // shot set up, prediction pending
    GKSHOTWATCH_WAITING = 2,   // waiting for the kick
};

// One defending team's watch.
struct GKShotWatchRecord {
    int32_t state;
    KickParams kick; // the shooter's kick; its ground word stored as 0
    int32_t dropRowA; // set: the planner drops its candidate A (0 when a shot is announced)
    Vector4 kickPoint;      // the ball at the shooter's first contact, at the shot's contact height
    float contactFraction;  // fractional part of the contact time in frames
    uint64_t kickTick;      // now + the frames to contact, rounded up
    ManRef shooter;
};

// Match start: states cleared, initialised flag set.
void GKShotWatch_Init();
// Module reset: clears the initialised flag.
void GKShotWatch_Reset();
// Both states idle and the path invalid (per-man module tick, restarts).
void GKShotWatch_ResetAll();
// One team idle and the path invalid (the aftertouch).
void GKShotWatch_ResetTeam(int team);
// A shooter's action plan is set up with a shooting move: the other team's
// watch announces it when idle and the move's animation qualifies.
struct Footballer;
struct ActionPlan;
void GKShotWatch_OnShot(const Footballer *shooter, int moveId, const ActionPlan *plan);
// Per frame, first of the keeper modules: predicts announced shots.
void GKShotWatch_Update();
// Per frame, after the planner: announced becomes waiting; waiting ends at
// the kick tick or when the shooter no longer has the ball.
void GKShotWatch_Expire();
// The ball step's hook: nothing to do.
void GKShotWatch_BallStep();

// 1 when the team's watch is announced or waiting.
int GKShotWatch_IsWatching(int team);
// 1 when either team's watch is announced.
int GKShotWatch_AnyAnnounced();
// The predicted ball at a step: from the shot path when the watch is
// enabled and its path valid (steps clamped into it), else from the ball
// path.
Vector4 GKShotWatch_GetPathPoint(int step);
Vector4 GKShotWatch_GetPathVelocity(int step);
float GKShotWatch_GetPathSpeed(int step);
// The team's kick point (the origin for a bad team).
Vector4 GKShotWatch_GetKickPoint(int team);
// The team's record; null for a bad team.
const GKShotWatchRecord *GKShotWatch_GetRecord(int team);
int GKShotWatch_GetState(int team);
int GKShotWatch_IsPathValid();
// Invalidates the predicted shot path: the planner reads the ball path again.
void GKShotWatch_ClearPath();
// The team's drop-row-A word (0 for a bad team).
int GKShotWatch_GetDropRowA(int team);
void GKShotWatch_SetDropRowA(int team, int value);
int GKShotWatch_IsInitialised();
// The module's enable word (1 at start).
void GKShotWatch_SetEnabled(int on);
int GKShotWatch_IsEnabled();
