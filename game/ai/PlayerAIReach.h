// Reach planning: where on the predicted ball path a computer man can first
// be, by which run and how fast, stored in his player-AI record. Until the
// planners are built nobody finds a reach plan.
#pragma once

struct Footballer;
struct PlayerAIRecord;

// The chase planner (brain states 2, 4, 256, 1024, 2048): 1 when the record
// now holds a reach plan.
int PlayerAI_PlanChase(Footballer *man, PlayerAIRecord *record);
// The first-touch variant (brain state 16) at the given path step: 1 a
// crossing plan, 0 an approach plan, 2 nothing (a search plan from the
// second windows record also answers 0).
int PlayerAI_PlanFirstTouch(Footballer *man, PlayerAIRecord *record, int step);
// The receiver planner (brain state 1): 1 when the record now holds a reach
// plan; a receiver who cannot reach the ball gets plan kind 17.
int PlayerAI_PlanReceive(PlayerAIRecord *record, Footballer *man);
// The stored search plan from `firstIndex` in steps of `step`: 1 when found.
int PlayerAI_PlanBySearch(Footballer *man, PlayerAIRecord *record, int step, int firstIndex);
