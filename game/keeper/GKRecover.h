// Goalkeeper recovery. A stand-in until the goalkeeper AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void GKRecover_Init();
void GKRecover_Reset();
void GKRecover_ClearRequests();
void GKRecover_RestartReset();
void GKRecover_Update();

struct Footballer;
struct ActionPlan;
// Moves the keeper's prepared chain into the executor's plan; nothing is
// prepared yet.
void GKRecover_TakeChain(ActionPlan *plan, Footballer *keeper);
