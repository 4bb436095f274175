/*
 * Chooses and creates the drawing backend, and holds the tables that do not depend on which one is
 * used. A backend number, from GpuDevice_DefaultBackend or the caller, goes to GpuDevice_Create,
 * and the object it returns is given back through GpuDevice_Destroy. The other functions are plain
 * lookups from a usage or state number to a slot or a starting value. Nothing here keeps state, so
 * the lookups can be called before a device exists.
 */
#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/gl/GpuGl.h"
#include "platform/gpu/null/GpuNull.h"

#include <cstdlib>
#include <cstring>

// Both position usages share one slot. Usages that have a single slot accept index 0 only, while
// colours take two and texture coordinates eight: TEXCOORD 3 gives 8 + 3 = 11, TEXCOORD 8 gives
// -1. Point size, fog and the other usages not listed also give -1.
int GpuDevice_AttribSlot(int usage, int usageIndex)
{
    switch (usage) {
    case GPU_DECLUSAGE_POSITION:
    case GPU_DECLUSAGE_POSITIONT: return usageIndex == 0 ? GPU_ATTR_POSITION : -1;
    case GPU_DECLUSAGE_BLENDWEIGHT: return usageIndex == 0 ? GPU_ATTR_BLENDWEIGHT : -1;
    case GPU_DECLUSAGE_BLENDINDICES: return usageIndex == 0 ? GPU_ATTR_BLENDINDICES : -1;
    case GPU_DECLUSAGE_NORMAL: return usageIndex == 0 ? GPU_ATTR_NORMAL : -1;
    case GPU_DECLUSAGE_COLOR: return usageIndex < 2 ? GPU_ATTR_COLOR0 + usageIndex : -1;
    case GPU_DECLUSAGE_TANGENT: return usageIndex == 0 ? GPU_ATTR_TANGENT : -1;
    case GPU_DECLUSAGE_BINORMAL: return usageIndex == 0 ? GPU_ATTR_BINORMAL : -1;
    case GPU_DECLUSAGE_TEXCOORD: return usageIndex < 8 ? GPU_ATTR_TEXCOORD0 + usageIndex : -1;
    default: return -1;
    }
}

int GpuDevice_DefaultBackend()
{
    const char *v = getenv("TW_GPU");
    // The match is exact and case-sensitive; an unset variable or any other text selects OpenGL.
    if (v && strcmp(v, "null") == 0)
        return GPU_BACKEND_NULL;
    return GPU_BACKEND_GL;
}

GpuDevice *GpuDevice_Create(int backend)
{
    if (backend == GPU_BACKEND_NULL)
        return GpuNull_Create(nullptr);
    return GpuGl_Create();
}

void GpuDevice_Destroy(GpuDevice *device)
{
    // The virtual destructor runs the backend's own cleanup; a null pointer is harmless.
    delete device;
}

