#include "platform/audio/null/AudioNull.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioMixer.h"
#include "platform/os/OsClock.h"

#include <cstdio>
#include <cstring>

namespace {

int s_enumerateFails = 0;
int s_openFails = 0;
int s_deviceCount = 1;
int s_eaxSupported = 1;

int Enumerate(AudioEnumCallback callback, void *user)
{
    if (s_enumerateFails) return AUDIO_ERR_NODRIVER;
    for (int i = 0; i < s_deviceCount; i++) {
        AudioDeviceInfo info;
        std::memset(&info, 0, sizeof info);
        if (i > 0) info.guid[0] = (uint8_t)i;
        std::snprintf(info.description, sizeof info.description, i == 0 ? "Null audio device" : "Null audio device %d", i);
        std::snprintf(info.module, sizeof info.module, "null");
        if (callback && !callback(&info, user)) break;
    }
    return AUDIO_OK;
}

int Open(int index, uint32_t *outRate, uint32_t *outChannels)
{
    if (s_openFails || index < 0 || index >= s_deviceCount) return AUDIO_ERR_NODRIVER;
    AudioDevice_State().eaxSupported = s_eaxSupported;
    *outRate = 44100;
    *outChannels = 2;
    return AUDIO_OK;
}

void Close() {}

// Moves the buffer by the clock time since it was last moved. Only the
// buffer asked about is brought up to date: its position depends on nothing
// but its own frequency and the clock, so moving each buffer when it is
// looked at gives what moving all of them at every call would, without a
// walk of every buffer per call.
void Sync(AudioBuffer *b)
{
    if (!b) return;
    const uint64_t now = OsClock_GetCounter();
    const uint64_t freq = OsClock_GetFrequency();
    // The fake clock may be reset behind our back: never move backwards.
    const uint64_t elapsed = now > b->syncedAt ? now - b->syncedAt : 0;
    b->syncedAt = now;
    if (elapsed == 0 || freq == 0 || !b->inUse || !b->playing) return;
    unsigned __int128 d = (unsigned __int128)elapsed * b->frequency;
    d = (d << 32) / freq;
    AudioMixer_Move(b, d > (unsigned __int128)UINT64_MAX / 2 ? UINT64_MAX / 2 : (uint64_t)d);
}

const AudioBackendOps s_ops = {"null", Enumerate, Open, Close, Sync};

} // namespace

const AudioBackendOps *AudioNull_GetOps() { return &s_ops; }

void AudioNull_SetEnumerateFails(int fails) { s_enumerateFails = fails; }
void AudioNull_SetOpenFails(int fails) { s_openFails = fails; }
void AudioNull_SetDeviceCount(int count) { s_deviceCount = count < 0 ? 0 : (count > 8 ? 8 : count); }
void AudioNull_SetEaxSupported(int supported) { s_eaxSupported = supported ? 1 : 0; }

void AudioNull_LoseBuffer(AudioBuffer *buffer, int failedRestores)
{
    AudioState &s = AudioDevice_State();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!buffer || !buffer->inUse) return;
    buffer->playing = 0;
    buffer->lost = 1;
    buffer->restoreFailures = failedRestores;
    std::memset(buffer->data, 0x5A, buffer->size);
}

int AudioNull_GetRestoreCalls(AudioBuffer *buffer)
{
    AudioState &s = AudioDevice_State();
    std::lock_guard<std::recursive_mutex> g(s.lock);
    return buffer ? buffer->restoreCalls : 0;
}
