// RestartRole: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void RestartRole_Init();
void RestartRole_Reset();
void RestartRole_Hook();
