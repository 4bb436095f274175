/*
 * Stores net impacts in a two-slot ring, written at the running count modulo the ring size.
 */
#include "game/world/GoalNet.h"

#include "Core/math/MathFunctions.h"

namespace {
struct Impact {
    Vector4 point, velocity;
};
Impact s_impacts[GOALNET_IMPACTS];
int s_count;
} // namespace

void GoalNet_AddImpact(const Vector4 *point, const Vector4 *velocity)
{
    if (!point || !velocity) return;
    // Counts 0, 1 and 2 go to slots 0, 1 and 0, so the third impact replaces the first.
    s_impacts[s_count % GOALNET_IMPACTS] = Impact{*point, *velocity};
    ++s_count;
}

int GoalNet_GetImpactCount() { return s_count; }
void GoalNet_Reset() { s_count = 0; }
