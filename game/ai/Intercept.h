// Ball interception over the predicted path. Once per frame (the rules step)
// every active footballer is rated with the earliest step of the ball's
// predicted path at which he could be there to play it, and the results are
// condensed for the AI schedule and the action update: the earliest step of
// all, how many men share it, each team's best man, and whether the ball is
// playable low along its path.
//
// Steps 0..127 are the path's points (the ball after that many frames);
// 128..383 stand for the ball extrapolated beyond the path's last step
// through the flight table (FlightTable.h).
#pragma once
#include "Core/math/MathFunctions.h"

struct Footballer;

constexpr int INTERCEPT_PATH_STEPS = 128;
constexpr int INTERCEPT_LAST_STEP = 383;  // the farthest step rated
constexpr int INTERCEPT_NO_STEP = 385;    // nobody rated
constexpr int INTERCEPT_LIST_CAPACITY = 384;

// A ball to extrapolate: position, velocity (metres per frame), sidespin
// (radians per frame) and the time ahead in frames.
struct InterceptBall {
    Vector4 position;
    Vector4 velocity;
    float spin;
    float frames;
};

// Match init (and a restart in place): results cleared, the module enabled.
void Intercept_Init();
void Intercept_Restart();
// Reset-all: the module disabled; its updates leave the results as they are.
void Intercept_Reset();
// Builds the candidate list from the predicted path, then rates every active
// man, storing his step in his footballer record.
void Intercept_Update();

// The squared time, in frames, that the man needs to reach the ball at a
// step: squared ground distance over the squared reach speed per frame (the
// heading module's tuning value 2). He can be there when (step + 1)^2 is at
// least this.
float Intercept_TimeToStep(int step, const Footballer *man);
// The rating of one man against the current candidate list: his step (383
// when nothing is reachable), and his position in the list (-1 for an empty
// list) when outPosition is given.
int Intercept_Search(const Footballer *man, int *outPosition);
// Where a ball will be: extrapolated through the flight table after its own
// time (its position when it has no horizontal velocity).
void Intercept_Extrapolate(const InterceptBall *ball, Vector4 *out);
// The ball at the path's last step, with its sidespin, to be extrapolated to
// a later step (frames = step - last step).
void Intercept_LastStepBall(InterceptBall *out, int step);
// The point of a step: the path's point when pathFlag is set and the step
// lies in the path (0..127), else the extrapolation of `ball`.
void Intercept_PathPoint(Vector4 *out, const InterceptBall *ball, int pathFlag, int step);

// 1.45 m: the highest ball the candidate list counts as playable.
float Intercept_GetPlayableHeight();

// The results of the last update.
int Intercept_GetBestStep();                // INTERCEPT_NO_STEP when nobody was rated
int Intercept_GetTieCount();                // men rated with the best step
int Intercept_GetAfterGap();                // 1: the ball drops into reach at the best step
int Intercept_GetTeamBestStep(int team);    // INTERCEPT_NO_STEP when none
int Intercept_GetTeamBestSlot(int team);    // -1 when none
int Intercept_IsInPath();                   // the best step lies in the path (< 128)
int Intercept_IsLowInPath();                // the first candidate lies in the path
int Intercept_HasLongLowRun();              // the path ends on a long playable run
int Intercept_IsLowWholePath();             // every step of the path is playable
// The candidate list: its length and its step at a position (-1 outside).
int Intercept_GetCandidateCount();
int Intercept_GetCandidate(int position);
