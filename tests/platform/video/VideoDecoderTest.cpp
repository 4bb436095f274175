// The video device: frame numbering, pacing and the solid frames of the null
// backend; the FFmpeg backend over the built intro video (size, count, the
// title's pixels, rewinds, reading from a range of a larger file); and
// damaged files, which end in result codes.
#include "platform/os/OsClock.h"
#include "platform/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

namespace {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xXXRRGGBB, as the bytes lie in memory
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[y * width + x] & 0xFFFFFFu; }
};

Picture Copy(VideoStream *s)
{
    Picture p;
    VideoDecoder_GetSize(s, &p.width, &p.height);
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    EXPECT_EQ(VideoDecoder_CopyFrame(s, p.pixels.data(), static_cast<int32_t>(p.width * 4), p.height), VIDEO_OK);
    return p;
}

bool NearWhite(uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) > 200; }

// Pixels of the title (near white) in the picture.
int TitlePixels(const Picture &p)
{
    int n = 0;
    for (uint32_t v : p.pixels) n += NearWhite(v & 0xFFFFFFu);
    return n;
}

std::string IntroBytes()
{
    const std::string path = TestPaths_BuildFile("bin/data/frontend/sting.vid");
    std::string bytes = TestReadFile(path);
    EXPECT_FALSE(bytes.empty()) << "the build makes " << path;
    return bytes;
}

class VideoDecoderNullTest : public ::testing::Test {
protected:
    void SetUp() override { VideoDecoder_SetBackend(VIDEO_BACKEND_NULL); }
    void TearDown() override
    {
        VideoDecoder_SetNullClip(nullptr);
        VideoDecoder_SetBackend(VIDEO_BACKEND_FFMPEG);
        OsClock_SetFake(0);
    }
};

TEST_F(VideoDecoderNullTest, SolidFramesNumberedFromOneStayOnTheLast)
{
    const VideoNullClip clip = {8, 4, 3, 25, 0xFF123456u};
    VideoDecoder_SetNullClip(&clip);
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory("", 0, &s), VIDEO_OK);
    EXPECT_EQ(VideoDecoder_GetFrameCount(s), 3u);
    EXPECT_EQ(VideoDecoder_GetFrame(s), 1u);
    uint32_t px[32];
    EXPECT_EQ(VideoDecoder_CopyFrame(s, px, 32, 4), VIDEO_ERR_INVALID); // nothing decoded yet
    for (uint32_t f = 1; f <= 3; ++f) {
        ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK) << f;
        Picture p = Copy(s);
        EXPECT_EQ(p.At(7, 3), 0x123456u);
        EXPECT_EQ(VideoDecoder_GetFrame(s), f);
        VideoDecoder_NextFrame(s);
    }
    EXPECT_EQ(VideoDecoder_GetFrame(s), 3u); // stays on the last
    EXPECT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    // Seeks are cut to the frames there are; a rewind decodes from the start.
    EXPECT_EQ(VideoDecoder_GotoFrame(s, 0), VIDEO_OK);
    EXPECT_EQ(VideoDecoder_GetFrame(s), 1u);
    EXPECT_EQ(VideoDecoder_GotoFrame(s, 99), VIDEO_OK);
    EXPECT_EQ(VideoDecoder_GetFrame(s), 3u);
    VideoDecoder_GotoFrame(s, 1);
    EXPECT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    VideoDecoder_Close(s);
}

TEST_F(VideoDecoderNullTest, ShortPitchOrRowsAreRefused)
{
    const VideoNullClip clip = {8, 4, 1, 25, 0xFF000000u};
    VideoDecoder_SetNullClip(&clip);
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory("", 0, &s), VIDEO_OK);
    ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    std::vector<uint32_t> px(64);
    EXPECT_EQ(VideoDecoder_CopyFrame(s, px.data(), 31, 4), VIDEO_ERR_INVALID);
    EXPECT_EQ(VideoDecoder_CopyFrame(s, px.data(), 32, 3), VIDEO_ERR_INVALID);
    EXPECT_EQ(VideoDecoder_CopyFrame(s, px.data(), -32, 4), VIDEO_ERR_INVALID);
    EXPECT_EQ(VideoDecoder_CopyFrame(s, nullptr, 32, 4), VIDEO_ERR_INVALID);
    EXPECT_EQ(VideoDecoder_CopyFrame(s, px.data(), 64, 8), VIDEO_OK);
    VideoDecoder_Close(s);
}

