// Tackle animation choice. A stand-in until user control is built: its
// entries, called by the match handler, do nothing.
#pragma once

void TackleAnim_Init();
void TackleAnim_RestartHook();
void TackleAnim_Reset();
void TackleAnim_ClearRegistrations();
