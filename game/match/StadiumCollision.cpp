#include "game/match/StadiumCollision.h"

#include "game/shell/ServiceLog.h"

void StadiumCollision_Test() { ServiceLog_Record("StadiumCollision_Test", 0); }
int StadiumCollision_IsBallHidden() { return ServiceLog_Answer("StadiumCollision_IsBallHidden", 0, 0); }
