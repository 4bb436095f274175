// System module: library version, module tags, processor facts, the
// application's window and instance, the current file root, and the lists of
// device-lost/reset hooks, post-reset callbacks and frame hooks.
#pragma once
#include <cstdint>

struct CoreVersion {
    int32_t major;
    int32_t minor;
    int32_t revision;
    int32_t build;
};

struct SystemParams {
    int32_t tag;
    void *instance;
    int32_t fileRoot;
};

struct SystemLocalTime {
    int32_t day, month, year, hour, minute, second;
};

typedef void (*SystemCallback)();

constexpr int SYSTEM_MAX_DEVICE_HOOKS = 16;
constexpr int SYSTEM_MAX_POST_RESET = 4;
constexpr int SYSTEM_MAX_FRAME_HOOKS = 8;

// Sum of character x 3^i over the file's base name up to the first '_' or
// '.', at most 15 characters; folders before the last '\' or '/' are ignored.
int32_t System_GetModuleTag(const char *sourcePath);

CoreVersion *System_GetVersion(CoreVersion *out);

int32_t System_GetDefaults(SystemParams *params);
// Ends the process at once when params is null or carries another tag.
void System_Init(SystemParams *params);
int System_IsInitialised();

int32_t System_SetFileRoot(int32_t root);
int32_t System_GetFileRoot();
void System_SetWindow(void *window);
void *System_GetWindow();
void *System_GetInstance();

// The best instruction set the processor offers, in this order.
enum SystemCpuLevel {
    CPULEVEL_PLAIN = 0,
    CPULEVEL_MMX = 1,
    CPULEVEL_SSE = 2,
    CPULEVEL_SSE2 = 3,
    CPULEVEL_3DNOW = 4,
};
int System_GetCpuLevel();
// 0 Windows 95 family, 1 NT family, 2 other. This platform reports the NT family.
int System_GetOsFamily();

void System_AddDeviceHooks(SystemCallback lost, SystemCallback reset);
// Removes the first pair equal in both members; returns its index, -1 when absent.
int System_RemoveDeviceHooks(SystemCallback lost, SystemCallback reset);
void System_RunDeviceLostHooks();
// Runs the reset callbacks, then the viewport module's reset when one is set.
void System_RunDeviceResetHooks();
// The viewport module registers its reset here; it runs after the reset hooks.
void System_SetViewportResetHook(SystemCallback fn);

void System_AddPostResetCallback(SystemCallback fn);
int System_RemovePostResetCallback(SystemCallback fn);
void System_RunPostResetCallbacks();

void System_AddFrameHook(SystemCallback fn);
int System_RemoveFrameHook(SystemCallback fn);
void System_RunFrameHooks();

int System_GetLocalTime(SystemLocalTime *out);
// Characters 32..126 copied, other non-zero characters become byte 1; returns
// bytes written including the terminator (0 when size <= 0).
int System_WideToAscii(const uint16_t *src, char *dst, int size);

int System_GetLocaleLanguage();
int System_GetDateOrder();
int System_Is24HourClock();
void System_FormatTime(const SystemLocalTime *t, char *out, int flags);
void System_FormatDate(const SystemLocalTime *t, char *out, char separator, int flags);

// Asks the desktop to open a file with its usual program; 1 on success.
int System_ShellOpen(const char *path);

// Optional system-information gatherer (diagnostics; the game never calls it).
struct SystemDeviceEntry {
    char name[64];
    char detail[64];
};

struct SystemDeviceList {
    int32_t count;
    SystemDeviceEntry entries[16];
};

struct SystemInfo {
    char userName[32];
    char processorName[32];
    int32_t processorMHz;
    char osName[32];
    int32_t platformId, majorVersion, minorVersion;
    uint64_t totalPhysical, totalPageFile;
    uint64_t diskTotal, diskFree;
    int32_t desktopWidth, desktopHeight, desktopBits, desktopRefresh;
    int32_t directXMajor, directXMinor;
};

void System_GatherInfo(void *instance);
void System_FreeInfo();
// Null until gathered.
SystemInfo *System_GetInfo();
SystemDeviceList *System_GetAdapterList();
SystemDeviceList *System_GetSoundDeviceList();
SystemDeviceList *System_GetInputDeviceList();
void System_GetDirectXVersion(int32_t *major, int32_t *minor);
