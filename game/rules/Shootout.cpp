#include "game/rules/Shootout.h"

int Shootout_IsActive() { return 0; }
int Shootout_IsOver() { return 0; }
int Shootout_GetGoals(int) { return 0; }
