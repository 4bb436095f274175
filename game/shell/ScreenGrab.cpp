#include "game/shell/ScreenGrab.h"

#include <cstdio>

#include "Core/file/File.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Heap.h"
#include "game/common/Ini.h"
#include "game/common/Platform.h"
#include "game/ui/menu/PadMap.h"

namespace {

constexpr int kHighestScanned = 999;

struct ScreenGrabState {
    int32_t state;
    int32_t port;
    int32_t button;
    uint32_t number;
};
ScreenGrabState s_screen;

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

bool TriggerPressed(int port, int button)
{
    if (!PadMap_IsPortConnected(port) || button < 0 || button >= PADMAP_ACTIONS) return false;
    PadActionRecord record{};
    PadMap_ReadActions(&record, port);
    return record.pressed[button] != 0;
}

void ScreenGrabName(char *out, size_t size, uint32_t number) { std::snprintf(out, size, "scrgrabs\\img%03u.bmp", number); }

// The number after the highest grab already written, so that a new run does
// not write over the grabs of an earlier one.
uint32_t NextFreeNumber()
{
    char name[64];
    for (int n = kHighestScanned; n >= 0; n--) {
        ScreenGrabName(name, sizeof name, static_cast<uint32_t>(n));
        if (File_Exists(name)) return static_cast<uint32_t>(n) + 1;
    }
    return 0;
}

int ReadIni(const char *key, const char *section, int32_t fallback)
{
    int32_t value = fallback;
    Ini_GetIntDefault(&value, key, section, fallback);
    return value;
}

void GrabNow()
{
    Platform_CaptureHook();
    Platform_CaptureHook();
    uint8_t *image = nullptr;
    uint32_t size = 0;
    const int taken = Texture_MakeScreenshotBmp(&image, &size) == 0 && image;
    Platform_CaptureHook();
    if (!taken) return;
    File_CreateDir("scrgrabs");
    char name[64];
    ScreenGrabName(name, sizeof name, s_screen.number);
    FileHandle file{};
    if (File_Open(&file, name, nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) == 0) {
        File_Write(file, image, size);
        File_Close(file);
    }
    s_screen.number++;
    Heap_Free(image);
}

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

int ScreenGrab_Init()
{
    s_screen = ScreenGrabState{};
    if (!ReadIni("enabled", "screengrab", 0)) return 0;
    ScreenGrabSettings settings = {ReadIni("pad", "screengrab", 0), ReadIni("button", "screengrab", 0), 0};
    settings.firstNumber = static_cast<int32_t>(NextFreeNumber());
    ScreenGrab_Arm(&settings);
    return 1;
}

void ScreenGrab_Arm(const ScreenGrabSettings *settings)
{
    if (settings) {
        s_screen.port = settings->port;
        s_screen.button = settings->button;
        s_screen.number = static_cast<uint32_t>(settings->firstNumber);
    } else {
        s_screen.port = 0;
        s_screen.number = 0;
    }
    s_screen.state = 1;
}

int ScreenGrab_IsArmed() { return s_screen.state != 0; }
void ScreenGrab_Disarm() { s_screen.state = 0; }
uint32_t ScreenGrab_GetCount() { return s_screen.number; }

void ScreenGrab_ClearSettings(ScreenGrabSettings *settings)
{
    if (!settings) return;
    settings->port = 0;
    settings->firstNumber = 0;
}

int ScreenGrab_Update()
{
    if (s_screen.state == 1 && TriggerPressed(s_screen.port, s_screen.button)) s_screen.state = 2;
    if (s_screen.state == 2) {
        GrabNow();
        s_screen.state = 1;
    }
    return 0;
}

int ScreenGrab_GetState() { return s_screen.state; }
int ScreenGrab_GetPort() { return s_screen.port; }
int ScreenGrab_GetButton() { return s_screen.button; }

void AviGrab_Init()
{
    for (uint8_t *&buffer : s_avi.buffers)
        if (buffer) Heap_Free(buffer);
    s_avi = AviGrabState{};
    s_avi.bufferFree = 1;
    s_avi.enabled = ReadIni("enabled", "avigrab", 0) == 1 ? 1 : 0;
    s_avi.port = ReadIni("pad", "avigrab", 0);
    s_avi.button = ReadIni("button", "avigrab", 0);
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
    std::snprintf(name, sizeof name, "avigrabs\\%08u.bmp", ++s_avi.frames);
    if (File_Open(&s_avi.file, name, nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) != 0) {
        Heap_Free(buffer);
        s_avi.buffers[s_avi.current] = nullptr;
        s_avi.bufferFree = 1;
        return 1;
    }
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
    if (TriggerPressed(s_avi.port, s_avi.button)) {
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
    s_avi.buffers[s_avi.current] = image;
    AviGrab_WriteFrame(size);
}
