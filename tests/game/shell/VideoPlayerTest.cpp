// Video playback on the headless OpenGL device: the built intro played full
// screen (every frame, letter-boxed, nothing left open), Esc skipping, a
// file the decoder cannot read or a missing one; the in-frame player's
// commands, loop and pause; a video read in place from an archive entry,
// and a decoded frame of the intro on screen with the title's pixels.
#include "Core/system/Runtime.h"
#include "Core/file/BigFile.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/shell/Video.h"
#include "game/ui/menu/PadMap.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "platform/os/OsClock.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoInternal.h"
#include "tools/common/BigWriter.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kArchiveId = 26; // "tools\Icons.big"

// A controller-port reader that connects nothing but counts the frames'
// port updates and holds Esc down from update `g_escAt` on.
int g_portUpdates, g_escAt;
int EscAfterUpdates(int port, PadDeviceActions *actions)
{
    if (port == 0 && !actions && ++g_portUpdates == g_escAt) {
        InputScripted_SetKey(0x01, 1);
        Keyboard_Update();
    }
    return 0;
}

std::string BuiltIntro()
{
    const std::string path = TestPaths_BuildFile("bin/data/frontend/sting.vid");
    std::string bytes = TestReadFile(path);
    EXPECT_FALSE(bytes.empty()) << "the build makes " << path;
    return bytes;
}

bool NearWhite(uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) > 200 && (rgb & 0xFF) > 200; }

int NearWhiteIn(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += NearWhite(GlFixture_Pixel(x, y));
    return n;
}

// The engine bottom, the file layers over a data folder of the test's own,
// and (unless `gl` is false) the OpenGL device at 160 x 128 (a quarter of
// the 640 x 512 layout). The clock is the test clock, moved on by every
// read, so paced frames come at once.
class VideoPlayerTest : public ::testing::Test {
protected:
    TestTempDir data;

    void Start(bool gl = true)
    {
        OsClock_SetFake(1, 1000000, 1000000);
        OsClock_SetFakeStep(500);
        File_SetDataFolder(data.path.c_str());
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        BigFileParams bp;
        BigFile_GetDefaults(&bp);
        BigFile_Init(&bp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        wp.retryAttempts = 2;
        wp.retryDelayMs = 0;
        FileWrapper_Init(&wp);
        BigFileWrapper_Init(nullptr);
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
        Keyboard_Init(nullptr);
        Mouse_Init(nullptr);
        if (gl) {
            std::string error;
            ASSERT_EQ(GlFixture_Start(GlFixtureOptions{}, &error), 0) << error;
        }
    }
    void TearDown() override
    {
        Video_Reset();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
        VideoDecoder_SetBackend(VIDEO_BACKEND_FFMPEG);
        VideoDecoder_SetNullClip(nullptr);
        VideoFfmpeg_SetLibraryNames(nullptr);
        OsClock_SetFake(0);
    }
    void Put(const std::string &path, const std::string &bytes)
    {
        ASSERT_TRUE(TestWriteFile(data.File(path), bytes.data(), bytes.size()));
    }
    static int OpenFiles()
    {
        int n = 0;
        for (FileHandle h = 0; h < FILE_SLOT_COUNT; ++h) n += File_IsOpen(h);
        return n;
    }
};

TEST_F(VideoPlayerTest, IntroPlaysEveryFrameLetterBoxedAndLeavesNothingOpen)
{
    Put("frontend/sting.vid", BuiltIntro());
    Start();
    Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1);
    EXPECT_STREQ(Video_GetLastError(), "");
    EXPECT_EQ(Video_GetFramesDrawn(), 50);
    // The last frame stays on screen: the title in the middle, black bands
    // in the border rows.
    EXPECT_GT(NearWhiteIn(0, 40, 160, 88), 200);
    EXPECT_EQ(GlFixture_Pixel(80, 1), 0x000000u);
    EXPECT_EQ(GlFixture_Pixel(80, 126), 0x000000u);
    if (::testing::Test::HasFailure()) GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/video-intro.bmp"));
    // 320 x 240 in the 512-high layout: scaled by two, 16 units of border.
    const VideoQuad *q = Video_GetQuad();
    EXPECT_FLOAT_EQ(q->left, 0.0f);
    EXPECT_FLOAT_EQ(q->right, 640.0f);
    EXPECT_FLOAT_EQ(q->top, 16.0f);
    EXPECT_FLOAT_EQ(q->bottom, 496.0f);
    EXPECT_EQ(Video_GetStream(), nullptr);
    EXPECT_EQ(Video_GetTexture(), nullptr);
    EXPECT_EQ(Texture_Find("Video1"), nullptr);
    EXPECT_EQ(OpenFiles(), 0);
    EXPECT_EQ(Video_IsPlaying(), 0); // the full-screen player never counts as in-frame playing
}

