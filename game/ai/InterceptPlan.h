// InterceptPlan: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void InterceptPlan_Init();
void InterceptPlan_Restart();
void InterceptPlan_Reset();
void InterceptPlan_RestartReset();
