// The FFmpeg video backend: the container is read through a custom I/O
// context over the stream's byte range, so an entry inside an archive is
// read in place and nothing outside the range is touched. Only the
// containers and codecs a video of the game comes in are accepted, which
// keeps what outside data can reach small.
//
// The libraries are not linked: they (and the hundred-odd libraries they
// pull in) are loaded when the first video opens, so the game starts
// quickly and runs without them when it plays no video. Their headers give
// the types; every call goes through the table below.
#include "platform/video/VideoInternal.h"

#include "platform/os/OsClock.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <new>
#include <unistd.h>

namespace {
constexpr int kIoBufferSize = 32768;
constexpr int kMaxBadPackets = 8;
constexpr uint32_t kMaxCountedPackets = VIDEO_MAX_FRAMES;
const char kFormats[] = "bink,matroska,webm";

// ---- the libraries, loaded at the first open

enum FfLibrary { FF_AVUTIL = 0, FF_SWSCALE = 1, FF_AVCODEC = 2, FF_AVFORMAT = 3, FF_LIBRARY_COUNT = 4 };

// The major versions the headers were built against: their ABI is the one
// the calls below expect. In load order (each needs the ones before it).
const char *const kDefaultNames[FF_LIBRARY_COUNT] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

enum FfLoadState { FF_NOT_TRIED = 0, FF_LOADED = 1, FF_FAILED = 2 };

// Every entry point the backend calls.
struct FfApi {
    decltype(&::av_log_set_level) av_log_set_level;
    decltype(&::av_malloc) av_malloc;
    decltype(&::av_mallocz) av_mallocz;
    decltype(&::av_free) av_free;
    decltype(&::av_freep) av_freep;
    decltype(&::av_strdup) av_strdup;
    decltype(&::av_frame_alloc) av_frame_alloc;
    decltype(&::av_frame_free) av_frame_free;
    decltype(&::av_frame_unref) av_frame_unref;
    decltype(&::av_frame_move_ref) av_frame_move_ref;
    decltype(&::sws_getCachedContext) sws_getCachedContext;
    decltype(&::sws_freeContext) sws_freeContext;
    decltype(&::sws_scale) sws_scale;
    decltype(&::sws_isSupportedInput) sws_isSupportedInput;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_send_packet) avcodec_send_packet;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::avio_alloc_context) avio_alloc_context;
    decltype(&::avio_context_free) avio_context_free;
    decltype(&::avformat_alloc_context) avformat_alloc_context;
    decltype(&::avformat_open_input) avformat_open_input;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::av_find_best_stream) av_find_best_stream;
    decltype(&::av_read_frame) av_read_frame;
};

struct FfLoader {
    int state;
    const char *names[FF_LIBRARY_COUNT];
    void *handles[FF_LIBRARY_COUNT];
    char error[320];
    FfApi api;
};

FfLoader s_lib = {FF_NOT_TRIED, {kDefaultNames[0], kDefaultNames[1], kDefaultNames[2], kDefaultNames[3]}, {}, "", {}};
const FfApi &ff = s_lib.api;

template <typename F> bool Bind(int library, const char *name, F *out)
{
    if (*out) return true; // an earlier symbol failed: keep its report
    void *p = dlsym(s_lib.handles[library], name);
    if (!p) {
        std::snprintf(s_lib.error, sizeof(s_lib.error), "%s has no %s", s_lib.names[library], name);
        return false;
    }
    *out = reinterpret_cast<F>(p);
    return true;
}