TEST_F(VideoDecoderNullTest, SizesOutsideTheLimitsAreRefused)
{
    const uint32_t sizes[][2] = {{0, 4}, {4, 0}, {VIDEO_MAX_WIDTH + 1, 4}, {4, VIDEO_MAX_HEIGHT + 1}};
    for (const auto &size : sizes) {
        const VideoNullClip clip = {size[0], size[1], 1, 25, 0};
        VideoDecoder_SetNullClip(&clip);
        VideoStream *s = reinterpret_cast<VideoStream *>(1);
        EXPECT_EQ(VideoDecoder_OpenMemory("", 0, &s), VIDEO_ERR_SIZE) << size[0] << "x" << size[1];
        EXPECT_EQ(s, nullptr);
    }
}

TEST_F(VideoDecoderNullTest, FramesComeDueAtTheFileRateOnTheClock)
{
    OsClock_SetFake(1, 1000000, 1000000); // microseconds
    const VideoNullClip clip = {4, 4, 10, 20, 0}; // 50 ms a frame
    VideoDecoder_SetNullClip(&clip);
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory("", 0, &s), VIDEO_OK);
    EXPECT_EQ(VideoDecoder_Wait(s), 0); // the first frame at once
    ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    VideoDecoder_NextFrame(s);
    EXPECT_EQ(VideoDecoder_Wait(s), 1);
    OsClock_AdvanceFake(49999);
    EXPECT_EQ(VideoDecoder_Wait(s), 1);
    OsClock_AdvanceFake(1);
    EXPECT_EQ(VideoDecoder_Wait(s), 0);
    // Frames keep to the rate: a decode 10 ms late makes the next due 40 ms on.
    OsClock_AdvanceFake(10000);
    ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    VideoDecoder_NextFrame(s);
    OsClock_AdvanceFake(39999);
    EXPECT_EQ(VideoDecoder_Wait(s), 1);
    OsClock_AdvanceFake(1);
    EXPECT_EQ(VideoDecoder_Wait(s), 0);
    // Far behind: counting starts again from now instead of a burst of frames.
    OsClock_AdvanceFake(1000000);
    ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    VideoDecoder_NextFrame(s);
    EXPECT_EQ(VideoDecoder_Wait(s), 1);
    // A seek makes the frame due at once.
    VideoDecoder_GotoFrame(s, 1);
    EXPECT_EQ(VideoDecoder_Wait(s), 0);
    VideoDecoder_Close(s);
}

TEST(VideoDecoderTest, IntroVideoHasItsSizeRateAndFrames)
{
    const std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s), VIDEO_OK);
    uint32_t w = 0, h = 0, num = 0, den = 0;
    VideoDecoder_GetSize(s, &w, &h);
    VideoDecoder_GetFrameRate(s, &num, &den);
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 240u);
    EXPECT_EQ(num / den, 25u);
    EXPECT_EQ(VideoDecoder_GetFrameCount(s), 50u);

    ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    const Picture first = Copy(s);
    // The title sits in the middle, white; the corners are gradient.
    EXPECT_GT(TitlePixels(first), 2000);
    EXPECT_FALSE(NearWhite(first.At(2, 2)));
    EXPECT_FALSE(NearWhite(first.At(317, 237)));
    int decoded = 1;
    while (VideoDecoder_GetFrame(s) < VideoDecoder_GetFrameCount(s)) {
        VideoDecoder_NextFrame(s);
        ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK) << VideoDecoder_GetFrame(s);
        decoded++;
    }
    EXPECT_EQ(decoded, 50);
    const Picture last = Copy(s);
    EXPECT_NE(last.At(2, 2), first.At(2, 2)); // the gradient moved
    // A rewind gives the first picture again.
    VideoDecoder_GotoFrame(s, 1);
    ASSERT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    EXPECT_EQ(Copy(s).pixels, first.pixels);
    VideoDecoder_Close(s);
}

// A video read in place from a range of a larger file (an archive entry):
// the bytes around it are never read, and the descriptor's position stays.
TEST(VideoDecoderTest, RangeOfAFileReadsLikeTheBytesAlone)
{
    const std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    TestTempDir dir;
    std::string file(4096, '\x55');
    file += bytes;
    file += std::string(4096, '\xAA');
    ASSERT_TRUE(TestWriteFile(dir.File("archive.big"), file.data(), file.size()));
    const int fd = open(dir.File("archive.big").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    VideoStream *inFile = nullptr, *inMemory = nullptr;
    ASSERT_EQ(VideoDecoder_OpenFile(fd, 4096, bytes.size(), &inFile), VIDEO_OK);
    ASSERT_EQ(VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &inMemory), VIDEO_OK);
    EXPECT_EQ(VideoDecoder_GetFrameCount(inFile), VideoDecoder_GetFrameCount(inMemory));
    for (int f = 0; f < 5; ++f) {
        ASSERT_EQ(VideoDecoder_DecodeFrame(inFile), VIDEO_OK);
        ASSERT_EQ(VideoDecoder_DecodeFrame(inMemory), VIDEO_OK);
        EXPECT_EQ(Copy(inFile).pixels, Copy(inMemory).pixels) << f;
        VideoDecoder_NextFrame(inFile);
        VideoDecoder_NextFrame(inMemory);
    }
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    VideoDecoder_Close(inFile);
    VideoDecoder_Close(inMemory);
    close(fd);
    VideoStream *s = nullptr;
    EXPECT_EQ(VideoDecoder_OpenFile(-1, 0, 10, &s), VIDEO_ERR_INVALID);
    EXPECT_EQ(VideoDecoder_OpenFile(3, UINT64_MAX, 2, &s), VIDEO_ERR_INVALID);
}

