#include "game/ai/PossBrain.h"

#include "game/shell/ServiceLog.h"

void PossBrain_Init() { ServiceLog_Record("PossBrain_Init", 0); }
void PossBrain_Reset() { ServiceLog_Record("PossBrain_Reset", 0); }
void PossBrain_ControlGained() { ServiceLog_Record("PossBrain_ControlGained", 0); }
void PossBrain_Update() { ServiceLog_Record("PossBrain_Update", 0); }
void PossBrain_UpdateHolder() { ServiceLog_Record("PossBrain_UpdateHolder", 0); }
void PossBrain_RestartReset() { ServiceLog_Record("PossBrain_RestartReset", 0); }
