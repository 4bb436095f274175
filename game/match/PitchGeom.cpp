/*
 * Answers position questions against the fixed pitch measurements and hands out the four goal
 * posts. Apart from the post table, which only PitchGeom_GetGoalPost reads, the functions depend
 * on nothing but their arguments and the constants, so they need no order of calls. In the two
 * direction tests the sign is the side's attacking direction and is negated to find the goal;
 * elsewhere it names the end itself.
 */
#include "game/match/PitchGeom.h"

#include <cmath>

namespace {

// Filled again at every match init; the start values make the table valid
// before the first match too.
Vector4 s_posts[4] = {
    {-PITCHGEOM_GOAL_LINE_X, 0.0f, PITCHGEOM_POST_Z, 0.0f},
    {-PITCHGEOM_GOAL_LINE_X, 0.0f, -PITCHGEOM_POST_Z, 0.0f},
    {PITCHGEOM_GOAL_LINE_X, 0.0f, PITCHGEOM_POST_Z, 0.0f},
    {PITCHGEOM_GOAL_LINE_X, 0.0f, -PITCHGEOM_POST_Z, 0.0f},
};

} // namespace

void PitchGeom_InitPosts()
{
    MathFunctions_Vector4Set(&s_posts[0], -PITCHGEOM_GOAL_LINE_X, 0.0f, PITCHGEOM_POST_Z, 0.0f);
    MathFunctions_Vector4Set(&s_posts[1], -PITCHGEOM_GOAL_LINE_X, 0.0f, -PITCHGEOM_POST_Z, 0.0f);
    MathFunctions_Vector4Set(&s_posts[2], PITCHGEOM_GOAL_LINE_X, 0.0f, PITCHGEOM_POST_Z, 0.0f);
    MathFunctions_Vector4Set(&s_posts[3], PITCHGEOM_GOAL_LINE_X, 0.0f, -PITCHGEOM_POST_Z, 0.0f);
}

const Vector4 *PitchGeom_GetGoalPost(int sign, int side)
{
    // The sign picks the pair and the side the post within it: sign -1, side 1 gives 0 and sign 1,
    // side 0 gives 2 + 1 = 3, so no input leaves the table.
    int index = (sign == -1 ? 0 : 2) + (side == 1 ? 0 : 1);
    return &s_posts[index];
}

int PitchGeom_IsInsidePitch(const Vector4 *position)
{
    return (std::fabs(position->x) <= PITCHGEOM_GOAL_LINE_X && std::fabs(position->z) <= PITCHGEOM_TOUCH_LINE_Z) ? 1
                                                                                                                : 0;
}

int PitchGeom_IsInPenaltyArea(const Vector4 *position)
{
    // Taking |x| folds both ends into one test. There is no outer limit on x, so a point behind
    // the goal line counts too.
    return (std::fabs(position->z) <= PITCHGEOM_PENALTY_AREA_Z && std::fabs(position->x) >= PITCHGEOM_PENALTY_AREA_X)
               ? 1
               : 0;
}

int PitchGeom_IsInPenaltyAreaAt(const Vector4 *position, int sign)
{
    if (!PitchGeom_IsInPenaltyArea(position)) return 0;
    if (sign > 0) return position->x > 0.0f ? 1 : 0;
    if (sign < 0) return position->x < 0.0f ? 1 : 0;
    return 0;
}

float PitchGeom_DistanceToGoalMouth(const Vector4 *position, int sign)
{
    float gx = sign < 0 ? -PITCHGEOM_GOAL_LINE_X : PITCHGEOM_GOAL_LINE_X;
    float z = position->z;
    if (std::fabs(z) > PITCHGEOM_GOAL_MOUTH_Z) z = z < 0.0f ? -PITCHGEOM_GOAL_MOUTH_Z : PITCHGEOM_GOAL_MOUTH_Z;
    float dx = position->x - gx, dy = position->y, dz = position->z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float PitchGeom_DistanceToGoalLine(float x, int sign)
{
    return sign < 0 ? std::fabs(x + PITCHGEOM_GOAL_LINE_X) : std::fabs(PITCHGEOM_GOAL_LINE_X - x);
}

float PitchGeom_DistanceToOtherGoalLine(float x, int sign)
{
    return sign > 0 ? std::fabs(x + PITCHGEOM_GOAL_LINE_X) : std::fabs(PITCHGEOM_GOAL_LINE_X - x);
}

Vector4 *PitchGeom_GetCornerPoint(Vector4 *out, int corner)
{
    float x = (corner == 0 || corner == 2) ? -PITCHGEOM_GOAL_LINE_X : PITCHGEOM_GOAL_LINE_X;
    float z = (corner == 0 || corner == 1) ? PITCHGEOM_TOUCH_LINE_Z : -PITCHGEOM_TOUCH_LINE_Z;
    return MathFunctions_Vector4Set(out, x, 0.0f, z, 1.0f);
}

int PitchGeom_IsOutsidePlayArea(const Vector4 *position)
{
    float ax = std::fabs(position->x), az = std::fabs(position->z);
    // Behind the goal the limit is a metre further out: x = 55 is inside at z = 0 but outside at z
    // = 10.
    if (az < PITCHGEOM_POST_Z) return ax > PITCHGEOM_NET_DEPTH_X ? 1 : 0;
    return (ax > PITCHGEOM_PLAY_AREA_X || az > PITCHGEOM_PLAY_AREA_Z) ? 1 : 0;
}

int PitchGeom_IsAheadTowardGoal(const Vector4 *position, const Vector4 *point, int sign)
{
    const float gx = -static_cast<float>(sign) * PITCHGEOM_GOAL_LINE_X;
    const double turn = 6.283185307179586;
    const float a = std::atan2(0.0f - position->z, gx - position->x);
    // Through the 32-bit binary angle (2^24 steps per turn, shifted by 8),
    // as every ground direction of the match is.
    const int64_t steps = static_cast<int64_t>(static_cast<double>(a) / turn * 16777216.0);
    // Shifting as unsigned lets the angle wrap: half a turn, 2^23 steps, becomes -2^31, which is
    // the same direction.
    const int32_t binary = static_cast<int32_t>(static_cast<uint32_t>(steps) << 8);
    const float q = static_cast<float>(binary * (turn / 4294967296.0));
    // Row vector times the rotation about the vertical axis: the goal
    // direction lands on +x.
    const float vx = position->x - point->x, vz = position->z - point->z;
    // From the centre spot with sign -1 the goal is at +x and q is 0, so a point 10 m ahead gives
    // rx = -10 and the answer 1.
    const float rx = vx * std::cos(q) + vz * std::sin(q);
    return rx < 0.0f ? 1 : 0;
}

int PitchGeom_IsBackTowardGoal(const Vector4 *from, const Vector4 *position, int attackSign)
{
    if (!from || !position) return 0;
    const float goalX = -(float)attackSign * PITCHGEOM_GOAL_LINE_X;
    const float toGoalX = goalX - from->x, toGoalZ = -from->z;
    const float toX = position->x - from->x, toZ = position->z - from->z;
    // From x = 10 with attackSign 1 the goal vector is -62.46; a point at x = 5 gives -5, and the
    // product 312.3 answers 1. A point exactly square to the goal direction gives 0.
    return toGoalX * toX + toGoalZ * toZ > 0.0f ? 1 : 0;
}
