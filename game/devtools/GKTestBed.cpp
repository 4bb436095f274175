#include "game/devtools/GKTestBed.h"

#include "game/shell/ServiceLog.h"

int GKTestBed_IsPositioning() { return ServiceLog_Answer("GKTestBed_IsPositioning", 0, 0); }
int GKTestBed_HoldsKeeper() { return ServiceLog_Answer("GKTestBed_HoldsKeeper", 0, 0); }
int GKTestBed_IsActive() { return ServiceLog_Answer("GKTestBed_IsActive", 0, 0); }
void GKTestBed_PadStep() { ServiceLog_Record("GKTestBed_PadStep", 0); }
