/*
 * Keeps one started flag and gives callers fixed answers: sounds are not playing, voices get -1,
 * and the remaining sound, stream and bank calls do nothing.
 */
#include "game/presentation/Audio.h"

namespace {
int s_initialised;
}

namespace Audio {
void Audio_Init() { s_initialised = 1; }
} // namespace Audio

int Audio_IsInitialised() { return s_initialised; }
void Audio_InitStreams() {}
void Audio_Update() {}
void Audio_UpdateStreams() {}
void Audio_StopAllVoices() {}
void Audio_StopStreams() {}
void Audio_DeInit() { s_initialised = 0; }
void Audio_SetGameMode(int, int, int) {}

void Audio_ResumeStreams() {}
void Audio_ReleaseBanks() { Audio_StopStreams(); }

void Audio_PlaySound(int) {}
int Audio_IsSoundPlaying(int) { return 0; }

void Audio_GetSoundParams(int, SoundPlayParams *params)
{
    // The same 256, 64, 0 goes out for any sound number; a null params is skipped.
    if (params) *params = SoundPlayParams{256, 64, 0};
}

int Audio_PlayVoice(int, const SoundPlayParams *) { return -1; }
