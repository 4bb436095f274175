// The FFmpeg video backend: the container is read through a custom I/O
// context over the stream's byte range, so an entry inside an archive is
// read in place and nothing outside the range is touched. Only the
// containers and codecs a video of the game comes in are accepted, which
// keeps what outside data can reach small.
#include "platform/video/VideoInternal.h"

#include "platform/os/OsClock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {
constexpr int kIoBufferSize = 32768;
constexpr int kMaxBadPackets = 8;
constexpr uint32_t kMaxCountedPackets = VIDEO_MAX_FRAMES;
const char kFormats[] = "bink,matroska,webm";

struct FfStream {
    VideoSource source;
    uint64_t position; // within the range
    uint64_t deadline; // OS counter value a call must end by, 0 for none
    AVIOContext *io;
    AVFormatContext *format;
    AVCodecContext *codec;
    AVFrame *frame;
    AVPacket *packet;
    SwsContext *scaler;
    uint8_t *rgb;      // the converted picture, rows rgbPitch bytes apart
    int rgbPitch;
    int videoIndex;
    int draining;
    int holdsPicture;
};

int Read(void *opaque, uint8_t *buffer, int size)
{
    FfStream *f = static_cast<FfStream *>(opaque);
    if (size <= 0) return AVERROR(EINVAL);
    const uint64_t left = f->source.length - f->position;
    if (left == 0) return AVERROR_EOF;
    size_t want = left < static_cast<uint64_t>(size) ? static_cast<size_t>(left) : static_cast<size_t>(size);
    if (f->source.fd < 0) {
        std::memcpy(buffer, f->source.memory + f->position, want);
    } else {
        ssize_t got;
        do {
            got = pread(f->source.fd, buffer, want, static_cast<off_t>(f->source.offset + f->position));
        } while (got < 0 && errno == EINTR);
        if (got < 0) return AVERROR(EIO);
        if (got == 0) return AVERROR_EOF;
        want = static_cast<size_t>(got);
    }
    f->position += want;
    return static_cast<int>(want);
}

int64_t Seek(void *opaque, int64_t offset, int whence)
{
    FfStream *f = static_cast<FfStream *>(opaque);
    const int64_t length = static_cast<int64_t>(f->source.length);
    if (whence & AVSEEK_SIZE) return length;
    int64_t base;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(f->position); break;
    case SEEK_END: base = length; break;
    default: return AVERROR(EINVAL);
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0 || base + offset > length)
        return AVERROR(EINVAL);
    f->position = static_cast<uint64_t>(base + offset);
    return base + offset;
}

int Interrupt(void *opaque)
{
    const FfStream *f = static_cast<const FfStream *>(opaque);
    return f->deadline != 0 && OsClock_GetCounter() > f->deadline;
}

void StartClock(FfStream *f)
{
    const uint32_t ms = VideoDecoder_GetTimeLimit();
    f->deadline = ms ? OsClock_GetCounter() + OsClock_GetFrequency() / 1000 * ms : 0;
}

bool OutOfTime(const FfStream *f) { return Interrupt(const_cast<FfStream *>(f)) != 0; }

void CloseContainer(FfStream *f)
{
    av_packet_free(&f->packet);
    av_frame_free(&f->frame);
    avcodec_free_context(&f->codec);
    avformat_close_input(&f->format); // with custom I/O the context stays ours
    if (f->io) {
        av_freep(&f->io->buffer);
        avio_context_free(&f->io);
    }
    f->videoIndex = -1;
    f->draining = 0;
    f->holdsPicture = 0;
}

bool Playable(AVCodecID id)
{
    return id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9 || id == AV_CODEC_ID_BINKVIDEO;
}

