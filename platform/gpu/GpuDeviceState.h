// What the drawing backends keep alike: the records behind the device's
// handles, defined once for every backend, and the device-side state that
// the interface reads back (state tables, shader constants, material,
// targets, shaders) with the calls that only store or return it. A backend
// derives from GpuDeviceState, adds what drawing needs and overrides a call
// where it must do more (log it, mark something for re-upload).
// Only files of platform/gpu include this.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <unordered_set>
#include <vector>

// Where a surface's pixels live.
enum GpuSurfaceStorage { GPU_SURFACE_TEXTURE = 0, GPU_SURFACE_RENDERBUFFER = 1, GPU_SURFACE_MEMORY = 2 };

struct GpuSurface : GpuResource {
    GpuSurfaceDesc desc;
    int type;              // GpuSurfaceStorage
    uint32_t renderbuffer; // the backend's name for a render buffer
    GpuTexture *texture;   // the texture this surface is a level of
    int face, level;
    std::vector<uint8_t> memory; // pixels kept on the CPU
};
struct GpuTexture : GpuResource {
    uint32_t id;     // the backend's name for the texture
    uint32_t target; // the backend's kind of texture (2D, cube, volume)
    uint32_t width, height, depth, levels, usage, format, pool, faces;
    std::vector<std::vector<uint8_t>> data; // a locked level's bytes, face x level (kept only by dynamic textures after the unlock)
    std::vector<uint32_t> lockFlags;        // face x level
};
// A buffer's bytes as the last lock left them. A backend that holds them
// elsewhere may give `data` back between locks (then `inBackendOnly`);
// `length` stays the buffer's size.
struct GpuVertexBuffer : GpuResource {
    uint32_t id;
    std::vector<uint8_t> data;
    uint32_t lockOffset, lockSize, lockFlags;
    uint32_t length = 0, usage = 0;
    bool inBackendOnly = false;
};
struct GpuIndexBuffer : GpuResource {
    uint32_t id;
    std::vector<uint8_t> data;
    uint32_t format;
    uint32_t lockOffset, lockSize, lockFlags;
    uint32_t length = 0, usage = 0;
    bool inBackendOnly = false;
};
struct GpuVertexDecl : GpuResource {
    std::vector<GpuVertexElement> elements;
};
struct GpuShader : GpuResource {
    uint32_t id;
};
struct GpuQuery : GpuResource {
    uint32_t type;
    uint32_t id;
    void *sync; // the backend's fence for an event query
    int active;
    int issued;
};
struct GpuSwapChain : GpuResource {
    GpuPresentParams params;
    GpuSurface *backBuffer; // a render target of the chain's size and format
};

class GpuDeviceState : public GpuDevice {
public:
    GpuDeviceState() { ResetStates(); }

    // Calls that only store or return device state.
    int HasDevice() override { return device; }
    int SetViewport(const GpuViewport *viewport) override;
    int GetViewport(GpuViewport *out) override;
    int SetScissorRect(const GpuRect *rect) override;
    int GetScissorRect(GpuRect *out) override;
    void AddRefResource(GpuResource *resource) override;
    int GetBackBuffer(int swapChain, int index, GpuSurface **out) override;
    int GetDepthStencilSurface(GpuSurface **out) override;
    int SetDepthStencilSurface(GpuSurface *surface) override;
    int GetSurfaceDesc(GpuSurface *surface, GpuSurfaceDesc *out) override;
    int GetLevelCount(GpuTexture *texture) override;
    int SetVertexShader(GpuShader *shader) override;
    int SetPixelShader(GpuShader *shader) override;
    int SetVertexShaderConstantF(int firstRegister, const float *data, int count) override;
    int SetPixelShaderConstantF(int firstRegister, const float *data, int count) override;
    int SetVertexShaderConstantI(int firstRegister, const int32_t *data, int count) override;
    int SetRenderState(uint32_t state, uint32_t value) override;
    int GetRenderState(uint32_t state, uint32_t *out) override;
    int SetTextureStageState(int stage, uint32_t type, uint32_t value) override;
    int GetTextureStageState(int stage, uint32_t type, uint32_t *out) override;
    int SetSamplerState(int sampler, uint32_t type, uint32_t value) override;
    int GetSamplerState(int sampler, uint32_t type, uint32_t *out) override;
    int SetSoftwareVertexProcessing(int on) override;
    int GetSoftwareVertexProcessing() override;
    int SetMaterial(const GpuMaterial *material) override;
    int GetMaterial(GpuMaterial *out) override;
    // A swap chain's back buffer is a render target the backend makes; a
    // backend without further windows presents nothing.
    int CreateAdditionalSwapChain(const GpuPresentParams *params, GpuSwapChain **out) override;
    int GetSwapChainBackBuffer(GpuSwapChain *chain, int index, GpuSurface **out) override;
    int PresentSwapChain(GpuSwapChain *chain) override;

    enum { VERTEX_CONSTANTS = 96, PIXEL_CONSTANTS = 32, VERTEX_INT_CONSTANTS = 16, RENDER_TARGETS = 4 };

    int device = 0; // 1 between CreateDevice and ReleaseDevice
    uint32_t serial = 0;
    int live = 0;
    // Every record handed out and not yet freed: what the device object
    // frees with itself when its users still hold some.
    std::unordered_set<GpuResource *> owned;
    uint32_t rs[GPU_RENDER_STATE_COUNT];
    uint32_t tss[GPU_MAX_STAGES][GPU_STAGE_STATE_COUNT];
    uint32_t ss[GPU_MAX_SAMPLERS][GPU_SAMPLER_STATE_COUNT];
    float vc[VERTEX_CONSTANTS * 4] = {};
    float pc[PIXEL_CONSTANTS * 4] = {};
    int32_t vi[VERTEX_INT_CONSTANTS * 4] = {};
    GpuMaterial material{};
    uint32_t fvf = 0;
    int swvp = 0;
    GpuViewport viewport{};
    GpuRect scissor{};
    GpuPresentParams pp{};
    GpuSurface *backBuffer = nullptr;
    GpuSurface *autoDepth = nullptr;
    GpuSurface *rt[RENDER_TARGETS] = {};
    GpuSurface *depth = nullptr;
    GpuShader *vs = nullptr;
    GpuShader *ps = nullptr;

protected:
    // A new record of the kind with one reference and the next serial.
    template <class T> T *Make(int kind)
    {
        T *r = new T();
        r->kind = kind;
        r->refs = 1;
        r->serial = ++serial;
        ++live;
        owned.insert(r);
        return r;
    }
    // One reference fewer; at none the record is no longer the device's and
    // the caller frees it (after the backend's own objects, DeleteRecord).
    int DropReference(GpuResource *resource);
    static void DeleteRecord(GpuResource *resource);
    // The fresh-device values of the state tables, vertex format and vertex processing.
    void ResetStates();
    // Lets go of the targets, the depth surface, the back buffer and the automatic depth buffer.
    void DropDefaultSurfaces();
    // Size of a level: halved per level, never below 1.
    static uint32_t Dim(uint32_t v, int level)
    {
        v >>= level;
        return v ? v : 1;
    }
};
