/*
 * Plays videos from plain files or from entries of an archive, decoding each frame into one
 * texture and drawing it as a quad. The built-in full-screen player runs a whole video and holds
 * its caller until the end; otherwise the caller opens a video, creates the texture, calls
 * Video_Start and then Video_Draw each frame until Video_IsFinished. Both ways share one static
 * state, so one video can be open at a time, and both decode through DecodeAndDraw. Video_Release
 * ends either way, giving back the stream, the texture and the file.
 */
#include "game/shell/Video.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/VideoTexture.h"
#include "Core/graphics/Viewport.h"
#include "Core/input/Controller.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "Core/system/FileLog.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/shell/Core.h"
#include "game/ui/menu/PadMap.h"
#include "platform/os/OsClock.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr float kLayoutWidth = 640.0f;
constexpr int32_t kTallHeight = 512, kShortHeight = 480, kShortDrop = 16;
constexpr int32_t kEscKey = 1;
constexpr int32_t kMouseButtons = 3; // left, right, middle
constexpr const char *kTextureName = "Video1";
// Render states the quad is drawn without: alpha test, alpha blend, depth.
constexpr uint32_t kSavedStates[3] = {15, 27, 7};

// At most one source is held: either the plain file or the archive. stream and open are set and
// cleared together, and playing is raised only by Video_Start.
struct VideoState {
    VideoStream *stream;
    FileHandle file;   // the plain file a video is read from, -1 for none
    TextureRecord *texture;
    int open, playing, loop, paused;
    int archiveMode, archiveId, archiveOpen;
    int shownLast;     // the last frame has been drawn
    int failed;        // the decoder gave up: the video is over
    int framesDrawn;
    int32_t width, height;
};

// file starts at -1, since Video_CloseFile takes 0 and above for an open handle.
VideoState s = {nullptr, -1, nullptr, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0};
VideoQuad s_quad;
VideoFullScreenPlayer s_fullScreenPlayer;
char s_lastError[400];
char s_what[128];          // the open video's file, for reports
uint32_t s_archiveCount;
int s_libraryReported;     // the missing decoding libraries are reported once a run

void Report(const char *text)
{
    std::snprintf(s_lastError, sizeof(s_lastError), "%s", text);
    char line[sizeof(s_lastError) + 2];
    std::snprintf(line, sizeof(line), "%s\n", s_lastError);
    FileLog_Write(line);
}

void NoteFailure(const char *what, const char *why)
{
    // Built in a buffer of its own, because Report formats into s_lastError and snprintf must not
    // read from its own output.
    char text[sizeof(s_lastError)];
    std::snprintf(text, sizeof(text), "Video: %s cannot be played (%s)", what, why);
    Report(text);
}

// Opens the stretch of a file that starts at offset and runs for length bytes: a whole plain file
// or one archive entry. On failure the shared playback state stays as it was, and closing the file
// is left to the caller. On success the video is open but not playing, so Video_Draw does nothing
// until Video_Start.
int OpenStream(int osHandle, uint64_t offset, uint64_t length, int loop, const char *what)
{
    VideoStream *stream = nullptr;
    const int r = VideoDecoder_OpenFile(osHandle, offset, length, &stream);
    if (r == VIDEO_ERR_NO_LIBRARY) {
        // Every video is skipped the same way: one report says why.
        char text[sizeof(s_lastError)];
        std::snprintf(text, sizeof(text), "Video: videos are skipped, the video libraries cannot be loaded (%s)",
                      VideoDecoder_GetLibraryError());
        // Later failures still refresh s_lastError but stay out of the log.
        if (!s_libraryReported) Report(text);
        else std::snprintf(s_lastError, sizeof(s_lastError), "%s", text);
        s_libraryReported = 1;
        return VIDEOPLAYER_BAD_VIDEO;
    }
    if (r != VIDEO_OK) {
        NoteFailure(what, VideoDecoder_GetResultName(r));
        return VIDEOPLAYER_BAD_VIDEO;
    }
    std::snprintf(s_what, sizeof(s_what), "%s", what);
    uint32_t w = 0, h = 0;
    VideoDecoder_GetSize(stream, &w, &h);
    s.stream = stream;
    s.width = static_cast<int32_t>(w);
    s.height = static_cast<int32_t>(h);
    s.open = 1;
    s.loop = loop;
    s.paused = s.shownLast = s.failed = 0;
    return VIDEOPLAYER_OK;
}

