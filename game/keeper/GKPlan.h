// The goalkeeper planner. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

// 1 when the team's keeper plan holds any of its three candidates; no plan
// is made yet.
int GKPlan_HasCandidate(int team);
void GKPlan_Init();
void GKPlan_Reset();
void GKPlan_Update();
void GKPlan_ResetTeam(int team);
void GKPlan_RestartReset();
void GKPlan_ControlGained();
void GKPlan_InitFrameConstants();

struct Footballer;
struct ActionPlan;
// Moves the keeper's prepared chain into the executor's plan; nothing is
// prepared yet.
void GKPlan_TakeChain(ActionPlan *plan, Footballer *keeper);
