// introgen: writes one of the game's intro videos, a short title animation
// (the game's name in the front end's typeface over a moving gradient),
// encoded as VP8 in WebM. The output is the same for the same arguments:
// one encoder thread, no time stamps or random identifiers in the file.
//
// usage: introgen <font.ttf> <output> <style 0|1> [frames]
#include <ft2build.h>
#include FT_FREETYPE_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 320, kHeight = 240, kRate = 25, kDefaultFrames = 50;
constexpr int kTitlePixels = 40;
// DrawTitle loops over two lines and centres a block of two, so a third string here would not be
// drawn until both of those counts change.
const char *const kLines[] = {"TURFWISE", "SOCCER 2006"};

struct Style {
    uint8_t a[3], b[3]; // the gradient's two ends, kept well below white
};
// Indexed by the style argument, which main limits to 0..1 before use; a new entry needs that
// check widened.
const Style kStyles[] = {{{10, 30, 110}, {20, 110, 60}}, {{110, 20, 40}, {30, 20, 100}}};

// Returns 1 so that main can report and leave in a single statement; wrong usage returns 2
// instead.
int Fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "introgen: %s: %s\n", what, detail.c_str());
    return 1;
}

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The title's coverage (0..255 per pixel), drawn once.
bool DrawTitle(const char *fontPath, std::vector<uint8_t> &cover)
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library)) return false;
    // A pixel width of 0 means the same as the height. On failure, closing the library also
    // releases a face that was already opened.
    if (FT_New_Face(library, fontPath, 0, &face) || FT_Set_Pixel_Sizes(face, 0, kTitlePixels)) {
        FT_Done_FreeType(library);
        return false;
    }
    cover.assign(kWidth * kHeight, 0);
    const int lineHeight = kTitlePixels + 12;
    // With 40 pixel letters a line takes 52 pixels, so top is (240 - 104) / 2 = 68 and the two
    // baselines fall at 108 and 160.
    const int top = (kHeight - lineHeight * 2) / 2;
    for (int line = 0; line < 2; ++line) {
        const char *text = kLines[line];
        int width = 0;
        // A first pass adds up the advances, since the line can't be centred before its width is
        // known. Advances are in 1/64 pixel, hence the shift. A character that fails to load is
        // left out here and in the drawing pass, so the two agree.
        for (const char *c = text; *c; ++c)
            if (!FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_DEFAULT)) width += face->glyph->advance.x >> 6;
        int penX = (kWidth - width) / 2;
        const int baseline = top + line * lineHeight + kTitlePixels;
        for (const char *c = text; *c; ++c) {
            if (FT_Load_Char(face, static_cast<unsigned char>(*c), FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot g = face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row) {
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int x = penX + g->bitmap_left + static_cast<int>(col);
                    // bitmap_top counts upwards from the baseline while y grows downwards, so it
                    // is subtracted.
                    const int y = baseline - g->bitmap_top + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                    // Rows are pitch bytes apart, which may be more than the bitmap's width.
                    const uint8_t v = g->bitmap.buffer[row * g->bitmap.pitch + col];
                    uint8_t &dst = cover[y * kWidth + x];
                    // Neighbouring glyph boxes can overlap; keeping the larger value stops the
                    // empty edge of one from erasing the other.
                    if (v > dst) dst = v;
                }
            }
            penX += g->advance.x >> 6;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

// One frame as B, G, R, A bytes: the gradient moves diagonally with time,
// the title stays white on top.
void DrawFrame(const Style &style, const std::vector<uint8_t> &cover, int frame, std::vector<uint8_t> &bgra)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int phase = (x + y + frame * 6) % 256;
            // Phases 127 and 128 both give 254, and 255 and 0 both give 0, so the gradient has no
            // hard edge where it turns or wraps.
            const int t = phase < 128 ? phase * 2 : (255 - phase) * 2; // 0..254 and back
            const int c = cover[y * kWidth + x];
            uint8_t *px = &bgra[(y * kWidth + x) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                // The difference may be negative, so this stays in signed int. Style 0's red runs
                // from 10 to 10 + 10 * 254 / 255 = 19, just short of its end value.
                const int base = style.a[ch] + (style.b[ch] - style.a[ch]) * t / 255;
                // Coverage blends the gradient towards white: base 20 with coverage 128 gives 20 +
                // 235 * 128 / 255 = 137, and coverage 255 gives exactly 255. Styles are stored R,
                // G, B, so 2 - ch swaps them into B, G, R order.
                px[2 - ch] = static_cast<uint8_t>(base + (255 - base) * c / 255);
            }
            px[3] = 255;
        }
    }
}

