// Moving play positions and mixing buffers: shared by the SDL backend (from
// its audio callback) and the null backend (from the clock).
#pragma once
#include "platform/audio/AudioInternal.h"

#include <cstdint>

// Moves a playing buffer by `delta` (32.32 frames): raises the notifications
// it passes and stops a one-shot buffer at its end.
void AudioMixer_Move(AudioBuffer *buffer, uint64_t delta);
// Mixes every playing buffer into `out` (frames x 2 floats, added to what
// is there) at `rate` Hz and moves them on. Takes the lock itself, only to
// copy the buffers' parameters before the mix and to move them after it; a
// buffer the main thread stopped, moved or released meanwhile is left as set.
void AudioMixer_Render(float *out, uint32_t frames, uint32_t rate);
// Returns once no mix is reading samples (call before freeing a buffer's
// samples, holding the lock so no new mix can start).
void AudioMixer_WaitForMix();
// Stops a buffer and raises its stop notification.
void AudioMixer_StopBuffer(AudioBuffer *buffer);
