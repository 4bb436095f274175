#include "game/presentation/Hud.h"

#include "game/shell/ServiceLog.h"

void Hud_ResetState() { ServiceLog_Record("Hud_ResetState", 0); }
void Hud_InitMatchInfo() { ServiceLog_Record("Hud_InitMatchInfo", 0); }
void Hud_Update() { ServiceLog_Record("Hud_Update", 0); }
void Hud_Render() { ServiceLog_Record("Hud_Render", 0); }
void Hud_SetPanelLayout(int layout) { ServiceLog_Record("Hud_SetPanelLayout", layout); }
void Hud_DeInit() { ServiceLog_Record("Hud_DeInit", 0); }

void Hud_InitPanels() { ServiceLog_Record("Hud_InitPanels", 0); }