// Sends one frame, then writes whatever packets are ready, which may be none. A null frame tells
// the encoder to finish and hand over what it still holds.
int Encode(AVCodecContext *codec, AVFrame *frame, AVFormatContext *format, AVStream *stream, AVPacket *packet)
{
    int r = avcodec_send_frame(codec, frame);
    if (r < 0) return r;
    while ((r = avcodec_receive_packet(codec, packet)) == 0) {
        // The muxer may choose its own time base when the header is written. WebM counts
        // milliseconds, so frame 3 at 1/25 s becomes 120.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so it can be reused without an
        // unref.
        r = av_interleaved_write_frame(format, packet);
        if (r < 0) return r;
    }
    // EAGAIN means the encoder wants another frame and EOF that it is drained; both are normal
    // ends of the loop.
    return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? 0 : r;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: introgen <font.ttf> <output> <style 0|1> [frames]\n");
        return 2;
    }
    const int styleIndex = std::atoi(argv[3]);
    const int frames = argc == 5 ? std::atoi(argv[4]) : kDefaultFrames;
    if (styleIndex < 0 || styleIndex > 1 || frames < 1 || frames > 1000) return Fail("arguments", "out of range");
    av_log_set_level(AV_LOG_ERROR);
    std::vector<uint8_t> cover;
    if (!DrawTitle(argv[1], cover)) return Fail("font", argv[1]);

    const AVCodec *encoder = avcodec_find_encoder_by_name("libvpx");
    if (!encoder) return Fail("encoder", "no VP8 encoder in this libavcodec");
    AVFormatContext *format = nullptr;
    // Naming the format keeps the container WebM whatever extension the output path has.
    int r = avformat_alloc_output_context2(&format, nullptr, "webm", argv[2]);
    if (r < 0) return Fail("container", AvError(r));
    format->flags |= AVFMT_FLAG_BITEXACT;
    AVStream *stream = avformat_new_stream(format, nullptr);
    AVCodecContext *codec = avcodec_alloc_context3(encoder);
    AVFrame *frame = av_frame_alloc();
    AVPacket *packet = av_packet_alloc();
    if (!stream || !codec || !frame || !packet) return Fail("memory", "allocation failed");
    codec->width = kWidth;
    codec->height = kHeight;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, kRate};
    codec->framerate = AVRational{kRate, 1};
    codec->gop_size = kRate;
    codec->bit_rate = 600000;
    codec->thread_count = 1;
    codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Has to be set before the codec is opened, as do the private options below.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(codec->priv_data, "deadline", "good", 0);
    av_opt_set_int(codec->priv_data, "cpu-used", 4, 0);
    // With no lookahead, frames are not held back for later ones; alternate reference frames
    // depend on lookahead, so they are off too.
    av_opt_set_int(codec->priv_data, "lag-in-frames", 0, 0);
    av_opt_set_int(codec->priv_data, "auto-alt-ref", 0, 0);
    av_opt_set_int(codec->priv_data, "crf", 8, 0);
    if ((r = avcodec_open2(codec, encoder, nullptr)) < 0) return Fail("encoder", AvError(r));
    // Done after opening, when the encoder has filled in its final parameters and any global
    // header.
    if ((r = avcodec_parameters_from_context(stream->codecpar, codec)) < 0) return Fail("stream", AvError(r));
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    if ((r = avio_open(&format->pb, argv[2], AVIO_FLAG_WRITE)) < 0) return Fail(argv[2], AvError(r));
    if ((r = avformat_write_header(format, nullptr)) < 0) return Fail("header", AvError(r));

    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = kWidth;
    frame->height = kHeight;
    if ((r = av_frame_get_buffer(frame, 0)) < 0) return Fail("frame", AvError(r));
    // The size doesn't change, so point sampling is enough for the colour conversion; the other
    // two flags keep the rounding the same on different processors.
    SwsContext *scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                        SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!scaler) return Fail("scaler", "cannot convert");
    std::vector<uint8_t> bgra(kWidth * kHeight * 4);
    for (int i = 0; i < frames; ++i) {
        DrawFrame(kStyles[styleIndex], cover, i, bgra);
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a buffer of its own before it is overwritten.
        if ((r = av_frame_make_writable(frame)) < 0) return Fail("frame", AvError(r));
        const uint8_t *src[1] = {bgra.data()};
        const int srcStride[1] = {kWidth * 4};
        sws_scale(scaler, src, srcStride, 0, kHeight, frame->data, frame->linesize);
        // One tick is one frame in the codec's time base, so frame 25 starts at one second.
        frame->pts = i;
        if ((r = Encode(codec, frame, format, stream, packet)) < 0) return Fail("encode", AvError(r));
    }
    // Drains the encoder; this must come before the trailer, or late packets would be lost.
    if ((r = Encode(codec, nullptr, format, stream, packet)) < 0) return Fail("encode", AvError(r));
    // Needs the output still open, because the muxer completes the file here.
    if ((r = av_write_trailer(format)) < 0) return Fail("trailer", AvError(r));
    sws_freeContext(scaler);
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    std::printf("introgen: %s: %d frames\n", argv[2], frames);
    return 0;
}
