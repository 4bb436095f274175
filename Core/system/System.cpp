/*
 * Holds program-wide settings and the callback lists through which other modules learn of device
 * loss, device reset and frames, along with helpers for source tags, time, text and locale.
 * Callbacks sit in fixed arrays and run in the order they were added; removal closes the gap to
 * keep that order. Setup empties these lists, so modules must register after it. The locale
 * helpers read the environment afresh on each call, and the time and date formatters build on
 * them.
 */
#include "Core/system/System.h"

#include "Core/system/Destruct.h"
#include "platform/os/OsCpu.h"
#include "platform/os/OsProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
struct SystemState {
    int initialised;
    int cpuLevel;
    void *instance;
    void *window;
    int32_t fileRoot;
    struct { SystemCallback lost, reset; } deviceHooks[SYSTEM_MAX_DEVICE_HOOKS];
    int deviceHookCount;
    SystemCallback postReset[SYSTEM_MAX_POST_RESET];
    int postResetCount;
    SystemCallback frameHooks[SYSTEM_MAX_FRAME_HOOKS];
    int frameHookCount;
    SystemCallback viewportReset;
};
SystemState s;

// Exit code when the start-up hands the system module a wrong record.
constexpr int SYSTEM_BAD_PARAMS_EXIT = 1;

int ComputeCpuLevel()
{
    // The query fills r in the order eax, ebx, ecx, edx, so the feature bits tested below are in
    // r[3].
    uint32_t r[4];
    OsCpu_Query(1, r);
    uint32_t edx = r[3];
    int features = 0;
    if (edx & (1u << 23)) features |= 1;  // MMX
    if (edx & (1u << 25)) features |= 2;  // SSE
    if (edx & (1u << 26)) features |= 4;  // SSE2
    OsCpu_Query(0x80000000u, r);
    if (r[0] >= 0x80000000u) {
        // The extended leaf itself only exists when the highest one is above it.
        OsCpu_Query(0x80000001u, r);
        if (r[3] & (1u << 31)) features |= 8; // 3DNow!
    }
    // The first match wins, so a processor with both 3DNow! and SSE2 reports 3DNow!.
    if (features & 8) return CPULEVEL_3DNOW;
    if (features & 4) return CPULEVEL_SSE2;
    if (features & 2) return CPULEVEL_SSE;
    if (features & 1) return CPULEVEL_MMX;
    return CPULEVEL_PLAIN;
}

template <typename T, int N>
int RemoveFirst(T (&list)[N], int &count, T fn)
{
    for (int i = 0; i < count; i++) {
        if (list[i] == fn) {
            // Later entries move down one place instead of the last filling the gap, which keeps
            // the calling order. The result is the index the entry had, or -1 when it was not
            // found.
            for (int j = i; j + 1 < count; j++) list[j] = list[j + 1];
            count--;
            return i;
        }
    }
    return -1;
}
} // namespace

int32_t System_GetModuleTag(const char *sourcePath)
{
    if (!sourcePath) return 0;
    const char *base = sourcePath;
    for (const char *p = sourcePath; *p; p++)
        if (*p == '\\' || *p == '/') base = p + 1;
    uint32_t tag = 0;
    uint32_t power = 1;
    // Only the file name counts, up to 15 characters and ending at the first underscore or dot.
    // Character i is weighted by 3 to the power i: "src/Ab.cpp" gives 65 + 98 * 3 = 359.
    for (int i = 0; i < 15 && base[i] && base[i] != '_' && base[i] != '.'; i++) {
        // The signed char cast gives bytes above 127 the same value on every platform, and the
        // unsigned sum wraps without undefined overflow.
        tag += (uint32_t)(int32_t)(signed char)base[i] * power;
        power *= 3;
    }
    return (int32_t)tag;
}

CoreVersion *System_GetVersion(CoreVersion *out)
{
    if (out) *out = CoreVersion{2, 8, 0, 0};
    return out;
}

int32_t System_GetDefaults(SystemParams *params)
{
    int32_t tag = System_GetModuleTag("System.cpp");
    if (params) {
        params->tag = tag;
        params->instance = nullptr;
        params->fileRoot = 0;
    }
    return tag;
}

