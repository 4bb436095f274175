// The system module's diagnostics: the optional information gatherer and
// the shell's "open" verb.
#include "Core/system/System.h"

#include "platform/os/OsCpu.h"
#include "platform/os/OsDesktop.h"
#include "platform/os/OsInfo.h"

#include <cstdio>
#include <cstring>

namespace {
// Everything one gathering produces. While gathered is zero the four pointer getters return null,
// and because the state is replaced as a whole, the three lists start each gathering with a count
// of zero.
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

// Picks a name from feature bits alone: MMX, SSE and SSE2 from leaf 1, 3DNow and its extension
// from the extended leaf. The tests put SSE2 first, since a processor that has it normally reports
// MMX and SSE as well and would otherwise get an older name.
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
    // The first extended query returns the highest extended leaf, so 0x80000001 is asked for only
    // when that range exists.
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

void Add(const char *name, const char *detail, void *context)
{
    SystemDeviceList &list = *static_cast<SystemDeviceList *>(context);
    // Entries beyond the sixteenth are dropped, which keeps the index inside the array.
    if (list.count >= 16) return;
    CopyText(list.entries[list.count].name, 64, name);
    CopyText(list.entries[list.count].detail, 64, detail);
    list.count++;
}
} // namespace

int System_ShellOpen(const char *path) { return OsDesktop_Open(path); }

void System_GatherInfo(void *)
{
    g = GatherState{};
    SystemInfo &i = g.info;
    OsInfo_GetUserName(i.userName, sizeof i.userName);
    CopyText(i.processorName, sizeof i.processorName, ProcessorName());
    i.directXMajor = 9;
    i.directXMinor = 0;
    // Set before the speed test, so a zero speed still leaves the user and processor names
    // readable.
    g.gathered = 1;

    i.processorMHz = OsInfo_GetProcessorMHz();
    if (i.processorMHz == 0) return; // as without the processor speed: names only

    char release[64];
    // Eight characters of prefix, up to 23 of the release and the terminator fill the 32 bytes
    // exactly.
    if (OsInfo_GetOsRelease(release, sizeof release)) std::snprintf(i.osName, sizeof i.osName, "Unknown %.23s", release);
    else CopyText(i.osName, sizeof i.osName, "Unknown ");
    i.platformId = 3;
    OsInfo_GetMemory(&i.totalPhysical, &i.totalPageFile);
    OsInfo_GetDiskSpace(".", &i.diskTotal, &i.diskFree);
    OsInfo_GetDesktopMode(&i.desktopWidth, &i.desktopHeight, &i.desktopBits, &i.desktopRefresh);
    OsInfo_ListDisplays(Add, &g.adapters);
    OsInfo_ListSoundOutputs(Add, &g.sound);
    OsInfo_ListPads(Add, &g.input);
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
