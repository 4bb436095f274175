// The goalkeeper planner. A stand-in until the planner is built: its
// entries, called by the match handler, do nothing; the per-team plan
// records are kept (and reset) for the modules that read and decide them.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

// One candidate save of a plan.
struct PlanCandidate {
    Vector4 target;    // keeper-local metres
    Vector4 ballPoint; // pitch coordinates
    int32_t zoneCode;  // 0..9, 9 none
    int32_t spare;
    int32_t enable;
    int32_t ready;
    int32_t filled;
    int32_t due;
    int32_t lead;
    float ballSpeed;   // metres per frame
    int32_t saveAnimId;
    int32_t saveIndex;
    int32_t startTick;
    int32_t contactTick;
};

enum KeeperPlanCandidate : int32_t {
    KEEPERPLAN_NONE = -1,
    KEEPERPLAN_A = 0,
    KEEPERPLAN_B = 1,
    KEEPERPLAN_C = 2,
};

// A team's keeper plan: three candidates, one current.
struct KeeperPlan {
    int32_t current; // KeeperPlanCandidate
    PlanCandidate candidates[3];
    float plannedHeading;
    int32_t spare;
    int32_t waiting;
    int32_t decisionKind;    // 0..6, written by the save decision
    int32_t decisionPartner; // written with the kind
    int32_t replanByDistance;
};

// 1 when the team's keeper plan holds any filled candidate.
int GKPlan_HasCandidate(int team);
void GKPlan_Init();
void GKPlan_Reset();
void GKPlan_Update();
// Clears the keeper's plan flag and resets the team's plan.
void GKPlan_ResetTeam(int team);
void GKPlan_RestartReset();
void GKPlan_ControlGained();
void GKPlan_InitFrameConstants();
// The team's plan; null for a bad team.
KeeperPlan *GKPlan_GetPlan(int team);
// A plan back to its reset values.
void GKPlan_ResetPlan(KeeperPlan *plan);

struct Footballer;
struct ActionPlan;
// Moves the keeper's prepared chain into the executor's plan; nothing is
// prepared yet.
void GKPlan_TakeChain(ActionPlan *plan, Footballer *keeper);
