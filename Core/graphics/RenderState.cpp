/*
 * Keeps a shadow copy of the GPU device's render, texture stage and sampler states, so that a set
 * call reaches the device only when the value changes or is not yet known. The setters return the
 * previous value, which lets a caller restore it later. Cache entries start invalid, and while
 * they are, the old value is read from the device. RenderState_Init must run first because it
 * clears everything, then RenderState_InitDeviceStates forces a full set of defaults out. After a
 * device reset the hook sends the remembered values again. With no device the caches still record
 * what was set, so that same replay delivers it later.
 */
#include "Core/graphics/RenderState.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Shader.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"

#include <bit>
#include <cstring>

namespace {

// One remembered state. While valid is 0 the value means nothing and the device has to be asked;
// the first set or force turns it to 1, and only RenderState_Init clears it again.
struct Cache {
    uint8_t valid;
    uint32_t value;
};

// Everything the module remembers. It is a single static instance that RenderState_Init wipes with
// memset, so members must stay plain data for which all zero bytes is a legal start.
struct State {
    int initialised;
    int32_t tag;
    Cache render[RENDERSTATE_COUNT];
    Cache stage[RENDERSTATE_STAGES][RENDERSTATE_STAGE_TYPES];
    Cache sampler[RENDERSTATE_STAGES][RENDERSTATE_STAGE_TYPES];
    // Holds the defaults from RenderState_InitDeviceStates plus later changes made through
    // SetBlocked. The ordinary cached setters leave it alone: after RenderState_SetZEnable(0) the
    // block still holds 1 for that state.
    RenderStateBlock block;
    // Copy of the last material set, kept because OnDeviceReset has to send it again when the
    // caller's own struct may be gone.
    GpuMaterial material;
    uint32_t softwareVertexProcessing;
    // Last arguments given to RenderState_SetClipLight, with -1 for unknown. They sit in front of
    // the render cache and are not updated by the single setters for clipping and lighting.
    int32_t clipping, lighting;
};
State s;

// Null when there is no device, which callers treat as "record it but send nothing". The pointer
// is fetched anew for each operation and not stored.
GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }


uint32_t DeviceRender(uint32_t state)
{
    // Preset so that the answer without a device is 0xFFFFFFFF, the same value the setters use for
    // an index out of range.
    uint32_t v = 0xFFFFFFFFu;
    if (GpuDevice *d = Dev()) d->GetRenderState(state, &v);
    return v;
}

// Sends without comparing and marks the entry valid even when no device exists;
// RenderState_ReapplyAll then delivers the value after a reset. There is no range check here, so
// callers must have checked the index.
void SendRender(uint32_t state, uint32_t value)
{
    if (GpuDevice *d = Dev()) d->SetRenderState(state, value);
    s.render[state].valid = 1;
    s.render[state].value = value;
}

uint32_t CurrentRender(uint32_t state)
{
    return s.render[state].valid ? s.render[state].value : DeviceRender(state);
}

// Cached set shared by Set, Swap and the per-state setters.
uint32_t SetCached(uint32_t state, uint32_t value)
{
    if (state >= RENDERSTATE_COUNT) return 0xFFFFFFFFu;
    // Must be read before SendRender overwrites the entry. For example, the first set of a state
    // to 1 asks the device for the old value and sends 1; a second set to 1 returns 1 with no
    // device call at all.
    uint32_t previous = CurrentRender(state);
    if (!s.render[state].valid || s.render[state].value != value) SendRender(state, value);
    return previous;
}

// Only a value of exactly 1 for the fog enable state is held back: nothing is sent or cached, and
// the caller gets the current value as if the swap had happened. Turning fog off goes through as
// usual. RenderState_ForceSet does not pass through here.
uint32_t SetFogRule(uint32_t state, uint32_t value)
{
    // Fog is never switched on through the cache: the engine's shaders
    // compute their own, and the fixed-function fog would apply twice.
    if (state == GPU_RS_FOGENABLE && value == 1) return state < RENDERSTATE_COUNT ? CurrentRender(state) : 0xFFFFFFFFu;
    return SetCached(state, value);
}

