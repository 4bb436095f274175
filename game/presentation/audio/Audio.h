// Sound-effect voices and sample banks: every sound effect of the game, from
// the menu clicks to the crowd loops and the front-end music, is asked for by
// a small integer key naming one record of a fixed sound table, and played on
// one of 256 voices. The five sample banks are members of "audio\snd_res.big",
// loaded by game mode (front end or match). The volume options apply by the
// sound's class (its bank); pending changes, fades and finished voices are
// kept in step once per frame by Audio_Update. The pitch variation draws
// from the C-style generator (CRand), so tests seed it.
#pragma once
#include "Core/sound/SndStream.h"
#include "Core/sound/Sound.h"

#include <cstdint>

// The play parameters of a voice (40 bytes, copied into the voice).
struct SoundPlayParams {
    float volume;           // 0..1; default 1
    uint32_t frequency;     // Hz, at most 48000; default the record's rate
    float pan;              // -1 left .. 1 right; default 0
    int32_t startOffset;    // ms into the sample; default 0
    int32_t word4;          // stored only
    int32_t pitchVariation; // 0 none, 1..4 spread index
    int32_t fade;           // 0 none, 1..9 fade kind
    int32_t word7;          // stored only
    int32_t word8;          // stored only
    int32_t engineOption;   // the engine play call's last argument
};
static_assert(sizeof(SoundPlayParams) == 40, "play parameters are 40 bytes");

// One record of the sound table (the key is the sound id callers use).
struct SoundRecord {
    int32_t bank;          // 0..4, also the volume class
    SoundBank *bankHandle; // filled while the bank is loaded
    int32_t sample;        // index in the bank
    int32_t rate;          // Hz
    int32_t length;        // ms (0 for some one-shots)
    int32_t looping;
    int32_t key;
};

// One voice of the table.
struct SoundVoiceSlot {
    SoundHandle *handle;
    const SoundRecord *sound;
    int32_t free;
    SoundPlayParams params;
    int32_t word13;
    uint64_t startTime; // module clock, ms
    int32_t pending;    // AudioPending
    int32_t word17;
};

struct AudioCounters {
    int32_t active;
    int32_t looping;
    int32_t free;
};

constexpr int AUDIO_VOICE_COUNT = 256;
constexpr int AUDIO_SOUND_COUNT = 87;
constexpr int AUDIO_BANK_COUNT = 5;
constexpr int AUDIO_LEVEL_FULL = 256;
constexpr int AUDIO_LEVEL_CAPPED = 255;
constexpr uint32_t AUDIO_MAX_PLAY_FREQUENCY = 48000;

// Game modes of Audio_SetGameMode.
enum AudioGameMode : int {
    AUDIO_MODE_LEAVE_MATCH = 0,
    AUDIO_MODE_MATCH = 1,
    AUDIO_MODE_FRONT_END = 2,
};

// Banks (also the volume classes).
enum AudioBank : int {
    AUDIO_BANK_MENU = 0,
    AUDIO_BANK_EFFECTS = 1,
    AUDIO_BANK_CROWD = 2,
    AUDIO_BANK_SPLASH_A = 3,
    AUDIO_BANK_SPLASH_B = 4,
};

// File ids of the sound archive and of the banks' members.
enum AudioFileId : int {
    AUDIO_FILE_MENU_BANK = 36,
    AUDIO_FILE_SPLASH_A = 40,
    AUDIO_FILE_SPLASH_B = 41,
    AUDIO_FILE_EFFECTS_BANK = 113,
    AUDIO_FILE_CROWD_BANK = 114,
    AUDIO_FILE_SOUND_ARCHIVE = 156,
};

// What a voice waits for at the next update.
enum AudioPending : int {
    AUDIO_PENDING_NONE = 0,
    AUDIO_PENDING_START = 1,
    AUDIO_PENDING_STOP = 2,
    AUDIO_PENDING_VOLUME = 3,
};

// Fade kinds: 1..4 rise at 0.5, 1, 2, 4 steps a frame; 5..9 fall at 0.5, 1,
// 2, 4, 8 (a step is 20 ms of the sound's length).
enum AudioFade : int {
    AUDIO_FADE_NONE = 0,
    AUDIO_FADE_IN_HALF = 1,
    AUDIO_FADE_IN_1 = 2,
    AUDIO_FADE_IN_2 = 3,
    AUDIO_FADE_IN_4 = 4,
    AUDIO_FADE_OUT_HALF = 5,
    AUDIO_FADE_OUT_1 = 6,
    AUDIO_FADE_OUT_2 = 7,
    AUDIO_FADE_OUT_4 = 8,
    AUDIO_FADE_OUT_8 = 9,
    AUDIO_FADE_LAST = 9,
};

