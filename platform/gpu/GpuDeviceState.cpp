/*
 * Stores the device's state in plain member tables, reads it back, and counts references on the
 * records bound to it. Setters for shaders and the depth surface take a reference on the new
 * record before releasing the old one, and getters that return a surface add a reference for the
 * caller to release. Records start at one reference in Make, leave the owned set in DropReference
 * when the count runs out, and are freed by DeleteRecord afterwards. Indexed state calls refuse an
 * index outside their table and change nothing.
 */
#include "platform/gpu/GpuDeviceState.h"

#include <cstring>

int GpuDeviceState::SetViewport(const GpuViewport *v)
{
    viewport = *v;
    return GPU_OK;
}

int GpuDeviceState::GetViewport(GpuViewport *out)
{
    *out = viewport;
    return GPU_OK;
}

int GpuDeviceState::SetScissorRect(const GpuRect *rect)
{
    // An empty rectangle is accepted: left 10 with right 10 is stored, while left 10 with right 9
    // is refused and the old scissor stays.
    if (!rect || rect->right < rect->left || rect->bottom < rect->top) return GPU_ERR_INVALID_CALL;
    scissor = *rect;
    return GPU_OK;
}

int GpuDeviceState::GetScissorRect(GpuRect *out)
{
    if (!out) return GPU_ERR_INVALID_CALL;
    *out = scissor;
    return GPU_OK;
}

void GpuDeviceState::AddRefResource(GpuResource *r)
{
    if (r) r->refs++;
}

// Both integer arguments are ignored, since the device keeps a single back buffer here.
int GpuDeviceState::GetBackBuffer(int, int, GpuSurface **out)
{
    *out = backBuffer;
    // The output has already been written, so a caller that gets this error also gets null.
    if (!backBuffer) return GPU_ERR_INVALID_CALL;
    backBuffer->refs++;
    return GPU_OK;
}

int GpuDeviceState::GetDepthStencilSurface(GpuSurface **out)
{
    *out = depth;
    if (!depth) return GPU_ERR_NOT_FOUND;
    depth->refs++;
    return GPU_OK;
}

int GpuDeviceState::SetDepthStencilSurface(GpuSurface *s)
{
    // The new reference comes first in case s is already bound. A count of 1 then goes 1, 2, 1;
    // releasing first would reach 0 and end the record just before it is stored again. Null
    // unbinds.
    if (s) s->refs++;
    if (depth) Release(depth);
    depth = s;
    return GPU_OK;
}

int GpuDeviceState::GetSurfaceDesc(GpuSurface *s, GpuSurfaceDesc *out)
{
    if (!s) return GPU_ERR_INVALID_CALL;
    *out = s->desc;
    return GPU_OK;
}

int GpuDeviceState::GetLevelCount(GpuTexture *t) { return t ? (int)t->levels : 0; }

int GpuDeviceState::SetVertexShader(GpuShader *s)
{
    // Same order as for the depth surface, so binding the current shader again is harmless.
    if (s) s->refs++;
    if (vs) Release(vs);
    vs = s;
    return GPU_OK;
}

int GpuDeviceState::SetPixelShader(GpuShader *s)
{
    if (s) s->refs++;
    if (ps) Release(ps);
    ps = s;
    return GPU_OK;
}

int GpuDeviceState::SetVertexShaderConstantF(int first, const float *data, int count)
{
    // Counts are in registers of four floats. With 96 registers, first 95 and count 1 is the last
    // one that fits; first 95 and count 2 gives 97 and is refused whole.
    if (first < 0 || count < 0 || first + count > VERTEX_CONSTANTS) return GPU_ERR_INVALID_CALL;
    // Register 10 begins at vc[40], and a count of 2 copies 32 bytes.
    memcpy(vc + first * 4, data, sizeof(float) * 4 * (size_t)count);
    return GPU_OK;
}

int GpuDeviceState::SetPixelShaderConstantF(int first, const float *data, int count)
{
    if (first < 0 || count < 0 || first + count > PIXEL_CONSTANTS) return GPU_ERR_INVALID_CALL;
    memcpy(pc + first * 4, data, sizeof(float) * 4 * (size_t)count);
    return GPU_OK;
}

int GpuDeviceState::SetVertexShaderConstantI(int first, const int32_t *data, int count)
{
    // Null data is refused here even for a count of 0, unlike in the float versions.
    if (!data || first < 0 || count < 0 || first + count > VERTEX_INT_CONSTANTS) return GPU_ERR_INVALID_CALL;
    memcpy(vi + first * 4, data, sizeof(int32_t) * 4 * (size_t)count);
    return GPU_OK;
}

int GpuDeviceState::SetRenderState(uint32_t state, uint32_t value)
{
    // The index is unsigned, so one upper bound covers it; the signed stage and sampler numbers
    // below need a lower bound too.
    if (state >= GPU_RENDER_STATE_COUNT) return GPU_ERR_INVALID_CALL;
    rs[state] = value;
    return GPU_OK;
}

int GpuDeviceState::GetRenderState(uint32_t state, uint32_t *out)
{
    if (state >= GPU_RENDER_STATE_COUNT) return GPU_ERR_INVALID_CALL;
    *out = rs[state];
    return GPU_OK;
}

int GpuDeviceState::SetTextureStageState(int stage, uint32_t type, uint32_t value)
{
    if (stage < 0 || stage >= GPU_MAX_STAGES || type >= GPU_STAGE_STATE_COUNT) return GPU_ERR_INVALID_CALL;
    tss[stage][type] = value;
    return GPU_OK;
}