void System_DeInit() { s.initialised = 0; }

void System_Init(SystemParams *params)
{
    // The tag shows that the record was filled in by System_GetDefaults; a null or unmarked record
    // ends the process before any of it is used.
    if (!params || params->tag != System_GetModuleTag("System.cpp"))
        OsProcess_Exit(SYSTEM_BAD_PARAMS_EXIT);
    s.instance = params->instance;
    s.fileRoot = params->fileRoot;
    // Clearing the counts is enough to empty the lists. The window and the viewport hook are left
    // as they were.
    s.deviceHookCount = 0;
    s.postResetCount = 0;
    s.frameHookCount = 0;
    s.cpuLevel = ComputeCpuLevel();
    Destruct_Push(Destruct_GetMainStack(), System_DeInit);
    s.initialised = 1;
}

int System_IsInitialised() { return s.initialised; }

int32_t System_SetFileRoot(int32_t root)
{
    s.fileRoot = root;
    return root;
}

int32_t System_GetFileRoot() { return s.fileRoot; }
void System_SetWindow(void *window) { s.window = window; }
void *System_GetWindow() { return s.window; }
void *System_GetInstance() { return s.instance; }
int System_GetCpuLevel() { return s.cpuLevel; }
int System_GetOsFamily() { return 1; }

void System_AddDeviceHooks(SystemCallback lost, SystemCallback reset)
{
    // A full table ignores the new pair without telling the caller.
    if (s.deviceHookCount >= SYSTEM_MAX_DEVICE_HOOKS) return;
    s.deviceHooks[s.deviceHookCount].lost = lost;
    s.deviceHooks[s.deviceHookCount].reset = reset;
    s.deviceHookCount++;
}

int System_RemoveDeviceHooks(SystemCallback lost, SystemCallback reset)
{
    for (int i = 0; i < s.deviceHookCount; i++) {
        // Both callbacks must match, so the same pair that was added has to be passed; pairs
        // sharing just one function stay.
        if (s.deviceHooks[i].lost == lost && s.deviceHooks[i].reset == reset) {
            for (int j = i; j + 1 < s.deviceHookCount; j++) s.deviceHooks[j] = s.deviceHooks[j + 1];
            s.deviceHookCount--;
            return i;
        }
    }
    return -1;
}

void System_RunDeviceLostHooks()
{
    for (int i = 0; i < s.deviceHookCount; i++)
        if (s.deviceHooks[i].lost) s.deviceHooks[i].lost();
}

void System_RunDeviceResetHooks()
{
    for (int i = 0; i < s.deviceHookCount; i++)
        if (s.deviceHooks[i].reset) s.deviceHooks[i].reset();
    // The viewport hook runs last, once the other modules have had their reset calls.
    if (s.viewportReset) s.viewportReset();
}

void System_SetViewportResetHook(SystemCallback fn) { s.viewportReset = fn; }

void System_AddPostResetCallback(SystemCallback fn)
{
    if (s.postResetCount < SYSTEM_MAX_POST_RESET) s.postReset[s.postResetCount++] = fn;
}

int System_RemovePostResetCallback(SystemCallback fn) { return RemoveFirst(s.postReset, s.postResetCount, fn); }

void System_RunPostResetCallbacks()
{
    // This list is separate from the device hooks and is not run by them; the caller decides when
    // it follows the reset.
    for (int i = 0; i < s.postResetCount; i++)
        if (s.postReset[i]) s.postReset[i]();
}

void System_AddFrameHook(SystemCallback fn)
{
    if (s.frameHookCount < SYSTEM_MAX_FRAME_HOOKS) s.frameHooks[s.frameHookCount++] = fn;
}

int System_RemoveFrameHook(SystemCallback fn) { return RemoveFirst(s.frameHooks, s.frameHookCount, fn); }

void System_RunFrameHooks()
{
    for (int i = 0; i < s.frameHookCount; i++)
        if (s.frameHooks[i]) s.frameHooks[i]();
}

