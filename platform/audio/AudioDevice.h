// The sound device: one output device with a 3D listener and any number of
// secondary sound buffers that are mixed into it.
//
// A buffer holds PCM data (8-bit unsigned or 16-bit signed, mono or stereo)
// in a ring of fixed size, and plays it once or looping with a volume and a
// pan in hundredths of a decibel (0 = full level, -10000 = silent), at a
// frequency in Hz. Notification positions are byte offsets in the ring; when
// play passes one, the buffer's notification flag is raised, and the owner
// polls it with AudioBuffer_TakeNotification (the flag resets when taken).
// AUDIO_NOTIFY_STOP raises the flag when the buffer stops, at its end or by
// AudioBuffer_Stop. 3D parameters and the reverb property blocks are plain
// values kept per buffer and for the listener.
//
// Backends are chosen before AudioDevice_Open: "sdl" mixes into SDL2's audio
// callback (the mix runs on SDL's thread; every call here takes the device
// lock, so callers stay on the main thread); "null" keeps the same state and
// moves play positions by the OS clock (platform/os/OsClock.h), so tests can
// drive it with the fake clock and no sound card is needed.
//
// Results are AudioResult codes, 0 for success.
#pragma once
#include <cstdint>

enum AudioResult {
    AUDIO_OK = 0,
    AUDIO_ERR_UNSUPPORTED,
    AUDIO_ERR_NOINTERFACE,
    AUDIO_ERR_GENERIC,
    AUDIO_ERR_NOAGGREGATION,
    AUDIO_ERR_OUTOFMEMORY,
    AUDIO_ERR_INVALIDPARAM,
    AUDIO_ERR_ALLOCATED,
    AUDIO_ERR_CONTROLUNAVAIL,
    AUDIO_ERR_INVALIDCALL,
    AUDIO_ERR_PRIOLEVELNEEDED,
    AUDIO_ERR_BADFORMAT,
    AUDIO_ERR_NODRIVER,
    AUDIO_ERR_ALREADYINITIALIZED,
    AUDIO_ERR_BUFFERLOST,
    AUDIO_ERR_OTHERAPPHASPRIO,
    AUDIO_ERR_UNINITIALIZED,
};

enum AudioBackendKind {
    AUDIO_BACKEND_SDL = 0,
    AUDIO_BACKEND_NULL = 1,
};

// PCM wave format (format tag 1).
struct AudioFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

struct AudioDeviceInfo {
    uint8_t guid[16];      // all zero for the primary (default) device
    char description[256];
    char module[256];
};

struct AudioCaps {
    uint32_t flags;
    uint32_t minSecondaryRate;
    uint32_t maxSecondaryRate;
    uint32_t maxBuffers;
    uint32_t freeBuffers;
    uint32_t outputRate;
    uint32_t outputChannels;
};

// Buffer description flags.
constexpr uint32_t AUDIO_BUF_CTRL3D = 0x00000010u;
constexpr uint32_t AUDIO_BUF_CTRLFREQUENCY = 0x00000020u;
constexpr uint32_t AUDIO_BUF_CTRLPAN = 0x00000040u;
constexpr uint32_t AUDIO_BUF_CTRLVOLUME = 0x00000080u;
constexpr uint32_t AUDIO_BUF_CTRLPOSITIONNOTIFY = 0x00000100u;
constexpr uint32_t AUDIO_BUF_GETCURRENTPOSITION2 = 0x00010000u;
constexpr uint32_t AUDIO_BUF_LOCDEFER = 0x00040000u;

struct AudioBufferDesc {
    uint32_t flags;
    uint32_t bytes;            // 4 .. AUDIO_MAX_BUFFER_BYTES
    const AudioFormat *format; // PCM, 1 or 2 channels, 8 or 16 bits
};

constexpr uint32_t AUDIO_MAX_BUFFER_BYTES = 0x0FFFFFFFu;
constexpr uint32_t AUDIO_MIN_FREQUENCY = 100;
constexpr uint32_t AUDIO_MAX_FREQUENCY = 200000;
constexpr int32_t AUDIO_VOLUME_MIN = -10000;
constexpr int32_t AUDIO_PAN_LEFT = -10000;
constexpr int32_t AUDIO_PAN_RIGHT = 10000;
constexpr uint32_t AUDIO_NOTIFY_STOP = 0xFFFFFFFFu;
constexpr int AUDIO_MAX_NOTIFICATIONS = 64;

