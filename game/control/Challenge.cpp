#include "game/control/Challenge.h"

#include "game/shell/ServiceLog.h"

void Challenge_Init() { ServiceLog_Record("Challenge_Init", 0); }
void Challenge_Setup(int a0) { ServiceLog_Record("Challenge_Setup", a0); }
void Challenge_RestartHook() { ServiceLog_Record("Challenge_RestartHook", 0); }
void Challenge_Reset() { ServiceLog_Record("Challenge_Reset", 0); }
void Challenge_ResetB() { ServiceLog_Record("Challenge_ResetB", 0); }
void Challenge_ResetC() { ServiceLog_Record("Challenge_ResetC", 0); }