// The picture fills its letterbox, the right way up: each pixel of the quad
// (160 x 120 at rows 4 to 123) is the 2 x 2 block of the decoded frame under
// it, and the rows above and below are black. A quad that maps part of the
// texture (a quarter scaled up), a flipped one, or rows past the frame show
// up as pixels that match nothing.
TEST_F(VideoPlayerTest, IntroPictureFillsItsLetterboxTexelForTexel)
{
    const std::string intro = BuiltIntro();
    ASSERT_FALSE(intro.empty());
    Put("frontend/sting.vid", intro);
    Start();
    Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1);
    ASSERT_EQ(Video_GetFramesDrawn(), 50);

    VideoStream *stream = nullptr;
    ASSERT_EQ(VideoDecoder_OpenMemory(intro.data(), intro.size(), &stream), VIDEO_OK);
    ASSERT_EQ(VideoDecoder_GotoFrame(stream, 50), VIDEO_OK);
    ASSERT_EQ(VideoDecoder_DecodeFrame(stream), VIDEO_OK);
    std::vector<uint32_t> frame(320 * 240);
    ASSERT_EQ(VideoDecoder_CopyFrame(stream, frame.data(), 320 * 4, 240), VIDEO_OK);
    VideoDecoder_Close(stream);

    auto channel = [](uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    // The 2 x 2 block under screen pixel (x, y), moved by (ox, oy) texels:
    // the device may place the picture half a screen pixel off (a texel
    // here), which is not what this test is about.
    auto blockNear = [&](uint32_t screen, int x, int y, int ox, int oy) {
        for (int shift = 0; shift <= 16; shift += 8) {
            int sum = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int fx = std::clamp(2 * x + dx + ox, 0, 319), fy = std::clamp(2 * (y - 4) + dy + oy, 0, 239);
                    sum += channel(frame[fy * 320 + fx], shift);
                }
            }
            if (std::abs(sum / 4 - channel(screen, shift)) > 16) return false;
        }
        return true;
    };
    int matched = 0, total = 0;
    for (int y = 4; y < 124; ++y) {
        for (int x = 0; x < 160; ++x) {
            const uint32_t screen = GlFixture_Pixel(x, y);
            bool near = false;
            for (int oy = -1; oy <= 0 && !near; ++oy)
                for (int ox = -1; ox <= 0 && !near; ++ox) near = blockNear(screen, x, y, ox, oy);
            matched += near;
            total++;
        }
    }
    EXPECT_GE(matched * 100, total * 98) << matched << " of " << total;
    for (int x = 0; x < 160; x += 8) {
        for (int y : {0, 3, 124, 127}) EXPECT_EQ(GlFixture_Pixel(x, y), 0x000000u) << x << "," << y;
    }
    if (::testing::Test::HasFailure()) GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/video-letterbox.bmp"));
}

// Any key or mouse button pressed while a skippable video plays ends it
// after the current frame; a video that is not skippable plays on.
TEST_F(VideoPlayerTest, AnyKeyOrClickEndsASkippableVideoAfterTheCurrentFrame)
{
    struct Case {
        int32_t key;
        int32_t button; // mouse button, -1 for none
        int skippable;
        int frames;
    };
    const Case cases[] = {
        {0x01, -1, 1, 1}, {0x01, -1, 0, 6}, {0x39, -1, 1, 1}, {0x1C, -1, 1, 1}, {0xC8, -1, 1, 1},
        {0, 0, 1, 1},     {0, 1, 1, 1},     {0, 0, 0, 6},     {0, -1, 1, 6},
    };
    Start();
    VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
    const VideoNullClip clip = {32, 16, 6, 25, 0xFF4080C0u};
    VideoDecoder_SetNullClip(&clip);
    Put("frontend/attract.vid", "any bytes: the null backend does not read them");
    for (const Case &c : cases) {
        // Everything up first, so the key or button goes down during the video.
        InputScripted_Reset();
        Keyboard_Update();
        Mouse_Update();
        if (c.key) InputScripted_SetKey(c.key, 1);
        if (c.button >= 0) InputScripted_SetMouseButton(c.button, 1);
        Video_PlayFullScreen(FILEID_VIDEO_ATTRACT, 0, c.skippable);
        EXPECT_EQ(Video_GetFramesDrawn(), c.frames)
            << "key " << c.key << " button " << c.button << " skippable " << c.skippable;
    }
    EXPECT_EQ(OpenFiles(), 0);
}

