// CpuControl: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void CpuControl_Init();
void CpuControl_Update();
