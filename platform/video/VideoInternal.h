// What the decoder's front (VideoDecoder.cpp) shares with its backends.
#pragma once
#include "platform/video/VideoDecoder.h"

#include <cstdint>

// Where a stream's bytes come from: a range of a file, or memory.
struct VideoSource {
    int fd;                 // -1 for memory
    const uint8_t *memory;
    uint64_t offset, length;
};

struct VideoBackendOps {
    // Fills width, height, frameCount and the frame rate, and `impl`.
    int (*open)(VideoStream *stream);
    void (*close)(VideoStream *stream);
    // Decodes the next frame in file order into the picture; VIDEO_ERR_END
    // when there is none.
    int (*decodeNext)(VideoStream *stream);
    // Back to before the first frame.
    int (*rewind)(VideoStream *stream);
    int (*copy)(VideoStream *stream, void *dst, int32_t pitch, uint32_t height);
};

struct VideoStream {
    const VideoBackendOps *ops;
    VideoSource source;
    uint32_t width, height;
    uint32_t frameCount;
    uint32_t fpsNum, fpsDen;
    uint32_t current; // frame the next decode gives
    uint32_t decoded; // frame held in the picture, 0 for none
    uint64_t due;     // counter value the current frame is due at, 0 at once
    void *impl;
};

const VideoBackendOps *VideoNull_GetOps();
const VideoBackendOps *VideoFfmpeg_GetOps();
// The file names of the four libraries the ffmpeg backend loads, in load
// order (avutil, swscale, avcodec, avformat); null (or a null entry) for the
// default. The next open loads them anew. Only while no stream is open.
void VideoFfmpeg_SetLibraryNames(const char *const names[4]);
// The loader's report of the last failed load, "" otherwise.
const char *VideoFfmpeg_GetLibraryError();
// The null backend's clip for new streams.
VideoNullClip VideoNull_GetClip();
void VideoNull_SetClip(const VideoNullClip *clip);
// Milliseconds each backend call may take, 0 for no limit.
uint32_t VideoDecoder_GetTimeLimit();
