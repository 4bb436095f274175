// The goal mouth and the goalkeeper's rushes. A stand-in until the goalkeeper
// AI is built: its entries, called by the match handler, do nothing.
#pragma once

void GKGoalMouth_Init();
void GKGoalMouth_Reset();
void GKGoalMouth_ClearRushes();
void GKGoalMouth_Start();
void GKGoalMouth_End();
