// GKAttr: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void GKAttr_Init();
void GKAttr_RestartReset();