// Material-source and stencil states compare against the state block.
uint32_t SetBlocked(uint32_t state, uint32_t value)
{
    uint32_t previous = s.block.render[state];
    if (value == previous) return previous;
    // The block may differ while the cache already holds the new value, for instance after
    // RenderState_Set. Then the device call is skipped and only the block catches up.
    if (!s.render[state].valid || s.render[state].value != value) SendRender(state, value);
    s.block.render[state] = value;
    return previous;
}

// One check serves both tables, since stages and samplers have the same dimensions. The stage is
// signed and needs the test against 0; the type is unsigned, so the upper limit is enough.
int StageOk(int stage, uint32_t type)
{
    return stage >= 0 && stage < RENDERSTATE_STAGES && type < RENDERSTATE_STAGE_TYPES;
}

// Shared by texture stages and samplers; isSampler picks the device call and must match the table
// that c comes from. stage and type must already have passed StageOk.
uint32_t SetEntry(Cache &c, uint32_t value, int isSampler, int stage, uint32_t type)
{
    GpuDevice *d = Dev();
    uint32_t previous = c.value;
    if (c.valid) {
        if (c.value == value) return previous;
    } else {
        // An unknown entry is read from the device first, so the caller can still restore the real
        // old value. Without a device it gets 0xFFFFFFFF.
        previous = 0xFFFFFFFFu;
        if (d) {
            if (isSampler) d->GetSamplerState(stage, type, &previous);
            else d->GetTextureStageState(stage, type, &previous);
        }
    }
    if (d) {
        if (isSampler) d->SetSamplerState(stage, type, value);
        else d->SetTextureStageState(stage, type, value);
    }
    // Recorded whether or not a device took the value, so a value set without one is sent by the
    // reapply functions later.
    c.valid = 1;
    c.value = value;
    return previous;
}

// Sends even when the cache already holds the value. RenderState_InitDeviceStates relies on this,
// as it must bring the device to the defaults whatever it held before.
void ForceEntry(Cache &c, uint32_t value, int isSampler, int stage, uint32_t type)
{
    if (GpuDevice *d = Dev()) {
        if (isSampler) d->SetSamplerState(stage, type, value);
        else d->SetTextureStageState(stage, type, value);
    }
    c.valid = 1;
    c.value = value;
}

// Reading does not fill the cache: an entry that was never set stays invalid, so each further read
// asks the device again and the reapply functions keep skipping it.
uint32_t GetEntry(const Cache &c, int isSampler, int stage, uint32_t type)
{
    if (c.valid) return c.value;
    uint32_t v = 0xFFFFFFFFu;
    if (GpuDevice *d = Dev()) {
        if (isSampler) d->GetSamplerState(stage, type, &v);
        else d->GetTextureStageState(stage, type, &v);
    }
    return v;
}

