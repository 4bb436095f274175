// Where a Man's head turns to watch a target: the two turn angles of a
// target seen from the head.
#pragma once
#include "Core/math/MathFunctions.h"

// The angles of a target seen from the head: `a` turns about the up axis
// (half the angle, negative when the target lies to the up-axis' right of
// forward), `b` the elevation of the target above the level direction. A
// target on the head or straight above it gives 0 and 0.
void HeadTrack_TargetAngles(float *a, float *b, const Vector4 *target, const Vector4 *head, const Vector4 *forward,
                            const Vector4 *up, const Vector4 *side);

// Thin wrappers kept for callers that want the library's arctangents.
float HeadTrack_Atan(float x);
float HeadTrack_Atan2(float y, float x);
// Makes v.xyz unit length and returns the old length; 0 (v unchanged) when
// there is no length to keep.
float HeadTrack_Normalise(Vector4 *v);
