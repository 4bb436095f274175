// Positioning targets: once a frame every man's shape spot becomes the point
// an off-ball man walks to when nothing more specific claims him. Attackers
// are held back from deep offside spots, both teams' depth is frozen while
// the side in possession carries the ball back into its own half, the
// keepers take the keeper positioning target, and team-mates keep clear of
// the man on the ball.
#pragma once
#include "Core/math/MathFunctions.h"

// x beyond which (toward either goal) a held ball counts as deep in the
// holder's own half: 5 m from the halfway line.
constexpr float kTeamPositionFreezeZone = 47.46f;
// An offside spot further than this beyond the line is pulled back to it.
constexpr float kTeamPositionOffsidePullBack = 5.0f;

// Men counts refreshed; targets, last free targets and the last ball to
// (0,0,0,1); freeze off.
void TeamPosition_Init();
// As init, but the targets are kept.
void TeamPosition_ResetForRestart();
// Per frame, right after the shape spots.
void TeamPosition_Update();
// The man's target; (0,0,0,1) for a team or man out of range.
void TeamPosition_GetTarget(Vector4 *out, int team, int man);

// A man holds the ball, which lies in the holder's own half more than 5 m
// from the halfway line.
int TeamPosition_IsHeldInOwnHalf(const Vector4 *position);
// One outfield man's target from his spot (freeze, offside pull-back,
// keep-away).
void TeamPosition_UpdateMan(int man, int team, int attackSign);
// 1 while the depth freeze holds.
int TeamPosition_IsFrozen();
