#include "game/rules/PlayerRuns.h"

void PlayerRuns_Init() {}
void PlayerRuns_Reset() {}
void PlayerRuns_DeInit() {}
void PlayerRuns_Update() {}
int PlayerRuns_HasRun(int, int) { return 0; }
