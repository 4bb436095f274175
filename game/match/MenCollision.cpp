#include "game/match/MenCollision.h"

void MenCollision_Init() {}
void MenCollision_SetOption(int, int) {}
void MenCollision_PushApart() {}
void MenCollision_KeepInBounds() {}
void MenCollision_TestBall() {}
void MenCollision_InitFrameConstants() {}
