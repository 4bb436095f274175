// Sound buffers of the sound device: samples, play state, volume, pan,
// frequency, notifications and 3D parameters.
#pragma once
#include "platform/audio/AudioDevice.h"

#include <cstdint>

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
