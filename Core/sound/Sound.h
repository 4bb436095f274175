// The sound device and short samples.
//
// Sample banks are whole BIGF archive images held in memory (entries ending
// ".wav" are WAV files, any other entry is headerless 8-bit mu-law whose rate
// is chosen by the third character after the name's dot: 1 11000 Hz, 2
// 22050, 3 32000, 4 44100) or a single WAV image. Every sample gets its own
// buffer (its voice); playing a sample restarts that voice. Voices report
// their end (or the start of their loop) through notifications that
// Sound_Update polls once per frame, so end callbacks and queued follow-up
// streams run on the main thread.
//
// Volumes run 0..256 (256 = 0 dB), pans 0 (left) .. 64 (centre) .. 128 (right).
#pragma once
#include "Core/sound/SndStream.h"
#include "platform/audio/AudioDevice.h"

#include <cstdint>

struct SoundParams {
    int32_t deviceIndex; // 0: the first listed device
    int32_t maxBanks;    // default 256
    int32_t tag;
};

struct SoundBank;
struct SoundVoice;

enum SoundVoiceState { VOICE_STOPPED = 0, VOICE_PLAYING = 1, VOICE_PAUSED = 2 };

// The bank value that names no bank.
inline SoundBank *const SOUND_BANK_NONE = reinterpret_cast<SoundBank *>(intptr_t(-1));

// 3D settings of a voice or stream, as last set.
struct Sound3DRecord {
    float position[4];
    float velocity[4];
    float minDistance;
    float maxDistance;
    int32_t userValue;
    SoundEaxBuffer eax;
};

struct SoundSampleRef {
    SoundBank *bank;
    int32_t index; // -1: every sample of the bank
};

typedef void (*SoundDeferredCallback)(SoundBank *bank, void *image);

constexpr int SOUND_MAX_DEVICES = 4;
// Times a lost buffer's restore is tried (10 ms apart) before giving up.
constexpr int SOUND_RESTORE_ATTEMPTS = 100;

// ---- module ------------------------------------------------------------------

int32_t Sound_GetDefaults(SoundParams *params);
// 1 when the device is up; 0 without sound (the game then runs silent and
// starts neither SndStream nor Stream).
int Sound_Init(SoundParams *params);
void Sound_DeInit();
// Lists the devices (the first four). 1; 0 after the "Continue?" report when
// no device can be listed.
int Sound_Initialise();
int Sound_IsReady();
// Lists the devices again without clearing the list. 1 when listing worked.
int Sound_EnumerateDevices();
int Sound_GetDeviceCount();
const AudioDeviceInfo *Sound_GetDeviceInfo(int index);
// The device's capabilities; null before Sound_Init.
const AudioCaps *Sound_GetCaps();
int Sound_IsEaxAvailable();
// The name of a device result ("DS_OK", "DSERR_..."), or "GENERIC ERROR".
const char *Sound_GetResultName(int result);
// Once per frame: voice notifications, then a pending deferred load.
void Sound_Update();

// ---- banks -------------------------------------------------------------------

// A bank from a BIGF image or a WAV image (the image may be freed after);
// SOUND_BANK_NONE when the image is neither, a sample cannot be read or
// played, or the pool is full. outCount may be null.
SoundBank *Sound_LoadBank(void *image, uint32_t size, int32_t *outCount, int is3D);
// 0 when a deferred load is pending already; otherwise loads now and the
// next Sound_Update calls back with (bank, image): 1.
int Sound_LoadBankDeferred(void *image, uint32_t size, int32_t *outCount, SoundDeferredCallback callback, int is3D);
// A bank whose voices share the listed samples' data; SOUND_BANK_NONE when
// the pool is full or an item names no sample.
SoundBank *Sound_CreateBankFromSamples(const SoundSampleRef *list, int count);
// Releases the bank and sets *bank to SOUND_BANK_NONE.
void Sound_UnloadBank(SoundBank **bank);
int Sound_GetSampleCount(const SoundBank *bank);
// The handle of sample `index`, or null.
SoundHandle *Sound_GetSampleHandle(SoundBank *bank, int index);

// ---- playing -----------------------------------------------------------------

// Restarts the sample's voice: the voice's handle, or null for a bad bank or
// index.
SoundHandle *Sound_PlaySample(SoundBank *bank, int index, int volume, int pan, uint32_t frequency,
                              SoundEndCallback callback, uint32_t startPosition, int unused);
