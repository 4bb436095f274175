// Facts about the machine for the engine's diagnostics: who runs the
// program, the processor's clock, the system's release, memory and disk, and
// the displays, sound outputs and pads of the device subsystems the program
// has already started (asking never starts one).
#pragma once
#include <cstddef>
#include <cstdint>

// The login name ($USER, else the password database's); "" when unknown.
void OsInfo_GetUserName(char *out, size_t size);
// The processor's clock in MHz; 0 when it cannot be read.
int OsInfo_GetProcessorMHz();
// The kernel's release text; 1, or 0 (and "") when unknown.
int OsInfo_GetOsRelease(char *out, size_t size);
// Physical memory and swap in bytes; 1, or 0 (values untouched) when unknown.
int OsInfo_GetMemory(uint64_t *totalPhysical, uint64_t *totalSwap);
// Size of the file system holding `path`, and the space free for the user,
// in bytes; 1, or 0 (values untouched) when unknown.
int OsInfo_GetDiskSpace(const char *path, uint64_t *total, uint64_t *available);
// The desktop's mode on the first display; 1, or 0 (values untouched) when
// video is not started or the mode is unknown.
int OsInfo_GetDesktopMode(int32_t *width, int32_t *height, int32_t *bitsPerPixel, int32_t *refreshRate);

// One device: its name and a detail (the display's and the sound output's
// driver, the pad's device GUID as text).
typedef void (*OsInfoDeviceFn)(const char *name, const char *detail, void *context);
// Each display (at most 16), sound output or pad, in the system's order;
// none when that subsystem is not started.
void OsInfo_ListDisplays(OsInfoDeviceFn fn, void *context);
void OsInfo_ListSoundOutputs(OsInfoDeviceFn fn, void *context);
void OsInfo_ListPads(OsInfoDeviceFn fn, void *context);
