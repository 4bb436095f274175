// What the device front (AudioDevice.cpp), the mixer and the backends share.
// Only files of platform/audio include this.
#pragma once
#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <mutex>

struct AudioBuffer {
    int inUse;
    uint32_t flags;
    AudioFormat format;
    uint8_t *data;
    uint32_t size;
    uint32_t frameCount;  // whole frames in the ring
    int playing;
    int looping;
    uint64_t position;    // 32.32 fixed-point frames into the ring
    int32_t volume;       // millibels
    int32_t pan;          // millibels
    uint32_t frequency;   // Hz
    uint32_t notify[AUDIO_MAX_NOTIFICATIONS];
    int notifyCount;
    int notifyOnStop;
    int signalled;
    int locked;
    // Lost-buffer simulation (null backend's test hooks).
    int lost;
    int restoreFailures;  // restores that still answer "lost"; -1 for ever
    int restoreCalls;
    // 3D: the values in force, and the latest set when deferred.
    float pos3d[3], vel3d[3], minDistance, maxDistance;
    float pendPos3d[3], pendVel3d[3], pendMinDistance, pendMaxDistance;
    int pending3d;
    AudioEaxBuffer eax;
    // Null backend: the OS clock count up to which the position has moved.
    uint64_t syncedAt;
};

struct AudioListenerVectors {
    float pos[3], front[3], top[3], vel[3];
};

struct AudioBackendOps {
    const char *name;
    int (*enumerate)(AudioEnumCallback callback, void *user);
    // Opens the output; writes its rate and channel count.
    int (*open)(int index, uint32_t *outRate, uint32_t *outChannels);
    // Called without the device lock held (the mix thread takes it).
    void (*close)();
    // Brings the buffer's play position up to date before a call on it
    // (under the lock); null for calls on the device or the listener, which
    // no play position answers. A backend that mixes in its own time (SDL)
    // does nothing; the null backend moves only the buffer asked about, so a
    // frame's calls cost what they would on a real mixer, not one walk of
    // every buffer per call.
    void (*sync)(AudioBuffer *buffer);
};

struct AudioState {
    std::recursive_mutex lock;
    int open;
    int backendKind;
    int backendChosen;
    const AudioBackendOps *ops;
    AudioBuffer *buffers;
    uint32_t capacity;
    uint32_t outputRate;
    uint32_t outputChannels;
    uint32_t speaker;
    AudioListenerVectors listener;        // in force
    AudioListenerVectors pendingVectors;  // what the next commit puts in force, while pendingListener
    int pendingListener;
    AudioEaxListener eax;
    int eaxSupported;
};

// The device's state, shared by the device, listener, buffer and mixer files.
AudioState &AudioDevice_State();
// Checks the device and brings the buffer's position up to date (none for
// listener calls); every listener and buffer call starts here.
bool AudioDevice_Ready(AudioState &s, AudioBuffer *buffer = nullptr);
void AudioDevice_Copy3(float dst[3], const float src[3]);

const AudioBackendOps *AudioNull_GetOps();
const AudioBackendOps *AudioSdl_GetOps();
