#include "game/ui/Menu.h"

#include "game/shell/ServiceLog.h"

void Menu_Init() { ServiceLog_Record("Menu_Init", 0); }
void Menu_Load() { ServiceLog_Record("Menu_Load", 0); }
void Menu_StartFrontEnd() { ServiceLog_Record("Menu_StartFrontEnd", 0); }
void Menu_Update() { ServiceLog_Record("Menu_Update", 0); }
void Menu_Shutdown() { ServiceLog_Record("Menu_Shutdown", 0); }

void Menu_SetupChanged() { ServiceLog_Record("Menu_SetupChanged", 0); }
