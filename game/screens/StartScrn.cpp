#include "game/screens/StartScrn.h"

#include "game/shell/ServiceLog.h"

void StartScrn_LoadSplashPicture(int flag) { ServiceLog_Record("StartScrn_LoadSplashPicture", flag); }
void StartScrn_DrawSplashPicture(int present) { ServiceLog_Record("StartScrn_DrawSplashPicture", present); }
