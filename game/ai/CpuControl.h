// Computer player control. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void CpuControl_Init();
void CpuControl_Update();