bool BindAll()
{
    FfApi &a = s_lib.api;
    a = FfApi{};
    return Bind(FF_AVUTIL, "av_log_set_level", &a.av_log_set_level) && Bind(FF_AVUTIL, "av_malloc", &a.av_malloc) &&
           Bind(FF_AVUTIL, "av_mallocz", &a.av_mallocz) && Bind(FF_AVUTIL, "av_free", &a.av_free) &&
           Bind(FF_AVUTIL, "av_freep", &a.av_freep) && Bind(FF_AVUTIL, "av_strdup", &a.av_strdup) &&
           Bind(FF_AVUTIL, "av_frame_alloc", &a.av_frame_alloc) && Bind(FF_AVUTIL, "av_frame_free", &a.av_frame_free) &&
           Bind(FF_AVUTIL, "av_frame_unref", &a.av_frame_unref) &&
           Bind(FF_AVUTIL, "av_frame_move_ref", &a.av_frame_move_ref) &&
           Bind(FF_SWSCALE, "sws_getCachedContext", &a.sws_getCachedContext) &&
           Bind(FF_SWSCALE, "sws_freeContext", &a.sws_freeContext) && Bind(FF_SWSCALE, "sws_scale", &a.sws_scale) &&
           Bind(FF_SWSCALE, "sws_isSupportedInput", &a.sws_isSupportedInput) &&
           Bind(FF_AVCODEC, "avcodec_alloc_context3", &a.avcodec_alloc_context3) &&
           Bind(FF_AVCODEC, "avcodec_free_context", &a.avcodec_free_context) &&
           Bind(FF_AVCODEC, "avcodec_parameters_to_context", &a.avcodec_parameters_to_context) &&
           Bind(FF_AVCODEC, "avcodec_open2", &a.avcodec_open2) &&
           Bind(FF_AVCODEC, "avcodec_send_packet", &a.avcodec_send_packet) &&
           Bind(FF_AVCODEC, "avcodec_receive_frame", &a.avcodec_receive_frame) &&
           Bind(FF_AVCODEC, "av_packet_alloc", &a.av_packet_alloc) &&
           Bind(FF_AVCODEC, "av_packet_free", &a.av_packet_free) &&
           Bind(FF_AVCODEC, "av_packet_unref", &a.av_packet_unref) &&
           Bind(FF_AVFORMAT, "avio_alloc_context", &a.avio_alloc_context) &&
           Bind(FF_AVFORMAT, "avio_context_free", &a.avio_context_free) &&
           Bind(FF_AVFORMAT, "avformat_alloc_context", &a.avformat_alloc_context) &&
           Bind(FF_AVFORMAT, "avformat_open_input", &a.avformat_open_input) &&
           Bind(FF_AVFORMAT, "avformat_close_input", &a.avformat_close_input) &&
           Bind(FF_AVFORMAT, "av_find_best_stream", &a.av_find_best_stream) &&
           Bind(FF_AVFORMAT, "av_read_frame", &a.av_read_frame);
}

// Loads the four libraries once; a failure is kept (with its reason) so
// later videos are refused at once rather than searched for again.
bool Load()
{
    if (s_lib.state != FF_NOT_TRIED) return s_lib.state == FF_LOADED;
    s_lib.error[0] = '\0';
    bool ok = true;
    for (int i = 0; i < FF_LIBRARY_COUNT && ok; ++i) {
        s_lib.handles[i] = dlopen(s_lib.names[i], RTLD_NOW | RTLD_LOCAL);
        if (!s_lib.handles[i]) {
            const char *why = dlerror();
            std::snprintf(s_lib.error, sizeof(s_lib.error), "%s", why ? why : s_lib.names[i]);
            ok = false;
        }
    }
    if (ok) ok = BindAll();
    if (!ok) {
        // Nothing half-bound is ever called. Handles that did open stay
        // open: closing a library that may have started threads is unsafe.
        s_lib.api = FfApi{};
        s_lib.state = FF_FAILED;
        return false;
    }
    s_lib.api.av_log_set_level(AV_LOG_QUIET);
    s_lib.state = FF_LOADED;
    return true;
}

// ---- streams

struct FfStream {
    VideoSource source;
    uint64_t position; // within the range
    uint64_t deadline; // OS counter value a call must end by, 0 for none
    AVIOContext *io;
    AVFormatContext *format;
    AVCodecContext *codec;
    AVFrame *frame;    // the picture: the last frame that passed the checks
    AVFrame *incoming; // what the decoder gives, checked before it becomes the picture
    AVPacket *packet;
    SwsContext *scaler;
    uint8_t *rgb;      // the converted picture, rows rgbPitch bytes apart
    int rgbPitch;
    int videoIndex;
    int pixelFormat;   // the stream's pixel format, AV_PIX_FMT_NONE until known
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
    ff.av_packet_free(&f->packet);
    ff.av_frame_free(&f->frame);
    ff.av_frame_free(&f->incoming);
    ff.avcodec_free_context(&f->codec);
    ff.avformat_close_input(&f->format); // with custom I/O the context stays ours
    if (f->io) {
        ff.av_freep(&f->io->buffer);
        ff.avio_context_free(&f->io);
    }
    f->videoIndex = -1;
    f->draining = 0;
    f->holdsPicture = 0;
}

bool Playable(AVCodecID id)
{
    return id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9 || id == AV_CODEC_ID_BINKVIDEO;
}

// A pixel format the converter reads. Anything else (a damaged header can
// name any number) would stop the converter with an assertion.
bool Convertible(int format)
{
    return format > AV_PIX_FMT_NONE && format < AV_PIX_FMT_NB &&
           ff.sws_isSupportedInput(static_cast<AVPixelFormat>(format)) > 0;
}

