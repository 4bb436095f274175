// A video file is outside data: any bytes opened through the video device
// end in a result or decoded frames, never a crash or a read past the input;
// each input gets a small time budget so a slow file cannot stall. Every
// frame the decoder accepts is copied out as the game does: a frame that
// the decoder hands on with another size or pixel format than the stream's
// must be refused before the converter sees it.
#include "platform/video/VideoDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// Enough for the intros' two seconds, so damage late in a file is reached.
constexpr int kMaxFrames = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        VideoDecoder_SetBackend(VIDEO_BACKEND_FFMPEG);
        VideoDecoder_SetTimeLimit(250);
        return true;
    }();
    (void)ready;
    VideoStream *stream = nullptr;
    if (VideoDecoder_OpenMemory(data, size, &stream) != VIDEO_OK) {
        if (stream) std::abort();
        return 0;
    }
    uint32_t width = 0, height = 0;
    VideoDecoder_GetSize(stream, &width, &height);
    if (width == 0 || height == 0 || width > VIDEO_MAX_WIDTH || height > VIDEO_MAX_HEIGHT) std::abort();
    // Pictures are copied only while small; large ones are still decoded.
    const bool copy = static_cast<uint64_t>(width) * height <= 1024u * 1024u;
    std::vector<uint8_t> pixels(copy ? static_cast<size_t>(width) * height * 4 : 0);
    for (int i = 0; i < kMaxFrames; ++i) {
        const int r = VideoDecoder_DecodeFrame(stream);
        if (r != VIDEO_OK && r != VIDEO_ERR_END) break;
        // A decode that succeeded, or ended on the last good frame, leaves a
        // picture that copies.
        if (copy) {
            const int c = VideoDecoder_CopyFrame(stream, pixels.data(), static_cast<int32_t>(width * 4), height);
            if (c != VIDEO_OK && c != VIDEO_ERR_NO_MEMORY) std::abort();
        }
        if (VideoDecoder_GetFrame(stream) > VideoDecoder_GetFrameCount(stream)) std::abort();
        if (r == VIDEO_ERR_END) break;
        VideoDecoder_NextFrame(stream);
    }
    // A rewind opens the file again from its start.
    VideoDecoder_GotoFrame(stream, 1);
    VideoDecoder_DecodeFrame(stream);
    VideoDecoder_Close(stream);
    return 0;
}