// Ends the video for both finish tests and stops further decoding, but the stream stays open until
// Video_Close.
void Fail(const char *why)
{
    NoteFailure(s_what, why);
    s.failed = 1;
}

// Decodes the current frame once it is due (waiting for it when `wait`),
// copies it into the texture, moves on, and draws the quad.
void DecodeAndDraw(int wait)
{
    if (!s.stream || !s.texture || s.failed) return;
    // A paused video skips decoding but is still drawn, from the frame already in the texture.
    if (!s.paused) {
        if (wait) {
            while (VideoDecoder_Wait(s.stream)) OsClock_Sleep(1);
        }
        // Without wait, a frame that is not due yet is skipped here and the texture's current
        // picture is drawn again.
        if (!VideoDecoder_Wait(s.stream)) {
            // Taken before decoding, so the report can set it against the count the decoder gives
            // after an early end.
            const uint32_t claimed = VideoDecoder_GetFrameCount(s.stream);
            int r = VideoDecoder_DecodeFrame(s.stream);
            if (r != VIDEO_OK && r != VIDEO_ERR_END) return Fail(VideoDecoder_GetResultName(r));
            if (r == VIDEO_ERR_END) {
                // Damaged or cut short: its last good frame shows and ends it.
                char text[sizeof(s_lastError)];
                std::snprintf(text, sizeof(text), "Video: %s ends early, after frame %u of %u (%s)", s_what,
                              VideoDecoder_GetFrameCount(s.stream), claimed, VideoDecoder_GetResultName(r));
                Report(text);
            }
            r = VideoTexture_CopyFrame(s.stream, s.texture);
            if (r != VIDEO_OK) return Fail(VideoDecoder_GetResultName(r));
            s.framesDrawn++;
            // Frames count from 1. With 3 frames, the passes over frames 1 and 2 move on, and the
            // pass over frame 3 goes back to 1 or marks the end.
            if (VideoDecoder_GetFrame(s.stream) < VideoDecoder_GetFrameCount(s.stream)) {
                VideoDecoder_NextFrame(s.stream);
            } else if (s.loop) {
                // Back at the start: a loop switched off later ends at the
                // end of this pass, not at once.
                VideoDecoder_GotoFrame(s.stream, 1);
            } else {
                s.shownLast = 1;
            }
        }
    }
    Texture_Set(s.texture, 0);
    // These states are shared with other drawing, so their old values are put back after the quad.
    uint32_t saved[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        RenderState_Get(kSavedStates[i], &saved[i]);
        RenderState_Set(kSavedStates[i], 0);
    }
    const Blitter2DSprite quad = {0xFFFFFFFFu, 0.0f, 1.0f, 0.0f, 1.0f, s_quad.left, s_quad.right, s_quad.top,
                                  s_quad.bottom, 0.0f};
    Blitter2D_DrawSprites(&quad, 1);
    for (int i = 0; i < 3; ++i) RenderState_Set(kSavedStates[i], saved[i]);
}

void ClearScreen(uint32_t flags, uint32_t colour)
{
    if (!Viewport_IsInitialised()) return;
    Viewport_Select(Viewport_GetDefault());
    Viewport_Clear(flags, colour);
}

// A skippable video ends on Esc held, or on any key, pad button or mouse
// button pressed while it plays.
int SkipAsked()
{
    // Pads and mouse are refreshed here because PlayBuiltIn holds its caller in a loop of its own.
    PadMap_Update();
    if (Keyboard_IsKeyDown(kEscKey) || Controller_AnyInput()) return 1;
    if (!Mouse_IsInitialised()) return 0;
    Mouse_Update();
    for (int32_t b = 0; b < kMouseButtons; ++b)
        if (Mouse_IsButtonPressed(b)) return 1;
    return 0;
}

