#include "game/actions/ActionRequest.h"

#include "game/shell/ServiceLog.h"

void ActionRequest_Init() { ServiceLog_Record("ActionRequest_Init", 0); }
void ActionRequest_Reset() { ServiceLog_Record("ActionRequest_Reset", 0); }
void ActionRequest_ResetB() { ServiceLog_Record("ActionRequest_ResetB", 0); }
void ActionRequest_Update() { ServiceLog_Record("ActionRequest_Update", 0); }
void ActionRequest_UpdateBuffered() { ServiceLog_Record("ActionRequest_UpdateBuffered", 0); }
int ActionRequest_HasBuffered() { return ServiceLog_Answer("ActionRequest_HasBuffered", 0, 0); }
void ActionRequest_FrameStart(Footballer *) { ServiceLog_Record("ActionRequest_FrameStart", 0); }

void ActionRequest_BeginFrame() { ServiceLog_Record("ActionRequest_BeginFrame", 0); }
