#include "game/control/Aftertouch.h"

int Aftertouch_IsActive() { return 0; }
int Aftertouch_GetKind() { return 0; }

void Aftertouch_ApplyToKick(KickParams *) {}

#include "game/shell/ServiceLog.h"

void Aftertouch_Init() { ServiceLog_Record("Aftertouch_Init", 0); }
void Aftertouch_Update() { ServiceLog_Record("Aftertouch_Update", 0); }
