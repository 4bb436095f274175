#include "game/control/TackleAnim.h"

#include "game/shell/ServiceLog.h"

void TackleAnim_Init() { ServiceLog_Record("TackleAnim_Init", 0); }
void TackleAnim_RestartHook() { ServiceLog_Record("TackleAnim_RestartHook", 0); }
void TackleAnim_Reset() { ServiceLog_Record("TackleAnim_Reset", 0); }
void TackleAnim_ResetB() { ServiceLog_Record("TackleAnim_ResetB", 0); }