// Menu sound keys.
enum AudioMenuSound : int {
    AUDIO_SOUND_MOVE = 0,
    AUDIO_SOUND_CHANGE = 1,
    AUDIO_SOUND_POPUP = 2,
    AUDIO_SOUND_PRESS = 4,
    AUDIO_SOUND_BACK = 7,
};
// The front-end music tracks' keys.
constexpr int AUDIO_SOUND_MUSIC_B = 88;
constexpr int AUDIO_SOUND_MUSIC_A = 89;

// Event queue read by Audio_ReadQueue3, and its message that re-reads the
// sound-effect volume.
constexpr int AUDIO_EVENT_QUEUE = 3;
constexpr int AUDIO_MSG_SFX_VOLUME = 21;

namespace Audio {
// Clears counters and flags, creates the clock, allocates the voice table
// with every voice free; initialised.
void Audio_Init();
} // namespace Audio

// Frees the voice table and the clock; not initialised.
void Audio_DeInit();
int Audio_IsInitialised();

// Stops the streams and every voice, sets stereo, then loads the mode's
// banks and sets up (match) or releases (front end) the chant index and the
// match stream. Nothing without engine sound.
void Audio_SetGameMode(int mode, int homeClubId, int awayClubId);

// Plays the key with its defaults after stopping every voice that plays it;
// the voice id, or -1.
int Audio_PlaySound(int key);
// Plays the key with the parameters: the voice id, or -1 when nothing plays
// (no record with a loaded bank, no engine voice) or when it plays without a
// voice (all 256 busy).
int Audio_PlayVoice(int key, const SoundPlayParams *params);
// The key's defaults: volume 1, the record's rate, the rest 0 (22050 Hz for
// a key without a record). Nothing for a null out pointer.
void Audio_GetSoundParams(int key, SoundPlayParams *out);
// The voice's engine handle; null for -1, a bad id or a free voice.
SoundHandle *Audio_GetVoiceHandle(int voice);
void Audio_StopVoice(int voice);
void Audio_StopSound(int key);
// Every voice freed, every engine voice and stream stopped.
void Audio_StopAllVoices();
int Audio_IsSoundPlaying(int key);

// Change requests: 1 when accepted (the change is applied at the next
// update), 0 for a free voice, one being stopped, a bad id or an invalid
// value.
int Audio_SetVoiceVolume(int voice, float volume);
int Audio_SetVoicePan(int voice, float pan);
int Audio_SetVoiceWord4(int voice, int32_t value);
int Audio_SetVoiceFade(int voice, int fade);

// Readers (0, or null, for a bad id).
float Audio_GetVoiceVolume(int voice);
float Audio_GetVoicePan(int voice);
int32_t Audio_GetVoiceWord4(int voice);
int Audio_GetVoiceFade(int voice);
int Audio_IsVoiceFree(int voice);
uint64_t Audio_GetVoiceStartTime(int voice);
const SoundVoiceSlot *Audio_GetVoice(int voice);
const SoundRecord *Audio_GetVoiceSound(int voice);
const SoundPlayParams *Audio_GetVoiceParams(int voice);
int Audio_GetVoicePending(int voice);
// Record by table index 0..86; null outside.
const SoundRecord *Audio_GetSoundRecord(int index);
// The first record with the key; null when none.
const SoundRecord *Audio_FindSoundRecord(int key);
void Audio_GetCounters(AudioCounters *out);
int Audio_GetVoiceCount();
// The key's bank object and sample: 1 when its bank is loaded.
int Audio_GetBankSound(int key, SoundBank **outBank, int32_t *outSample);
int Audio_GetChantBank();
// 1 while the bank is loaded.
int Audio_IsBankLoaded(int bank);
SoundBank *Audio_GetBankObject(int bank);
float Audio_GetMixLevel(int index);
// The class factor applied to a caller's volume for the bank's sounds.
float Audio_GetClassFactor(int bank);
// The member position of the bank in the sound archive, -1 for a bad bank.
int Audio_GetBankMember(int bank);

// The module clock (stops while the game is paused).
uint64_t Audio_GetTimeMs();
uint64_t Audio_GetTimeUs();
void Audio_PauseClock();
void Audio_ResumeClock();
int Audio_IsClockRunning();

// Engine pass-throughs.
int Audio_IsSpeakerStereo();
int Audio_SetSpeakerMode(int stereo);
int Audio_GetMasterVolume();
int Audio_SetMasterVolume(int volume);
int Audio_GetSfxVolume();
// The chant set of the crowd streams: always 0.
int Audio_GetChantSet();

void Audio_UnloadBank(int bank);
// Releases the loaded banks in the order 2, 1, 4, 0, then the chant bank.
void Audio_ReleaseBanks();
// Takes one message off event queue 3 (-1 when empty).
int Audio_ReadQueue3();
// Once per frame: pending changes and fades, the engine's updates, then the
// finished voices freed.
void Audio_Update();

// A flag that nothing reads, its setter and clearer, and entry points that
// do nothing.
void Audio_SetFlag();
void Audio_ClearFlag();
void Audio_Reserved0();
void Audio_Reserved1();
