#include "game/keeper/GKCaption.h"

#include "game/shell/ServiceLog.h"

void GKCaption_Init() { ServiceLog_Record("GKCaption_Init", 0); }
