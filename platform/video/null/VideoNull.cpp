// The null video backend: the bytes are not read; every stream is the
// configured number of solid frames.
#include "platform/video/VideoInternal.h"

#include <cstring>
#include <new>

namespace {
// Plays a made-up video without touching the source. Opening copies the size, frame count and rate
// from s_clip into the stream, decoding then only counts frames, and copying fills the caller's
// rows with one colour. Because the clip is read at open, a clip set later leaves streams that are
// already open as they are.
const VideoNullClip kDefaultClip = {64, 48, 10, 25, 0xFF808080u};
VideoNullClip s_clip = kDefaultClip;

struct NullStream {
    uint32_t colour;
    uint32_t produced;
};

int Open(VideoStream *s)
{
    NullStream *n = new (std::nothrow) NullStream{s_clip.colour, 0};
    if (!n) return VIDEO_ERR_NO_MEMORY;
    s->impl = n;
    s->width = s_clip.width;
    s->height = s_clip.height;
    s->frameCount = s_clip.frameCount;
    s->fpsNum = s_clip.framesPerSecond;
    s->fpsDen = 1;
    return VIDEO_OK;
}

void Close(VideoStream *s)
{
    delete static_cast<NullStream *>(s->impl);
    s->impl = nullptr;
}

int DecodeNext(VideoStream *s)
{
    NullStream *n = static_cast<NullStream *>(s->impl);
    // With 10 frames the tenth call succeeds and the eleventh ends; ending changes nothing, so it
    // repeats until Rewind zeroes the count.
    if (n->produced >= s->frameCount) return VIDEO_ERR_END;
    n->produced++;
    return VIDEO_OK;
}

int Rewind(VideoStream *s)
{
    static_cast<NullStream *>(s->impl)->produced = 0;
    return VIDEO_OK;
}

int Copy(VideoStream *s, void *dst, int32_t pitch, uint32_t)
{
    const uint32_t colour = static_cast<NullStream *>(s->impl)->colour;
    for (uint32_t y = 0; y < s->height; ++y) {
        uint8_t *row = static_cast<uint8_t *>(dst) + static_cast<size_t>(y) * static_cast<uint32_t>(pitch);
        for (uint32_t x = 0; x < s->width; ++x) {
            // Lowest byte first, so 0xFF112233 is stored as 33 22 11 FF; the top byte of the
            // colour is ignored and alpha is always 0xFF.
            const uint8_t px[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                   static_cast<uint8_t>(colour >> 16), 0xFF};
            std::memcpy(row + x * 4, px, 4);
        }
    }
    return VIDEO_OK;
}

const VideoBackendOps kOps = {Open, Close, DecodeNext, Rewind, Copy};
} // namespace

const VideoBackendOps *VideoNull_GetOps() { return &kOps; }
VideoNullClip VideoNull_GetClip() { return s_clip; }
void VideoNull_SetClip(const VideoNullClip *clip) { s_clip = clip ? *clip : kDefaultClip; }
