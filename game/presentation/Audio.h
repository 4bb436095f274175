// Game audio: sound banks, streams, per-frame update and shutdown.
#pragma once

namespace Audio {
// Game audio start-up.
void Audio_Init();
} // namespace Audio

void Audio_InitStreams();
void Audio_Update();
void Audio_UpdateStreams();
void Audio_StopAllVoices();
void Audio_StopStreams();
void Audio_DeInit();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Audio_SetGameMode(int a0, int a1, int a2);
