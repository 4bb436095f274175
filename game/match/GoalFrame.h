// GoalFrame: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GoalFrame_Init();
void GoalFrame_FrameReset();
void GoalFrame_Test();
int GoalFrame_WasHitThisFrame();
