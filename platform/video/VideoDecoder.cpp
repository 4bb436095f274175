/*
 * Plays video through a table of backend operations: opening picks a backend, checks what it
 * reports and fills in a usable frame count and rate, and later calls go through the table kept in
 * the stream. Two frame numbers drive the rest: `current` is the frame wanted, `decoded` the last
 * one produced. Moving to another frame only changes `current`; the decode call then catches up,
 * rewinding first if it has gone past. That call also sets the clock time the wait call compares
 * against, so a player waits, decodes, copies and then steps on.
 */
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoInternal.h"

#include "platform/os/OsClock.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
int s_backend = -1; // -1: not chosen, the environment decides at the first open
uint32_t s_timeLimitMs;

const VideoBackendOps *Ops()
{
    // Only an undecided backend consults the environment, so an earlier VideoDecoder_SetBackend
    // wins over TW_VIDEO_BACKEND, and later changes to the variable have no effect.
    if (s_backend < 0) {
        const char *env = std::getenv("TW_VIDEO_BACKEND");
        s_backend = (env && std::strcmp(env, "null") == 0) ? VIDEO_BACKEND_NULL : VIDEO_BACKEND_FFMPEG;
    }
    return s_backend == VIDEO_BACKEND_NULL ? VideoNull_GetOps() : VideoFfmpeg_GetOps();
}

int Open(const VideoSource &source, VideoStream **out)
{
    if (!out) return VIDEO_ERR_INVALID;
    *out = nullptr;
    VideoStream *s = new (std::nothrow) VideoStream{};
    if (!s) return VIDEO_ERR_NO_MEMORY;
    s->ops = Ops();
    s->source = source;
    int r = s->ops->open(s);
    if (r == VIDEO_OK && (s->width == 0 || s->height == 0 || s->width > VIDEO_MAX_WIDTH ||
                          s->height > VIDEO_MAX_HEIGHT))
        r = VIDEO_ERR_SIZE;
    // The backend may have opened successfully and only the size check failed, so what it holds in
    // `impl` must be released before the record goes.
    if (r != VIDEO_OK) {
        if (s->impl) s->ops->close(s);
        delete s;
        return r;
    }
    // At least one frame keeps the range 1 .. frameCount from being empty, which stepping and
    // seeking rely on. Too high a count is corrected when decoding reaches the real end.
    if (s->frameCount == 0) s->frameCount = 1;
    if (s->frameCount > VIDEO_MAX_FRAMES) s->frameCount = VIDEO_MAX_FRAMES;
    if (s->fpsNum == 0 || s->fpsDen == 0) {
        s->fpsNum = 25;
        s->fpsDen = 1;
    }
    s->current = 1;
    *out = s;
    return VIDEO_OK;
}

// Counter ticks of one frame.
uint64_t FramePeriod(const VideoStream *s)
{
    // Multiplying first keeps the precision: at 1,000,000,000 ticks a second and 30000/1001
    // frames, this gives 33,366,666, while dividing first would give 33,366,333. Open has made
    // sure that fpsNum is not zero.
    return OsClock_GetFrequency() * s->fpsDen / s->fpsNum;
}
} // namespace

void VideoDecoder_SetBackend(int kind) { s_backend = kind == VIDEO_BACKEND_NULL ? VIDEO_BACKEND_NULL : VIDEO_BACKEND_FFMPEG; }
int VideoDecoder_GetBackend()
{
    // Forces the choice, so the caller never sees -1.
    Ops();
    return s_backend;
}
void VideoDecoder_SetNullClip(const VideoNullClip *clip) { VideoNull_SetClip(clip); }
void VideoDecoder_SetTimeLimit(uint32_t ms) { s_timeLimitMs = ms; }
uint32_t VideoDecoder_GetTimeLimit() { return s_timeLimitMs; }

int VideoDecoder_OpenFile(int osHandle, uint64_t offset, uint64_t length, VideoStream **out)
{
    // The sum is unsigned, so a range running past 2^64 wraps to a value below offset and is
    // refused here.
    if (osHandle < 0 || offset + length < offset) {
        if (out) *out = nullptr;
        return VIDEO_ERR_INVALID;
    }
    return Open(VideoSource{osHandle, nullptr, offset, length}, out);
}

int VideoDecoder_OpenMemory(const void *data, uint64_t size, VideoStream **out)
{
    if (!data && size) {
        if (out) *out = nullptr;
        return VIDEO_ERR_INVALID;
    }
    // A descriptor of -1 goes with a memory source. Null data with size 0 passes the check above
    // and is left for the backend to judge.
    return Open(VideoSource{-1, static_cast<const uint8_t *>(data), 0, size}, out);
}