// Opens the container and the decoder of its video stream from byte 0.
int OpenContainer(FfStream *f)
{
    f->position = 0;
    uint8_t *buffer = static_cast<uint8_t *>(ff.av_malloc(kIoBufferSize));
    if (!buffer) return VIDEO_ERR_NO_MEMORY;
    f->io = ff.avio_alloc_context(buffer, kIoBufferSize, 0, f, Read, nullptr, Seek);
    if (!f->io) {
        ff.av_free(buffer);
        return VIDEO_ERR_NO_MEMORY;
    }
    AVFormatContext *format = ff.avformat_alloc_context();
    if (!format) return VIDEO_ERR_NO_MEMORY;
    format->pb = f->io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback.callback = Interrupt;
    format->interrupt_callback.opaque = f;
    format->format_whitelist = ff.av_strdup(kFormats);
    format->probesize = 1 << 20;
    if (ff.avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return VIDEO_ERR_OPEN; // frees `format`
    f->format = format;
    const AVCodec *decoder = nullptr;
    f->videoIndex = ff.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (f->videoIndex < 0 || !decoder || !Playable(decoder->id)) return VIDEO_ERR_NO_VIDEO;
    // The size is checked before the decoder is set up for it.
    const AVCodecParameters *par = format->streams[f->videoIndex]->codecpar;
    if (par->width <= 0 || par->height <= 0 || static_cast<uint32_t>(par->width) > VIDEO_MAX_WIDTH ||
        static_cast<uint32_t>(par->height) > VIDEO_MAX_HEIGHT)
        return VIDEO_ERR_SIZE;
    f->codec = ff.avcodec_alloc_context3(decoder);
    if (!f->codec) return VIDEO_ERR_NO_MEMORY;
    if (ff.avcodec_parameters_to_context(f->codec, par) < 0)
        return VIDEO_ERR_NO_VIDEO;
    f->codec->thread_count = 1;
    f->codec->max_pixels = static_cast<int64_t>(VIDEO_MAX_WIDTH) * VIDEO_MAX_HEIGHT; // frames may not grow past it either
    if (ff.avcodec_open2(f->codec, decoder, nullptr) < 0) return VIDEO_ERR_NO_VIDEO;
    // A decoder that names its format when it opens fixes it for the stream;
    // one that learns it from the first frame fixes it there.
    if (f->pixelFormat == AV_PIX_FMT_NONE && f->codec->pix_fmt != AV_PIX_FMT_NONE) {
        if (!Convertible(f->codec->pix_fmt)) return VIDEO_ERR_NO_VIDEO;
        f->pixelFormat = f->codec->pix_fmt;
    }
    f->frame = ff.av_frame_alloc();
    f->incoming = ff.av_frame_alloc();
    f->packet = ff.av_packet_alloc();
    if (!f->frame || !f->incoming || !f->packet) return VIDEO_ERR_NO_MEMORY;
    return OutOfTime(f) ? VIDEO_ERR_DECODE : VIDEO_OK;
}

// Counts the packets of the video stream (containers that do not say how
// many frames they hold), then opens the container again at its start.
int CountFrames(FfStream *f, uint32_t *outCount)
{
    uint32_t count = 0;
    while (count < kMaxCountedPackets && ff.av_read_frame(f->format, f->packet) >= 0) {
        if (f->packet->stream_index == f->videoIndex) count++;
        ff.av_packet_unref(f->packet);
    }
    if (OutOfTime(f)) return VIDEO_ERR_DECODE;
    *outCount = count;
    CloseContainer(f);
    return OpenContainer(f);
}

int Open(VideoStream *s)
{
    if (!Load()) return VIDEO_ERR_NO_LIBRARY;
    FfStream *f = new (std::nothrow) FfStream{};
    if (!f) return VIDEO_ERR_NO_MEMORY;
    s->impl = f;
    f->source = s->source;
    f->videoIndex = -1;
    f->pixelFormat = AV_PIX_FMT_NONE;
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
    ff.sws_freeContext(f->scaler);
    ff.av_free(f->rgb);
    delete f;
    s->impl = nullptr;
}

// A decoded frame must keep the size and pixel format the stream opened
// with: the converter and the texture were made for those. A damaged file
// can make a decoder hand out a frame of another size, of no format, or of
// no data at all.
int CheckFrame(const VideoStream *s, FfStream *f, const AVFrame *p)
{
    if (p->width <= 0 || p->height <= 0 || static_cast<uint32_t>(p->width) > VIDEO_MAX_WIDTH ||
        static_cast<uint32_t>(p->height) > VIDEO_MAX_HEIGHT || static_cast<uint32_t>(p->width) != s->width ||
        static_cast<uint32_t>(p->height) != s->height)
        return VIDEO_ERR_SIZE;
    if (!p->data[0]) return VIDEO_ERR_DECODE;
    if (f->pixelFormat == AV_PIX_FMT_NONE) {
        if (!Convertible(p->format)) return VIDEO_ERR_DECODE;
        f->pixelFormat = p->format;
    }
    return p->format == f->pixelFormat ? VIDEO_OK : VIDEO_ERR_DECODE;
}

int DecodeNext(VideoStream *s)
{
    FfStream *f = static_cast<FfStream *>(s->impl);
    StartClock(f);
    int badPackets = 0;
    for (;;) {
        if (OutOfTime(f)) return VIDEO_ERR_DECODE;
        // The decoder empties the frame it is given before it answers, so it
        // never gets the picture: a refused frame or the end leaves it whole.
        int r = ff.avcodec_receive_frame(f->codec, f->incoming);
        if (r == 0) {
            r = CheckFrame(s, f, f->incoming);
            if (r != VIDEO_OK) {
                ff.av_frame_unref(f->incoming);
                return r;
            }
            ff.av_frame_unref(f->frame);
            ff.av_frame_move_ref(f->frame, f->incoming);
            f->holdsPicture = 1;
            return VIDEO_OK;
        }
        if (r == AVERROR_EOF) return VIDEO_ERR_END;
        if (r != AVERROR(EAGAIN)) {
            if (++badPackets > kMaxBadPackets) return VIDEO_ERR_DECODE;
            continue;
        }
        if (f->draining) return VIDEO_ERR_END;
        r = ff.av_read_frame(f->format, f->packet);
        if (r < 0) {
            if (OutOfTime(f)) return VIDEO_ERR_DECODE;
            f->draining = 1;
            ff.avcodec_send_packet(f->codec, nullptr);
            continue;
        }
        if (f->packet->stream_index == f->videoIndex) {
            r = ff.avcodec_send_packet(f->codec, f->packet);
            if (r < 0 && r != AVERROR(EAGAIN) && ++badPackets > kMaxBadPackets) {
                ff.av_packet_unref(f->packet);
                return VIDEO_ERR_DECODE;
            }
        }
        ff.av_packet_unref(f->packet);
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
    // The picture passed CheckFrame; asked again because the converter
    // aborts the program on a size or format it was not made for.
    if (static_cast<uint32_t>(p->width) != s->width || static_cast<uint32_t>(p->height) != s->height ||
        p->format != f->pixelFormat || !p->data[0])
        return VIDEO_ERR_DECODE;
    f->scaler = ff.sws_getCachedContext(f->scaler, p->width, p->height, static_cast<AVPixelFormat>(p->format),
                                        static_cast<int>(s->width), static_cast<int>(s->height), AV_PIX_FMT_BGRA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!f->scaler) return VIDEO_ERR_DECODE;
    const size_t rowBytes = static_cast<size_t>(s->width) * 4;
    if (!f->rgb) {
        f->rgbPitch = static_cast<int>((rowBytes + 63) & ~static_cast<size_t>(63));
        f->rgb = static_cast<uint8_t *>(ff.av_mallocz(static_cast<size_t>(f->rgbPitch) * (s->height + 2)));
        if (!f->rgb) return VIDEO_ERR_NO_MEMORY;
    }
    uint8_t *planes[4] = {f->rgb, nullptr, nullptr, nullptr};
    int strides[4] = {f->rgbPitch, 0, 0, 0};
    const int rows = ff.sws_scale(f->scaler, p->data, p->linesize, 0, p->height, planes, strides);
    if (rows != static_cast<int>(s->height)) return VIDEO_ERR_DECODE;
    for (uint32_t y = 0; y < s->height; ++y)
        std::memcpy(static_cast<uint8_t *>(dst) + static_cast<size_t>(y) * static_cast<uint32_t>(pitch),
                    f->rgb + static_cast<size_t>(y) * f->rgbPitch, rowBytes);
    return VIDEO_OK;
}

const VideoBackendOps kOps = {Open, Close, DecodeNext, Rewind, Copy};
} // namespace

const VideoBackendOps *VideoFfmpeg_GetOps() { return &kOps; }

void VideoFfmpeg_SetLibraryNames(const char *const names[4])
{
    for (int i = 0; i < FF_LIBRARY_COUNT; ++i) s_lib.names[i] = names && names[i] ? names[i] : kDefaultNames[i];
    s_lib.state = FF_NOT_TRIED;
}

const char *VideoFfmpeg_GetLibraryError() { return s_lib.state == FF_FAILED ? s_lib.error : ""; }
