// RefFollowUp: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void RefFollowUp_Init();
void RefFollowUp_Reset();
void RefFollowUp_Update();