struct DefaultPair {
    uint32_t state, value;
};
// Sent in this order by RenderState_InitDeviceStates. Float states are stored as their bit
// patterns, so the fog density 0x3F800000 is 1.0 and fog start and end are 0.0. With the alpha
// reference of 8 and the greater-or-equal test, a pixel with alpha 7 is dropped and one with alpha
// 8 is kept. A state missing from this list stays uncached until it is first set.
const DefaultPair kRenderDefaults[] = {
    {GPU_RS_CULLMODE, GPU_CULL_CW},
    {GPU_RS_SRCBLEND, GPU_BLEND_SRCALPHA},
    {GPU_RS_SRCBLENDALPHA, GPU_BLEND_SRCALPHA},
    {GPU_RS_DESTBLEND, GPU_BLEND_INVSRCALPHA},
    {GPU_RS_DESTBLENDALPHA, GPU_BLEND_INVSRCALPHA},
    {GPU_RS_ALPHABLENDENABLE, 1},
    {GPU_RS_ALPHATESTENABLE, 1},
    {GPU_RS_ALPHAREF, 8},
    {GPU_RS_ALPHAFUNC, GPU_CMP_GREATEREQUAL},
    {GPU_RS_SHADEMODE, GPU_SHADE_GOURAUD},
    {GPU_RS_ZENABLE, 1},
    {GPU_RS_COLORWRITEENABLE, 15},
    {GPU_RS_FILLMODE, GPU_FILL_SOLID},
    {GPU_RS_ZWRITEENABLE, 1},
    {GPU_RS_ZFUNC, GPU_CMP_LESSEQUAL},
    {GPU_RS_DITHERENABLE, 0},
    {GPU_RS_LIGHTING, 1},
    {GPU_RS_SPECULARENABLE, 0},
    {GPU_RS_LOCALVIEWER, 0},
    {GPU_RS_NORMALIZENORMALS, 0},
    {GPU_RS_CLIPPING, 1},
    {GPU_RS_LASTPIXEL, 1},
    {GPU_RS_FOGVERTEXMODE, 0},
    {GPU_RS_DIFFUSEMATERIALSOURCE, GPU_MCS_COLOR1},
    {GPU_RS_SPECULARMATERIALSOURCE, GPU_MCS_COLOR2},
    {GPU_RS_AMBIENTMATERIALSOURCE, GPU_MCS_COLOR1},
    {GPU_RS_EMISSIVEMATERIALSOURCE, GPU_MCS_MATERIAL},
    {GPU_RS_STENCILENABLE, 0},
    {GPU_RS_STENCILFUNC, GPU_CMP_ALWAYS},
    {GPU_RS_STENCILREF, 0},
    {GPU_RS_STENCILPASS, GPU_STENCILOP_KEEP},
    {GPU_RS_STENCILZFAIL, GPU_STENCILOP_KEEP},
    {GPU_RS_STENCILFAIL, GPU_STENCILOP_KEEP},
    {GPU_RS_STENCILMASK, 0xFFFFFFFFu},
    {GPU_RS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {GPU_RS_TWOSIDEDSTENCILMODE, 0},
    {GPU_RS_CCW_STENCILFUNC, GPU_CMP_ALWAYS},
    {GPU_RS_CCW_STENCILPASS, GPU_STENCILOP_KEEP},
    {GPU_RS_CCW_STENCILZFAIL, GPU_STENCILOP_KEEP},
    {GPU_RS_CCW_STENCILFAIL, GPU_STENCILOP_KEEP},
    {GPU_RS_ANTIALIASEDLINEENABLE, 0},
    {GPU_RS_FOGTABLEMODE, GPU_FOG_NONE},
    {GPU_RS_FOGENABLE, 0},
    {GPU_RS_FOGCOLOR, 0xFF808080u},
    {GPU_RS_RANGEFOGENABLE, 0},
    {GPU_RS_FOGSTART, 0x00000000u},
    {GPU_RS_FOGEND, 0x00000000u},
    {GPU_RS_FOGDENSITY, 0x3F800000u},
    {GPU_RS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {GPU_RS_AMBIENT, 0xFF000000u},
    {GPU_RS_BLENDOP, GPU_BLENDOP_ADD},
    {GPU_RS_BLENDOPALPHA, GPU_BLENDOP_ADD},
};

const DefaultPair kSamplerDefaults[] = {
    {GPU_SAMP_MAXANISOTROPY, 1}, {GPU_SAMP_MINFILTER, GPU_TEXF_LINEAR}, {GPU_SAMP_MAGFILTER, GPU_TEXF_LINEAR},
    {GPU_SAMP_MIPFILTER, GPU_TEXF_LINEAR}, {GPU_SAMP_ADDRESSU, GPU_TADDRESS_CLAMP},
    {GPU_SAMP_ADDRESSV, GPU_TADDRESS_CLAMP}, {GPU_SAMP_ADDRESSW, GPU_TADDRESS_CLAMP},
    {GPU_SAMP_MIPMAPLODBIAS, 0}, {GPU_SAMP_BORDERCOLOR, 0},
};

// Only stage 0 combines its texture with the current colour; the later stages are disabled until
// someone sets their operations. Each stage reads the texture coordinate set of its own number.
// The array size 13 is repeated in the caller and must be changed in both places along with the
// list.
void StageDefaults(int stage, DefaultPair out[13])
{
    uint32_t op = stage == 0 ? GPU_TOP_MODULATE : GPU_TOP_DISABLE;
    DefaultPair d[13] = {
        {GPU_TSS_COLORARG0, GPU_TA_CURRENT}, {GPU_TSS_COLORARG1, GPU_TA_TEXTURE}, {GPU_TSS_COLORARG2, GPU_TA_CURRENT},
        {GPU_TSS_ALPHAARG1, GPU_TA_TEXTURE}, {GPU_TSS_ALPHAARG2, GPU_TA_CURRENT}, {GPU_TSS_COLOROP, op},
        {GPU_TSS_ALPHAOP, op}, {GPU_TSS_TEXTURETRANSFORMFLAGS, 0}, {GPU_TSS_TEXCOORDINDEX, (uint32_t)stage},
        {GPU_TSS_BUMPENVMAT00, 0}, {GPU_TSS_BUMPENVMAT01, 0}, {GPU_TSS_BUMPENVMAT10, 0}, {GPU_TSS_BUMPENVMAT11, 0},
    };
    memcpy(out, d, sizeof d);
}

} // namespace

int32_t RenderState_GetDefaults(RenderStateParams *params)
{
    int32_t tag = System_GetModuleTag("RenderState.cpp");
    if (params) params->tag = tag;
    return tag;
}

// Sends no states to the device; that is left to RenderState_InitDeviceStates. Calling it again
// forgets every cached value, since the whole state is cleared. A null params takes the module's
// default tag.
void RenderState_Init(RenderStateParams *params)
{
    memset(&s, 0, sizeof s);
    s.tag = params ? params->tag : RenderState_GetDefaults(nullptr);
    System_AddDeviceHooks(nullptr, RenderState_OnDeviceReset);
    // The memset left these at 0, which would look like "already off" and make
    // RenderState_SetClipLight(0, 0) skip its first call.
    s.clipping = s.lighting = -1;
    for (auto &st : s.stage)
        for (auto &c : st) c.value = 0xFFFFFFFFu;
    Destruct_Push(Destruct_GetMainStack(), RenderState_DeInit);
    s.initialised = 1;
}

void RenderState_DeInit()
{
    // Has to name the same pair of hooks that RenderState_Init registered. The cached values are
    // left as they were; the next RenderState_Init clears them.
    System_RemoveDeviceHooks(nullptr, RenderState_OnDeviceReset);
    s.initialised = 0;
}

int RenderState_IsInitialised() { return s.initialised; }

// Fills the block and pushes every default to the device and the caches without comparing. Without
// a device the values are still recorded and wait for the reset hook.
void RenderState_InitDeviceStates()
{
    RenderStateBlock &b = s.block;
    // Clears padding and unlisted states too, which matters because RenderState_CompareBlocks
    // compares raw bytes.
    memset(&b, 0, sizeof b);
    for (auto &p : kRenderDefaults) b.render[p.state] = p.value;
    GpuMaterial m{};
    m.diffuse = m.ambient = m.specular = GpuColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    m.power = 1.0f;
    b.material = m;
    RenderState_SetMaterial(&m);
    for (int i = 0; i < RENDERSTATE_STAGES; ++i) {
        for (auto &p : kSamplerDefaults) {
            b.sampler[i][p.state] = p.value;
            ForceEntry(s.sampler[i][p.state], p.value, 1, i, p.state);
        }
        DefaultPair st[13];
        StageDefaults(i, st);
        for (auto &p : st) {
            b.stage[i][p.state] = p.value;
            ForceEntry(s.stage[i][p.state], p.value, 0, i, p.state);
        }
    }
    for (auto &p : kRenderDefaults) SendRender(p.state, p.value);
    b.softwareVertexProcessing = 0;
    s.softwareVertexProcessing = 0;
    if (GpuDevice *d = Dev()) d->SetSoftwareVertexProcessing(0);
}

// Sends from the caches straight to the device. The cached setters would be no use here: they
// would find each value equal to the remembered one and send nothing.
void RenderState_OnDeviceReset()
{
    GpuDevice *d = Dev();
    if (!d) return;
    d->SetMaterial(&s.material);
    RenderState_ReapplyAllSamplerStates();
    RenderState_ReapplyAllTextureStageStates();
    RenderState_ReapplyAll();
    d->SetSoftwareVertexProcessing((int)s.softwareVertexProcessing);
}

// Returns 0 for success and 1 for an index out of range. An attempt to enable fog that SetFogRule
// holds back also returns 0.
int RenderState_Set(uint32_t state, uint32_t value)
{
    if (state >= RENDERSTATE_COUNT) return 1;
    SetFogRule(state, value);
    return 0;
}

uint32_t RenderState_Swap(uint32_t state, uint32_t value) { return SetFogRule(state, value); }

// For when the device may no longer agree with the cache, as the cached setters would then skip
// the call.
int RenderState_ForceSet(uint32_t state, uint32_t value)
{
    if (state >= RENDERSTATE_COUNT) return 1;
    SendRender(state, value);
    return 0;
}

int RenderState_Get(uint32_t state, uint32_t *value)
{
    if (state >= RENDERSTATE_COUNT) return 1;
    if (value) *value = CurrentRender(state);
    return 0;
}

uint32_t RenderState_GetValue(uint32_t state)
{
    return state < RENDERSTATE_COUNT ? CurrentRender(state) : 0xFFFFFFFFu;
}

// A state that was never set is read from the device and written back unchanged, and its cache
// entry stays invalid.
void RenderState_Reapply(uint32_t state)
{
    if (state >= RENDERSTATE_COUNT) return;
    uint32_t v = CurrentRender(state);
    if (GpuDevice *d = Dev()) d->SetRenderState(state, v);
}

void RenderState_ReapplyAll()
{
    GpuDevice *d = Dev();
    if (!d) return;
    // Invalid entries are skipped because their stored 0 was never chosen by anyone and would
    // overwrite what the device has.
    for (uint32_t i = 0; i < RENDERSTATE_COUNT; ++i)
        if (s.render[i].valid) d->SetRenderState(i, s.render[i].value);
}

uint32_t RenderState_SetZEnable(uint32_t v) { return SetCached(GPU_RS_ZENABLE, v); }
uint32_t RenderState_SetFillMode(uint32_t v) { return SetCached(GPU_RS_FILLMODE, v); }
uint32_t RenderState_SetShadeMode(uint32_t v) { return SetCached(GPU_RS_SHADEMODE, v); }
uint32_t RenderState_SetZWriteEnable(uint32_t v) { return SetCached(GPU_RS_ZWRITEENABLE, v); }
uint32_t RenderState_SetAlphaTestEnable(uint32_t v) { return SetCached(GPU_RS_ALPHATESTENABLE, v); }
uint32_t RenderState_SetLastPixel(uint32_t v) { return SetCached(GPU_RS_LASTPIXEL, v); }
uint32_t RenderState_SetSrcBlend(uint32_t v) { return SetCached(GPU_RS_SRCBLEND, v); }
uint32_t RenderState_SetDestBlend(uint32_t v) { return SetCached(GPU_RS_DESTBLEND, v); }
uint32_t RenderState_SetCullMode(uint32_t v) { return SetCached(GPU_RS_CULLMODE, v); }
uint32_t RenderState_SetZFunc(uint32_t v) { return SetCached(GPU_RS_ZFUNC, v); }
// Only the low 8 bits count, in both directions: 0x108 is sent as 8, and an unknown previous value
// of 0xFFFFFFFF comes back as 0xFF.
uint32_t RenderState_SetAlphaRef(uint32_t v) { return SetCached(GPU_RS_ALPHAREF, v & 0xFF) & 0xFF; }
uint32_t RenderState_SetAlphaFunc(uint32_t v) { return SetCached(GPU_RS_ALPHAFUNC, v); }
uint32_t RenderState_SetDitherEnable(uint32_t v) { return SetCached(GPU_RS_DITHERENABLE, v); }
uint32_t RenderState_SetAlphaBlendEnable(uint32_t v) { return SetCached(GPU_RS_ALPHABLENDENABLE, v); }
// Takes the route through RenderState_Swap, unlike its neighbours, so that the fog rule applies.
uint32_t RenderState_SetFogEnable(uint32_t v) { return RenderState_Swap(GPU_RS_FOGENABLE, v); }
uint32_t RenderState_SetSpecularEnable(uint32_t v) { return SetCached(GPU_RS_SPECULARENABLE, v); }
uint32_t RenderState_SetFogColor(uint32_t v) { return SetCached(GPU_RS_FOGCOLOR, v); }
uint32_t RenderState_SetFogTableMode(uint32_t v) { return SetCached(GPU_RS_FOGTABLEMODE, v); }
// Floats travel as their raw bits, so 1.0 is cached as 0x3F800000. Comparison is by bits as well:
// 0.0 and -0.0 count as different values. An unknown previous value, 0xFFFFFFFF, comes back as a
// NaN.
float RenderState_SetFogStart(float v) { return std::bit_cast<float>(SetCached(GPU_RS_FOGSTART, std::bit_cast<uint32_t>(v))); }
float RenderState_SetFogEnd(float v) { return std::bit_cast<float>(SetCached(GPU_RS_FOGEND, std::bit_cast<uint32_t>(v))); }
float RenderState_SetFogDensity(float v) { return std::bit_cast<float>(SetCached(GPU_RS_FOGDENSITY, std::bit_cast<uint32_t>(v))); }
uint32_t RenderState_SetRangeFogEnable(uint32_t v) { return SetCached(GPU_RS_RANGEFOGENABLE, v); }
uint32_t RenderState_SetTextureFactor(uint32_t v) { return SetCached(GPU_RS_TEXTUREFACTOR, v); }
uint32_t RenderState_SetClipping(uint32_t v) { return SetCached(GPU_RS_CLIPPING, v); }
uint32_t RenderState_SetLighting(uint32_t v) { return SetCached(GPU_RS_LIGHTING, v); }
uint32_t RenderState_SetAmbient(uint32_t v) { return SetCached(GPU_RS_AMBIENT, v); }
uint32_t RenderState_SetFogVertexMode(uint32_t v) { return SetCached(GPU_RS_FOGVERTEXMODE, v); }
uint32_t RenderState_SetLocalViewer(uint32_t v) { return SetCached(GPU_RS_LOCALVIEWER, v); }
uint32_t RenderState_SetNormalizeNormals(uint32_t v) { return SetCached(GPU_RS_NORMALIZENORMALS, v); }
uint32_t RenderState_SetColorWriteEnable(uint32_t v) { return SetCached(GPU_RS_COLORWRITEENABLE, v); }
uint32_t RenderState_SetBlendOp(uint32_t v) { return SetCached(GPU_RS_BLENDOP, v); }
uint32_t RenderState_SetAntialiasedLineEnable(uint32_t v) { return SetCached(GPU_RS_ANTIALIASEDLINEENABLE, v); }
uint32_t RenderState_SetScissorTestEnable(uint32_t v) { return SetCached(GPU_RS_SCISSORTESTENABLE, v); }

// From here to the stencil setters the state block is kept in step as well, and the returned
// previous value is the block's.
uint32_t RenderState_SetDiffuseMaterialSource(uint32_t v) { return SetBlocked(GPU_RS_DIFFUSEMATERIALSOURCE, v); }
uint32_t RenderState_SetSpecularMaterialSource(uint32_t v) { return SetBlocked(GPU_RS_SPECULARMATERIALSOURCE, v); }
uint32_t RenderState_SetAmbientMaterialSource(uint32_t v) { return SetBlocked(GPU_RS_AMBIENTMATERIALSOURCE, v); }
uint32_t RenderState_SetEmissiveMaterialSource(uint32_t v) { return SetBlocked(GPU_RS_EMISSIVEMATERIALSOURCE, v); }
uint32_t RenderState_SetStencilEnable(uint32_t v) { return SetBlocked(GPU_RS_STENCILENABLE, v); }
uint32_t RenderState_SetStencilFail(uint32_t v) { return SetBlocked(GPU_RS_STENCILFAIL, v); }
uint32_t RenderState_SetStencilZFail(uint32_t v) { return SetBlocked(GPU_RS_STENCILZFAIL, v); }
uint32_t RenderState_SetStencilPass(uint32_t v) { return SetBlocked(GPU_RS_STENCILPASS, v); }
uint32_t RenderState_SetStencilFunc(uint32_t v) { return SetBlocked(GPU_RS_STENCILFUNC, v); }
uint32_t RenderState_SetStencilRef(uint32_t v) { return SetBlocked(GPU_RS_STENCILREF, v); }
uint32_t RenderState_SetStencilMask(uint32_t v) { return SetBlocked(GPU_RS_STENCILMASK, v); }
uint32_t RenderState_SetStencilWriteMask(uint32_t v) { return SetBlocked(GPU_RS_STENCILWRITEMASK, v); }
uint32_t RenderState_SetTwoSidedStencilMode(uint32_t v) { return SetBlocked(GPU_RS_TWOSIDEDSTENCILMODE, v); }
uint32_t RenderState_SetCcwStencilFail(uint32_t v) { return SetBlocked(GPU_RS_CCW_STENCILFAIL, v); }
uint32_t RenderState_SetCcwStencilZFail(uint32_t v) { return SetBlocked(GPU_RS_CCW_STENCILZFAIL, v); }
uint32_t RenderState_SetCcwStencilPass(uint32_t v) { return SetBlocked(GPU_RS_CCW_STENCILPASS, v); }
uint32_t RenderState_SetCcwStencilFunc(uint32_t v) { return SetBlocked(GPU_RS_CCW_STENCILFUNC, v); }

uint32_t RenderState_SetTextureStageState(int stage, uint32_t type, uint32_t value)
{
    if (!StageOk(stage, type)) return 0xFFFFFFFFu;
    return SetEntry(s.stage[stage][type], value, 0, stage, type);
}

uint32_t RenderState_GetTextureStageState(int stage, uint32_t type)
{
    if (!StageOk(stage, type)) return 0xFFFFFFFFu;
    return GetEntry(s.stage[stage][type], 0, stage, type);
}

int RenderState_ForceTextureStageState(int stage, uint32_t type, uint32_t value)
{
    if (!StageOk(stage, type)) return 1;
    ForceEntry(s.stage[stage][type], value, 0, stage, type);
    return 0;
}

void RenderState_ReapplyTextureStageState(int stage, uint32_t type)
{
    if (!StageOk(stage, type)) return;
    uint32_t v = GetEntry(s.stage[stage][type], 0, stage, type);
    if (GpuDevice *d = Dev()) d->SetTextureStageState(stage, type, v);
}

void RenderState_ReapplyAllTextureStageStates()
{
    GpuDevice *d = Dev();
    if (!d) return;
    for (int i = 0; i < RENDERSTATE_STAGES; ++i)
        for (uint32_t t = 0; t < RENDERSTATE_STAGE_TYPES; ++t)
            if (s.stage[i][t].valid) d->SetTextureStageState(i, t, s.stage[i][t].value);
}

// These wrappers rely on RenderState_SetTextureStageState for the range check, so a bad stage
// sends nothing and returns 0xFFFFFFFF, which the float versions return as a NaN.
uint32_t RenderState_SetColorOp(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_COLOROP, v); }
uint32_t RenderState_SetColorArg1(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_COLORARG1, v); }
uint32_t RenderState_SetColorArg2(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_COLORARG2, v); }
uint32_t RenderState_SetAlphaOp(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_ALPHAOP, v); }
uint32_t RenderState_SetAlphaArg1(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_ALPHAARG1, v); }
uint32_t RenderState_SetAlphaArg2(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_ALPHAARG2, v); }
float RenderState_SetBumpEnvMat00(int st, float v) { return std::bit_cast<float>(RenderState_SetTextureStageState(st, GPU_TSS_BUMPENVMAT00, std::bit_cast<uint32_t>(v))); }
float RenderState_SetBumpEnvMat01(int st, float v) { return std::bit_cast<float>(RenderState_SetTextureStageState(st, GPU_TSS_BUMPENVMAT01, std::bit_cast<uint32_t>(v))); }
float RenderState_SetBumpEnvMat10(int st, float v) { return std::bit_cast<float>(RenderState_SetTextureStageState(st, GPU_TSS_BUMPENVMAT10, std::bit_cast<uint32_t>(v))); }
float RenderState_SetBumpEnvMat11(int st, float v) { return std::bit_cast<float>(RenderState_SetTextureStageState(st, GPU_TSS_BUMPENVMAT11, std::bit_cast<uint32_t>(v))); }
uint32_t RenderState_SetTexCoordIndex(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_TEXCOORDINDEX, v); }
uint32_t RenderState_SetTextureTransformFlags(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_TEXTURETRANSFORMFLAGS, v); }
uint32_t RenderState_SetColorArg0(int st, uint32_t v) { return RenderState_SetTextureStageState(st, GPU_TSS_COLORARG0, v); }

