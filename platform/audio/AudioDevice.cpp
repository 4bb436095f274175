/*
 * Keeps the single device state and carries it from backend choice through opening to closing.
 * AudioDevice_Open builds the buffer table and listener defaults, lets the backend open its
 * output, and only then marks the device open; AudioDevice_Close undoes this in reverse. State is
 * read and changed under one recursive lock, but the backend's open, close and enumerate are
 * called with this code's guard released. The other calls answer from the state or adjust it while
 * the device is open.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioMixer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// Call with the lock held. The environment is read at most once: backendChosen then sticks, so a
// later change of the variable has no effect and a kind set by AudioDevice_SetBackend wins.
void ChooseDefaultBackend(AudioState &s)
{
    if (s.backendChosen) return;
    const char *env = std::getenv("TW_AUDIO_BACKEND");
    // Only the exact text "null" selects the null backend; an unset variable or other text, "NULL"
    // included, gives SDL.
    s.backendKind = (env && std::strcmp(env, "null") == 0) ? AUDIO_BACKEND_NULL : AUDIO_BACKEND_SDL;
    s.backendChosen = 1;
}

const AudioBackendOps *OpsFor(int kind)
{
    return kind == AUDIO_BACKEND_NULL ? AudioNull_GetOps() : AudioSdl_GetOps();
}

} // namespace

AudioState &AudioDevice_State()
{
    static AudioState *s = new AudioState(); // never destroyed: the mix thread may outlive statics
    return *s;
}
// The caller must already hold the lock. The open check comes first because ops is null until the
// first open.
bool AudioDevice_Ready(AudioState &s, AudioBuffer *buffer)
{
    if (!s.open) return false;
    s.ops->sync(buffer);
    return true;
}

void AudioDevice_Copy3(float dst[3], const float src[3]) { std::memcpy(dst, src, 3 * sizeof(float)); }

// ---- device ----------------------------------------------------------------

int AudioDevice_SetBackend(int kind)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (s.open) return AUDIO_ERR_ALREADYINITIALIZED;
    if (kind != AUDIO_BACKEND_SDL && kind != AUDIO_BACKEND_NULL) return AUDIO_ERR_INVALIDPARAM;
    s.backendKind = kind;
    s.backendChosen = 1;
    return AUDIO_OK;
}

int AudioDevice_GetBackend()
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    ChooseDefaultBackend(s);
    return s.backendKind;
}

int AudioDevice_Enumerate(AudioEnumCallback callback, void *user)
{
    AudioState &s = AudioDevice_State();
    const AudioBackendOps *ops;
    {
        // The guard covers only the choice of backend, so the callback runs without it.
        Guard g(s.lock);
        ChooseDefaultBackend(s);
        ops = s.open ? s.ops : OpsFor(s.backendKind);
    }
    return ops->enumerate(callback, user);
}

int AudioDevice_Open(int index, uint32_t maxBuffers)
{
    AudioState &s = AudioDevice_State();
    {
        Guard g(s.lock);
        if (s.open) return AUDIO_ERR_ALREADYINITIALIZED;
        if (maxBuffers == 0) return AUDIO_ERR_INVALIDPARAM;
        ChooseDefaultBackend(s);
        s.ops = OpsFor(s.backendKind);
        // The trailing () zeroes every slot, so each starts as not in use with null data.
        s.buffers = new (std::nothrow) AudioBuffer[maxBuffers]();
        if (!s.buffers) return AUDIO_ERR_OUTOFMEMORY;
        s.capacity = maxBuffers;
        s.speaker = AUDIO_SPEAKER_STEREO;
        // The listener starts at the origin, at rest, facing +z with +y up. The mixer's top x
        // front then gives (1, 0, 0), so +x is to the right.
        const float front[3] = {0, 0, 1}, top[3] = {0, 1, 0}, zero[3] = {0, 0, 0};
        AudioDevice_Copy3(s.listener.pos, zero);
        AudioDevice_Copy3(s.listener.vel, zero);
        AudioDevice_Copy3(s.listener.front, front);
        AudioDevice_Copy3(s.listener.top, top);
        s.pendingListener = 0;
        std::memset(&s.eax, 0, sizeof s.eax);
        s.eaxSupported = 1; // the property blocks are kept as values; a backend may say otherwise
    }
    // The backend's open may start the mix thread, which takes the lock.
    uint32_t rate = 0, channels = 0;
    // open is still 0 here, so a mix that starts early returns without touching the table.
    int r = s.ops->open(index, &rate, &channels);
    Guard g(s.lock);
    // A failed open drops the table and leaves open at 0, so a later call can try again with the
    // same backend choice.
    if (r != AUDIO_OK) {
        delete[] s.buffers;
        s.buffers = nullptr;
        s.capacity = 0;
        return r;
    }
    s.outputRate = rate;
    s.outputChannels = channels;
    s.open = 1;
    return AUDIO_OK;
}

void AudioDevice_Close()
{
    AudioState &s = AudioDevice_State();
    {
        Guard g(s.lock);
        if (!s.open) return;
    }
    s.ops->close(); // waits for the mix thread; it must not wait on us
    Guard g(s.lock);
    // Slots without samples hold null, which free ignores. Pointers into the table are invalid
    // from here on.
    for (uint32_t i = 0; i < s.capacity; i++) std::free(s.buffers[i].data);
    delete[] s.buffers;
    s.buffers = nullptr;
    s.capacity = 0;
    s.open = 0;
}

int AudioDevice_IsOpen()
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    return s.open;
}

int AudioDevice_GetCaps(AudioCaps *out)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    if (!out) return AUDIO_ERR_INVALIDPARAM;
    std::memset(out, 0, sizeof *out);
    out->minSecondaryRate = AUDIO_MIN_FREQUENCY;
    out->maxSecondaryRate = AUDIO_MAX_FREQUENCY;
    out->maxBuffers = s.capacity;
    uint32_t used = 0;
    // Counts slots in use: with a capacity of 32 and 5 in use, freeBuffers is 27.
    for (uint32_t i = 0; i < s.capacity; i++) used += s.buffers[i].inUse ? 1 : 0;
    out->freeBuffers = s.capacity - used;
    out->outputRate = s.outputRate;
    out->outputChannels = s.outputChannels;
    return AUDIO_OK;
}

int AudioDevice_SetSpeakerConfig(uint32_t config)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    if (config != AUDIO_SPEAKER_MONO && config != AUDIO_SPEAKER_STEREO) return AUDIO_ERR_INVALIDPARAM;
    // The mixer copies this at the start of each render, so a change is heard from the next one.
    s.speaker = config;
    return AUDIO_OK;
}

int AudioDevice_GetSpeakerConfig(uint32_t *out)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    if (!out) return AUDIO_ERR_INVALIDPARAM;
    *out = s.speaker;
    return AUDIO_OK;
}