// A key held down since before the video (the one that started the game,
// say) does not skip it; Esc held does, as it always has.
TEST_F(VideoPlayerTest, KeyHeldFromBeforeTheVideoDoesNotSkipIt)
{
    Start();
    VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
    const VideoNullClip clip = {32, 16, 6, 25, 0xFF4080C0u};
    VideoDecoder_SetNullClip(&clip);
    Put("frontend/attract.vid", "x");
    InputScripted_Reset();
    InputScripted_SetKey(0x1C, 1);
    Keyboard_Update();
    Video_PlayFullScreen(FILEID_VIDEO_ATTRACT, 0, 1);
    EXPECT_EQ(Video_GetFramesDrawn(), 6);
}

// A looping full-screen video runs on past its last frame until skipped; one
// that does not loop ends at its last frame whatever comes later.
TEST_F(VideoPlayerTest, LoopingFullScreenVideoEndsOnlyWhenSkipped)
{
    struct Case {
        int loop, escAt, frames;
    };
    const Case cases[] = {{1, 23, 23}, {1, 2, 2}, {0, 23, 4}};
    Start();
    VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
    const VideoNullClip clip = {32, 16, 4, 25, 0xFF4080C0u};
    VideoDecoder_SetNullClip(&clip);
    Put("frontend/attract.vid", "x");
    PadMap_SetDeviceReader(EscAfterUpdates);
    for (const Case &c : cases) {
        InputScripted_Reset();
        Keyboard_Update();
        g_portUpdates = 0;
        g_escAt = c.escAt;
        Video_PlayFullScreen(FILEID_VIDEO_ATTRACT, c.loop, 1);
        EXPECT_EQ(Video_GetFramesDrawn(), c.frames) << "loop " << c.loop << " Esc at " << c.escAt;
    }
    PadMap_SetDeviceReader(nullptr);
    EXPECT_EQ(OpenFiles(), 0);
}

TEST_F(VideoPlayerTest, UndecodableVideoEndsAtOnceWithAReport)
{
    Put("frontend/sting.vid", std::string(5000, 'x'));
    Start();
    Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1);
    EXPECT_EQ(Video_GetFramesDrawn(), 0);
    EXPECT_NE(std::string(Video_GetLastError()).find("frontend\\sting.vid"), std::string::npos)
        << Video_GetLastError();
    EXPECT_NE(std::string(Video_GetLastError()).find("VIDEO_ERR_OPEN"), std::string::npos) << Video_GetLastError();
    EXPECT_EQ(Texture_Find("Video1"), nullptr);
    EXPECT_EQ(OpenFiles(), 0);
}

// The intro with a few bytes flipped (a fuzz finding) used to stop the
// program inside the converter once its data ran out early. It plays the
// frames it holds, ends with one report naming the file, and leaves nothing
// open.
TEST_F(VideoPlayerTest, DamagedIntroEndsWithOneReportNamingTheFile)
{
    Put("frontend/sting.vid", TestReadFile(TestPaths_SourceFile("tests/fuzz/corpus/VideoFuzz/finding-sting-bitflip")));
    Start();
    ::testing::internal::CaptureStderr();
    Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(Video_GetFramesDrawn(), 40);
    EXPECT_LT(Video_GetFramesDrawn(), 50);
    const std::string report = Video_GetLastError();
    EXPECT_NE(report.find("frontend\\sting.vid"), std::string::npos) << report;
    size_t lines = 0;
    for (size_t at = err.find("Video:"); at != std::string::npos; at = err.find("Video:", at + 1)) lines++;
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_EQ(Video_GetStream(), nullptr);
    EXPECT_EQ(Texture_Find("Video1"), nullptr);
    EXPECT_EQ(OpenFiles(), 0);
    // The last good frame was drawn: the picture fills the letterbox.
    EXPECT_NE(GlFixture_Pixel(80, 64), 0x000000u);
}

