#include "game/match/BodyCollision.h"

#include "game/shell/ServiceLog.h"

void BodyCollision_Init() { ServiceLog_Record("BodyCollision_Init", 0); }
void BodyCollision_DeInit() { ServiceLog_Record("BodyCollision_DeInit", 0); }
