#include "game/actions/PlayerMarker.h"

#include "game/shell/ServiceLog.h"

void PlayerMarker_Init() { ServiceLog_Record("PlayerMarker_Init", 0); }
