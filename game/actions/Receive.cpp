#include "game/actions/Receive.h"

#include "game/shell/ServiceLog.h"

void Receive_Start() { ServiceLog_Record("Receive_Start", 0); }
void Receive_End() { ServiceLog_Record("Receive_End", 0); }
void Receive_Update() { ServiceLog_Record("Receive_Update", 0); }
