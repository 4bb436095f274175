// MenCollision: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void MenCollision_Init();
void MenCollision_SetOption(int option, int on);
void MenCollision_PushApart();
void MenCollision_KeepInBounds();
void MenCollision_TestBall();
void MenCollision_InitFrameConstants();