// Opens, plays and releases a video in one blocking call. A failure before the loop draws nothing
// and leaves its reason in s_lastError. The loop calls DecodeAndDraw itself and does not set
// playing, so Video_IsPlaying answers 0 meanwhile.
void PlayBuiltIn(int fileId, int loop, int skippable)
{
    Video_Release();
    s.framesDrawn = 0;
    s_lastError[0] = '\0';
    const char *path = FileTable_GetName(fileId);
    if (!path) return NoteFailure("a file without a name", "no such file id");
    FileHandle file = -1;
    uint32_t size = 0;
    FileWrapper_Open(&file, path, &size, FILE_FLAG_READ); // a missing file is the wrappers' report
    // Stored before the stream is opened, so that Video_Release closes the file if opening the
    // stream fails.
    s.file = file;
    if (OpenStream(File_GetOsHandle(file), 0, size, 0, path) != VIDEOPLAYER_OK) return Video_Release();

    float xScale = 1.0f, yScale = 1.0f;
    Blitter2D_GetScale(&xScale, &yScale);
    Video_FitQuad(s.width, s.height, yScale != 1.0f, &s_quad);
    s.texture = VideoTexture_Create(kTextureName, s.stream);
    if (!s.texture) {
        NoteFailure(path, "no texture for its frames");
        return Video_Release();
    }
    s.loop = loop;
    const int cursorShown = Cursor_Show(0);

    Core_BeginScene();
    ClearScreen(1, 0xFF000000u);
    Core_EndScene();
    for (;;) {
        Core_BeginScene();
        // The frame's letterbox bands show whatever is cleared: black.
        ClearScreen(3, 0xFF000000u);
        DecodeAndDraw(1);
        Core_EndScene();
        // Leaving is decided after Core_EndScene, so no scene is left open. A looping video ends
        // only by failure, a pending quit or a skip.
        if (s.failed || (!s.loop && s.shownLast)) break;
        // Asked to end: the frame loop ends the game, the video must not hold it.
        if (Core_IsQuitPending()) break;
        if (skippable && SkipAsked()) break;
    }
    Cursor_Show(cursorShown);
    Video_Release();
}

// Has nothing to do, because Video_OpenFromArchive waits for the open to finish before going on.
void ArchiveOpened(void *, uint32_t, FileHandle, int32_t) {}
} // namespace

int Video_IsPlaying() { return s.playing; }

void Video_Reset()
{
    // The stream, texture and files must be given back before the state is overwritten, or their
    // handles would be lost.
    Video_Release();
    Video_ClearArchive();
    s = VideoState{nullptr, -1, nullptr, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0};
}

void Video_PlayFullScreen(int fileId, int loop, int skippable)
{
    if (s_fullScreenPlayer) s_fullScreenPlayer(fileId, loop, skippable);
    else PlayBuiltIn(fileId, loop, skippable);
}

void Video_Release()
{
    // The stream goes first, as it reads through the file handle that is closed last.
    Video_Close();
    Video_ReleaseTexture();
    Video_CloseFile();
}

void Video_SetFullScreenPlayer(VideoFullScreenPlayer player) { s_fullScreenPlayer = player; }

int Video_OpenFile(int fileId, int loop)
{
    if (s.open) return VIDEOPLAYER_BUSY;
    const char *path = FileTable_GetName(fileId);
    if (!path) return VIDEOPLAYER_NO_ENTRY;
    Video_CloseFile();
    uint32_t size = 0;
    FileWrapper_Open(&s.file, path, &size, FILE_FLAG_READ);
    const int r = OpenStream(File_GetOsHandle(s.file), 0, size, loop, path);
    if (r != VIDEOPLAYER_OK) Video_CloseFile();
    return r;
}

void Video_SetArchive(int fileId)
{
    // Only a different archive is closed; the new one is opened at the first
    // Video_OpenFromArchive.
    if (s.archiveOpen && fileId != s.archiveId) Video_ClearArchive();
    s.archiveMode = 1;
    s.archiveId = fileId;
}