int System_GetLocalTime(SystemLocalTime *out)
{
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    out->day = t.tm_mday;
    // The C library counts months from 0 and years from 1900, so tm_mon 2 and tm_year 124 become
    // month 3 and year 2024.
    out->month = t.tm_mon + 1;
    out->year = t.tm_year + 1900;
    out->hour = t.tm_hour;
    out->minute = t.tm_min;
    out->second = t.tm_sec;
    return 1;
}

int System_WideToAscii(const uint16_t *src, char *dst, int size)
{
    if (size <= 0 || !dst) return 0;
    int n = 0;
    // One place is kept for the terminator, which the result counts too: "Hi" returns 3 with size
    // 8, but is cut to "H" and returns 2 with size 2. A null source gives an empty string and 1.
    while (n < size - 1) {
        uint16_t c = src ? src[n] : 0;
        if (c == 0) break;
        // Anything outside printable ASCII becomes the character code 1. Each 16-bit unit is
        // handled alone, so a surrogate pair gives two of them.
        dst[n++] = (c >= 32 && c <= 126) ? (char)c : (char)1;
    }
    dst[n++] = 0;
    return n;
}

int System_GetLocaleLanguage()
{
    // Primary language from the locale name ("de_DE.UTF-8" -> "de").
    const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char *value = nullptr;
    // The first variable that is set and not empty decides, so LC_ALL overrides the other two.
    for (const char *n : names) {
        const char *v = getenv(n);
        if (v && *v) { value = v; break; }
    }
    if (!value) return 1;
    struct { const char *code; int language; } table[] = {
        {"de", 4}, {"es", 3}, {"fr", 2}, {"it", 5}, {"ja", 0}, {"nl", 6}, {"pt", 7},
    };
    // Only the first two letters are compared, so "fr_CA" and "fr_FR" both give 2. A language not
    // in the table gives 1, as does having no locale set.
    for (auto &e : table)
        if (strncmp(value, e.code, 2) == 0) return e.language;
    return 1;
}

int System_GetDateOrder()
{
    // Day-month-year unless the locale is a US one.
    const char *v = getenv("LC_TIME");
    // An empty LC_TIME counts as unset and falls back to LANG.
    if (!v || !*v) v = getenv("LANG");
    // The result 1 means month first and 2 means day first, as System_FormatDate reads it.
    if (v && strncmp(v, "en_US", 5) == 0) return 1;
    return 2;
}

int System_Is24HourClock()
{
    const char *v = getenv("LC_TIME");
    if (!v || !*v) v = getenv("LANG");
    return (v && strncmp(v, "en_US", 5) == 0) ? 0 : 1;
}

void System_FormatTime(const SystemLocalTime *t, char *out, int flags)
{
    int hour = t->hour;
    // On a 12-hour clock 15 becomes 3 while 12 stays 12; no morning or afternoon mark is added.
    if (!System_Is24HourClock() && hour > 12) hour -= 12;
    // Bit 0 of flags leaves out the seconds: "9:05" instead of "9:05.07". The output size is not
    // passed in, so the caller must provide enough room.
    if (flags & 1) sprintf(out, "%d:%02d", hour, t->minute);
    else sprintf(out, "%d:%02d.%02d", hour, t->minute, t->second);
}

void System_FormatDate(const SystemLocalTime *t, char *out, char sep, int flags)
{
    int order = System_GetDateOrder();
    // Bit 0 of flags leaves out the year but keeps the locale's order of day and month.
    if (flags & 1) {
        if (order == 2) sprintf(out, "%d%c%d", t->day, sep, t->month);
        else sprintf(out, "%d%c%d", t->month, sep, t->day);
        return;
    }
    // For day 7, month 3, year 2024 and '/' as separator, order 1 gives "3/7/2024" and order 2
    // gives "7/3/2024". Only the year is padded with zeros.
    if (order == 1) sprintf(out, "%d%c%d%c%04d", t->month, sep, t->day, sep, t->year);
    else if (order == 2) sprintf(out, "%d%c%d%c%04d", t->day, sep, t->month, sep, t->year);
    else sprintf(out, "%04d%c%d%c%d", t->year, sep, t->month, sep, t->day);
}
