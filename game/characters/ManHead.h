// Heads and eyes: every animation update the Man turns his head and eyes
// toward what he watches (the ball, or one or two target points), the neck
// and head bones of the pose are bent by the two turn angles and the head
// bone scaled by his head size; the two eyeballs sit at fixed points of the
// head and are drawn for men at level of detail 0.
#pragma once
#include "Core/math/MathFunctions.h"

struct Bone;
struct Man;
struct NodeModelRecord;

// The angles of a target seen from the head: `a` turns about the up axis
// (half the angle, negative when the target lies to the up-axis' right of
// forward), `b` the elevation of the target above the level direction. A
// target on the head or straight above it gives 0 and 0.
void HeadTrack_TargetAngles(float *a, float *b, const Vector4 *target, const Vector4 *head, const Vector4 *forward,
                            const Vector4 *up, const Vector4 *side);

// Moves the Man's two head turn angles toward the wanted ones by at most
// one step of `speed` ms (the animation step), leaving them alone within the
// 0.06 dead zone, and sets the eye angles. Without a target the head goes
// back to straight ahead. A Man without a level-0 body or spine bone looks
// nowhere.
void Man_UpdateHeadTracking(Man *man, float speed);

// Third turn angle := first x -0.4; the head bone's pose bent by
// Z(third) X(first) Y(second) and scaled by headSize, the neck's by X(first).
// A bone number outside 0..43 is left alone.
void Man_ApplyHeadTurn(float *turn, int headBone, int neckBone, Matrix *pose, float headSize);

// Eye positions in the head bone's space from points 123 and 133 of a
// converted head shape (sixteenths); an eye the shape lacks is left as it was.
void Man_PlaceEyes(const void *headShape, const Bone *headBone, Vector4 *eyeA, Vector4 *eyeB);

// Both eyeballs, carried by the head bone's current matrix and the parent
// (world) matrix, turned by the two eye angles.
void Man_DrawEyes(const Matrix *parent, const Bone *headBone, const Vector4 *eyeA, const Vector4 *eyeB,
                  const float *eyeAngles, NodeModelRecord *eyeball);

// World position of the head bone; without one, the Man's position raised by
// his height.
void Man_GetHeadPosition(const Man *man, Vector4 *out);

// The eyeball's root node at that matrix, updated and drawn.
void HeadLoad_DrawEyeballAt(NodeModelRecord *model, const Matrix *matrix);

// Thin wrappers kept for callers that want the library's arctangents.
float HeadTrack_Atan(float x);
float HeadTrack_Atan2(float y, float x);