int Video_OpenFromArchive(const char *name, int loop)
{
    if (s.open) return VIDEOPLAYER_BUSY;
    const char *path = FileTable_GetName(s.archiveId);
    if (!s.archiveMode || !path || !name) return VIDEOPLAYER_NO_ENTRY;
    // The open is started and then waited for, so this call blocks; later videos from the same
    // archive reuse it until it is closed.
    if (!s.archiveOpen) {
        Video_CloseFile();
        BigFileWrapper_OpenAsync(path, &s_archiveCount, ArchiveOpened);
        BigFileWrapper_WaitOpen(0);
        s.archiveOpen = 1;
    }
    const int32_t entry = BigFile_Find(name);
    uint32_t offset = 0, size = 0;
    if (entry < 0 || BigFile_GetFileOffset(entry, &offset) != 0 || BigFile_GetSize(entry, &size) != 0)
        return VIDEOPLAYER_NO_ENTRY;
    char what[96];
    std::snprintf(what, sizeof(what), "%s in %s", name, path);
    return OpenStream(File_GetOsHandle(BigFile_GetFileHandle()), offset, size, loop, what);
}

void Video_ClearArchive()
{
    if (s.archiveOpen) {
        BigFileWrapper_Close();
        s.archiveOpen = 0;
    }
    s.archiveMode = 0;
    s.archiveId = -1;
}

// Must follow a successful open, and sets playing, which Video_Draw, Video_Pause and the checked
// position calls require. A rewind alone keeps a paused video paused, so the old picture stays
// until it is resumed; a command outside the list changes only loop and playing.
int Video_Start(int command, int loop)
{
    if (!s.open) return VIDEOPLAYER_NOT_OPEN;
    s.loop = loop;
    s.playing = 1;
    switch (command) {
    case VIDEOSTART_PAUSE: s.paused = 1; break;
    case VIDEOSTART_RESUME: s.paused = 0; break;
    case VIDEOSTART_REWIND:
    case VIDEOSTART_REWIND_AND_RESUME:
        VideoDecoder_GotoFrame(s.stream, 1);
        s.shownLast = 0;
        if (command == VIDEOSTART_REWIND_AND_RESUME) s.paused = 0;
        break;
    default: break;
    }
    return VIDEOPLAYER_OK;
}

void Video_Pause()
{
    if (s.open && s.playing) s.paused = 1;
}

void Video_PauseUnchecked() { s.paused = 1; }

void Video_Draw()
{
    if (s.open && s.playing) DecodeAndDraw(0);
}

int Video_IsFinished()
{
    // A video not opened or not started counts as finished, so a caller waiting for the end does
    // not hang on it; the unchecked form calls an opened but unstarted video unfinished.
    if (!s.open || !s.playing || s.failed) return 1;
    return !s.loop && s.shownLast;
}

int Video_IsFinishedUnchecked()
{
    if (!s.stream || s.failed) return 1;
    return !s.loop && s.shownLast;
}

void Video_GetSize(int32_t *outWidth, int32_t *outHeight)
{
    if (outWidth) *outWidth = s.open ? s.width : 0;
    if (outHeight) *outHeight = s.open ? s.height : 0;
}

int Video_CreateTexture()
{
    if (!s.open) return VIDEOPLAYER_NOT_OPEN;
    if (!s.texture) s.texture = VideoTexture_Create(kTextureName, s.stream);
    return s.texture ? VIDEOPLAYER_OK : VIDEOPLAYER_NO_TEXTURE;
}

int Video_CreateTextureInRect(const VideoQuad *rect)
{
    Video_SetRect(rect);
    return Video_CreateTexture();
}

void Video_ReleaseTexture()
{
    if (s.texture) Texture_Destroy(s.texture);
    s.texture = nullptr;
}

void Video_DestroyTexture() { Video_ReleaseTexture(); }

void Video_Close()
{
    VideoDecoder_Close(s.stream);
    s.stream = nullptr;
    // loop, the stored size and the frame count survive; Video_GetSize still answers 0 because it
    // tests open.
    s.open = s.playing = s.paused = s.shownLast = s.failed = 0;
}

void Video_CloseStream() { Video_Close(); }

void Video_CloseFile()
{
    // The archive is closed here too, but archiveMode and archiveId stay, so the next
    // Video_OpenFromArchive opens it again.
    if (s.file >= 0) {
        FileWrapper_Close(s.file);
        s.file = -1;
    } else if (s.archiveOpen) {
        BigFileWrapper_Close();
        s.archiveOpen = 0;
    }
}