uint32_t RenderState_SetSamplerState(int sampler, uint32_t type, uint32_t value)
{
    if (!StageOk(sampler, type)) return 0xFFFFFFFFu;
    return SetEntry(s.sampler[sampler][type], value, 1, sampler, type);
}

uint32_t RenderState_GetSamplerState(int sampler, uint32_t type)
{
    if (!StageOk(sampler, type)) return 0xFFFFFFFFu;
    return GetEntry(s.sampler[sampler][type], 1, sampler, type);
}

int RenderState_ForceSamplerState(int sampler, uint32_t type, uint32_t value)
{
    if (!StageOk(sampler, type)) return 1;
    ForceEntry(s.sampler[sampler][type], value, 1, sampler, type);
    return 0;
}

void RenderState_ReapplySamplerState(int sampler, uint32_t type)
{
    if (!StageOk(sampler, type)) return;
    uint32_t v = GetEntry(s.sampler[sampler][type], 1, sampler, type);
    if (GpuDevice *d = Dev()) d->SetSamplerState(sampler, type, v);
}

void RenderState_ReapplyAllSamplerStates()
{
    GpuDevice *d = Dev();
    if (!d) return;
    for (int i = 0; i < RENDERSTATE_STAGES; ++i)
        for (uint32_t t = 0; t < RENDERSTATE_STAGE_TYPES; ++t)
            if (s.sampler[i][t].valid) d->SetSamplerState(i, t, s.sampler[i][t].value);
}

