// GKGoalMouth: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKGoalMouth_Init();
void GKGoalMouth_Reset();
void GKGoalMouth_ClearRushes();
void GKGoalMouth_Start();
void GKGoalMouth_End();
