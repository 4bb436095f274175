// The graphics device module: owns the drawing device object and the one
// device of the program. Lists adapters and display modes, creates the device
// from GraphicsParams, resets it on a change of mode and recovers it after a
// loss, presents each frame at a fixed 20 ms pace (optionally through an
// off-screen screen target), sets the gamma ramp and runs the vertical-blank
// worker. Also keeps the stream and index caches every drawing module uses.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct TextureRecord;

struct GraphicsRect {
    int32_t left, top, right, bottom;
};

struct GraphicsParams {
    int32_t tag;
    uint32_t width;              // 640
    uint32_t height;             // 480
    uint32_t backBufferFormat;   // 21 (A8R8G8B8)
    uint32_t refreshRate;        // 0 = adapter default
    uint32_t depthStencilFormat; // 80 (D16); 0 = no automatic depth buffer
    uint32_t backBufferCount;    // 1
    uint32_t multiSampleType;
    uint32_t multiSampleQuality;
    int32_t adapter;
    GraphicsRect windowRect;     // used when switching to windowed mode
    int32_t windowed;
    int32_t windowedUsesSize;    // windowed: 1 back buffer = width x height, 0 = client rectangle
    uint32_t screenTargetWidth;
    uint32_t screenTargetHeight;
    int32_t screenTargetX;
    int32_t screenTargetY;
    int32_t useScreenTarget;
    int32_t useVertexShaders;
    int32_t usePixelShaders;
    int32_t forceSoftwareVertexProcessing;
    int32_t useReferenceDevice;
    uint32_t presentationInterval;
};

struct DisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t refreshRate;
    uint32_t usable;
};

struct GraphicsAdapter {
    int32_t modeCount;
    GpuAdapterIdentifier identifier;
    DisplayMode *modes;
};

// Results of Graphics_CreateDirect3D and Graphics_Init.
enum GraphicsResult {
    GRAPHICS_OK = 0,
    GRAPHICS_NO_DEVICE_OBJECT = 1,
    GRAPHICS_NO_USABLE_MODE = 2,
    GRAPHICS_CREATE_FAILED = 3,
    GRAPHICS_BAD_DEPTH_FORMAT = 6,
    GRAPHICS_BAD_BACK_BUFFER_FORMAT = 7,
    GRAPHICS_BAD_MULTISAMPLE = 8,
    GRAPHICS_NO_SUCH_ADAPTER = 9,
    GRAPHICS_OUT_OF_VIDEO_MEMORY = 11,
};

typedef void (*GraphicsVBlankCallback)();

// ---- lifecycle
void Graphics_GetDefaults(GraphicsParams *params);
// Hands the module the device object to use at the next Graphics_CreateDirect3D
// (it takes ownership); without one the backend named by the environment is made.
void Graphics_UseDeviceObject(GpuDevice *device);
// The device object, its adapters and their mode lists. 0, 1 no device
// object, 2 no adapter offers 640 x 480 or more in X8R8G8B8 or R5G6B5.
int Graphics_CreateDirect3D();
// Creates the device from params (null = defaults); a GraphicsResult.
int Graphics_Init(GraphicsParams *params);
void Graphics_DeInit();
void Graphics_ReleaseDirect3D();
// Applies a changed record to the running device (6, 7 or 8 when a format check fails).
int Graphics_Reset(GraphicsParams *params);
int Graphics_SelectMode(int adapter, int mode);
int Graphics_IsInitialised();
int Graphics_HasDevice();
void Graphics_GetParams(GraphicsParams *out);
void Graphics_SetParams(const GraphicsParams *in);

// ---- device caches (each returns at once when the value is already bound)
void Graphics_SetVertexStream(int stream, GpuVertexBuffer *buffer, uint32_t stride);
GpuIndexBuffer *Graphics_SetIndices(GpuIndexBuffer *buffer);
int Graphics_SetRenderTarget(int index, GpuSurface *surface);
// Forgets the stream and index caches (after code bound buffers directly).
void Graphics_ClearDeviceCaches();

