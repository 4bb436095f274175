// Run targets and the computer's override pads. A stand-in until the team AI
// is built: its entries, called by the match handler, do nothing.
#pragma once

void RunTarget_Init();
void RunTarget_InitPadOverrides();
void RunTarget_Reset();
void RunTarget_ResetPadOverrides();
void RunTarget_Update();
