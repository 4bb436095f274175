// GKPlan: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKPlan_Init();
void GKPlan_Reset();
void GKPlan_Update();
void GKPlan_ResetTeam(int team);
void GKPlan_RestartReset();
void GKPlan_ControlGained();
void GKPlan_InitFrameConstants();
