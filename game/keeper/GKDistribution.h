// The goalkeeper's distribution. A stand-in until the goalkeeper AI is built:
// its entries, called by the match handler, do nothing.
#pragma once

void GKDistribution_Init();

struct Footballer;
struct ActionPlan;
// Moves the keeper's prepared chain into the executor's plan; nothing is
// prepared yet.
void GKDistribution_TakeChain(ActionPlan *plan, Footballer *keeper);