VideoStream *Video_GetStream() { return s.stream; }
TextureRecord *Video_GetTexture() { return s.texture; }
int Video_GetFramesDrawn() { return s.framesDrawn; }
const char *Video_GetLastError() { return s_lastError; }

// Scales a picture to the full 640 width, keeps its proportions and centres it vertically. A 512
// by 256 video scales by 1.25 to 640 by 320: the tall layout puts it at 96 to 416, the short one
// at 80 to 400 plus the drop of 16, which is the same place.
void Video_FitQuad(int32_t width, int32_t height, int tallLayout, VideoQuad *out)
{
    if (!out) return;
    const int32_t m = tallLayout ? kTallHeight : kShortHeight;
    if (width <= 0 || height <= 0) {
        *out = VideoQuad{0.0f, kLayoutWidth, 0.0f, static_cast<float>(m)};
    } else {
        const float d = kLayoutWidth / static_cast<float>(width);
        const int32_t w = static_cast<int32_t>(std::ceil(static_cast<float>(width) * d));
        const int32_t h = static_cast<int32_t>(std::ceil(static_cast<float>(height) * d));
        // The float product can land just above 640 and round up to 641; the width is then held to
        // 640.
        const int32_t left = w > 640 ? 0 : (640 - w) / 2;
        const int32_t right = w > 640 ? 640 : left + w;
        // A picture taller than the layout is squeezed to its full height, not cropped.
        const int32_t top = h > m ? 0 : (m - h) / 2;
        const int32_t bottom = h > m ? m : top + h;
        *out = VideoQuad{static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                         static_cast<float>(bottom)};
    }
    if (!tallLayout) {
        out->top += kShortDrop;
        out->bottom += kShortDrop;
    }
}

void Video_CentredRect(int32_t width, int32_t height, VideoQuad *out)
{
    if (!out) return;
    // Keeps the picture's own size: 320 by 240 gives 160 to 480 across and 136 to 376 down. A
    // picture wider than 640 or taller than 512 gets a negative left or top edge.
    const int32_t left = (640 - width) / 2, top = (kTallHeight - height) / 2;
    *out = VideoQuad{static_cast<float>(left), static_cast<float>(left + width), static_cast<float>(top),
                     static_cast<float>(top + height)};
}

void Video_SetRect(const VideoQuad *rect)
{
    // Without a rect the open video's size is used, so the video must be opened first.
    if (rect) s_quad = *rect;
    else Video_CentredRect(s.width, s.height, &s_quad);
}

void Video_SetPositionUnchecked(float x, float y)
{
    const float w = s_quad.right - s_quad.left, h = s_quad.bottom - s_quad.top;
    s_quad = VideoQuad{x, x + w, y, y + h};
}

void Video_GetPositionUnchecked(float *outX, float *outY)
{
    if (outX) *outX = s_quad.left;
    if (outY) *outY = s_quad.top;
}

void Video_SetPosition(float x, float y)
{
    if (s.open && s.playing) Video_SetPositionUnchecked(x, y);
}

void Video_GetPosition(float *outX, float *outY)
{
    if (s.open && s.playing) return Video_GetPositionUnchecked(outX, outY);
    if (outX) *outX = 0.0f;
    if (outY) *outY = 0.0f;
}

const VideoQuad *Video_GetQuad() { return &s_quad; }

float Video_MinFloat(float a, float b) { return a < b ? a : b; }

void VideoPlayer::Pause(int pause)
{
    paused = pause;
    if (s.open) s.paused = pause ? 1 : 0;
}

int VideoPlayer::IsPaused() const { return paused; }

// These answer 0 and touch no state.
int Video_Spare0() { return 0; }
int Video_Spare1() { return 0; }
int Video_Spare2() { return 0; }
int Video_Spare3() { return 0; }
int Video_Spare4() { return 0; }
int Video_Spare5() { return 0; }
int Video_Spare6() { return 0; }
int Video_Spare7() { return 0; }
int Video_Spare8() { return 0; }
int Video_Spare9() { return 0; }
int Video_Spare10() { return 0; }
int Video_Spare11() { return 0; }
int Video_Spare12() { return 0; }
int Video_Spare13() { return 0; }
int Video_Spare14() { return 0; }
int Video_Spare15() { return 0; }
