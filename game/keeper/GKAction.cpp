#include "game/keeper/GKAction.h"

#include "game/shell/ServiceLog.h"

int GKAction_IsSaveAnim(int animId) { return ServiceLog_Answer("GKAction_IsSaveAnim", animId, 0); }

void GKAction_Init() { ServiceLog_Record("GKAction_Init", 0); }