int GpuDeviceState::GetTextureStageState(int stage, uint32_t type, uint32_t *out)
{
    if (stage < 0 || stage >= GPU_MAX_STAGES || type >= GPU_STAGE_STATE_COUNT) return GPU_ERR_INVALID_CALL;
    *out = tss[stage][type];
    return GPU_OK;
}

int GpuDeviceState::SetSamplerState(int sampler, uint32_t type, uint32_t value)
{
    if (sampler < 0 || sampler >= GPU_MAX_SAMPLERS || type >= GPU_SAMPLER_STATE_COUNT) return GPU_ERR_INVALID_CALL;
    ss[sampler][type] = value;
    return GPU_OK;
}

int GpuDeviceState::GetSamplerState(int sampler, uint32_t type, uint32_t *out)
{
    if (sampler < 0 || sampler >= GPU_MAX_SAMPLERS || type >= GPU_SAMPLER_STATE_COUNT) return GPU_ERR_INVALID_CALL;
    *out = ss[sampler][type];
    return GPU_OK;
}

int GpuDeviceState::SetSoftwareVertexProcessing(int on)
{
    swvp = on ? 1 : 0;
    return GPU_OK;
}

int GpuDeviceState::GetSoftwareVertexProcessing() { return swvp; }

int GpuDeviceState::SetMaterial(const GpuMaterial *m)
{
    material = *m;
    return GPU_OK;
}

int GpuDeviceState::GetMaterial(GpuMaterial *out)
{
    *out = material;
    return GPU_OK;
}

int GpuDeviceState::CreateAdditionalSwapChain(const GpuPresentParams *params, GpuSwapChain **out)
{
    *out = nullptr;
    // The output is null by now, so every failure leaves the caller with null. A zero width or
    // height is refused before anything is created.
    if (!device || !params || !params->backBufferWidth || !params->backBufferHeight) return GPU_ERR_INVALID_CALL;
    GpuSurface *back = nullptr;
    int r = CreateRenderTarget(params->backBufferWidth, params->backBufferHeight, params->backBufferFormat,
                               params->multiSampleType, params->multiSampleQuality, 0, &back);
    if (r != GPU_OK) return r;
    GpuSwapChain *chain = Make<GpuSwapChain>(GPU_RES_SWAPCHAIN);
    chain->params = *params;
    // No reference is added: the chain keeps the one pointer CreateRenderTarget gave back.
    chain->backBuffer = back;
    *out = chain;
    return GPU_OK;
}

int GpuDeviceState::GetSwapChainBackBuffer(GpuSwapChain *chain, int index, GpuSurface **out)
{
    *out = nullptr;
    // A chain has one back buffer, so index 0 is the only valid one.
    if (!chain || index != 0 || !chain->backBuffer) return GPU_ERR_INVALID_CALL;
    chain->backBuffer->refs++;
    *out = chain->backBuffer;
    return GPU_OK;
}

int GpuDeviceState::PresentSwapChain(GpuSwapChain *chain) { return chain && device ? GPU_OK : GPU_ERR_INVALID_CALL; }

// Returns the references left. At 0 the record is off the books but still allocated, so the caller
// can read its fields to free backend objects before DeleteRecord.
int GpuDeviceState::DropReference(GpuResource *r)
{
    int left = --r->refs;
    if (left > 0) return left;
    --live;
    owned.erase(r);
    return 0;
}

void GpuDeviceState::DeleteRecord(GpuResource *r)
{
    // The casts are unchecked, so kind must match the type that Make built.
    switch (r->kind) {
    case GPU_RES_SURFACE: delete (GpuSurface *)r; break;
    case GPU_RES_TEXTURE: delete (GpuTexture *)r; break;
    case GPU_RES_VERTEXBUFFER: delete (GpuVertexBuffer *)r; break;
    case GPU_RES_INDEXBUFFER: delete (GpuIndexBuffer *)r; break;
    case GPU_RES_VERTEXDECL: delete (GpuVertexDecl *)r; break;
    case GPU_RES_VERTEXSHADER: case GPU_RES_PIXELSHADER: delete (GpuShader *)r; break;
    case GPU_RES_QUERY: delete (GpuQuery *)r; break;
    case GPU_RES_SWAPCHAIN: delete (GpuSwapChain *)r; break;
    default: break;
    }
}

void GpuDeviceState::ResetStates()
{
    // The constructor relies on this loop and the next two, because these three tables have no
    // initializers of their own. Shader constants, material, viewport and bound records are left
    // alone.
    for (uint32_t i = 0; i < GPU_RENDER_STATE_COUNT; ++i) rs[i] = GpuDevice_DefaultRenderState(i);
    for (int s = 0; s < GPU_MAX_STAGES; ++s)
        for (uint32_t t = 0; t < GPU_STAGE_STATE_COUNT; ++t) tss[s][t] = GpuDevice_DefaultTextureStageState(s, t);
    for (int s = 0; s < GPU_MAX_SAMPLERS; ++s)
        for (uint32_t t = 0; t < GPU_SAMPLER_STATE_COUNT; ++t) ss[s][t] = GpuDevice_DefaultSamplerState(t);
    fvf = 0;
    swvp = 0;
    scissor = GpuRect{};
}

void GpuDeviceState::DropDefaultSurfaces()
{
    // Every slot holds its own reference, so a surface held in two slots is released once for
    // each. Clearing the slots makes a second call do nothing.
    for (auto &s : rt) {
        if (s) Release(s);
        s = nullptr;
    }
    if (depth) Release(depth);
    depth = nullptr;
    if (backBuffer) Release(backBuffer);
    if (autoDepth) Release(autoDepth);
    backBuffer = autoDepth = nullptr;
}