// Without the decoding libraries both intros are skipped at once, with one
// report that names the library, and the start-up goes on.
TEST_F(VideoPlayerTest, MissingLibrariesSkipEveryVideoWithOneReport)
{
    const std::string intro = BuiltIntro();
    Put("frontend/sting.vid", intro);
    Put("frontend/attract.vid", intro);
    Start();
    const char *const missing[4] = {"libtw-no-such-util.so.0", nullptr, nullptr, nullptr};
    VideoFfmpeg_SetLibraryNames(missing);
    ::testing::internal::CaptureStderr();
    Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1);
    EXPECT_EQ(Video_GetFramesDrawn(), 0);
    Video_PlayFullScreen(FILEID_VIDEO_ATTRACT, 0, 1);
    EXPECT_EQ(Video_GetFramesDrawn(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string(Video_GetLastError()).find("libtw-no-such-util.so.0"), std::string::npos)
        << Video_GetLastError();
    size_t lines = 0;
    for (size_t at = err.find("Video:"); at != std::string::npos; at = err.find("Video:", at + 1)) lines++;
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_EQ(Texture_Find("Video1"), nullptr);
    EXPECT_EQ(OpenFiles(), 0);
}

// A missing video is a missing data file: the file wrappers' report names it
// and ends the program, rather than the start-up waiting on it.
TEST_F(VideoPlayerTest, MissingVideoIsTheFileWrappersReport)
{
    Start(false);
    EXPECT_EXIT(Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1), ::testing::ExitedWithCode(RUNTIME_EXIT_CODE),
                "Open failed for data file \"frontend.sting.vid\"");
}

TEST_F(VideoPlayerTest, InFramePlayerCommandsLoopAndPause)
{
    Start();
    VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
    const VideoNullClip clip = {64, 32, 3, 25, 0xFF00FF00u};
    VideoDecoder_SetNullClip(&clip);
    Put("frontend/ozr.vid", "x");
    // Nothing open: every command is refused and the player counts as finished.
    EXPECT_EQ(Video_Start(1, 0), VIDEOPLAYER_NOT_OPEN);
    EXPECT_EQ(Video_CreateTexture(), VIDEOPLAYER_NOT_OPEN);
    EXPECT_EQ(Video_IsFinished(), 1);

    ASSERT_EQ(Video_OpenFile(29, 0), VIDEOPLAYER_OK);
    EXPECT_EQ(Video_OpenFile(29, 0), VIDEOPLAYER_BUSY);
    int32_t w = 0, h = 0;
    Video_GetSize(&w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    Video_SetRect(nullptr); // centred, unscaled
    EXPECT_FLOAT_EQ(Video_GetQuad()->left, 288.0f);
    EXPECT_FLOAT_EQ(Video_GetQuad()->top, 240.0f);
    ASSERT_EQ(Video_CreateTexture(), VIDEOPLAYER_OK);
    EXPECT_NE(Texture_Find("Video1"), nullptr);
    EXPECT_EQ(Video_IsPlaying(), 0);
    EXPECT_EQ(Video_IsFinished(), 1); // not started

    // Command 3: from the start, running. Each due draw shows the next frame.
    ASSERT_EQ(Video_Start(3, 0), VIDEOPLAYER_OK);
    EXPECT_EQ(Video_IsPlaying(), 1);
    for (int i = 0; i < 2; ++i) {
        Video_Draw();
        EXPECT_EQ(Video_IsFinished(), 0) << i;
        OsClock_AdvanceFake(100000);
    }
    // Paused: draws show the same frame and time passes in vain.
    Video_Pause();
    for (int i = 0; i < 5; ++i) {
        Video_Draw();
        OsClock_AdvanceFake(100000);
    }
    EXPECT_EQ(Video_IsFinished(), 0);
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 3u);
    Video_Start(1, 0); // resume
    Video_Draw();
    EXPECT_EQ(Video_IsFinished(), 1);
    // Rewound (command 2 keeps the pause state) and looping: it never ends.
    Video_Start(2, 1);
    EXPECT_EQ(Video_IsFinished(), 0);
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 1u);
    for (int i = 0; i < 10; ++i) {
        Video_Draw();
        OsClock_AdvanceFake(100000);
        EXPECT_EQ(Video_IsFinished(), 0) << i;
    }
    EXPECT_GE(Video_GetFramesDrawn(), 13);
    // Other commands only store the loop flag.
    Video_Start(7, 0);
    for (int i = 0; i < 4; ++i) {
        Video_Draw();
        OsClock_AdvanceFake(100000);
    }
    EXPECT_EQ(Video_IsFinished(), 1);

    Video_Close();
    EXPECT_EQ(Video_IsPlaying(), 0);
    EXPECT_EQ(Video_IsFinished(), 1);
    Video_GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    Video_ReleaseTexture();
    EXPECT_EQ(Texture_Find("Video1"), nullptr);
    EXPECT_EQ(OpenFiles(), 1); // the file stays open until closed
    Video_CloseFile();
    EXPECT_EQ(OpenFiles(), 0);
}

