// The OpenGL drawing device (OpenGL 3.3 core or later through SDL2 and
// libepoxy). It draws into off-screen framebuffers kept top row first, as
// the engine's targets are, and shows the back buffer on the window at
// Present. The fixed-function pipeline (texture stages, lights and
// material, fog, pre-transformed vertices) is emulated by generated GLSL;
// alpha test and fog also follow every pixel shader.
//
// Shader files (.vso / .pso) hold GLSL without a version line:
// - constants: vertex registers `c[0..95]`, pixel registers `pc[0..31]`
//   (vec4 each; matrices as rows, so position x row-vector products are
//   `dot(pos, c[2])` ... `dot(pos, c[5])`);
// - vertex inputs at layout(location = TW_POSITION, TW_NORMAL, TW_COLOR0,
//   TW_COLOR1, TW_TEXCOORD0..7, TW_BLENDWEIGHT, TW_BLENDINDICES, TW_TANGENT,
//   TW_BINORMAL) (see GpuAttribSlot); D3D-style colours arrive as 0..1 RGBA;
// - a vertex shader writes gl_Position in the engine's clip space (depth
//   0..1) and may write oD0, oD1, oT0..oT7, oFog;
// - a pixel shader reads those, samples `s0`..`s7` (declared by the shader,
//   bound to stages 0..7) and writes oC0.
#pragma once
#include "platform/gpu/GpuDevice.h"

// A new OpenGL device object; null when SDL's video cannot start. The
// context is made by CreateDevice on the window given in the present
// parameters (the program's window, made OpenGL-capable), or on a hidden
// window of its own when none is given. All calls on the thread that made
// the device.
GpuDevice *GpuGl_Create();

// Where a back buffer of bw x bh goes in a window of dw x dh: as large as
// fits with its shape kept, centred (the rest stays for black bands).
// Window rows are counted from the bottom, as GL counts them.
void GpuGl_FitPresent(int bw, int bh, int dw, int dh, int *x0, int *y0, int *x1, int *y1);

// The fixed-function pixel pipeline is drawn by stage combiners built for
// the stage states each draw uses (the default), or by the general one that
// reads every stage's states at run time (kept to compare against).
// GPU_ERR_INVALID_CALL when the device is not an OpenGL one.
int GpuGl_SetGeneralFixedShader(GpuDevice *device, int general);

// Waits, without spinning, until the device has drawn everything asked of
// it so far. GPU_ERR_INVALID_CALL when the device is not an OpenGL one or
// has no context.
int GpuGl_Finish(GpuDevice *device);

// What the device has built since it was made: programs linked, stage
// combiners compiled (specialised and general), fixed-function vertex
// shaders built for their states, and the time spent.
struct GpuGlShaderStats {
    uint32_t programs;
    uint32_t specialisedShaders;
    uint32_t generalShaders;
    uint64_t buildMicroseconds;
    uint64_t draws; // draw calls sent to OpenGL
    uint32_t specialisedVertexShaders; // fixed-function vertex shaders built for their states
};
int GpuGl_GetShaderStats(GpuDevice *device, GpuGlShaderStats *out);
