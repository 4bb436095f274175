// Sound handles: the one interface through which the game controls anything
// that sounds. A SoundHandle names a sample voice (Sound) or a stream
// (Stream); every operation looks at the kind and forwards. The module also
// owns the 3D listener, its reverb properties and the speaker mode.
//
// Initialised right after Sound and before Stream, and only when Sound_Init
// succeeded. Handles belong to the banks and the stream table; callers keep
// pointers to them and never free them. A null handle, or one of another
// kind, makes an operation do nothing and answer its failure value.
#pragma once
#include "Core/math/MathFunctions.h"
#include "platform/audio/AudioDevice.h"

#include <cstdint>

enum SoundHandleKind {
    SOUND_HANDLE_VOICE = 0,
    SOUND_HANDLE_STREAM = 1,
};

struct SoundHandle {
    int32_t kind;  // SoundHandleKind
    void *record;  // SoundVoice or Stream
};

// End callbacks of voices and streams: (-1, the handle, the index of the
// segment that just finished; -1 for a voice).
typedef void (*SoundEndCallback)(int32_t unused, SoundHandle *handle, int32_t segment);

// One piece of a streamed file: absolute file offset and length in bytes.
struct StreamSegment {
    uint32_t offset;
    uint32_t length;
};
constexpr int STREAM_MAX_SEGMENTS = 9;

struct Stream;

typedef AudioEaxListener SoundEaxListener;
typedef AudioEaxBuffer SoundEaxBuffer;

struct SndStreamParams {
    int32_t tag;
};

int32_t SndStream_GetDefaults(SndStreamParams *params);
// Stores the generic listener reverb block, pushes SndStream_DeInit.
void SndStream_Init(SndStreamParams *params);
void SndStream_DeInit();
int SndStream_IsInitialised();
// Called every frame; nothing to do.
void SndStream_Update();

// Voice: its volume with the master volume; stream: Stream_SetVolume. 1, or 0.
int SndStream_SetVolume(SoundHandle *handle, int volume);
// Voice: -1 when stopped; stream: its last volume. -1 for a bad handle.
int SndStream_GetVolume(SoundHandle *handle);
// Voices only: 1; streams and bad handles: 0, nothing changed.
int SndStream_SetFrequency(SoundHandle *handle, uint32_t hz);
// Voice: -1 when stopped; streams: -1.
int SndStream_GetFrequency(SoundHandle *handle);
// Voices without 3D only (pan 0..128): 1; otherwise 0, nothing changed.
int SndStream_SetPan(SoundHandle *handle, int pan);
// Voice: 0..128, -1 when stopped; streams: -1.
int SndStream_GetPan(SoundHandle *handle);
// Voice: playing or paused; stream: buffer playing or stream paused.
int SndStream_IsPlaying(SoundHandle *handle);
int SndStream_IsLooping(SoundHandle *handle);
// Stops what the handle names and clears the caller's handle. 1, or 0 for a
// bad handle (which is cleared too).
int SndStream_Stop(SoundHandle **handle);
// Queues `next` to start when what the handle names ends, with these
// settings; answers next's handle (null for a bad handle).
SoundHandle *SndStream_QueueAfter(SoundHandle *handle, Stream *next, int volume, int unused1, int unused2,
                                  SoundEndCallback callback, int loop, const StreamSegment *segments,
                                  int segmentCount);

// Sound_StopAll, then every open stream stopped.
void SndStream_StopAll();
// Voices plus streams playing or paused.
int SndStream_CountPlaying();
// Stereo when set, mono when clear: 1 on success.
int SndStream_SetSpeakerMode(int stereo);
// 1 unless the speaker configuration is mono.
int SndStream_IsSpeakerStereo();

// ---- 3D settings of a handle (3D voices and streams) -------------------------
// Each setter stores the value and sends it at once when `immediate` is set,
// else at the next SndStream_CommitListener. 1, or 0 without a 3D record.
int SndStream_SetPosition(SoundHandle *handle, const Vector4 *position, int immediate);
int SndStream_GetPosition(SoundHandle *handle, Vector4 *out);
int SndStream_SetVelocity(SoundHandle *handle, const Vector4 *velocity, int immediate);
int SndStream_GetVelocity(SoundHandle *handle, Vector4 *out);
int SndStream_SetMinDistance(SoundHandle *handle, float distance, int immediate);
int SndStream_GetMinDistance(SoundHandle *handle, float *out);
int SndStream_SetMaxDistance(SoundHandle *handle, float distance, int immediate);
int SndStream_GetMaxDistance(SoundHandle *handle, float *out);
// A value that is only stored.
int SndStream_SetUserValue(SoundHandle *handle, int32_t value);
int SndStream_GetUserValue(SoundHandle *handle, int32_t *out);
// The buffer's reverb properties, sent all at once.
int SndStream_SetEax(SoundHandle *handle, const SoundEaxBuffer *props);
int SndStream_GetEax(SoundHandle *handle, SoundEaxBuffer *out);

// ---- listener ----------------------------------------------------------------
// Row 3 of the matrix is the position, row 2 the front and row 1 the top.
void SndStream_SetListenerMatrix(const Matrix *matrix, int immediate);
void SndStream_GetListenerMatrix(Matrix *out);
void SndStream_SetListenerPosition(const Vector4 *position, int immediate);
void SndStream_GetListenerPosition(Vector4 *out);
void SndStream_SetListenerOrientation(const Vector4 *front, const Vector4 *top, int immediate);
void SndStream_GetListenerOrientation(Vector4 *front, Vector4 *top);
void SndStream_SetListenerVelocity(const Vector4 *velocity, int immediate);
void SndStream_GetListenerVelocity(Vector4 *out);
// Sends every deferred 3D setting.
void SndStream_CommitListener();
// Sent to the device when reverb is available; stored in any case.
void SndStream_SetListenerEax(const SoundEaxListener *props);
void SndStream_GetListenerEax(SoundEaxListener *out);
// Blends two listener blocks: t >= 1 gives b, t <= 0 gives a.
void SndStream_InterpolateListenerEax(const SoundEaxListener *a, const SoundEaxListener *b, float t,
                                      SoundEaxListener *out);
