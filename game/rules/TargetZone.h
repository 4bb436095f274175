// TargetZone: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TargetZone_Init();
void TargetZone_Reset();
void TargetZone_Update();
void TargetZone_Hook();
