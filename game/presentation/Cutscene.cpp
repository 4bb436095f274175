#include "game/presentation/Cutscene.h"

#include "game/shell/ServiceLog.h"

int Cutscene_IsPlaying() { return ServiceLog_Answer("Cutscene_IsPlaying", 0, 0); }
int Cutscene_IsLoading() { return ServiceLog_Answer("Cutscene_IsLoading", 0, 0); }

void Cutscene_LoadArchive(int a0) { ServiceLog_Record("Cutscene_LoadArchive", a0); }
void Cutscene_Init() { ServiceLog_Record("Cutscene_Init", 0); }
void Cutscene_DeInit() { ServiceLog_Record("Cutscene_DeInit", 0); }
void Cutscene_Render(int a0) { ServiceLog_Record("Cutscene_Render", a0); }
void Cutscene_Stop() { ServiceLog_Record("Cutscene_Stop", 0); }
void Cutscene_Reset() { ServiceLog_Record("Cutscene_Reset", 0); }

void Cutscene_Pause() { ServiceLog_Record("Cutscene_Pause", 0); }
void Cutscene_Resume() { ServiceLog_Record("Cutscene_Resume", 0); }
