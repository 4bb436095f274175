// The system module's diagnostics: the optional information gatherer and
// the shell's "open" verb.
#include "Core/system/System.h"

#include "platform/os/OsCpu.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
struct GatherState {
    int gathered;
    SystemInfo info;
    SystemDeviceList adapters, sound, input;
};
GatherState g;

void CopyText(char *dst, size_t size, const char *src)
{
    std::snprintf(dst, size, "%s", src ? src : "");
}

const char *ProcessorName()
{
    uint32_t r[4];
    OsCpu_Query(1, r);
    uint32_t edx = r[3];
    int f = 0;
    if (edx & (1u << 23)) f |= 1;
    if (edx & (1u << 25)) f |= 2;
    if (edx & (1u << 26)) f |= 4;
    OsCpu_Query(0x80000000u, r);
    if (r[0] >= 0x80000000u) {
        OsCpu_Query(0x80000001u, r);
        if (r[3] & (1u << 31)) f |= 8;
        if (r[3] & (1u << 30)) f |= 16;
    }
    if (f & 4) return "Intel Pentium 4";
    if (f & 2) return "Intel Pentium III";
    if (f & 16) return "AMD Athlon";
    if (f & 8) return "AMD K6";
    if (f & 1) return "Intel Pentium II";
    return "Pentium Class";
}

// The first "cpu MHz" line of /proc/cpuinfo; 0 when it cannot be read.
int ProcessorMHz()
{
    FILE *f = std::fopen("/proc/cpuinfo", "r");
    if (!f) return 0;
    char line[256];
    int mhz = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "cpu MHz", 7) == 0) {
            const char *colon = std::strchr(line, ':');
            if (colon) mhz = (int)std::atof(colon + 1);
            break;
        }
    }
    std::fclose(f);
    return mhz;
}

void Add(SystemDeviceList &list, const char *name, const char *detail)
{
    if (list.count >= 16) return;
    CopyText(list.entries[list.count].name, 64, name);
    CopyText(list.entries[list.count].detail, 64, detail);
    list.count++;
}
} // namespace

int System_ShellOpen(const char *path)
{
    if (!path || !*path) return 0;
    // The path goes to the opener as one argument, never through a shell.
    char *argv[] = {const_cast<char *>("xdg-open"), const_cast<char *>(path), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void System_GatherInfo(void *)
{
    g = GatherState{};
    SystemInfo &i = g.info;
    const char *user = std::getenv("USER");
    if (!user || !*user) {
        struct passwd *pw = getpwuid(getuid());
        user = pw ? pw->pw_name : "";
    }
    CopyText(i.userName, sizeof i.userName, user);
    CopyText(i.processorName, sizeof i.processorName, ProcessorName());
    i.directXMajor = 9;
    i.directXMinor = 0;
    g.gathered = 1;

    i.processorMHz = ProcessorMHz();
    if (i.processorMHz == 0) return; // as without the processor speed: names only

    struct utsname u;
    if (uname(&u) == 0) std::snprintf(i.osName, sizeof i.osName, "Unknown %.23s", u.release);
    else CopyText(i.osName, sizeof i.osName, "Unknown ");
    i.platformId = 3;
    struct sysinfo si;
    if (sysinfo(&si) == 0) {
        i.totalPhysical = (uint64_t)si.totalram * si.mem_unit;
        i.totalPageFile = (uint64_t)si.totalswap * si.mem_unit;
    }
    struct statvfs vs;
    if (statvfs(".", &vs) == 0) {
        i.diskTotal = (uint64_t)vs.f_blocks * vs.f_frsize;
        i.diskFree = (uint64_t)vs.f_bavail * vs.f_frsize;
    }
    // Device facts come from SDL only where the program already started it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            i.desktopWidth = mode.w;
            i.desktopHeight = mode.h;
            i.desktopBits = (int32_t)SDL_BITSPERPIXEL(mode.format);
            i.desktopRefresh = mode.refresh_rate;
        }
        for (int d = 0; d < SDL_GetNumVideoDisplays() && d < 16; d++)
            Add(g.adapters, SDL_GetDisplayName(d), SDL_GetCurrentVideoDriver());
    }
    if (SDL_WasInit(SDL_INIT_AUDIO))
        for (int d = 0; d < SDL_GetNumAudioDevices(0); d++)
            Add(g.sound, SDL_GetAudioDeviceName(d, 0), SDL_GetCurrentAudioDriver());
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
        for (int d = 0; d < SDL_NumJoysticks(); d++) {
            char guid[64];
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(d), guid, sizeof guid);
            Add(g.input, SDL_JoystickNameForIndex(d), guid);
        }
}

void System_FreeInfo() { g = GatherState{}; }
SystemInfo *System_GetInfo() { return g.gathered ? &g.info : nullptr; }
SystemDeviceList *System_GetAdapterList() { return g.gathered ? &g.adapters : nullptr; }
SystemDeviceList *System_GetSoundDeviceList() { return g.gathered ? &g.sound : nullptr; }
SystemDeviceList *System_GetInputDeviceList() { return g.gathered ? &g.input : nullptr; }

void System_GetDirectXVersion(int32_t *major, int32_t *minor)
{
    if (major) *major = 9;
    if (minor) *minor = 0;
}
