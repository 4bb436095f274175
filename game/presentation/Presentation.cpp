#include "game/presentation/Presentation.h"

#include "game/shell/ServiceLog.h"

int Presentation_IsStepRunning() { return ServiceLog_Answer("Presentation_IsStepRunning", 0, 0); }
void Presentation_Request(int kind, int, int, int) { ServiceLog_Record("Presentation_Request", kind); }

void Presentation_NoteSubstitutions(int count) { ServiceLog_Record("Presentation_NoteSubstitutions", count); }

int Presentation_GetStepKind() { return ServiceLog_Answer("Presentation_GetStepKind", 0, 0); }

void Presentation_Init() { ServiceLog_Record("Presentation_Init", 0); }
void Presentation_Update() { ServiceLog_Record("Presentation_Update", 0); }
void Presentation_SetStatsShown(int a0) { ServiceLog_Record("Presentation_SetStatsShown", a0); }
void Presentation_InitMatchValues() { ServiceLog_Record("Presentation_InitMatchValues", 0); }
void Presentation_Tick() { ServiceLog_Record("Presentation_Tick", 0); }
void Presentation_FrameStep() { ServiceLog_Record("Presentation_FrameStep", 0); }
void Presentation_InitFrameConstants() { ServiceLog_Record("Presentation_InitFrameConstants", 0); }
int Presentation_HasStatsRequest() { return ServiceLog_Answer("Presentation_HasStatsRequest", 0, 0); }
int Presentation_IsStatsRequestServed() { return ServiceLog_Answer("Presentation_IsStatsRequestServed", 0, 0); }
int Presentation_StatsMayShow() { return ServiceLog_Answer("Presentation_StatsMayShow", 0, 0); }
int Presentation_GetSwitch(int a0) { return ServiceLog_Answer("Presentation_GetSwitch", a0, 1); }
void Presentation_SetPause(int a0, int) { ServiceLog_Record("Presentation_SetPause", a0); }
int Presentation_GetTickSwitch() { return ServiceLog_Answer("Presentation_GetTickSwitch", 0, 1); }