// A file cut short plays the frames it holds: the count is cut when the
// decode reaches the end, which a player takes as the video's end.
TEST(VideoDecoderTest, TruncatedVideoEndsAtItsLastWholeFrame)
{
    const std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    const std::string half = bytes.substr(0, bytes.size() / 2);
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory(half.data(), half.size(), &s), VIDEO_OK);
    const uint32_t claimed = VideoDecoder_GetFrameCount(s);
    EXPECT_LT(claimed, 50u);
    EXPECT_GT(claimed, 0u);
    int r = VIDEO_OK, guard = 0;
    while ((r = VideoDecoder_DecodeFrame(s)) == VIDEO_OK && guard++ < 100) {
        if (VideoDecoder_GetFrame(s) == VideoDecoder_GetFrameCount(s)) break;
        VideoDecoder_NextFrame(s);
    }
    EXPECT_TRUE(r == VIDEO_OK || r == VIDEO_ERR_END) << VideoDecoder_GetResultName(r);
    EXPECT_EQ(VideoDecoder_GetFrame(s), VideoDecoder_GetFrameCount(s));
    EXPECT_LE(VideoDecoder_GetFrameCount(s), claimed);
    VideoDecoder_Close(s);
}

TEST(VideoDecoderTest, FilesThatAreNoVideoGiveResults)
{
    std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    std::string noise(3000, '\0');
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string wav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0');
    std::string headerOnly = bytes.substr(0, 200);
    struct Case {
        const char *name;
        std::string data;
        int results[2]; // either is fine
    };
    const Case cases[] = {
        {"empty", "", {VIDEO_ERR_OPEN, VIDEO_ERR_OPEN}},
        {"noise", noise, {VIDEO_ERR_OPEN, VIDEO_ERR_OPEN}},
        {"another container", wav, {VIDEO_ERR_OPEN, VIDEO_ERR_OPEN}},
        {"header only", headerOnly, {VIDEO_ERR_OPEN, VIDEO_ERR_DECODE}},
    };
    for (const Case &c : cases) {
        VideoStream *s = reinterpret_cast<VideoStream *>(1);
        const int r = VideoDecoder_OpenMemory(c.data.data(), c.data.size(), &s);
        EXPECT_TRUE(r == c.results[0] || r == c.results[1]) << c.name << ": " << VideoDecoder_GetResultName(r);
        EXPECT_EQ(s, nullptr) << c.name;
    }
    EXPECT_EQ(VideoDecoder_OpenMemory(nullptr, 5, nullptr), VIDEO_ERR_INVALID);
    EXPECT_STREQ(VideoDecoder_GetResultName(VIDEO_ERR_DECODE), "VIDEO_ERR_DECODE");
    EXPECT_STREQ(VideoDecoder_GetResultName(99), "UNKNOWN");
}

// Bytes flipped all through the file: every frame either decodes or ends
// the video with a result, and the frame count only ever shrinks.
TEST(VideoDecoderTest, DamagedFramesEndTheVideoWithAResult)
{
    std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    for (size_t i = 400; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    VideoStream *s = nullptr;
    const int open = VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s);
    if (open != VIDEO_OK) {
        EXPECT_EQ(s, nullptr);
        return;
    }
    std::vector<uint32_t> px(320 * 240);
    for (int guard = 0; guard < 200; ++guard) {
        const int r = VideoDecoder_DecodeFrame(s);
        if (r != VIDEO_OK) {
            EXPECT_TRUE(r == VIDEO_ERR_END || r == VIDEO_ERR_DECODE) << VideoDecoder_GetResultName(r);
            break;
        }
        EXPECT_EQ(VideoDecoder_CopyFrame(s, px.data(), 320 * 4, 240), VIDEO_OK);
        if (VideoDecoder_GetFrame(s) == VideoDecoder_GetFrameCount(s)) break;
        VideoDecoder_NextFrame(s);
    }
    VideoDecoder_Close(s);
}

} // namespace
