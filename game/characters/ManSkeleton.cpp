#include "game/characters/ManSkeleton.h"

#include "game/shell/ServiceLog.h"

void ManSkeleton_Update(Man *) { ServiceLog_Record("ManSkeleton_Update", 0); }
