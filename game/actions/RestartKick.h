// The set-piece taker's restart kicks to a team-mate chosen by distance: the
// long kick, the goal throw and the restart pass. Each fills a kick and
// records the receiver for the possession code.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

struct ActionPlan;
struct BallState;
struct Footballer;
struct KickMateGeometry;
struct KickParams;

void RestartKick_Init();

// The long kick band by index (0 inner distance 52.09, 1 reach 62.09, 2 cone
// 45 degrees in radians); 0 / refused (1) for another index.
float RestartKick_GetBand(int i);
int RestartKick_SetBand(int i, float value);
// The long kick, the goal throw and the restart pass (kick class 4). Each
// returns the receiver's slot, -1 without one.
int RestartKick_LongKick(ActionPlan *plan, BallState *ball, Footballer *taker);
int RestartKick_GoalThrow(ActionPlan *plan, Footballer *taker, const Vector4 *takerPosition);
int RestartKick_Pass(KickParams *out, ManRef *receiver, Footballer *taker);
// The length (metres) the last restart kick was struck for.
float RestartKick_GetLength();
// The group of a mate by his distance as a fraction of 36.9 m: 0 below
// 0.4336, 1 below 0.5962, else 2.
int RestartKick_GoalThrowGroupOf(float fraction);
// The candidate's distance (or value x reach without one), at least 20 and
// at most the reach.
float RestartKick_ClampThrowLength(int candidate, const KickMateGeometry *g, float value, float reach);
// The angle to the candidate, or the sector's without one.
float RestartKick_MateAngle(int candidate, const KickMateGeometry *g, int sector);
// Wanted restart-pass timing: the lead over the planar length of pass
// animation 929 times its frame count; 0 when that is missing or still.
float RestartKick_PassTiming(float lead);
