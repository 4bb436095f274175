#include "game/characters/HeadLoad.h"

void HeadLoad_Update() {}
void HeadLoad_OpenArchives() {}
void HeadLoad_CloseArchives() {}
void HeadLoad_LoadShared() {}
void HeadLoad_Finish() {}
