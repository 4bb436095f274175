#include "game/rules/ShortPass.h"

#include "game/shell/ServiceLog.h"

void ShortPass_Init() { ServiceLog_Record("ShortPass_Init", 0); }
void ShortPass_Reset() { ServiceLog_Record("ShortPass_Reset", 0); }
void ShortPass_Update() { ServiceLog_Record("ShortPass_Update", 0); }
