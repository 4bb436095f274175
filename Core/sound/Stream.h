// Sound streams: long sounds (music, crowd loops, commentary) played from
// files without loading them whole.
//
// Each open stream owns a file of the file module, a ring buffer cut into
// equal blocks and a notification at the last byte of every block;
// Stream_Update (once per frame) refills the block behind the play cursor.
// A stream plays its whole WAV data chunk, once or looping, or a list of up
// to nine segments of its file one after another. A BIGF archive streams its
// first entry; an archive named "audio\speech_..." holds 8-bit mu-law that
// is expanded to 16-bit samples while it is read. When a stream ends it can
// start a queued follow-up stream and call an end callback.
//
// Initialised only when Sound_Init succeeded.
#pragma once
#include "Core/sound/Sound.h"
#include "Core/sound/SndStream.h"

#include <cstdint>

struct StreamParams {
    int32_t tag;
};

// The stream value that names no stream.
inline Stream *const STREAM_NONE = reinterpret_cast<Stream *>(intptr_t(-1));

constexpr int STREAM_MAX_STREAMS = 64;

int32_t Stream_GetDefaults(StreamParams *params);
void Stream_Init(StreamParams *params);
// Clears the initialised flag (the buffers go with the sound device).
void Stream_DeInit();
int Stream_IsInitialised();

// Opens a WAV file or a BIGF archive (current file root) with a ring of
// `seconds` cut into seconds x blocksPerSecond blocks; STREAM_NONE when the
// file cannot be opened or read as sound, or all streams are in use.
Stream *Stream_Open(const char *fileName, float seconds, int blocksPerSecond, int is3D);
// Stops the stream and releases everything.
void Stream_Close(Stream *stream);
// Starts the current segment from its beginning at volume 256 (no segment
// list); the stream's handle, or null on a file error.
SoundHandle *Stream_Play(Stream *stream, int loop);
// Starts the stream: the segment list (at most nine; null for the whole
// data), or the default segment. The handle, or null on failure.
SoundHandle *Stream_Restart(Stream *stream, int volume, int pan, uint32_t frequency, SoundEndCallback callback,
                            int loop, const StreamSegment *segments, int segmentCount, int unused);
// 0, or the file module's status when waiting for its requests failed.
int Stream_Stop(Stream *stream);
// `next` starts when `stream` ends, with these settings (its volume is
// applied at once); answers next's handle.
SoundHandle *Stream_QueueNext(Stream *stream, Stream *next, int volume, SoundEndCallback callback, int loop,
                              const StreamSegment *segments, int segmentCount);
void Stream_SetVolume(Stream *stream, int volume);
int Stream_GetVolume(const Stream *stream);
void Stream_SetEndCallback(Stream *stream, SoundEndCallback callback);
// Values above 256 are ignored; re-applies every playing or paused stream.
void Stream_SetMasterVolume(int volume);
int Stream_GetMasterVolume();
void Stream_PauseAll();
void Stream_ResumeAll();
// Every open stream stopped as by Stream_Stop.
void Stream_StopAll();
int Stream_CountPlaying();
int Stream_CountOpen();
// Once per frame: one block per signalled stream.
void Stream_Update();

// For the handle module.
int Stream_IsPlaying(Stream *stream);
int Stream_IsLooping(const Stream *stream);
SoundHandle *Stream_GetHandle(Stream *stream);
AudioBuffer *Stream_GetBuffer(const Stream *stream);
// The stream's 3D record, null for a 2D stream.
Sound3DRecord *Stream_Get3D(Stream *stream);
// Block and ring sizes in bytes.
uint32_t Stream_GetBlockSize(const Stream *stream);
uint32_t Stream_GetBufferSize(const Stream *stream);
