#include "game/actions/PassChoice.h"

void PassChoice_Init() {}
void PassChoice_Reset() {}
void PassChoice_UpdateCandidates(Footballer *) {}

int PassChoice_PassToTarget(ActionPlan *, BallState *, Footballer *) { return 1452; }
int PassChoice_ExecPrimaryPass(ActionPlan *, BallState *, Footballer *) { return 1452; }
int PassChoice_ExecSecondaryPass(ActionPlan *, BallState *, Footballer *) { return 1452; }
void PassChoice_CommitReceiver(Footballer *) {}
void PassChoice_StartPass(Footballer *) {}
