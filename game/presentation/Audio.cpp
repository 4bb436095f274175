#include "game/presentation/Audio.h"

#include "game/shell/ServiceLog.h"

namespace Audio {
void Audio_Init() { ServiceLog_Record("Audio::Audio_Init", 0); }
} // namespace Audio

void Audio_InitStreams() { ServiceLog_Record("Audio_InitStreams", 0); }
void Audio_Update() { ServiceLog_Record("Audio_Update", 0); }
void Audio_UpdateStreams() { ServiceLog_Record("Audio_UpdateStreams", 0); }
void Audio_StopAllVoices() { ServiceLog_Record("Audio_StopAllVoices", 0); }
void Audio_StopStreams() { ServiceLog_Record("Audio_StopStreams", 0); }
void Audio_DeInit() { ServiceLog_Record("Audio_DeInit", 0); }

void Audio_SetGameMode(int a0, int, int) { ServiceLog_Record("Audio_SetGameMode", a0); }