uint32_t RenderState_SetAddressU(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_ADDRESSU, v); }
uint32_t RenderState_SetAddressV(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_ADDRESSV, v); }
uint32_t RenderState_SetAddressW(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_ADDRESSW, v); }
uint32_t RenderState_SetBorderColor(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_BORDERCOLOR, v); }
uint32_t RenderState_SetMagFilter(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_MAGFILTER, v); }
uint32_t RenderState_SetMinFilter(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_MINFILTER, v); }
uint32_t RenderState_SetMipFilter(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_MIPFILTER, v); }
float RenderState_SetMipMapLodBias(int i, float v) { return std::bit_cast<float>(RenderState_SetSamplerState(i, GPU_SAMP_MIPMAPLODBIAS, std::bit_cast<uint32_t>(v))); }
uint32_t RenderState_SetMaxAnisotropy(int i, uint32_t v) { return RenderState_SetSamplerState(i, GPU_SAMP_MAXANISOTROPY, v); }

void RenderState_SetMaterial(const GpuMaterial *material)
{
    if (!material) return;
    // The copy is made before the device check, so a material set while there is no device is
    // still sent by the reset hook. No comparison is made; each call with a device sends it.
    s.material = *material;
    if (GpuDevice *d = Dev()) d->SetMaterial(material);
}

