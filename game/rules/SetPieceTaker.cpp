#include "game/rules/SetPieceTaker.h"

#include "game/shell/ServiceLog.h"

void SetPieceTaker_InitA() { ServiceLog_Record("SetPieceTaker_InitA", 0); }
void SetPieceTaker_InitB() { ServiceLog_Record("SetPieceTaker_InitB", 0); }
void SetPieceTaker_InitC() { ServiceLog_Record("SetPieceTaker_InitC", 0); }
void SetPieceTaker_Reset() { ServiceLog_Record("SetPieceTaker_Reset", 0); }
void SetPieceTaker_ResetB() { ServiceLog_Record("SetPieceTaker_ResetB", 0); }
void SetPieceTaker_ResetC() { ServiceLog_Record("SetPieceTaker_ResetC", 0); }
void SetPieceTaker_ResetD() { ServiceLog_Record("SetPieceTaker_ResetD", 0); }
void SetPieceTaker_Update() { ServiceLog_Record("SetPieceTaker_Update", 0); }
void SetPieceTaker_UpdateB() { ServiceLog_Record("SetPieceTaker_UpdateB", 0); }
void SetPieceTaker_UpdateC() { ServiceLog_Record("SetPieceTaker_UpdateC", 0); }
