// The game's thin platform layer: the points where a console needed
// something special (texture memory groups, texture set-up, mesh streaming,
// update-rate changes) keep their calls here and do nothing or answer a
// constant on this system.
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

// Menu input mode: 1 while the menus own the input (the pointer shows).
void Platform_SetMenuInputMode(int on);
int Platform_GetMenuInputMode();
