#include "game/ai/Threat.h"

#include "game/shell/ServiceLog.h"

void Threat_Init() { ServiceLog_Record("Threat_Init", 0); }
void Threat_Reset() { ServiceLog_Record("Threat_Reset", 0); }
void Threat_Update() { ServiceLog_Record("Threat_Update", 0); }
