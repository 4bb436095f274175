// The null audio backend: no output, play positions move with the OS clock
// (OsClock_GetCounter, so the fake clock drives it in tests). Select it with
// AudioDevice_SetBackend(AUDIO_BACKEND_NULL) or TW_AUDIO_BACKEND=null.
//
// The switches below let tests reach the device's failure paths; they apply
// to the null backend only and stay set until changed.
#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioBuffer.h"

// Makes AudioDevice_Enumerate fail (AUDIO_ERR_NODRIVER).
void AudioNull_SetEnumerateFails(int fails);
// Makes AudioDevice_Open fail (AUDIO_ERR_NODRIVER).
void AudioNull_SetOpenFails(int fails);
// Number of devices listed (default 1; at most 8).
void AudioNull_SetDeviceCount(int count);
// Whether the listener and buffer reverb properties are supported (default 1);
// read at AudioDevice_Open.
void AudioNull_SetEaxSupported(int supported);
// Loses a buffer as another program taking the device would: it stops, its
// contents are scrambled, and the next `failedRestores` restores still answer
// AUDIO_ERR_BUFFERLOST (-1: every restore does).
void AudioNull_LoseBuffer(AudioBuffer *buffer, int failedRestores);
// How many times AudioBuffer_Restore was called on the buffer.
int AudioNull_GetRestoreCalls(AudioBuffer *buffer);
