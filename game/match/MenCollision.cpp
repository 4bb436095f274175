#include "game/match/MenCollision.h"

#include "game/shell/ServiceLog.h"

void MenCollision_Init() { ServiceLog_Record("MenCollision_Init", 0); }
void MenCollision_SetOption(int a0, int) { ServiceLog_Record("MenCollision_SetOption", a0); }
void MenCollision_PushApart() { ServiceLog_Record("MenCollision_PushApart", 0); }
void MenCollision_KeepInBounds() { ServiceLog_Record("MenCollision_KeepInBounds", 0); }
void MenCollision_TestBall() { ServiceLog_Record("MenCollision_TestBall", 0); }
void MenCollision_InitFrameConstants() { ServiceLog_Record("MenCollision_InitFrameConstants", 0); }
