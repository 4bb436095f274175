/*
 * Writes the current frame to a numbered bitmap when a chosen pad button is pressed.
 * ScreenGrab_Init reads the settings, finds the next number and arms the grab; ScreenGrab_Update
 * then tests the trigger once per call and runs the capture itself. The state, the trigger and the
 * next number sit in one static record that these calls share.
 */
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

void ScreenGrabName(char *out, size_t size, uint32_t number) { std::snprintf(out, size, "scrgrabs\\img%03u.bmp", number); }

// The number after the highest grab already written, so that a new run does
// not write over the grabs of an earlier one.
uint32_t NextFreeNumber()
{
    char name[64];
    // Counts down, so the first hit is the highest number and gaps are not refilled: with img000
    // and img007 present the answer is 8. An empty folder costs 1000 lookups and gives 0.
    for (int n = kHighestScanned; n >= 0; n--) {
        ScreenGrabName(name, sizeof name, static_cast<uint32_t>(n));
        if (File_Exists(name)) return static_cast<uint32_t>(n) + 1;
    }
    return 0;
}

void GrabNow()
{
    Platform_CaptureHook();
    Platform_CaptureHook();
    uint8_t *image = nullptr;
    uint32_t size = 0;
    // Success needs both a 0 result and a buffer; the buffer is then this function's to release
    // with Heap_Free.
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
    // Advances even when the file could not be opened, so the next press tries a new name.
    s_screen.number++;
    Heap_Free(image);
}

} // namespace

int ScreenGrab_Init()
{
    // Clearing first leaves the grab disarmed when the setting is off, even if an earlier call had
    // armed it.
    s_screen = ScreenGrabState{};
    if (!ScreenGrab_ReadSetting("enabled", "screengrab", 0)) return 0;
    ScreenGrabSettings settings = {ScreenGrab_ReadSetting("pad", "screengrab", 0), ScreenGrab_ReadSetting("button", "screengrab", 0), 0};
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
    // The press raises the state to 2 and the test below acts on it in the same call, so the grab
    // belongs to the frame of the press.
    if (s_screen.state == 1 && ScreenGrab_IsTriggerPressed(s_screen.port, s_screen.button)) s_screen.state = 2;
    if (s_screen.state == 2) {
        GrabNow();
        s_screen.state = 1;
    }
    return 0;
}

int ScreenGrab_GetState() { return s_screen.state; }
int ScreenGrab_GetPort() { return s_screen.port; }
int ScreenGrab_GetButton() { return s_screen.button; }

bool ScreenGrab_IsTriggerPressed(int port, int button)
{
    // The range test must precede the read, since button indexes record.pressed.
    if (!PadMap_IsPortConnected(port) || button < 0 || button >= PADMAP_ACTIONS) return false;
    PadActionRecord record{};
    PadMap_ReadActions(&record, port);
    return record.pressed[button] != 0;
}

int ScreenGrab_ReadSetting(const char *key, const char *section, int32_t fallback)
{
    int32_t value = fallback;
    Ini_GetIntDefault(&value, key, section, fallback);
    return value;
}
