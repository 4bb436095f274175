// The game's thin platform layer: the points where a console needed
// something special (texture memory groups, texture set-up, mesh streaming,
// update-rate changes) keep their calls here and do nothing or answer a
// constant on this system. Also the display helpers: applying the
// launcher's screen mode to the graphics device, sizing the off-screen
// screen target, the shared 128 x 128 render target and the mouse pointer.
#pragma once
#include <cstdint>

struct TextureRecord;
struct TSshape;
struct GraphicsParams;

// ---- hooks with no effect here
void Platform_TextureHook(TextureRecord *texture);
void Platform_PreFilterHook(TextureRecord *texture);
void Platform_TextureGroupHook(int32_t group);
void Platform_TextureReleaseHook(TextureRecord *texture);
void Platform_PitchHookA();
void Platform_PitchHookB();
void Platform_LoadingHookA();
void Platform_LoadingHookB();
void Platform_FrameHook();
void Platform_ShutdownHook();
void Platform_CaptureHook();

// ---- constant answers
int32_t Platform_GetTextureGroup();       // 0
int Platform_HasVariableUpdateRate();     // 0
float Platform_GetUpdateRateScale();      // 1.0
int Platform_MeshFlagA(TSshape *mesh, int32_t x); // 0
int Platform_MeshFlagB(TSshape *mesh);    // 0

// The texture's filter modes (forwarded to the texture module).
void Platform_SetTextureFilter(TextureRecord *texture, int32_t minFilter, int32_t magFilter, int32_t mipFilter);
// Clears the pending-message word (start-up).
void Platform_ClearPendingMessage();
int32_t Platform_GetPendingMessage();

// ---- walking a mesh chain mesh by mesh (stadium and character loaders)
// 0 with the mesh open and kept as the handle; 2 when it cannot be opened.
int Platform_MeshOpen(TSshape *shape);
// 0 with the next mesh's vertex count stored (the first call stays on the
// first mesh); 1 when the chain is done.
int Platform_MeshNextPart();
void Platform_MeshGetVertexCount(uint32_t *out);
void Platform_MeshGetHandle(TSshape **out);
void Platform_MeshSetHandle(TSshape *handle);
void Platform_MeshClose();

// ---- the shared render target
// Texture "RenderTarget", 128 x 128, A8R8G8B8, one level, render-target
// usage, filters (min 2, mag 1, mip 1). Null when it cannot be made.
TextureRecord *RenderTarget_Create();
TextureRecord *RenderTarget_Get();
void RenderTarget_Release();

// ---- display helpers
// Applies the launcher's display settings: a mode the adapter does not list
// falls back to 640 x 480 at 60 Hz; the device is reset only when the mode,
// the multisampling or the screen-target offsets change, and a reset that
// fails puts the previous mode back. Then (always) the default viewport
// covers the drawing area and the 2D layout scale is width / 640, height / 512.
void Display_ApplyConfig();
// Sizes the screen target of a record that uses one: at least 640 x 512,
// rounded to powers of two and/or made square as the device requires.
void Display_SizeScreenTarget(GraphicsParams *params);
// n itself when it is a power of two, else the next one up; 0 for 0.
uint32_t Display_RoundUpPow2(uint32_t n);
// Shows or hides the engine cursor when the wish changes, and tells the
// pointer hook; returns the previous wish.
int Display_SetCursorVisible(int flag);
// The front end's controller ports keep whether the mouse pointer is in use;
// they sit above this module, so the game installs the call at start-up.
typedef void (*DisplayPointerHook)(int inUse);
void Display_SetPointerInUseHook(DisplayPointerHook hook);
// 2 when the configured width is above 640 or the height above 480, else 1.
int Display_GetSizeClass();

// An image in memory for Display_CreateCompressedTexture: its size, levels
// and format kind (1 to 5: DXT1 to DXT5; anything else a palettised image).
struct DisplayImageRecord {
    const char *name;
    uint32_t width;
    uint32_t height;
    uint32_t levels;
    uint32_t kind;
    uint32_t dataSize; // bytes at the data pointer
};

// A texture from the record's pixels in DXT1..DXT5 or the palettised format.
TextureRecord *Display_CreateCompressedTexture(const DisplayImageRecord *record, const void *data, uint32_t flags);

// Menu input mode: 1 while the menus own the input (the pointer shows).
void Platform_SetMenuInputMode(int on);
int Platform_GetMenuInputMode();
