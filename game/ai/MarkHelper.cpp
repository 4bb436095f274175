#include "game/ai/MarkHelper.h"

#include "game/shell/ServiceLog.h"

void MarkHelper_Init() { ServiceLog_Record("MarkHelper_Init", 0); }
void MarkHelper_Reset() { ServiceLog_Record("MarkHelper_Reset", 0); }
void MarkHelper_Update() { ServiceLog_Record("MarkHelper_Update", 0); }
