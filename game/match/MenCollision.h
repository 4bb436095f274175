// Men against men and the pitch bounds. A stand-in until the collision tests
// are built: its entries, called by the match handler, do nothing.
#pragma once

void MenCollision_Init();
void MenCollision_SetOption(int option, int on);
void MenCollision_PushApart();
void MenCollision_KeepInBounds();
void MenCollision_TestBall();
void MenCollision_InitFrameConstants();