// AudioBuffer_GetStatus bits.
constexpr uint32_t AUDIO_STATUS_PLAYING = 0x1u;
constexpr uint32_t AUDIO_STATUS_BUFFERLOST = 0x2u;
constexpr uint32_t AUDIO_STATUS_LOOPING = 0x4u;

// Speaker configurations.
constexpr uint32_t AUDIO_SPEAKER_MONO = 1;
constexpr uint32_t AUDIO_SPEAKER_STEREO = 4;

// Reverb properties of the listener (112 bytes).
struct AudioEaxListener {
    uint32_t environment;
    float environmentSize;
    float environmentDiffusion;
    int32_t room;
    int32_t roomHF;
    int32_t roomLF;
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    int32_t reflections;
    float reflectionsDelay;
    float reflectionsPan[3];
    int32_t reverb;
    float reverbDelay;
    float reverbPan[3];
    float echoTime;
    float echoDepth;
    float modulationTime;
    float modulationDepth;
    float airAbsorptionHF;
    float hfReference;
    float lfReference;
    float roomRolloffFactor;
    uint32_t flags;
};
static_assert(sizeof(AudioEaxListener) == 112, "the listener property block is 112 bytes");

// Reverb properties of one buffer (72 bytes).
struct AudioEaxBuffer {
    int32_t direct;
    int32_t directHF;
    int32_t room;
    int32_t roomHF;
    int32_t obstruction;
    float obstructionLFRatio;
    int32_t occlusion;
    float occlusionLFRatio;
    float occlusionRoomRatio;
    float occlusionDirectRatio;
    int32_t exclusion;
    float exclusionLFRatio;
    int32_t outsideVolumeHF;
    float dopplerFactor;
    float rolloffFactor;
    float roomRolloffFactor;
    float airAbsorptionFactor;
    uint32_t flags;
};
static_assert(sizeof(AudioEaxBuffer) == 72, "the buffer property block is 72 bytes");

// Number of listener properties whose support can be queried (0 .. 25).
constexpr uint32_t AUDIO_EAX_LISTENER_PROPERTY_COUNT = 26;
constexpr uint32_t AUDIO_EAX_SUPPORT_GET = 1;
constexpr uint32_t AUDIO_EAX_SUPPORT_SET = 2;

struct AudioBuffer;

typedef int (*AudioEnumCallback)(const AudioDeviceInfo *info, void *user); // non-zero: continue

// ---- device ------------------------------------------------------------------

// Chooses the backend for the next open; the default is AUDIO_BACKEND_SDL
// unless the environment variable TW_AUDIO_BACKEND is "null". Refused
// (AUDIO_ERR_ALREADYINITIALIZED) while a device is open.
int AudioDevice_SetBackend(int kind);
int AudioDevice_GetBackend();
// Calls `callback` for each output device, the primary device first.
// AUDIO_ERR_NODRIVER when the backend cannot list devices at all.
int AudioDevice_Enumerate(AudioEnumCallback callback, void *user);
// Opens the device listed at `index` (0 = primary) with room for
// `maxBuffers` buffers. AUDIO_ERR_ALREADYINITIALIZED, AUDIO_ERR_NODRIVER.
int AudioDevice_Open(int index, uint32_t maxBuffers);
// Releases every buffer and closes the device (nothing when none is open).
void AudioDevice_Close();
int AudioDevice_IsOpen();
int AudioDevice_GetCaps(AudioCaps *out);
int AudioDevice_SetSpeakerConfig(uint32_t config);
int AudioDevice_GetSpeakerConfig(uint32_t *out);

// ---- listener ----------------------------------------------------------------
// Getters here and for buffers answer the values in force (not yet the
// deferred ones). With `deferred` set the value waits for AudioListener_CommitDeferred (as do
// the deferred 3D settings of buffers).
int AudioListener_SetPosition(float x, float y, float z, int deferred);
int AudioListener_GetPosition(float out[3]);
int AudioListener_SetOrientation(const float front[3], const float top[3], int deferred);
int AudioListener_GetOrientation(float front[3], float top[3]);
int AudioListener_SetVelocity(float x, float y, float z, int deferred);
int AudioListener_GetVelocity(float out[3]);
int AudioListener_CommitDeferred();
// Get/set support bits for listener property `id` (0 ..
// AUDIO_EAX_LISTENER_PROPERTY_COUNT - 1); 0 when unsupported.
uint32_t AudioListener_QueryEaxSupport(uint32_t id);
// All listener properties at once.
int AudioListener_SetEax(const AudioEaxListener *props);
int AudioListener_GetEax(AudioEaxListener *out);