// Opens the container and the decoder of its video stream from byte 0.
int OpenContainer(FfStream *f)
{
    f->position = 0;
    uint8_t *buffer = static_cast<uint8_t *>(av_malloc(kIoBufferSize));
    if (!buffer) return VIDEO_ERR_NO_MEMORY;
    f->io = avio_alloc_context(buffer, kIoBufferSize, 0, f, Read, nullptr, Seek);
    if (!f->io) {
        av_free(buffer);
        return VIDEO_ERR_NO_MEMORY;
    }
    AVFormatContext *format = avformat_alloc_context();
    if (!format) return VIDEO_ERR_NO_MEMORY;
    format->pb = f->io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback.callback = Interrupt;
    format->interrupt_callback.opaque = f;
    format->format_whitelist = av_strdup(kFormats);
    format->probesize = 1 << 20;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return VIDEO_ERR_OPEN; // frees `format`
    f->format = format;
    const AVCodec *decoder = nullptr;
    f->videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (f->videoIndex < 0 || !decoder || !Playable(decoder->id)) return VIDEO_ERR_NO_VIDEO;
    // The size is checked before the decoder is set up for it.
    const AVCodecParameters *par = format->streams[f->videoIndex]->codecpar;
    if (par->width <= 0 || par->height <= 0 || static_cast<uint32_t>(par->width) > VIDEO_MAX_WIDTH ||
        static_cast<uint32_t>(par->height) > VIDEO_MAX_HEIGHT)
        return VIDEO_ERR_SIZE;
    f->codec = avcodec_alloc_context3(decoder);
    if (!f->codec) return VIDEO_ERR_NO_MEMORY;
    if (avcodec_parameters_to_context(f->codec, par) < 0)
        return VIDEO_ERR_NO_VIDEO;
    f->codec->thread_count = 1;
    f->codec->max_pixels = static_cast<int64_t>(VIDEO_MAX_WIDTH) * VIDEO_MAX_HEIGHT; // frames may not grow past it either
    if (avcodec_open2(f->codec, decoder, nullptr) < 0) return VIDEO_ERR_NO_VIDEO;
    f->frame = av_frame_alloc();
    f->packet = av_packet_alloc();
    if (!f->frame || !f->packet) return VIDEO_ERR_NO_MEMORY;
    return OutOfTime(f) ? VIDEO_ERR_DECODE : VIDEO_OK;
}

// Counts the packets of the video stream (containers that do not say how
// many frames they hold), then opens the container again at its start.
int CountFrames(FfStream *f, uint32_t *outCount)
{
    uint32_t count = 0;
    while (count < kMaxCountedPackets && av_read_frame(f->format, f->packet) >= 0) {
        if (f->packet->stream_index == f->videoIndex) count++;
        av_packet_unref(f->packet);
    }
    if (OutOfTime(f)) return VIDEO_ERR_DECODE;
    *outCount = count;
    CloseContainer(f);
    return OpenContainer(f);
}

int Open(VideoStream *s)
{
    av_log_set_level(AV_LOG_QUIET);
    FfStream *f = new (std::nothrow) FfStream{};
    if (!f) return VIDEO_ERR_NO_MEMORY;
    s->impl = f;
    f->source = s->source;
    f->videoIndex = -1;
    StartClock(f);
    int r = OpenContainer(f);
    if (r != VIDEO_OK) return r;
    const AVStream *video = f->format->streams[f->videoIndex];
    const AVCodecParameters *par = video->codecpar;
    s->width = static_cast<uint32_t>(par->width);
    s->height = static_cast<uint32_t>(par->height);
    AVRational rate = video->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = video->r_frame_rate;
    // One to 240 frames a second; anything else is not a rate to pace by.
    if (rate.num > 0 && rate.den > 0 && rate.num >= rate.den &&
        static_cast<int64_t>(rate.num) <= 240 * static_cast<int64_t>(rate.den)) {
        s->fpsNum = static_cast<uint32_t>(rate.num);
        s->fpsDen = static_cast<uint32_t>(rate.den);
    }
    if (video->nb_frames > 0) {
        s->frameCount = video->nb_frames > VIDEO_MAX_FRAMES ? VIDEO_MAX_FRAMES : static_cast<uint32_t>(video->nb_frames);
    } else {
        r = CountFrames(f, &s->frameCount);
        if (r != VIDEO_OK) return r;
        if (s->frameCount == 0) return VIDEO_ERR_DECODE;
    }
    return VIDEO_OK;
}

