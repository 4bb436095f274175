/*
 * Holds the listener's vectors and reverb properties, and puts deferred 3D settings into force for
 * both the listener and the buffers. Immediate values go straight into the set the mixer copies,
 * while deferred ones gather in a waiting set until AudioListener_CommitDeferred. Each call takes
 * the device lock first and then checks that the device is open.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioInternal.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// One of the listener's vectors, in force now or, deferred, at the next
// commit. The first deferred value starts the waiting set from the vectors in
// force; a value set now also replaces one that waits.
void SetListenerVector(AudioState &s, float (AudioListenerVectors::*vector)[3], const float v[3], int deferred)
{
    if (deferred) {
        // The commit replaces all four vectors, so those not set must already hold their current
        // values. Deferring only a velocity, for instance, leaves the position unchanged at the
        // commit. Later deferred calls skip this copy, or they would lose what already waits.
        if (!s.pendingListener) s.pendingVectors = s.listener;
        s.pendingListener = 1;
        AudioDevice_Copy3(s.pendingVectors.*vector, v);
    } else {
        AudioDevice_Copy3(s.listener.*vector, v);
        // Without this the commit would bring back an older value: position (5, 0, 0) deferred,
        // then (2, 0, 0) set at once, must stay (2, 0, 0) after the commit.
        if (s.pendingListener) AudioDevice_Copy3(s.pendingVectors.*vector, v);
    }
}

} // namespace

int AudioListener_SetPosition(float x, float y, float z, int deferred)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!AudioDevice_Ready(s)) return AUDIO_ERR_UNINITIALIZED;
    const float v[3] = {x, y, z};
    SetListenerVector(s, &AudioListenerVectors::pos, v, deferred);
    return AUDIO_OK;
}

int AudioListener_GetPosition(float out[3])
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    AudioDevice_Copy3(out, s.listener.pos);
    return AUDIO_OK;
}

int AudioListener_SetOrientation(const float front[3], const float top[3], int deferred)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!AudioDevice_Ready(s)) return AUDIO_ERR_UNINITIALIZED;
    // Both vectors change under one hold of the lock, so the mixer cannot pair a new front with an
    // old top.
    SetListenerVector(s, &AudioListenerVectors::front, front, deferred);
    SetListenerVector(s, &AudioListenerVectors::top, top, deferred);
    return AUDIO_OK;
}

int AudioListener_GetOrientation(float front[3], float top[3])
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    AudioDevice_Copy3(front, s.listener.front);
    AudioDevice_Copy3(top, s.listener.top);
    return AUDIO_OK;
}

int AudioListener_SetVelocity(float x, float y, float z, int deferred)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!AudioDevice_Ready(s)) return AUDIO_ERR_UNINITIALIZED;
    const float v[3] = {x, y, z};
    SetListenerVector(s, &AudioListenerVectors::vel, v, deferred);
    return AUDIO_OK;
}

int AudioListener_GetVelocity(float out[3])
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    AudioDevice_Copy3(out, s.listener.vel);
    return AUDIO_OK;
}

// The listener and the buffers change under a single hold of the lock. The mixer copies both under
// the same lock, so a render sees the whole commit or none of it.
int AudioListener_CommitDeferred()
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!AudioDevice_Ready(s)) return AUDIO_ERR_UNINITIALIZED;
    if (s.pendingListener) {
        s.listener = s.pendingVectors;
        s.pendingListener = 0;
    }
    for (uint32_t i = 0; i < s.capacity; i++) {
        AudioBuffer &b = s.buffers[i];
        // Free slots and buffers with nothing waiting are passed over. For the others all four
        // values are copied, so the waiting set must be complete whenever pending3d is set.
        if (!b.inUse || !b.pending3d) continue;
        AudioDevice_Copy3(b.pos3d, b.pendPos3d);
        AudioDevice_Copy3(b.vel3d, b.pendVel3d);
        b.minDistance = b.pendMinDistance;
        b.maxDistance = b.pendMaxDistance;
        b.pending3d = 0;
    }
    return AUDIO_OK;
}

// A closed device answers 0, just like an unknown property. When supported, id 25 gives 3 (get and
// set) and id 26 gives 0.
uint32_t AudioListener_QueryEaxSupport(uint32_t id)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open || !s.eaxSupported || id >= AUDIO_EAX_LISTENER_PROPERTY_COUNT) return 0;
    return AUDIO_EAX_SUPPORT_GET | AUDIO_EAX_SUPPORT_SET;
}

int AudioListener_SetEax(const AudioEaxListener *props)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    if (!s.eaxSupported) return AUDIO_ERR_UNSUPPORTED;
    if (!props) return AUDIO_ERR_INVALIDPARAM;
    // The block is copied whole, so the caller's copy need not outlive the call.
    s.eax = *props;
    return AUDIO_OK;
}

int AudioListener_GetEax(AudioEaxListener *out)
{
    AudioState &s = AudioDevice_State();
    Guard g(s.lock);
    if (!s.open) return AUDIO_ERR_UNINITIALIZED;
    if (!s.eaxSupported) return AUDIO_ERR_UNSUPPORTED;
    if (!out) return AUDIO_ERR_INVALIDPARAM;
    *out = s.eax;
    return AUDIO_OK;
}
