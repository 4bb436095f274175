#include "game/actions/MoveChoice.h"

void MoveChoice_Init(int) {}
void MoveChoice_Reset() {}

int MoveChoice_Exec(ActionPlan *, Footballer *) { return 1452; }
