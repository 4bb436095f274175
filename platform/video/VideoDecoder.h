// Video playback device: one video stream per open file, decoded frame by
// frame and copied as 32-bit X8R8G8B8 pixels into a locked texture.
//
// A stream reads its bytes from a range of an open file (a whole file, or an
// entry inside an archive) or from memory the caller keeps alive. Frames are
// numbered from 1 to the frame count; the current frame is the one the next
// decode produces. Pacing follows the file's frame rate on the OS clock
// (platform/os/OsClock.h), so tests can drive it with the fake clock.
//
// Backends are chosen before a stream is opened: "ffmpeg" reads the intro
// container and its codec as well as open ones (WebM/Matroska with VP8 or
// VP9); "null" ignores the bytes and gives a fixed number of solid frames.
// The ffmpeg backend loads its libraries when its first stream opens: a
// program that plays no video never loads them, and without them every
// open ends in VIDEO_ERR_NO_LIBRARY.
// The environment variable TW_VIDEO_BACKEND=null picks the null backend.
//
// Every damaged, truncated or hostile file ends in a result code: nothing is
// read outside the given range, sizes beyond VIDEO_MAX_WIDTH x
// VIDEO_MAX_HEIGHT are refused, and so is any decoded frame whose size or
// pixel format is not the one the stream opened with. Results are VideoResult codes, 0 for success.
#pragma once
#include <cstdint>

enum VideoResult {
    VIDEO_OK = 0,
    VIDEO_ERR_INVALID = 1,   // no stream, a bad argument
    VIDEO_ERR_OPEN = 2,      // no container this device reads
    VIDEO_ERR_NO_VIDEO = 3,  // no video stream in a codec this device plays
    VIDEO_ERR_SIZE = 4,      // frame size zero or beyond the limits
    VIDEO_ERR_DECODE = 5,    // the data cannot be decoded (or took too long)
    VIDEO_ERR_END = 6,       // the data ended before the current frame
    VIDEO_ERR_NO_MEMORY = 7,
    VIDEO_ERR_NO_LIBRARY = 8, // the decoding libraries could not be loaded
};

enum VideoBackendKind {
    VIDEO_BACKEND_FFMPEG = 0,
    VIDEO_BACKEND_NULL = 1,
};

// Beyond any video the game shows; a decoder's set-up for a larger size
// (claimed by a damaged header) would cost seconds.
constexpr uint32_t VIDEO_MAX_WIDTH = 1920;
constexpr uint32_t VIDEO_MAX_HEIGHT = 1088;
constexpr uint32_t VIDEO_MAX_FRAMES = 1000000;

struct VideoStream;

// What the null backend plays: `frameCount` frames of one colour
// (0xAARRGGBB) at `framesPerSecond`.
struct VideoNullClip {
    uint32_t width, height, frameCount, framesPerSecond, colour;
};

// Streams already open keep their backend.
void VideoDecoder_SetBackend(int kind);
int VideoDecoder_GetBackend();
// The null backend's clip for streams opened after the call; null restores
// the default (64 x 48, 10 frames, 25 per second, mid grey).
void VideoDecoder_SetNullClip(const VideoNullClip *clip);
// Each open, decode or seek gives up (VIDEO_ERR_DECODE) after `ms`
// milliseconds of wall time; 0, the default, sets no limit.
void VideoDecoder_SetTimeLimit(uint32_t ms);

// Opens the video held in bytes offset .. offset + length of the file with
// the system descriptor `osHandle` (read with positioned reads: the
// descriptor's own position is left alone, and the file must stay open
// until the stream is closed). 0 with the stream, or a result.
int VideoDecoder_OpenFile(int osHandle, uint64_t offset, uint64_t length, VideoStream **out);
// The same over `size` bytes in memory, kept alive by the caller.
int VideoDecoder_OpenMemory(const void *data, uint64_t size, VideoStream **out);
// Null does nothing.
void VideoDecoder_Close(VideoStream *stream);

// Frame size in pixels (0, 0 for null).
void VideoDecoder_GetSize(const VideoStream *stream, uint32_t *outWidth, uint32_t *outHeight);
// Frames in the file. A file that holds fewer than it claims has its count
// cut to the frames it really holds when the decode reaches its end.
uint32_t VideoDecoder_GetFrameCount(const VideoStream *stream);
// The current frame, 1 .. frame count (0 for null).
uint32_t VideoDecoder_GetFrame(const VideoStream *stream);
// Frames per second as a fraction.
void VideoDecoder_GetFrameRate(const VideoStream *stream, uint32_t *outNum, uint32_t *outDen);

// 1 while the current frame is not due yet, 0 once it is. The first frame
// after an open or a seek is due at once; each decode makes the next due one
// frame period later (a stream that fell behind by more than a frame starts
// counting again from now rather than hurrying).
int VideoDecoder_Wait(VideoStream *stream);
// Decodes the current frame into the stream's picture (nothing to do when it
// holds it already). VIDEO_ERR_END when the data end first: the frame count
// is then cut to the last frame decoded, which becomes current and stays in
// the picture.
int VideoDecoder_DecodeFrame(VideoStream *stream);
// Copies the picture as X8R8G8B8 rows (`pitch` bytes apart, at least width x
// 4) into `dst`, which holds `height` rows (at least the frame height).
// VIDEO_ERR_INVALID before the first decode or for a short destination.
int VideoDecoder_CopyFrame(VideoStream *stream, void *dst, int32_t pitch, uint32_t height);
// Moves to the next frame; stays on the last one.
void VideoDecoder_NextFrame(VideoStream *stream);
// Makes `frame` (cut to 1 .. frame count) current; the next decode produces it.
int VideoDecoder_GotoFrame(VideoStream *stream, uint32_t frame);

// Why the decoding libraries could not be loaded (the loader's own text,
// naming the library), or "" when they are loaded or not tried yet.
const char *VideoDecoder_GetLibraryError();

// The result as text ("VIDEO_ERR_DECODE"), "UNKNOWN" for other values.
const char *VideoDecoder_GetResultName(int result);
