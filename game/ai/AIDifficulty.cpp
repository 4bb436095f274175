#include "game/ai/AIDifficulty.h"

#include "game/shell/ServiceLog.h"

void AIDifficulty_InitDebugItem() { ServiceLog_Record("AIDifficulty_InitDebugItem", 0); }
void AIDifficulty_Reset() { ServiceLog_Record("AIDifficulty_Reset", 0); }
