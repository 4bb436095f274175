#include "game/control/PassTarget.h"

void PassTarget_RetargetMan(Footballer *) {}

float PassTarget_GetDefaultLoft() { return 0.0174533f; }

void PassTarget_Init() {}
void PassTarget_InitShotAim() {}
void PassTarget_UpdateForHolder(Footballer *) {}

int PassTarget_ExecPass(ActionPlan *, BallState *, Footballer *) { return 1452; }
void PassTarget_StartPass(Footballer *, ActionPlan *) {}
