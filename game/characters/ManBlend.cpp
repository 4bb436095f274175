#include "game/characters/ManBlend.h"

#include "game/shell/ServiceLog.h"

void ManBlend_UpdateAll() { ServiceLog_Record("ManBlend_UpdateAll", 0); }
