#include "game/screens/Dummy.h"

#include "game/shell/ServiceLog.h"

int Dummy_GetState() { return ServiceLog_Answer("Dummy_GetState", 0, 0); }
void Dummy_ToggleSideMarker(int port) { ServiceLog_Record("Dummy_ToggleSideMarker", port); }
