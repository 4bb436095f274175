#include "platform/gpu/GpuDevice.h"

#include "platform/gpu/gl/GpuGl.h"
#include "platform/gpu/null/GpuNull.h"

#include <cstdlib>
#include <cstring>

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
    delete device;
}

namespace {
uint32_t TexCoordFloats(uint32_t fvf, int set)
{
    switch ((fvf >> (16 + 2 * set)) & 3) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 4;
    default: return 1;
    }
}
} // namespace

uint32_t GpuFvf_GetSize(uint32_t fvf)
{
    uint32_t size = 0;
    switch (fvf & GPU_FVF_POSITION_MASK) {
    case GPU_FVF_XYZ: size = 12; break;
    case GPU_FVF_XYZRHW: size = 16; break;
    case GPU_FVF_XYZW: size = 16; break;
    case GPU_FVF_XYZB1: size = 16; break;
    case GPU_FVF_XYZB2: size = 20; break;
    case GPU_FVF_XYZB3: size = 24; break;
    case GPU_FVF_XYZB4: size = 28; break;
    case GPU_FVF_XYZB5: size = 32; break;
    default: break;
    }
    if (fvf & GPU_FVF_NORMAL) size += 12;
    if (fvf & GPU_FVF_PSIZE) size += 4;
    if (fvf & GPU_FVF_DIFFUSE) size += 4;
    if (fvf & GPU_FVF_SPECULAR) size += 4;
    int sets = (int)((fvf & GPU_FVF_TEXCOUNT_MASK) >> GPU_FVF_TEXCOUNT_SHIFT);
    for (int i = 0; i < sets && i < 8; ++i)
        size += 4 * TexCoordFloats(fvf, i);
    return size;
}

int GpuFvf_ToElements(uint32_t fvf, GpuVertexElement *out)
{
    int n = 0;
    uint16_t offset = 0;
    auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t bytes) {
        out[n++] = GpuVertexElement{0, offset, type, 0, usage, index};
        offset = (uint16_t)(offset + bytes);
    };
    uint32_t pos = fvf & GPU_FVF_POSITION_MASK;
    if (pos == GPU_FVF_XYZRHW) {
        add(GPU_DECLTYPE_FLOAT4, GPU_DECLUSAGE_POSITIONT, 0, 16);
    } else if (pos == GPU_FVF_XYZW) {
        add(GPU_DECLTYPE_FLOAT4, GPU_DECLUSAGE_POSITION, 0, 16);
    } else if (pos != 0) {
        add(GPU_DECLTYPE_FLOAT3, GPU_DECLUSAGE_POSITION, 0, 12);
        int betas = pos >= GPU_FVF_XYZB1 && pos <= GPU_FVF_XYZB5 ? (int)((pos - GPU_FVF_XYZ) / 2) : 0;
        int weights = betas;
        int lastIsIndices = (fvf & GPU_FVF_LASTBETA_UBYTE4) && betas > 0;
        if (lastIsIndices) weights--;
        if (weights > 0)
            add((uint8_t)(GPU_DECLTYPE_FLOAT1 + weights - 1), GPU_DECLUSAGE_BLENDWEIGHT, 0, (uint16_t)(4 * weights));
        if (lastIsIndices)
            add(GPU_DECLTYPE_UBYTE4, GPU_DECLUSAGE_BLENDINDICES, 0, 4);
    }
    if (fvf & GPU_FVF_NORMAL) add(GPU_DECLTYPE_FLOAT3, GPU_DECLUSAGE_NORMAL, 0, 12);
    if (fvf & GPU_FVF_PSIZE) add(GPU_DECLTYPE_FLOAT1, GPU_DECLUSAGE_PSIZE, 0, 4);
    if (fvf & GPU_FVF_DIFFUSE) add(GPU_DECLTYPE_COLOR, GPU_DECLUSAGE_COLOR, 0, 4);
    if (fvf & GPU_FVF_SPECULAR) add(GPU_DECLTYPE_COLOR, GPU_DECLUSAGE_COLOR, 1, 4);
    int sets = (int)((fvf & GPU_FVF_TEXCOUNT_MASK) >> GPU_FVF_TEXCOUNT_SHIFT);
    for (int i = 0; i < sets && i < 8; ++i) {
        uint32_t f = TexCoordFloats(fvf, i);
        add((uint8_t)(GPU_DECLTYPE_FLOAT1 + f - 1), GPU_DECLUSAGE_TEXCOORD, (uint8_t)i, (uint16_t)(4 * f));
    }
    out[n] = GPU_DECL_END;
    return n;
}

