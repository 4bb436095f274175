// The video device: frame numbering, pacing and the solid frames of the null
// backend; the FFmpeg backend over the built intro video (size, count, the
// title's pixels, rewinds, reading from a range of a larger file); and
// damaged files, which end in result codes.
#include "platform/os/OsClock.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoInternal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavformat/version_major.h>
#include <libavutil/macros.h>
}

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
            EXPECT_TRUE(r == VIDEO_ERR_END || r == VIDEO_ERR_DECODE || r == VIDEO_ERR_SIZE)
                << VideoDecoder_GetResultName(r);
            break;
        }
        EXPECT_EQ(VideoDecoder_CopyFrame(s, px.data(), 320 * 4, 240), VIDEO_OK);
        if (VideoDecoder_GetFrame(s) == VideoDecoder_GetFrameCount(s)) break;
        VideoDecoder_NextFrame(s);
    }
    VideoDecoder_Close(s);
}

// The intro with a few bytes flipped (a fuzz finding): two of its frames no
// longer decode, so the data end before the 50 frames it claims. The last
// good frame must stay in the picture: the decoder empties the frame it
// decodes into before it says the data ended, and copying that empty frame
// stopped the program inside the converter.
TEST(VideoDecoderTest, DataEndingEarlyKeepsTheLastGoodPictureToCopy)
{
    const std::string bytes =
        TestReadFile(TestPaths_SourceFile("tests/fuzz/corpus/VideoFuzz/finding-sting-bitflip"));
    ASSERT_FALSE(bytes.empty());
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s), VIDEO_OK);
    ASSERT_EQ(VideoDecoder_GetFrameCount(s), 50u);
    Picture last;
    int r = VIDEO_OK;
    for (int guard = 0; guard < 60 && r == VIDEO_OK; ++guard) {
        r = VideoDecoder_DecodeFrame(s);
        if (r != VIDEO_OK) break;
        last = Copy(s);
        VideoDecoder_NextFrame(s);
    }
    ASSERT_EQ(r, VIDEO_ERR_END) << VideoDecoder_GetResultName(r);
    EXPECT_LT(VideoDecoder_GetFrameCount(s), 50u);
    EXPECT_EQ(VideoDecoder_GetFrame(s), VideoDecoder_GetFrameCount(s));
    const Picture kept = Copy(s);
    EXPECT_EQ(kept.pixels, last.pixels);
    // Asked again, the decode stays at the end with the same picture.
    EXPECT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    EXPECT_EQ(Copy(s).pixels, last.pixels);
    VideoDecoder_Close(s);
}

// Damage that makes the decoder hand on a frame of another size than the
// stream's: the frame is refused, and the picture already held still copies
// at the stream's size.
TEST(VideoDecoderTest, FrameOfAnotherSizeIsRefusedAndThePictureKept)
{
    std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    for (size_t i = 400; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s), VIDEO_OK);
    int r = VIDEO_OK, good = 0;
    Picture last;
    for (int guard = 0; guard < 60 && r == VIDEO_OK; ++guard) {
        r = VideoDecoder_DecodeFrame(s);
        if (r != VIDEO_OK) break;
        last = Copy(s);
        good++;
        VideoDecoder_NextFrame(s);
    }
    ASSERT_EQ(r, VIDEO_ERR_SIZE) << VideoDecoder_GetResultName(r) << " after " << good << " frames";
    ASSERT_GT(good, 0);
    EXPECT_EQ(Copy(s).pixels, last.pixels);
    VideoDecoder_Close(s);
}