// ---- queries
GpuDevice *Graphics_GetDevice();
GpuDevice *Graphics_GetDirect3D();
uint32_t Graphics_GetWidth();
uint32_t Graphics_GetHeight();
uint32_t Graphics_GetDisplayWidth();
uint32_t Graphics_GetDisplayHeight();
int32_t Graphics_GetClientX();
int32_t Graphics_GetClientY();
void Graphics_UpdateWindowRect();
uint32_t Graphics_GetBackBufferFormat();
uint32_t Graphics_GetOpaqueBackBufferFormat();
uint32_t Graphics_GetRefreshRate();
int32_t Graphics_GetAdapter();
int32_t Graphics_GetAdapterCount();
int Graphics_GetAdapterCaps(GpuCaps *out, int adapter);
const GpuCaps *Graphics_GetCaps();
const GpuDisplayMode *Graphics_GetDesktopMode();
GraphicsAdapter *Graphics_GetAdapterRecord(int adapter);
int32_t Graphics_GetModeCount(int adapter);
const DisplayMode *Graphics_GetMode(int adapter, int index);
int Graphics_IsMultisampled();
int Graphics_UseVertexShaders();
int Graphics_UsePixelShaders();
int Graphics_CheckDepthFormat(int adapter, uint32_t depthFormat, uint32_t renderTargetFormat);
int Graphics_CheckMode(int adapter, uint32_t format, int windowed);
int Graphics_CheckMultiSample(int adapter, uint32_t format, int windowed, uint32_t type);
void Graphics_AdjustPair(float *a, float *b);
void Graphics_EvictManagedResources();
int Graphics_CapsIsPureDevice(const GpuCaps *caps);
int Graphics_CapsPixelShaderMajor(const GpuCaps *caps);
float Graphics_Pow(float a, float b);
const char *Graphics_GetErrorName(int result);
// The default back buffer and depth-stencil surfaces (no new reference).
GpuSurface *Graphics_GetBackBuffer();
GpuSurface *Graphics_GetDepthStencil();
// height / width x 4/3 of the display.
float Graphics_GetAspectFactor();
// Hands a device result to the lost-device recovery; returns the result.
int Graphics_CheckDeviceResult(int result);

// ---- gamma: gamma clamped to 0.5 .. 6, one ramp for red, green and blue.
void Graphics_SetGamma(int calibrate, float gamma);

// ---- frame
int Graphics_BeginScene();
int Graphics_EndScene();
int Graphics_IsSceneOpen();
// Waits until 20 ms have passed since the last present, copies the screen
// target, presents (unless a scene is open), then runs the frame hooks.
void Graphics_Present();
void Graphics_FlipToFirstBuffer();
// The fixed frame step in seconds (1/50) and, when asked, the frame rate.
float Graphics_GetFrameTime(int32_t *frameRate);
// Presents that came later than the pace's deadline since the init (a debug
// counter: the next deadline then counts from the late present).
uint32_t Graphics_GetLateFrameCount();
void Graphics_SetDrawingMark(int32_t value);
int32_t Graphics_GetDrawingMark();

// ---- screen target
void Graphics_CopyScreenTarget(int toBackBuffer);
int Graphics_IsScreenTargetCopied();
void Graphics_SetScreenTarget(int slot, TextureRecord *texture);
TextureRecord *Graphics_GetScreenTarget(int slot);
TextureRecord *Graphics_CopyBackBufferToTexture();

// ---- vertical blank
// Non-null starts the 20 ms timer and stores the callback; null clears it and
// waits until a callback that is running has returned. The callback draws,
// so it runs on the main thread: Graphics_ServiceVBlank runs it when a
// vertical blank is pending (call it from loops that keep the main thread busy).
void Graphics_SetVBlankCallback(GraphicsVBlankCallback callback);
GraphicsVBlankCallback Graphics_GetVBlankCallback();
// Runs the callback once when a vertical blank has passed since the last
// run; 1 when it ran.
int Graphics_ServiceVBlank();
// Vertical blanks signalled by the timer since init (for tests and tools).
uint32_t Graphics_GetVBlankCount();
