// GKSaveDecision: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKSaveDecision_Init();
void GKSaveDecision_Reset();
