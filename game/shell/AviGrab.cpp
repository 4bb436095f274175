/*
 * Records the game as numbered bitmaps, with one asynchronous write at a time. AviGrab_Update
 * captures a frame and hands it to AviGrab_WriteFrame, which starts the write; FrameWritten then
 * closes the file, frees the image and allows the next capture. AviGrab_Init must run first, since
 * it marks the buffer free.
 */
#include "game/shell/AviGrab.h"

#include <cstdio>

#include "Core/file/File.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Heap.h"
#include "game/shell/ScreenGrab.h"

namespace {

struct AviGrabState {
    int32_t enabled, port, button, recording;
    uint32_t frames;
    uint8_t *buffers[2];
    int32_t current;
    int32_t bufferFree;
    FileHandle file;
    int32_t writing;
};
AviGrabState s_avi;

// Also called directly when a write cannot be started, so closing and freeing are done in one
// place.
void FrameWritten(void *, uint32_t, FileHandle handle, int32_t)
{
    File_Close(handle);
    const int done = s_avi.current;
    if (s_avi.buffers[done]) Heap_Free(s_avi.buffers[done]);
    s_avi.buffers[done] = nullptr;
    s_avi.current ^= 1;
    s_avi.bufferFree = 1;
    s_avi.writing = 0;
}

} // namespace

void AviGrab_Init()
{
    // Freed before the state is cleared, which would otherwise lose the pointers.
    for (uint8_t *&buffer : s_avi.buffers)
        if (buffer) Heap_Free(buffer);
    s_avi = AviGrabState{};
    s_avi.bufferFree = 1;
    s_avi.enabled = ScreenGrab_ReadSetting("enabled", "avigrab", 0) == 1 ? 1 : 0;
    s_avi.port = ScreenGrab_ReadSetting("pad", "avigrab", 0);
    s_avi.button = ScreenGrab_ReadSetting("button", "avigrab", 0);
}

int AviGrab_IsEnabled() { return s_avi.enabled; }
int AviGrab_IsRecording() { return s_avi.recording; }
uint32_t AviGrab_GetFrameCount() { return s_avi.frames; }

int AviGrab_WriteFrame(uint32_t length)
{
    uint8_t *buffer = s_avi.buffers[s_avi.current];
    if (!buffer) return 1;
    File_CreateDir("avigrabs");
    char name[64];
    // Counted up before use, so the first file is 00000001. A failed open still uses up its
    // number, and a second recording carries on from the last one.
    std::snprintf(name, sizeof name, "avigrabs\\%08u.bmp", ++s_avi.frames);
    if (File_Open(&s_avi.file, name, nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) != 0) {
        // No completion will come for a file that never opened, so the image is freed here.
        Heap_Free(buffer);
        s_avi.buffers[s_avi.current] = nullptr;
        s_avi.bufferFree = 1;
        return 1;
    }
    // Both flags are set before the write starts, so they cannot overwrite what its completion
    // sets.
    s_avi.writing = 1;
    s_avi.bufferFree = 0;
    if (File_WriteAsync(s_avi.file, buffer, length, FrameWritten) != 0) {
        FrameWritten(buffer, 0, s_avi.file, 1);
        return 1;
    }
    return 0;
}

void AviGrab_Update()
{
    if (!s_avi.enabled) return;
    if (ScreenGrab_IsTriggerPressed(s_avi.port, s_avi.button)) {
        s_avi.recording = !s_avi.recording;
        if (s_avi.recording) s_avi.current = 0;
        else s_avi.bufferFree = 1;
    }
    // A frame is taken only into a free buffer, so a slow disk drops frames
    // rather than holding the frame loop.
    if (!s_avi.recording || !s_avi.bufferFree || s_avi.writing) return;
    uint8_t *image = nullptr;
    uint32_t size = 0;
    if (Texture_MakeScreenshotBmp(&image, &size) != 0 || !image) return;
    // The state owns the image from here on; AviGrab_WriteFrame or FrameWritten frees it.
    s_avi.buffers[s_avi.current] = image;
    AviGrab_WriteFrame(size);
}
