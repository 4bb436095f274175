#include "game/rules/RefFollowUp.h"

void RefFollowUp_Init() {}
void RefFollowUp_Reset() {}
void RefFollowUp_Update() {}
