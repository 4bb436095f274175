// The computer's virtual pads. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void CpuPad_Init();
void CpuPad_Reset();
