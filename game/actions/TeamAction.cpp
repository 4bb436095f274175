#include "game/actions/TeamAction.h"

void TeamAction_Init() {}
void TeamAction_InitHook() {}
void TeamAction_Update() {}
