/*
 * Reads the bit fields of a vertex format code, either to add up the vertex size or to write a
 * list of vertex elements. Both functions get the width of each texture coordinate set from
 * TexCoordFloats.
 */
#include "platform/gpu/GpuFvf.h"

namespace {
uint32_t TexCoordFloats(uint32_t fvf, int set)
{
    // Each set has two bits, starting at bit 16, so set 1 uses bits 18 and 19. Clear bits mean two
    // floats, and 3 means one.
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
    // The cap of 8 keeps the shift in TexCoordFloats at 30 or less.
    for (int i = 0; i < sets && i < 8; ++i)
        size += 4 * TexCoordFloats(fvf, i);
    return size;
}

int GpuFvf_ToElements(uint32_t fvf, GpuVertexElement *out)
{
    int n = 0;
    uint16_t offset = 0;
    // Places an element at the running offset and then moves past it, so the order of the calls is
    // the layout of the vertex.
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
        // With this flag the last beta holds four byte indices instead of a weight: 3 betas become
        // two weights followed by one UBYTE4.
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
        // Needs the FLOAT1 to FLOAT4 codes to be consecutive; f = 2 gives FLOAT2 and 8 bytes.
        add((uint8_t)(GPU_DECLTYPE_FLOAT1 + f - 1), GPU_DECLUSAGE_TEXCOORD, (uint8_t)i, (uint16_t)(4 * f));
    }
    // The end marker is not counted in n. At most 15 elements come before it, so 16 slots are
    // always enough.
    out[n] = GPU_DECL_END;
    return n;
}