// ---- buffers -----------------------------------------------------------------

// A stopped, silent buffer at position 0, volume 0, pan 0, the format's
// rate. AUDIO_ERR_BADFORMAT for an unusable format, AUDIO_ERR_INVALIDPARAM
// for a bad size, AUDIO_ERR_OUTOFMEMORY when no buffer is free.
int AudioBuffer_Create(const AudioBufferDesc *desc, AudioBuffer **out);
void AudioBuffer_Release(AudioBuffer *buffer);
int AudioBuffer_GetStatus(AudioBuffer *buffer, uint32_t *status);
// AUDIO_OK when the buffer is usable again (its contents must be written
// anew), AUDIO_ERR_BUFFERLOST while it is still lost.
int AudioBuffer_Restore(AudioBuffer *buffer);
// Locks `bytes` bytes from `offset` (wrapping round the ring: the second
// part starts at 0); `entire` locks the whole buffer. The lock is held
// (the mixer waits) until AudioBuffer_Unlock. AUDIO_ERR_BUFFERLOST when lost.
int AudioBuffer_Lock(AudioBuffer *buffer, uint32_t offset, uint32_t bytes, void **part1, uint32_t *bytes1,
                     void **part2, uint32_t *bytes2, int entire);
int AudioBuffer_Unlock(AudioBuffer *buffer);
int AudioBuffer_Play(AudioBuffer *buffer, int looping);
int AudioBuffer_Stop(AudioBuffer *buffer);
int AudioBuffer_SetCurrentPosition(AudioBuffer *buffer, uint32_t position);
int AudioBuffer_GetCurrentPosition(AudioBuffer *buffer, uint32_t *play, uint32_t *write);
// -10000 .. 0.
int AudioBuffer_SetVolume(AudioBuffer *buffer, int32_t millibels);
int AudioBuffer_GetVolume(AudioBuffer *buffer, int32_t *millibels);
// -10000 (left only) .. 10000 (right only); not for 3D buffers.
int AudioBuffer_SetPan(AudioBuffer *buffer, int32_t millibels);
int AudioBuffer_GetPan(AudioBuffer *buffer, int32_t *millibels);
// 0 restores the format's rate.
int AudioBuffer_SetFrequency(AudioBuffer *buffer, uint32_t hz);
int AudioBuffer_GetFrequency(AudioBuffer *buffer, uint32_t *hz);
// Replaces the notification positions (offsets below the buffer size, or
// AUDIO_NOTIFY_STOP) and clears the flag; only on a stopped buffer.
int AudioBuffer_SetNotificationPositions(AudioBuffer *buffer, const uint32_t *offsets, int count);
// 1 when a notification was raised since the last call (and clears it).
int AudioBuffer_TakeNotification(AudioBuffer *buffer);

// 3D parameters (3D buffers only; AUDIO_ERR_CONTROLUNAVAIL otherwise).
int AudioBuffer_Set3DPosition(AudioBuffer *buffer, float x, float y, float z, int deferred);
int AudioBuffer_Get3DPosition(AudioBuffer *buffer, float out[3]);
int AudioBuffer_Set3DVelocity(AudioBuffer *buffer, float x, float y, float z, int deferred);
int AudioBuffer_Get3DVelocity(AudioBuffer *buffer, float out[3]);
int AudioBuffer_SetMinDistance(AudioBuffer *buffer, float distance, int deferred);
int AudioBuffer_GetMinDistance(AudioBuffer *buffer, float *out);
int AudioBuffer_SetMaxDistance(AudioBuffer *buffer, float distance, int deferred);
int AudioBuffer_GetMaxDistance(AudioBuffer *buffer, float *out);
int AudioBuffer_SetEax(AudioBuffer *buffer, const AudioEaxBuffer *props);
int AudioBuffer_GetEax(AudioBuffer *buffer, AudioEaxBuffer *out);
