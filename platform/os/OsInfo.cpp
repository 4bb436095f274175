/*
 * Gathers facts about the user, machine, volumes and attached devices from environment, system
 * calls, /proc and SDL. The SDL queries first check that their subsystem is running and never
 * start it, so their answers depend on what the program has initialised. Device lists reach the
 * caller through a callback, one call per device.
 */
#include "platform/os/OsInfo.h"

#include "platform/os/OsFiles.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

void OsInfo_GetUserName(char *out, size_t size)
{
    if (!out || size == 0) return;
    const char *user = std::getenv("USER");
    if (!user || !*user) {
        // Without a usable USER variable the name comes from the account entry of the real user
        // id, or is empty when there is none.
        struct passwd *pw = getpwuid(getuid());
        user = pw ? pw->pw_name : "";
    }
    std::snprintf(out, size, "%s", user ? user : "");
}

// The first "cpu MHz" line of /proc/cpuinfo.
int OsInfo_GetProcessorMHz()
{
    FILE *f = OsFiles_OpenStream("/proc/cpuinfo");
    if (!f) return 0;
    char line[256];
    int mhz = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "cpu MHz", 7) == 0) {
            const char *colon = std::strchr(line, ':');
            // The fraction is dropped: a line ending in ": 2893.202" gives 2893.
            if (colon) mhz = (int)std::atof(colon + 1);
            break;
        }
    }
    std::fclose(f);
    return mhz;
}

int OsInfo_GetOsRelease(char *out, size_t size)
{
    if (!out || size == 0) return 0;
    // Leaves an empty string behind if uname fails.
    out[0] = 0;
    struct utsname u;
    if (uname(&u) != 0) return 0;
    std::snprintf(out, size, "%s", u.release);
    return 1;
}

int OsInfo_GetMemory(uint64_t *totalPhysical, uint64_t *totalSwap)
{
    struct sysinfo si;
    if (sysinfo(&si) != 0) return 0;
    // Sizes are counted in units of mem_unit bytes. Widening before the multiplication matters
    // where long has 32 bits: 2000000 units of 4096 bytes exceed that range.
    if (totalPhysical) *totalPhysical = (uint64_t)si.totalram * si.mem_unit;
    if (totalSwap) *totalSwap = (uint64_t)si.totalswap * si.mem_unit;
    return 1;
}

int OsInfo_GetDiskSpace(const char *path, uint64_t *total, uint64_t *available)
{
    struct statvfs vs;
    if (!path || statvfs(path, &vs) != 0) return 0;
    if (total) *total = (uint64_t)vs.f_blocks * vs.f_frsize;
    if (available) *available = (uint64_t)vs.f_bavail * vs.f_frsize;
    return 1;
}

int OsInfo_GetDesktopMode(int32_t *width, int32_t *height, int32_t *bitsPerPixel, int32_t *refreshRate)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    if (width) *width = mode.w;
    if (height) *height = mode.h;
    if (bitsPerPixel) *bitsPerPixel = (int32_t)SDL_BITSPERPIXEL(mode.format);
    if (refreshRate) *refreshRate = mode.refresh_rate;
    return 1;
}

void OsInfo_ListDisplays(OsInfoDeviceFn fn, void *context)
{
    if (!fn || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Stops after 16 displays even if SDL reports more.
    for (int d = 0; d < SDL_GetNumVideoDisplays() && d < 16; d++)
        fn(SDL_GetDisplayName(d), SDL_GetCurrentVideoDriver(), context);
}

void OsInfo_ListSoundOutputs(OsInfoDeviceFn fn, void *context)
{
    if (!fn || !SDL_WasInit(SDL_INIT_AUDIO)) return;
    // The argument 0 asks SDL for playback devices rather than recording ones.
    for (int d = 0; d < SDL_GetNumAudioDevices(0); d++)
        fn(SDL_GetAudioDeviceName(d, 0), SDL_GetCurrentAudioDriver(), context);
}

void OsInfo_ListPads(OsInfoDeviceFn fn, void *context)
{
    if (!fn || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (int d = 0; d < SDL_NumJoysticks(); d++) {
        char guid[64];
        // Works from the device index, so a pad need not be opened to be listed. The text takes 32
        // hex digits and a terminator, which fits the buffer.
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(d), guid, sizeof guid);
        fn(SDL_JoystickNameForIndex(d), guid, context);
    }
}
