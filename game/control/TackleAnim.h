// TackleAnim: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void TackleAnim_Init();
void TackleAnim_RestartHook();
void TackleAnim_Reset();
void TackleAnim_ClearRegistrations();
