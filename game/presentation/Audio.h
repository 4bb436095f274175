// Stands in for the game audio (sound banks, streams) until it is built:
// nothing is loaded or played; only whether it is started is kept.
#pragma once

namespace Audio {
// Game audio start-up.
void Audio_Init();
} // namespace Audio

// 1 from the start-up to Audio_DeInit.
int Audio_IsInitialised();
void Audio_InitStreams();
// Per frame.
void Audio_Update();
void Audio_UpdateStreams();
// Stop and shutdown.
void Audio_StopAllVoices();
void Audio_StopStreams();
void Audio_DeInit();
// 0 leaving a match, 1 match (club sound bank from the first club id),
// 2 front end.
void Audio_SetGameMode(int mode, int club0, int club1);
// Resumes the sound streams paused for the menus.
void Audio_ResumeStreams();
// Stops every stream and releases the banks.
void Audio_ReleaseBanks();
// Plays a sound effect with its default parameters (stopping it first when
// it plays); nothing plays yet.
void Audio_PlaySound(int soundId);
// 1 while a voice plays the sound; none does yet.
int Audio_IsSoundPlaying(int soundId);

// How a sound effect plays: volume 0..256, pan 0..128, and the index of its
// pitch variation.
struct SoundPlayParams {
    int volume;
    int pan;
    int pitchVariation;
};
// The sound's default play parameters (full volume, centre, no variation).
void Audio_GetSoundParams(int soundId, SoundPlayParams *params);
// Plays a sound effect on a voice with the parameters; the voice, or -1 when
// none plays (none does yet).
int Audio_PlayVoice(int soundId, const SoundPlayParams *params);