void Close(VideoStream *s)
{
    FfStream *f = static_cast<FfStream *>(s->impl);
    if (!f) return;
    CloseContainer(f);
    sws_freeContext(f->scaler);
    av_free(f->rgb);
    delete f;
    s->impl = nullptr;
}

int DecodeNext(VideoStream *s)
{
    FfStream *f = static_cast<FfStream *>(s->impl);
    StartClock(f);
    int badPackets = 0;
    for (;;) {
        if (OutOfTime(f)) return VIDEO_ERR_DECODE;
        int r = avcodec_receive_frame(f->codec, f->frame);
        if (r == 0) {
            if (f->frame->width <= 0 || f->frame->height <= 0 ||
                static_cast<uint32_t>(f->frame->width) > VIDEO_MAX_WIDTH ||
                static_cast<uint32_t>(f->frame->height) > VIDEO_MAX_HEIGHT) {
                f->holdsPicture = 0;
                return VIDEO_ERR_DECODE;
            }
            f->holdsPicture = 1;
            return VIDEO_OK;
        }
        if (r == AVERROR_EOF) return VIDEO_ERR_END;
        if (r != AVERROR(EAGAIN)) {
            if (++badPackets > kMaxBadPackets) return VIDEO_ERR_DECODE;
            continue;
        }
        if (f->draining) return VIDEO_ERR_END;
        r = av_read_frame(f->format, f->packet);
        if (r < 0) {
            if (OutOfTime(f)) return VIDEO_ERR_DECODE;
            f->draining = 1;
            avcodec_send_packet(f->codec, nullptr);
            continue;
        }
        if (f->packet->stream_index == f->videoIndex) {
            r = avcodec_send_packet(f->codec, f->packet);
            if (r < 0 && r != AVERROR(EAGAIN) && ++badPackets > kMaxBadPackets) {
                av_packet_unref(f->packet);
                return VIDEO_ERR_DECODE;
            }
        }
        av_packet_unref(f->packet);
    }
}

int Rewind(VideoStream *s)
{
    FfStream *f = static_cast<FfStream *>(s->impl);
    StartClock(f);
    CloseContainer(f);
    return OpenContainer(f);
}

// The scaler writes whole vector blocks, past the end of a row whose width
// is not a multiple of them: it converts into a padded picture of its own,
// and exactly width x 4 bytes a row go to the caller's rows.
int Copy(VideoStream *s, void *dst, int32_t pitch, uint32_t)
{
    FfStream *f = static_cast<FfStream *>(s->impl);
    if (!f->holdsPicture) return VIDEO_ERR_INVALID;
    const AVFrame *p = f->frame;
    f->scaler = sws_getCachedContext(f->scaler, p->width, p->height, static_cast<AVPixelFormat>(p->format),
                                     static_cast<int>(s->width), static_cast<int>(s->height), AV_PIX_FMT_BGRA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!f->scaler) return VIDEO_ERR_DECODE;
    const size_t rowBytes = static_cast<size_t>(s->width) * 4;
    if (!f->rgb) {
        f->rgbPitch = static_cast<int>((rowBytes + 63) & ~static_cast<size_t>(63));
        f->rgb = static_cast<uint8_t *>(av_mallocz(static_cast<size_t>(f->rgbPitch) * (s->height + 2)));
        if (!f->rgb) return VIDEO_ERR_NO_MEMORY;
    }
    uint8_t *planes[4] = {f->rgb, nullptr, nullptr, nullptr};
    int strides[4] = {f->rgbPitch, 0, 0, 0};
    const int rows = sws_scale(f->scaler, p->data, p->linesize, 0, p->height, planes, strides);
    if (rows != static_cast<int>(s->height)) return VIDEO_ERR_DECODE;
    for (uint32_t y = 0; y < s->height; ++y)
        std::memcpy(static_cast<uint8_t *>(dst) + static_cast<size_t>(y) * static_cast<uint32_t>(pitch),
                    f->rgb + static_cast<size_t>(y) * f->rgbPitch, rowBytes);
    return VIDEO_OK;
}

const VideoBackendOps kOps = {Open, Close, DecodeNext, Rewind, Copy};
} // namespace

const VideoBackendOps *VideoFfmpeg_GetOps() { return &kOps; }
