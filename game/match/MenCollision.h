// Keeps the footballers where a body can be: out of the goal posts, the
// nets and the stands, and apart from each other; and bounces the ball off
// their bodies.
#pragma once
#include <cstdint>

#include "game/match/MatchEntities.h"

struct BodyContact;
struct BallState;

// Frame-scaled values computed, the hit state and the enabled flag cleared.
void MenCollision_Init();
// The frame-scaled values again (frame-time changes); clears the hit state.
void MenCollision_Prepare();
// Kind 1 stores the ball-against-men switch; answers kind - 1.
int MenCollision_SetEnabled(int kind, int value);
int MenCollision_IsEnabled();

// Per active man: out of the stands, the posts and the nets.
void MenCollision_KeepInBounds();
// Men against their close neighbours: the yielder is pushed aside.
void MenCollision_PushApart();
// The ball against the men's bodies; 1 when the last pass hit.
int MenCollision_TestBall();
int MenCollision_GetBallHitState();
ManRef MenCollision_GetBallHitMan();

struct MenCollisionBallQuery {
    ManRef man;
    int32_t bodySet;
    int32_t useRadius;
    float radius;
};
struct MenCollisionPairQuery {
    ManRef a, b;
    int32_t bodySetA, bodySetB;
    int32_t unused;
};
// The ball's frame movement against one man's body.
int MenCollision_TestChallengeBodies(BodyContact *out, const MenCollisionBallQuery *query);
// Two men's bodies.
int MenCollision_TestBodies(BodyContact *out, const MenCollisionPairQuery *query);

// The ball off a struck man's body (a keeper, or anyone at a free kick).
void MenCollision_DeflectBall(BallState *ball, Footballer *man, const BodyContact *contact);

struct Footballer;
struct Man;
struct SmodelRecord;

// The cutscenes (none installed: no cutscene plays), the AI schedule and
// ball race, the men's body models, the keepers' plans and the career
// player sit above the collision step: the game installs them at start-up.
struct MenCollisionHooks {
    int (*cutscenePlaying)();
    int (*aiScheduleMode)();
    Footballer *(*playerAIBallRaceWinner)();
    SmodelRecord *(*manBodyModel)(const Man *man);
    void (*keeperPlanResetTeam)(int team);
    int (*keeperStateFlag)(int team, int kind);
    int (*careerPlayerIs)(int team, int slot);
    int (*careerPlayerFocusMode)();
    // 1 with the frame of the man's planned ball reach when the player AI
    // has one, 0 otherwise.
    int (*aiReachFrame)(const Footballer *f, int32_t *frame);
};
void MenCollision_SetHooks(const MenCollisionHooks *hooks);
