#include "game/ai/MarkRunners.h"

#include "game/shell/ServiceLog.h"

void MarkRunners_Init() { ServiceLog_Record("MarkRunners_Init", 0); }
void MarkRunners_Reset() { ServiceLog_Record("MarkRunners_Reset", 0); }
void MarkRunners_Update() { ServiceLog_Record("MarkRunners_Update", 0); }
