#include "game/characters/HeadLoad.h"

#include "game/shell/ServiceLog.h"

void HeadLoad_Update() { ServiceLog_Record("HeadLoad_Update", 0); }
void HeadLoad_OpenArchives() { ServiceLog_Record("HeadLoad_OpenArchives", 0); }
void HeadLoad_CloseArchives() { ServiceLog_Record("HeadLoad_CloseArchives", 0); }
void HeadLoad_LoadShared() { ServiceLog_Record("HeadLoad_LoadShared", 0); }
void HeadLoad_Finish() { ServiceLog_Record("HeadLoad_Finish", 0); }
