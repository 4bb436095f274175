// The recording drawing device: no drawing, a fake adapter with a mode list
// the test chooses, a log of every device call and a device that can be made
// lost on demand.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <string>
#include <vector>

struct GpuNullMode {
    uint32_t width, height, refreshRate, format;
    int usable; // 0: the full-screen device-type check of this mode fails
};

struct GpuNullConfig {
    int adapterCount;          // every adapter offers the same modes
    const GpuNullMode *modes;  // null: a small default list
    int modeCount;
    GpuDisplayMode desktop;
    GpuCaps caps;
    int createDeviceResult;    // non-zero: CreateDevice fails with it
    uint32_t refusedFormats[8]; // formats every format/type check refuses (0 = unused)
    int multiSample;           // 0: only multisample type 0 passes
    int noOcclusionQueries;    // 1: creating an occlusion query answers "not available"
};

// Fills the defaults: one adapter, 640x480..1024x768 modes in X8R8G8B8 and
// R5G6B5, a 1024x768 desktop, hardware transform and lighting, vertex and
// pixel shaders 2.0, multisampling allowed.
void GpuNull_GetDefaultConfig(GpuNullConfig *config);
// A new recording device (config copied; null = defaults).
GpuDevice *GpuNull_Create(const GpuNullConfig *config);

// Every call since creation or the last clear, one line each: the call's name
// and its arguments in decimal ("SetRenderState 22 2"); resources appear as
// "#serial", null as "0". The log is bounded: when it holds
// GPU_NULL_LOG_LIMIT lines, the oldest half is dropped before the next.
constexpr size_t GPU_NULL_LOG_LIMIT = 1u << 17;
const std::vector<std::string> &GpuNull_GetLog(GpuDevice *device);
void GpuNull_ClearLog(GpuDevice *device);
// Logging on (the default) or off: benchmarks turn it off so they do not
// measure the recorder.
void GpuNull_SetLogging(GpuDevice *device, int on);
// Number of log lines that start with `prefix`.
int GpuNull_Count(GpuDevice *device, const char *prefix);

// Makes the device lost: Present answers "device lost", and the next
// `lostPolls` cooperative-level checks answer "device lost" before they
// answer "not reset"; a Reset then brings it back.
void GpuNull_SetLost(GpuDevice *device, int lostPolls);
// Presents made since creation.
int GpuNull_GetPresentCount(GpuDevice *device);
// How queries answer from now on: after each end, `pendingPolls` data
// requests answer "not ready" before the data comes; an occlusion query
// then counts `occlusionPixels` (0 by default).
void GpuNull_SetQueryAnswer(GpuDevice *device, int pendingPolls, uint32_t occlusionPixels);
// The ramp last set (null before any).
const GpuGammaRamp *GpuNull_GetGammaRamp(GpuDevice *device);
// Live resources of the device (to find leaks).
int GpuNull_GetLiveResources(GpuDevice *device);
// Device-side values the engine cannot read back through the interface.
uint32_t GpuNull_GetFvf(GpuDevice *device);
GpuShader *GpuNull_GetVertexShader(GpuDevice *device);
GpuShader *GpuNull_GetPixelShader(GpuDevice *device);
const float *GpuNull_GetVertexConstants(GpuDevice *device); // 96 x 4 floats
