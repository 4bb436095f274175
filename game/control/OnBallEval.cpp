#include "game/control/OnBallEval.h"

#include "game/shell/ServiceLog.h"

void OnBallEval_Init() { ServiceLog_Record("OnBallEval_Init", 0); }
void OnBallEval_ResetFrame() { ServiceLog_Record("OnBallEval_ResetFrame", 0); }
