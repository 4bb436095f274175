// The computer defender's pad: closing down and the tackle decision. Its
// least form: a computer slot's active man without the ball closes down
// (code 3, stick toward the ball) while the opponents have it, else stands
// (code 0), through the off-ball throttle.
#pragma once

void CpuDefend_Init();
void CpuDefend_UpdateAll();
// The off-ball code last written for the man (0 none).
int CpuDefend_GetCode(int team, int slot);
