#include "game/control/Challenge.h"

void Challenge_Init() {}
void Challenge_Setup(int) {}
void Challenge_RestartHook() {}
void Challenge_Reset() {}
void Challenge_ResetSlide() {}
void Challenge_ResetAnimData() {}

int Challenge_Setup(ActionPlan *, BallState *, Footballer *) { return 2; }
