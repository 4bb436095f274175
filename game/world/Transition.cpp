#include "game/world/Transition.h"

#include "game/shell/ServiceLog.h"

int Transition_GetState() { return ServiceLog_Answer("Transition_GetState", 0, 0); }
void Transition_Render() { ServiceLog_Record("Transition_Render", 0); }

void Transition_Update() { ServiceLog_Record("Transition_Update", 0); }
void Transition_Free() { ServiceLog_Record("Transition_Free", 0); }
void Transition_Reset() { ServiceLog_Record("Transition_Reset", 0); }
void Transition_StartCovering() { ServiceLog_Record("Transition_StartCovering", 0); }
void Transition_JumpCovered() { ServiceLog_Record("Transition_JumpCovered", 0); }
void Transition_StartUncovering() { ServiceLog_Record("Transition_StartUncovering", 0); }
