// A footballer's body as 17 capsules built from the bones of his posed
// skeleton: does the moving ball hit it, do two men's bodies touch. Also the
// two reflection responses every ball collision of the match uses.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/match/MatchEntities.h"

struct SmodelRecord;

constexpr int BODYCOLLISION_CAPSULES = 17;
constexpr int BODYCOLLISION_FIRST_LEG = 11;

struct alignas(16) BodyCapsule {
    Vector4 start; // w = 1
    Vector4 axis;  // unit
    float length;
    float radius;
};

struct BodyContact {
    Vector4 point;  // on the body
    Vector4 normal; // unit
    Vector4 centre; // the ball's centre at contact
    int32_t valid;
    int32_t hit;
    int32_t overlap; // the ball already overlapped at the end of its move
    float t;         // 0 to 1 along the ball's move
    int32_t capsule;
    int32_t otherCapsule;
};

// Body sets: 1 every bone, 2 the legs only.
constexpr int32_t BODYSET_ALL = 1;
constexpr int32_t BODYSET_LEGS = 2;

struct BodyCollisionMan {
    SmodelRecord *model;
    int32_t bodySet;
    ManRef ref;
};

struct BodyCollisionBall {
    Vector4 point;
    float radius;
};

void BodyCollision_Init(const void *params = nullptr);
void BodyCollision_DeInit();
int BodyCollision_IsInitialised();
int BodyCollision_GetCapsuleCount();

// One capsule per table entry from the model's skeleton in world space;
// 0 when the model has no skeleton or too few bones.
int BodyCollision_BuildCapsules(SmodelRecord *model, BodyCapsule *out);

// The ball of radius `end.radius` moving from `start` to `end.point` against
// the man's body: 1 on a hit (or an overlap at the end of the move).
int BodyCollision_TestSweptBall(BodyContact *out, const BodyCollisionMan *man, const Vector4 *start,
                                const BodyCollisionBall *end);
// The same against a set of capsules already built.
int BodyCollision_TestSweptCapsules(BodyContact *out, const BodyCapsule *capsules, int count, int first,
                                    const Vector4 *start, const BodyCollisionBall *end);
// 1 when an end sphere of one of A's capsules touches an end sphere of one
// of B's (legs only for body set 2).
int BodyCollision_TestMen(BodyContact *out, const BodyCollisionMan *a, const BodyCollisionMan *b, int32_t setA,
                          int32_t setB);
int BodyCollision_TestCapsulePairs(BodyContact *out, const BodyCapsule *a, int countA, int firstA,
                                   const BodyCapsule *b, int countB, int firstB);

// The ball's move from s to e cut at time t, where its centre c touches the
// contact point p: the rest of the move and the velocity v reflected about
// the normal (c - p), the normal parts scaled by restitution k.
void BodyCollision_Reflect(const Vector4 *c, const Vector4 *p, float t, const Vector4 *s, const Vector4 *e,
                           const Vector4 *v, Vector4 *outPosition, Vector4 *outVelocity, float k);
// A ball found inside a man's body: left at c and pushed along the normal
// by the ball's own approach or the man's movement, whichever is stronger.
void BodyCollision_ReflectOffMan(const Vector4 *c, const Vector4 *n, const Vector4 *v, Vector4 *outPosition,
                                 Vector4 *outVelocity, float k, const Footballer *man);
