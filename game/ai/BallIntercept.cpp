#include "game/ai/BallIntercept.h"

#include "game/shell/ServiceLog.h"

void BallIntercept_Init() { ServiceLog_Record("BallIntercept_Init", 0); }
void BallIntercept_Restart() { ServiceLog_Record("BallIntercept_Restart", 0); }
void BallIntercept_Reset() { ServiceLog_Record("BallIntercept_Reset", 0); }
void BallIntercept_Update() { ServiceLog_Record("BallIntercept_Update", 0); }