uint32_t GpuFormat_BytesPerPixel(uint32_t format)
{
    switch (format) {
    case GPU_FMT_R8G8B8: return 3;
    case GPU_FMT_A8R8G8B8: case GPU_FMT_X8R8G8B8: case GPU_FMT_A2R10G10B10:
    case GPU_FMT_D32: case GPU_FMT_D24S8: case GPU_FMT_D24X8: case GPU_FMT_R32F:
    case GPU_FMT_INDEX32:
        return 4;
    case GPU_FMT_R5G6B5: case GPU_FMT_X1R5G5B5: case GPU_FMT_A1R5G5B5: case GPU_FMT_A4R4G4B4:
    case GPU_FMT_D16: case GPU_FMT_R16F: case GPU_FMT_INDEX16:
        return 2;
    case GPU_FMT_A8: case GPU_FMT_P8: case GPU_FMT_L8: return 1;
    case GPU_FMT_A16B16G16R16F: return 8;
    case GPU_FMT_A32B32G32R32F: return 16;
    default: return 0;
    }
}

int GpuFormat_IsDepth(uint32_t format)
{
    return format == GPU_FMT_D16 || format == GPU_FMT_D24S8 || format == GPU_FMT_D24X8 || format == GPU_FMT_D32;
}

int GpuFormat_IsCompressed(uint32_t format)
{
    return format == GPU_FMT_DXT1 || format == GPU_FMT_DXT2 || format == GPU_FMT_DXT3 ||
           format == GPU_FMT_DXT4 || format == GPU_FMT_DXT5;
}

uint32_t GpuFormat_RowBytes(uint32_t format, uint32_t width)
{
    if (GpuFormat_IsCompressed(format)) {
        uint32_t blocks = (width + 3) / 4;
        if (blocks == 0) blocks = 1;
        return blocks * (format == GPU_FMT_DXT1 ? 8u : 16u);
    }
    return width * GpuFormat_BytesPerPixel(format);
}

uint32_t GpuFormat_RowCount(uint32_t format, uint32_t height)
{
    if (GpuFormat_IsCompressed(format)) {
        uint32_t rows = (height + 3) / 4;
        return rows ? rows : 1;
    }
    return height;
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
    case GPU_RS_FOGEND: { float f = 1.0f; uint32_t u; memcpy(&u, &f, 4); return u; }
    case GPU_RS_FOGDENSITY: { float f = 1.0f; uint32_t u; memcpy(&u, &f, 4); return u; }
    case GPU_RS_STENCILFAIL: case GPU_RS_STENCILZFAIL: case GPU_RS_STENCILPASS:
    case GPU_RS_CCW_STENCILFAIL: case GPU_RS_CCW_STENCILZFAIL: case GPU_RS_CCW_STENCILPASS:
        return GPU_STENCILOP_KEEP;
    case GPU_RS_STENCILFUNC: case GPU_RS_CCW_STENCILFUNC: return GPU_CMP_ALWAYS;
    case GPU_RS_STENCILMASK: case GPU_RS_STENCILWRITEMASK: case GPU_RS_TEXTUREFACTOR: case GPU_RS_BLENDFACTOR:
        return 0xFFFFFFFFu;
    case GPU_RS_CLIPPING: case GPU_RS_LIGHTING: case GPU_RS_COLORVERTEX: case GPU_RS_LOCALVIEWER: return 1;
    case GPU_RS_DIFFUSEMATERIALSOURCE: return GPU_MCS_COLOR1;
    case GPU_RS_SPECULARMATERIALSOURCE: return GPU_MCS_COLOR2;
    case GPU_RS_POINTSIZE: { float f = 1.0f; uint32_t u; memcpy(&u, &f, 4); return u; }
    case GPU_RS_MULTISAMPLEANTIALIAS: return 1;
    case GPU_RS_COLORWRITEENABLE: return 15;
    case GPU_RS_BLENDOP: case GPU_RS_BLENDOPALPHA: return GPU_BLENDOP_ADD;
    case GPU_RS_SRCBLENDALPHA: return GPU_BLEND_ONE;
    case GPU_RS_DESTBLENDALPHA: return GPU_BLEND_ZERO;
    default: return 0;
    }
}

uint32_t GpuDevice_DefaultTextureStageState(int stage, uint32_t type)
{
    switch (type) {
    case GPU_TSS_COLOROP: return stage == 0 ? GPU_TOP_MODULATE : GPU_TOP_DISABLE;
    case GPU_TSS_ALPHAOP: return stage == 0 ? GPU_TOP_SELECTARG1 : GPU_TOP_DISABLE;
    case GPU_TSS_COLORARG1: case GPU_TSS_ALPHAARG1: return GPU_TA_TEXTURE;
    case GPU_TSS_COLORARG2: case GPU_TSS_ALPHAARG2: return GPU_TA_CURRENT;
    case GPU_TSS_COLORARG0: case GPU_TSS_ALPHAARG0: case GPU_TSS_RESULTARG: return GPU_TA_CURRENT;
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
    default: return 0;
    }
}