// The twins without the open and started tests act on a video that is open
// but not started, where the checked ones do nothing.
TEST_F(VideoPlayerTest, UncheckedTwinsActBeforeTheVideoStarts)
{
    Start();
    VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
    const VideoNullClip clip = {64, 32, 3, 25, 0xFF00FF00u};
    VideoDecoder_SetNullClip(&clip);
    Put("frontend/ozr.vid", "x");
    EXPECT_EQ(Video_IsFinishedUnchecked(), 1); // nothing open: nothing to play
    ASSERT_EQ(Video_OpenFile(29, 0), VIDEOPLAYER_OK);
    EXPECT_EQ(Video_IsFinished(), 1);
    EXPECT_EQ(Video_IsFinishedUnchecked(), 0);

    const VideoQuad rect = {100, 164, 50, 82};
    ASSERT_EQ(Video_CreateTextureInRect(&rect), VIDEOPLAYER_OK);
    EXPECT_NE(Texture_Find("Video1"), nullptr);
    EXPECT_FLOAT_EQ(Video_GetQuad()->left, 100.0f);
    EXPECT_FLOAT_EQ(Video_GetQuad()->bottom, 82.0f);

    float x = -1, y = -1;
    Video_SetPosition(7.0f, 9.0f);
    Video_GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(Video_GetQuad()->left, 100.0f);
    Video_SetPositionUnchecked(7.0f, 9.0f);
    Video_GetPositionUnchecked(&x, &y);
    EXPECT_FLOAT_EQ(x, 7.0f);
    EXPECT_FLOAT_EQ(y, 9.0f);
    EXPECT_FLOAT_EQ(Video_GetQuad()->right, 71.0f);

    // Command 5 keeps the pause state: the checked pause before the start
    // was ignored and the video runs; the unchecked one holds it.
    Video_Pause();
    ASSERT_EQ(Video_Start(5, 0), VIDEOPLAYER_OK);
    Video_Draw();
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 2u);
    Video_Close();
    ASSERT_EQ(Video_OpenFile(29, 0), VIDEOPLAYER_OK);
    Video_PauseUnchecked();
    ASSERT_EQ(Video_Start(5, 0), VIDEOPLAYER_OK);
    const int drawn = Video_GetFramesDrawn();
    for (int i = 0; i < 3; ++i) {
        Video_Draw();
        OsClock_AdvanceFake(100000);
    }
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 1u);
    EXPECT_EQ(Video_GetFramesDrawn(), drawn);

    // The pause handle pauses and resumes the open video and keeps its flag.
    VideoPlayer player = {0};
    player.Pause(0);
    EXPECT_EQ(player.IsPaused(), 0);
    Video_Draw();
    OsClock_AdvanceFake(100000);
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 2u);
    player.Pause(1);
    EXPECT_EQ(player.IsPaused(), 1);
    Video_Draw();
    OsClock_AdvanceFake(100000);
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 2u);
    player.Pause(0);
    Video_Draw();
    EXPECT_EQ(VideoDecoder_GetFrame(Video_GetStream()), 3u);

    // The release and close twins do what the originals do.
    Video_DestroyTexture();
    EXPECT_EQ(Video_GetTexture(), nullptr);
    EXPECT_EQ(Texture_Find("Video1"), nullptr);
    Video_CloseStream();
    EXPECT_EQ(Video_GetStream(), nullptr);
    EXPECT_EQ(Video_IsPlaying(), 0);
    EXPECT_EQ(Video_IsFinishedUnchecked(), 1);
    Video_CloseFile();
    EXPECT_EQ(OpenFiles(), 0);
}

