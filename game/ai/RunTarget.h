// RunTarget: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void RunTarget_Init();
void RunTarget_InitB();
void RunTarget_Reset();
void RunTarget_ResetB();
void RunTarget_Update();
