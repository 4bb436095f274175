// The per-man player AI. A stand-in until the team AI is built: no man has an
// AI record, the release frame is 0, and its entries, called by the match
// handler, do nothing.
#pragma once
#include <cstdint>

struct Footballer;

struct PlayerAIRecord {
    int32_t flag;
};

struct Vector4;
// The direction the man is to face (x, z; both 0 for none). Until the team
// AI chooses one, a man selected by a pad faces where its stick points.
void PlayerAI_GetFacingTarget(const Footballer *f, Vector4 *out);

// The man's AI record, or null when he has none.
PlayerAIRecord *PlayerAI_GetRecord(const Footballer *f);

// The path frame that the man's AI record keeps for his release of the ball
// (brain state 32).
int PlayerAI_GetReleaseFrame(const Footballer *f);

// Per-match entries and steps called by the match handler.
void PlayerAI_InitAll();
void PlayerAI_ClearBallRace();
void PlayerAI_ClearAfterTouchLatch();
void PlayerAI_ClearPlanStamps();
void PlayerAI_ClearPassReceivers();
void PlayerAI_FrameStart();
void PlayerAI_RestartReset();
void PlayerAI_InitFrameConstants();
void PlayerAI_ControlGained();

struct ActionPlan;
// The brain action hand-over (codes 261 to 264): the man's stored plan into
// the executor's plan; returns its animation, 1452 when he has no record.
int PlayerAI_HandOverAction(ActionPlan *plan, Footballer *f, int code);