void VideoDecoder_Close(VideoStream *stream)
{
    if (!stream) return;
    // Uses the stream's own table, since the selected backend may have changed after the open.
    stream->ops->close(stream);
    delete stream;
}

void VideoDecoder_GetSize(const VideoStream *stream, uint32_t *outWidth, uint32_t *outHeight)
{
    if (outWidth) *outWidth = stream ? stream->width : 0;
    if (outHeight) *outHeight = stream ? stream->height : 0;
}

uint32_t VideoDecoder_GetFrameCount(const VideoStream *stream) { return stream ? stream->frameCount : 0; }
uint32_t VideoDecoder_GetFrame(const VideoStream *stream) { return stream ? stream->current : 0; }

void VideoDecoder_GetFrameRate(const VideoStream *stream, uint32_t *outNum, uint32_t *outDen)
{
    if (outNum) *outNum = stream ? stream->fpsNum : 0;
    if (outDen) *outDen = stream ? stream->fpsDen : 1;
}

int VideoDecoder_Wait(VideoStream *stream)
{
    // A due time of 0 means that no time is set, so the frame may be shown at once.
    if (!stream || stream->due == 0) return 0;
    return OsClock_GetCounter() < stream->due ? 1 : 0;
}

int VideoDecoder_DecodeFrame(VideoStream *stream)
{
    if (!stream) return VIDEO_ERR_INVALID;
    if (stream->decoded == stream->current) return VIDEO_OK;
    // Backends only decode forwards. Going from frame 10 back to 3 takes a rewind and three
    // decodes; going from 3 to 10 takes seven decodes.
    if (stream->decoded > stream->current) {
        int r = stream->ops->rewind(stream);
        if (r != VIDEO_OK) return r;
        stream->decoded = 0;
    }
    while (stream->decoded < stream->current) {
        int r = stream->ops->decodeNext(stream);
        if (r == VIDEO_ERR_END) {
            // The file holds fewer frames than it said: its last one ends it.
            if (stream->decoded == 0) return VIDEO_ERR_DECODE;
            // The frame already in the picture becomes both the last and the current one, so a
            // repeated call returns VIDEO_OK without decoding.
            stream->frameCount = stream->current = stream->decoded;
            return VIDEO_ERR_END;
        }
        if (r != VIDEO_OK) return r;
        stream->decoded++;
    }
    const uint64_t now = OsClock_GetCounter(), period = FramePeriod(stream);
    // Adding to the old due time keeps small delays from piling up. With a period of 40 and due at
    // 100, a decode at 130 sets 140, but one at 150 is more than a period late and sets 190.
    if (stream->due == 0 || now > stream->due + period) stream->due = now + period;
    else stream->due += period;
    return VIDEO_OK;
}

int VideoDecoder_CopyFrame(VideoStream *stream, void *dst, int32_t pitch, uint32_t height)
{
    // The sign test must come before the cast, which would turn a negative pitch into a huge one.
    // The 64-bit product keeps width x 4 from wrapping.
    if (!stream || !dst || stream->decoded == 0 || pitch < 0 ||
        static_cast<uint64_t>(pitch) < static_cast<uint64_t>(stream->width) * 4 || height < stream->height)
        return VIDEO_ERR_INVALID;
    return stream->ops->copy(stream, dst, pitch, height);
}

void VideoDecoder_NextFrame(VideoStream *stream)
{
    if (stream && stream->current < stream->frameCount) stream->current++;
}

int VideoDecoder_GotoFrame(VideoStream *stream, uint32_t frame)
{
    if (!stream) return VIDEO_ERR_INVALID;
    if (frame < 1) frame = 1;
    if (frame > stream->frameCount) frame = stream->frameCount;
    // Only the request is recorded; decoding follows in VideoDecoder_DecodeFrame. Clearing the due
    // time drops the old schedule.
    stream->current = frame;
    stream->due = 0;
    return VIDEO_OK;
}

const char *VideoDecoder_GetLibraryError() { return VideoFfmpeg_GetLibraryError(); }

const char *VideoDecoder_GetResultName(int result)
{
    // Indexed by the result code, so the order must match VideoResult, and a new code needs its
    // name at the same position.
    static const char *const names[] = {
        "VIDEO_OK",    "VIDEO_ERR_INVALID", "VIDEO_ERR_OPEN", "VIDEO_ERR_NO_VIDEO",
        "VIDEO_ERR_SIZE", "VIDEO_ERR_DECODE", "VIDEO_ERR_END", "VIDEO_ERR_NO_MEMORY", "VIDEO_ERR_NO_LIBRARY",
    };
    return result >= 0 && result < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[result] : "UNKNOWN";
}