// Switching the loop off mid-pass lets the pass run to its last frame.
TEST_F(VideoPlayerTest, LoopSwitchedOffEndsAtTheEndOfThePass)
{
    Start();
    VideoDecoder_SetBackend(VIDEO_BACKEND_NULL);
    const VideoNullClip clip = {16, 16, 3, 25, 0xFF00FF00u};
    VideoDecoder_SetNullClip(&clip);
    Put("frontend/ozr.vid", "x");
    ASSERT_EQ(Video_OpenFile(29, 1), VIDEOPLAYER_OK);
    ASSERT_EQ(Video_CreateTexture(), VIDEOPLAYER_OK);
    ASSERT_EQ(Video_Start(3, 1), VIDEOPLAYER_OK);
    for (int i = 0; i < 4; ++i) { // 1, 2, 3, then 1 again
        Video_Draw();
        OsClock_AdvanceFake(100000);
    }
    Video_Start(7, 0);
    const int ends[] = {0, 1}; // frame 2 drawn, then the last one
    for (int end : ends) {
        EXPECT_EQ(Video_IsFinished(), 0);
        Video_Draw();
        OsClock_AdvanceFake(100000);
        EXPECT_EQ(Video_IsFinished(), end);
    }
}

// A video inside an archive is decoded in place, and drawn: the quad fits
// the layout, the title's white shows in the middle, the border rows keep
// the clear colour.
TEST_F(VideoPlayerTest, ArchiveEntryDecodesInPlaceAndDrawsTheTitle)
{
    const std::string intro = BuiltIntro();
    ASSERT_FALSE(intro.empty());
    std::string error;
    const std::vector<uint8_t> big =
        BigWriter_Build({{"readme.txt", "not a video"}, {"intro.vid", intro}, {"tail.bin", std::string(300, 'z')}}, 16,
                        &error);
    ASSERT_FALSE(big.empty()) << error;
    ASSERT_TRUE(TestWriteFile(data.File("tools/Icons.big"), big.data(), big.size()));
    Start();

    EXPECT_EQ(Video_OpenFromArchive("intro.vid", 0), VIDEOPLAYER_NO_ENTRY); // no archive set
    Video_SetArchive(kArchiveId);
    EXPECT_EQ(Video_OpenFromArchive("missing.vid", 0), VIDEOPLAYER_NO_ENTRY);
    EXPECT_EQ(Video_OpenFromArchive("readme.txt", 0), VIDEOPLAYER_BAD_VIDEO);
    ASSERT_EQ(Video_OpenFromArchive("INTRO.VID", 0), VIDEOPLAYER_OK) << Video_GetLastError();
    int32_t w = 0, h = 0;
    Video_GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_EQ(Video_CreateTexture(), VIDEOPLAYER_OK);
    VideoQuad fit;
    Video_FitQuad(w, h, 1, &fit);
    Video_SetRect(&fit);
    ASSERT_EQ(Video_Start(1, 0), VIDEOPLAYER_OK);

    Graphics_BeginScene();
    Viewport_Select(Viewport_GetDefault());
    Viewport_Clear(3, 0xFF0000FFu);
    Video_Draw();
    Graphics_EndScene();
    EXPECT_EQ(Video_GetFramesDrawn(), 1);
    // 160 x 128 pixels: the video covers rows 4 to 123.
    EXPECT_GT(NearWhiteIn(0, 40, 160, 88), 200);
    EXPECT_EQ(NearWhiteIn(0, 0, 160, 4), 0);
    for (int x = 0; x < 160; x += 20) {
        EXPECT_EQ(GlFixture_Pixel(x, 1), 0x0000FFu) << x;
        EXPECT_EQ(GlFixture_Pixel(x, 126), 0x0000FFu) << x;
        EXPECT_NE(GlFixture_Pixel(x, 6), 0x0000FFu) << x;
    }
    if (::testing::Test::HasFailure()) GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/video-frame.bmp"));

    // Closing the file in archive mode closes the archive.
    Video_Close();
    Video_CloseFile();
    EXPECT_EQ(BigFile_IsOpen(), 0);
    Video_ClearArchive();
    EXPECT_EQ(Video_OpenFromArchive("intro.vid", 0), VIDEOPLAYER_NO_ENTRY);
}

} // namespace