std::string FfmpegLibrary() { return "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR); }

bool FfmpegLoaded()
{
    void *h = dlopen(FfmpegLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// Runs in a process of its own (nothing else has opened a video there): the
// libraries come in with the first video the ffmpeg backend opens, not
// before; the null backend never needs them.
TEST(VideoDecoderLibraryTest, LibrariesLoadAtTheFirstOpenOnly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EXIT(
        {
            int step = 1;
            if (FfmpegLoaded()) std::_Exit(step);
            step++;
            VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
            VideoStream *s = nullptr;
            if (VideoDecoder_OpenMemory("", 0, &s) != VIDEO_OK) std::_Exit(step);
            VideoDecoder_Close(s);
            step++;
            if (FfmpegLoaded()) std::_Exit(step);
            step++;
            VideoDecoder_SetBackend(VIDEO_BACKEND_FFMPEG);
            if (VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s) != VIDEO_OK) std::_Exit(step);
            VideoDecoder_Close(s);
            step++;
            if (!FfmpegLoaded()) std::_Exit(step);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Without the libraries every open is refused with one result, the reason
// names the library, and nothing is left behind; once they can be found
// again, videos play.
TEST(VideoDecoderLibraryTest, MissingLibraryRefusesEveryOpenWithItsName)
{
    const std::string bytes = IntroBytes();
    ASSERT_FALSE(bytes.empty());
    const char *const missing[4] = {nullptr, nullptr, "libtw-no-such-codec.so.0", nullptr};
    VideoFfmpeg_SetLibraryNames(missing);
    EXPECT_STREQ(VideoDecoder_GetLibraryError(), "");
    for (int i = 0; i < 2; ++i) {
        VideoStream *s = reinterpret_cast<VideoStream *>(1);
        EXPECT_EQ(VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s), VIDEO_ERR_NO_LIBRARY) << i;
        EXPECT_EQ(s, nullptr);
        EXPECT_NE(std::string(VideoDecoder_GetLibraryError()).find("libtw-no-such-codec.so.0"), std::string::npos)
            << VideoDecoder_GetLibraryError();
    }
    EXPECT_STREQ(VideoDecoder_GetResultName(VIDEO_ERR_NO_LIBRARY), "VIDEO_ERR_NO_LIBRARY");
    VideoFfmpeg_SetLibraryNames(nullptr);
    VideoStream *s = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory(bytes.data(), bytes.size(), &s), VIDEO_OK);
    EXPECT_STREQ(VideoDecoder_GetLibraryError(), "");
    EXPECT_EQ(VideoDecoder_DecodeFrame(s), VIDEO_OK);
    VideoDecoder_Close(s);
}

// The libraries this ELF file asks the loader for at start (DT_NEEDED).
std::vector<std::string> NeededLibraries(const std::string &path)
{
    std::vector<std::string> out;
    const std::string file = TestReadFile(path);
    if (file.size() < sizeof(Elf64_Ehdr)) return out;
    Elf64_Ehdr eh;
    std::memcpy(&eh, file.data(), sizeof(eh));
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return out;
    auto section = [&](size_t i, Elf64_Shdr *sh) {
        const uint64_t at = eh.e_shoff + i * sizeof(Elf64_Shdr);
        if (at + sizeof(Elf64_Shdr) > file.size()) return false;
        std::memcpy(sh, file.data() + at, sizeof(*sh));
        return sh->sh_offset + sh->sh_size <= file.size();
    };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr dyn, str;
        if (!section(i, &dyn) || dyn.sh_type != SHT_DYNAMIC || !section(dyn.sh_link, &str)) continue;
        for (uint64_t at = dyn.sh_offset; at + sizeof(Elf64_Dyn) <= dyn.sh_offset + dyn.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, file.data() + at, sizeof(d));
            if (d.d_tag == DT_NEEDED && d.d_un.d_val < str.sh_size)
                out.emplace_back(file.data() + str.sh_offset + d.d_un.d_val);
        }
    }
    return out;
}

// The game starts without the decoding libraries: the program does not ask
// the loader for any of them (nor for what they pull in).
TEST(VideoDecoderLibraryTest, GameProgramNeedsNoDecodingLibraryToStart)
{
    const std::vector<std::string> needed = NeededLibraries(TestPaths_BuildFile("bin/TurfwiseSoccer2006"));
    ASSERT_FALSE(needed.empty()) << "the build makes bin/TurfwiseSoccer2006";
    for (const std::string &name : needed) {
        EXPECT_EQ(name.rfind("libav", 0), std::string::npos) << name;
        EXPECT_EQ(name.rfind("libsw", 0), std::string::npos) << name;
    }
}

} // namespace
