// CpuPad: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void CpuPad_Init();
void CpuPad_Reset();
