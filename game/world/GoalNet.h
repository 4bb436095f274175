// Stands in for the goal nets' drawing until it is built: it keeps the last
// two impacts the ball made on a net (at most two deform at once).
#pragma once

struct Vector4;

constexpr int GOALNET_IMPACTS = 2;

// Starts a net deformation at the point; the oldest of two is replaced.
void GoalNet_AddImpact(const Vector4 *point, const Vector4 *velocity);
// Impacts started since the match began (for the drawing's and tests' sake).
int GoalNet_GetImpactCount();
void GoalNet_Reset();
