// RunTarget: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void RunTarget_Init();
void RunTarget_InitPadOverrides();
void RunTarget_Reset();
void RunTarget_ResetPadOverrides();
void RunTarget_Update();
