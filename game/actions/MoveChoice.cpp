#include "game/actions/MoveChoice.h"

void MoveChoice_Init(int) {}
void MoveChoice_Reset() {}
