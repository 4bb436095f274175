#include "game/ai/TeamPosition.h"

void TeamPosition_Init() {}
void TeamPosition_Reset() {}
void TeamPosition_Update() {}
void TeamPosition_RestartReset() {}
