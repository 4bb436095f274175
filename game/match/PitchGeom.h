// The pitch's fixed measurements (metres; x along the pitch, z across, the
// centre spot at the origin) and the position tests asked about them. An end
// is named by a sign: +1 the goal at +x, -1 the goal at -x.
#pragma once
#include "Core/math/MathFunctions.h"

constexpr float PITCHGEOM_GOAL_LINE_X = 52.46f;
constexpr float PITCHGEOM_TOUCH_LINE_Z = 34.8025f;
constexpr float PITCHGEOM_POST_Z = 3.72f;
constexpr float PITCHGEOM_PENALTY_AREA_Z = 20.22f;
constexpr float PITCHGEOM_PENALTY_AREA_X = 35.83f;
constexpr float PITCHGEOM_GOAL_MOUTH_Z = 18.44f;
constexpr float PITCHGEOM_PLAY_AREA_X = 54.46f;
constexpr float PITCHGEOM_PLAY_AREA_Z = 35.8025f;
constexpr float PITCHGEOM_NET_DEPTH_X = 55.46f;

// Fills the goal-post table (match init): (-52.46, 0, 3.72), (-52.46, 0,
// -3.72), (52.46, 0, 3.72), (52.46, 0, -3.72), w = 0.
void PitchGeom_InitPosts();
// A post of the table: the -x goal only when sign is exactly -1; z = +3.72
// for side 1, else -3.72.
const Vector4 *PitchGeom_GetGoalPost(int sign, int side);
// 1 when |x| <= 52.46 and |z| <= 34.8025 (the lines belong to the pitch).
int PitchGeom_IsInsidePitch(const Vector4 *position);
// 1 when `position` lies on the own-goal side of `from` for a side attacking
// with `attackSign`: the vector from `from` to it has a positive component
// along the direction from `from` to the centre of that side's own goal.
int PitchGeom_IsBackTowardGoal(const Vector4 *from, const Vector4 *position, int attackSign);
// 1 when |z| <= 20.22 and |x| >= 35.83 (either end).
int PitchGeom_IsInPenaltyArea(const Vector4 *position);
// As above at the end of the sign (sign 0 gives 0).
int PitchGeom_IsInPenaltyAreaAt(const Vector4 *position, int sign);
// Distance (x, y, z) to the nearest point of the goal line's stretch
// |z| <= 18.44 at that end (negative sign: -x end, else +x end).
float PitchGeom_DistanceToGoalMouth(const Vector4 *position, int sign);
// |x + 52.46| for sign < 0, else |52.46 - x|.
float PitchGeom_DistanceToGoalLine(float x, int sign);
// The same for the opposite end.
float PitchGeom_DistanceToOtherGoalLine(float x, int sign);
// (x, 0, z, 1): x = -52.46 for corners 0 and 2, z = +34.8025 for corners 0
// and 1, the positive values for any other number.
Vector4 *PitchGeom_GetCornerPoint(Vector4 *out, int corner);
// 1 beyond the play area: |x| > 55.46 within the goal width (|z| < 3.72),
// else |x| > 54.46 or |z| > 35.8025.
int PitchGeom_IsOutsidePlayArea(const Vector4 *position);

// 1 when `point` lies further toward the goal at x = -sign x 52.46 than
// `position`, measured along the (binary-angle quantised) ground direction
// from `position` to the goal centre; else 0.
int PitchGeom_IsAheadTowardGoal(const Vector4 *position, const Vector4 *point, int sign);