// Volume 256, pan 64, the sample's own rate, no callback, from the start.
SoundHandle *Sound_PlaySampleDefault(SoundBank *bank, int index);
void Sound_StopSample(SoundVoice *voice);
void Sound_StopAll();
void Sound_PauseAll();
void Sound_ResumeAll();
// Voices playing or paused.
int Sound_CountPlaying();
void Sound_SetMasterVolume(int volume);
int Sound_GetMasterVolume();

// ---- one voice (through SoundHandle) -----------------------------------------

void Sound_SetVoiceVolume(SoundVoice *voice, int volume);
int Sound_GetVoiceVolume(const SoundVoice *voice);          // -1 when stopped
void Sound_SetVoiceFrequency(SoundVoice *voice, uint32_t hz);
int Sound_GetVoiceFrequency(const SoundVoice *voice);       // -1 when stopped
// 0 for a 3D voice (no pan), else 1.
int Sound_SetVoicePan(SoundVoice *voice, int pan);
int Sound_GetVoicePan(const SoundVoice *voice);             // 0..128, -1 when stopped
int Sound_IsVoicePlaying(const SoundVoice *voice);          // state playing or paused
int Sound_IsVoiceLooping(const SoundVoice *voice);
int Sound_GetVoiceState(const SoundVoice *voice);           // a SoundVoiceState
void Sound_SetVoiceFollowUp(SoundVoice *voice, Stream *stream, int volume, SoundEndCallback callback, int loop,
                            const StreamSegment *segments, int segmentCount);
AudioBuffer *Sound_GetVoiceBuffer(const SoundVoice *voice);
// The voice's 3D record, null for a 2D voice.
Sound3DRecord *Sound_GetVoice3D(SoundVoice *voice);

// ---- shared helpers (Stream and SndStream use them) ---------------------------

// (log2(max(1, volume x master / 256)) - 8) x 1000, truncated.
int32_t Sound_VolumeToMillibels(int volume, int master);
// Below 64: (log2(max(1, 4p)) - 8) x 1000; from 64: -(log2(max(1, 4(128 - p))) - 8) x 1000.
int32_t Sound_PanToMillibels(int pan);
int Sound_MillibelsToVolume(int32_t millibels);
int Sound_MillibelsToPan(int32_t millibels);
// G.711 mu-law byte to a 16-bit sample.
int16_t Sound_MulawToLinear(uint8_t byte);
// When the buffer is lost, restores it, retrying every 10 ms while it is
// still lost, at most SOUND_RESTORE_ATTEMPTS times. 1 when it was lost and
// is back (its contents must be written again), 0 when it was not lost, -1
// when it could not be restored.
int Sound_RestoreBuffer(AudioBuffer *buffer);
// Default reverb properties of a buffer.
void Sound_GetDefaultBufferEax(SoundEaxBuffer *out);
// Makes a 3D record with the defaults and sends them to the buffer.
void Sound_Init3DRecord(Sound3DRecord *rec, AudioBuffer *buffer);
// 3D settings for a record and its buffer (immediate or deferred).
void Sound_Set3DPosition(Sound3DRecord *rec, AudioBuffer *buffer, const Vector4 *v, int immediate);
void Sound_Set3DVelocity(Sound3DRecord *rec, AudioBuffer *buffer, const Vector4 *v, int immediate);
void Sound_Set3DMinDistance(Sound3DRecord *rec, AudioBuffer *buffer, float d, int immediate);
void Sound_Set3DMaxDistance(Sound3DRecord *rec, AudioBuffer *buffer, float d, int immediate);
void Sound_Set3DEax(Sound3DRecord *rec, AudioBuffer *buffer, const SoundEaxBuffer *props);

// Parses a WAV image: format (PCM only), the data chunk (inside the image)
// and a loop from a sampler chunk with exactly one loop after the data.
// 0 on success; non-zero when the image is not a usable WAV.
struct SoundWavInfo {
    AudioFormat format;
    const uint8_t *data;
    uint32_t dataSize;
    int hasLoop;
    uint32_t loopStart; // bytes
    uint32_t loopEnd;   // bytes, exclusive
};
int Sound_ParseWav(const uint8_t *image, uint32_t size, SoundWavInfo *out);
