// Support: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Support_Init();
void Support_InitHook();
void Support_Hook();
void Support_UpdateGrid();