void RenderState_GetMaterial(GpuMaterial *out)
{
    if (out) *out = s.material;
}

// Sets both states with one cheap comparison each. Only bit 0 reaches the device, while the full
// argument is remembered: after 2, which sends 0, a call with 0 passes this check but is stopped
// by the render cache. An argument of -1 equals the unknown marker and does nothing right after a
// reset of the pair.
void RenderState_SetClipLight(int32_t clipping, int32_t lighting)
{
    if (clipping != s.clipping) {
        SetCached(GPU_RS_CLIPPING, (uint32_t)clipping & 1);
        s.clipping = clipping;
    }
    if (lighting != s.lighting) {
        SetCached(GPU_RS_LIGHTING, (uint32_t)lighting & 1);
        s.lighting = lighting;
    }
}

// Call this after clipping or lighting was changed by another route; otherwise
// RenderState_SetClipLight compares with its own old arguments and may skip a change that is
// needed. The render cache itself is kept.
void RenderState_ResetClipLightCache() { s.clipping = s.lighting = -1; }

uint32_t RenderState_SetSoftwareVertexProcessing(uint32_t value)
{
    uint32_t previous = s.softwareVertexProcessing;
    if (value == previous) return previous;
    if (GpuDevice *d = Dev()) d->SetSoftwareVertexProcessing((int)value);
    s.softwareVertexProcessing = value;
    // Reached only on a real change, since an equal value returned above. Keep both calls behind
    // that test, so that repeating the current mode does not drop the graphics caches and the
    // current shader.
    Graphics_ClearDeviceCaches();
    Shader_ForgetCurrent();
    return previous;
}

// Has nothing to do, because every set call sends its value at once and none are queued.
void RenderState_Flush() {}

// Returns 1 for equal and 0 for different, the reverse of memcmp. All bytes count, including
// padding, so both blocks should start from a cleared or copied block. Neither pointer may be
// null.
int RenderState_CompareBlocks(const RenderStateBlock *a, const RenderStateBlock *b)
{
    return memcmp(a, b, sizeof *a) == 0;
}

// Points at the live block, which later SetBlocked calls change. To compare before and after, copy
// it first; the same pointer on both sides would always compare equal.
const RenderStateBlock *RenderState_GetBlock() { return &s.block; }
