// The ball against the stadium: near or beyond the pitch lines it bounces
// off the four corner-flag poles and the stadium's collision meshes, and the
// renderer is told when it has left the stadium's outer box. Also a push-out
// of a point from the collision boxes that keeps the men out of the stands.
#pragma once

#include "Core/math/MathFunctions.h"
#include <cstdint>

struct BallState;

// A collision model: its bounding box and its first mesh's triangles as a
// strip of vertex indices.
struct StadiumCollisionModel {
    Vector4 minimum, maximum;
    const Vector4 *vertices;
    int32_t vertexCount;
    const uint16_t *strip;
    int32_t stripCount;
};

// The stadium that loads the models sits above the match: the game installs
// its hand-over at start-up (none installed: no models, no outer model).
struct StadiumCollisionHooks {
    int32_t (*modelCount)();
    const StadiumCollisionModel *(*model)(int32_t index);
    const StadiumCollisionModel *(*outerModel)();
};
void StadiumCollision_SetHooks(const StadiumCollisionHooks *hooks);

void StadiumCollision_Init();
// Clears the outside flag.
void StadiumCollision_Reset();
void StadiumCollision_Test(BallState *ball);
// 1 when the ball hit a mesh this frame.
int StadiumCollision_WasHit();
// 1 while the ball is outside the outer model's box (the renderer hides it).
int StadiumCollision_IsBallOutside();
// Pushes the point out of every collision model's box grown by the radius.
void StadiumCollision_PushOutPoint(Vector4 *point, float radius);
