// The ball against the stadium: near or beyond the pitch lines it bounces
// off the four corner-flag poles and the stadium's collision meshes, and the
// renderer is told when it has left the stadium's outer box. Also a push-out
// of a point from the collision boxes that keeps the men out of the stands.
#pragma once

struct BallState;
struct Vector4;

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
