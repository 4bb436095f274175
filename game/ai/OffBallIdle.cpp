#include "game/ai/OffBallIdle.h"

#include "game/shell/ServiceLog.h"

void OffBallIdle_Init() { ServiceLog_Record("OffBallIdle_Init", 0); }
void OffBallIdle_Reset() { ServiceLog_Record("OffBallIdle_Reset", 0); }
void OffBallIdle_Update() { ServiceLog_Record("OffBallIdle_Update", 0); }
void OffBallIdle_RestartReset() { ServiceLog_Record("OffBallIdle_RestartReset", 0); }
