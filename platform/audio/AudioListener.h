// The listener of the sound device: position, orientation, velocity and
// environment properties.
#pragma once
#include "platform/audio/AudioDevice.h"

#include <cstdint>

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