uint32_t GpuDevice_DefaultRenderState(uint32_t state)
{
    switch (state) {
    case GPU_RS_ZENABLE: return 1;
    case GPU_RS_FILLMODE: return GPU_FILL_SOLID;
    case GPU_RS_SHADEMODE: return GPU_SHADE_GOURAUD;
    case GPU_RS_ZWRITEENABLE: return 1;
    case GPU_RS_LASTPIXEL: return 1;
    case GPU_RS_SRCBLEND: return GPU_BLEND_ONE;
    case GPU_RS_DESTBLEND: return GPU_BLEND_ZERO;
    case GPU_RS_CULLMODE: return GPU_CULL_CCW;
    case GPU_RS_ZFUNC: return GPU_CMP_LESSEQUAL;
    case GPU_RS_ALPHAFUNC: return GPU_CMP_ALWAYS;
    case GPU_RS_FOGSTART: return 0;
    // Float states travel as their bit pattern in the 32-bit value: 1.0f is returned as
    // 0x3F800000, not as the integer 1.
    case GPU_RS_FOGEND: { float f = 1.0f; uint32_t u; memcpy(&u, &f, 4); return u; }
    case GPU_RS_FOGDENSITY: { float f = 1.0f; uint32_t u; memcpy(&u, &f, 4); return u; }
    case GPU_RS_STENCILFAIL: case GPU_RS_STENCILZFAIL: case GPU_RS_STENCILPASS:
    case GPU_RS_CCW_STENCILFAIL: case GPU_RS_CCW_STENCILZFAIL: case GPU_RS_CCW_STENCILPASS:
        return GPU_STENCILOP_KEEP;
    case GPU_RS_STENCILFUNC: case GPU_RS_CCW_STENCILFUNC: return GPU_CMP_ALWAYS;
    case GPU_RS_STENCILMASK: case GPU_RS_STENCILWRITEMASK: case GPU_RS_TEXTUREFACTOR: case GPU_RS_BLENDFACTOR:
        // All bits set: full stencil masks, and opaque white for the two colours.
        return 0xFFFFFFFFu;
    case GPU_RS_CLIPPING: case GPU_RS_LIGHTING: case GPU_RS_COLORVERTEX: case GPU_RS_LOCALVIEWER: return 1;
    case GPU_RS_DIFFUSEMATERIALSOURCE: return GPU_MCS_COLOR1;
    case GPU_RS_SPECULARMATERIALSOURCE: return GPU_MCS_COLOR2;
    case GPU_RS_POINTSIZE: { float f = 1.0f; uint32_t u; memcpy(&u, &f, 4); return u; }
    case GPU_RS_MULTISAMPLEANTIALIAS: return 1;
    // One bit for each of the four colour channels, all on.
    case GPU_RS_COLORWRITEENABLE: return 15;
    case GPU_RS_BLENDOP: case GPU_RS_BLENDOPALPHA: return GPU_BLENDOP_ADD;
    case GPU_RS_SRCBLENDALPHA: return GPU_BLEND_ONE;
    case GPU_RS_DESTBLENDALPHA: return GPU_BLEND_ZERO;
    // Zero means off for the enable flags that are not listed, such as alpha blending and fog. An
    // unknown state number also gives 0, so the result cannot show that a number is valid.
    default: return 0;
    }
}

uint32_t GpuDevice_DefaultTextureStageState(int stage, uint32_t type)
{
    switch (type) {
    // Only stage 0 starts active; the later stages are disabled until they are set up.
    case GPU_TSS_COLOROP: return stage == 0 ? GPU_TOP_MODULATE : GPU_TOP_DISABLE;
    case GPU_TSS_ALPHAOP: return stage == 0 ? GPU_TOP_SELECTARG1 : GPU_TOP_DISABLE;
    case GPU_TSS_COLORARG1: case GPU_TSS_ALPHAARG1: return GPU_TA_TEXTURE;
    case GPU_TSS_COLORARG2: case GPU_TSS_ALPHAARG2: return GPU_TA_CURRENT;
    case GPU_TSS_COLORARG0: case GPU_TSS_ALPHAARG0: case GPU_TSS_RESULTARG: return GPU_TA_CURRENT;
    // Each stage starts with the coordinate set of its own number: stage 2 reads set 2.
    case GPU_TSS_TEXCOORDINDEX: return (uint32_t)stage;
    default: return 0;
    }
}

uint32_t GpuDevice_DefaultSamplerState(uint32_t type)
{
    switch (type) {
    case GPU_SAMP_ADDRESSU: case GPU_SAMP_ADDRESSV: case GPU_SAMP_ADDRESSW: return GPU_TADDRESS_WRAP;
    case GPU_SAMP_MAGFILTER: case GPU_SAMP_MINFILTER: return GPU_TEXF_POINT;
    case GPU_SAMP_MAXANISOTROPY: return 1;
    // For the mip filter 0 is GPU_TEXF_NONE, so mipmapping starts off.
    default: return 0;
    }
}
