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
