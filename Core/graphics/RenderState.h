// Render-state cache: a CPU copy of the device's render, texture-stage and
// sampler states so that setting a value already in force costs no device
// call, and so that any module can change a state and put the old value back.
// Every drawing module sets device state only through here.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct RenderStateParams {
    int32_t tag;
};

constexpr int RENDERSTATE_COUNT = 250;
constexpr int RENDERSTATE_STAGES = 8;
constexpr int RENDERSTATE_STAGE_TYPES = 32;

// One value for every state the engine manages (indexed by state number;
// only the managed entries are meaningful), filled by RenderState_InitDeviceStates.
struct RenderStateBlock {
    uint32_t render[256];
    uint32_t stage[RENDERSTATE_STAGES][RENDERSTATE_STAGE_TYPES];
    uint32_t sampler[RENDERSTATE_STAGES][RENDERSTATE_STAGE_TYPES];
    GpuMaterial material;
    uint32_t softwareVertexProcessing;
};

int32_t RenderState_GetDefaults(RenderStateParams *params);
// Runs before the device exists: empties the caches, registers the reset hook.
void RenderState_Init(RenderStateParams *params);
void RenderState_DeInit();
int RenderState_IsInitialised();
// Puts the new device into the engine's default state (every entry valid).
void RenderState_InitDeviceStates();
// Device-reset hook: sends the kept material and every valid cached state again.
void RenderState_OnDeviceReset();

// Generic render states (0..249). A request to switch fog (28) on through
// Set/Swap is ignored; ForceSet always reaches the device.
int RenderState_Set(uint32_t state, uint32_t value);
uint32_t RenderState_Swap(uint32_t state, uint32_t value); // previous value
int RenderState_ForceSet(uint32_t state, uint32_t value);
int RenderState_Get(uint32_t state, uint32_t *value);
uint32_t RenderState_GetValue(uint32_t state); // 0xFFFFFFFF when unknown
void RenderState_Reapply(uint32_t state);
void RenderState_ReapplyAll();

// Per-state setters: each returns the previous value.
uint32_t RenderState_SetZEnable(uint32_t value);
uint32_t RenderState_SetFillMode(uint32_t value);
uint32_t RenderState_SetShadeMode(uint32_t value);
uint32_t RenderState_SetZWriteEnable(uint32_t value);
uint32_t RenderState_SetAlphaTestEnable(uint32_t value);
uint32_t RenderState_SetLastPixel(uint32_t value);
uint32_t RenderState_SetSrcBlend(uint32_t value);
uint32_t RenderState_SetDestBlend(uint32_t value);
uint32_t RenderState_SetCullMode(uint32_t value);
uint32_t RenderState_SetZFunc(uint32_t value);
uint32_t RenderState_SetAlphaRef(uint32_t value); // low 8 bits in and out
uint32_t RenderState_SetAlphaFunc(uint32_t value);
uint32_t RenderState_SetDitherEnable(uint32_t value);
uint32_t RenderState_SetAlphaBlendEnable(uint32_t value);
uint32_t RenderState_SetFogEnable(uint32_t value); // cannot switch fog on
uint32_t RenderState_SetSpecularEnable(uint32_t value);
uint32_t RenderState_SetFogColor(uint32_t value);
uint32_t RenderState_SetFogTableMode(uint32_t value);
float RenderState_SetFogStart(float value);
float RenderState_SetFogEnd(float value);
float RenderState_SetFogDensity(float value);
uint32_t RenderState_SetRangeFogEnable(uint32_t value);
uint32_t RenderState_SetTextureFactor(uint32_t value);
uint32_t RenderState_SetClipping(uint32_t value);
uint32_t RenderState_SetLighting(uint32_t value);
uint32_t RenderState_SetAmbient(uint32_t value);
uint32_t RenderState_SetFogVertexMode(uint32_t value);
uint32_t RenderState_SetLocalViewer(uint32_t value);
uint32_t RenderState_SetNormalizeNormals(uint32_t value);
uint32_t RenderState_SetColorWriteEnable(uint32_t value);
uint32_t RenderState_SetBlendOp(uint32_t value);
uint32_t RenderState_SetAntialiasedLineEnable(uint32_t value);
// Draws cut to the rectangle Viewport_SetScissorRect gives.
uint32_t RenderState_SetScissorTestEnable(uint32_t value);

// Material-source and stencil setters compare against the state block, not
// the cache: a value set through RenderState_Set is not seen by them.
uint32_t RenderState_SetDiffuseMaterialSource(uint32_t value);
uint32_t RenderState_SetSpecularMaterialSource(uint32_t value);
uint32_t RenderState_SetAmbientMaterialSource(uint32_t value);
uint32_t RenderState_SetEmissiveMaterialSource(uint32_t value);
uint32_t RenderState_SetStencilEnable(uint32_t value);
uint32_t RenderState_SetStencilFail(uint32_t value);
uint32_t RenderState_SetStencilZFail(uint32_t value);
uint32_t RenderState_SetStencilPass(uint32_t value);
uint32_t RenderState_SetStencilFunc(uint32_t value);
uint32_t RenderState_SetStencilRef(uint32_t value);
uint32_t RenderState_SetStencilMask(uint32_t value);
uint32_t RenderState_SetStencilWriteMask(uint32_t value);
uint32_t RenderState_SetTwoSidedStencilMode(uint32_t value);
uint32_t RenderState_SetCcwStencilFail(uint32_t value);
uint32_t RenderState_SetCcwStencilZFail(uint32_t value);
uint32_t RenderState_SetCcwStencilPass(uint32_t value);
uint32_t RenderState_SetCcwStencilFunc(uint32_t value);

// Texture-stage states (stage 0..7, type 0..31). The first set of an entry
// always reaches the device; later ones only when the value differs.
uint32_t RenderState_SetTextureStageState(int stage, uint32_t type, uint32_t value);
uint32_t RenderState_GetTextureStageState(int stage, uint32_t type);
int RenderState_ForceTextureStageState(int stage, uint32_t type, uint32_t value);
void RenderState_ReapplyTextureStageState(int stage, uint32_t type);
void RenderState_ReapplyAllTextureStageStates();
uint32_t RenderState_SetColorOp(int stage, uint32_t value);
uint32_t RenderState_SetColorArg1(int stage, uint32_t value);
uint32_t RenderState_SetColorArg2(int stage, uint32_t value);
uint32_t RenderState_SetAlphaOp(int stage, uint32_t value);
uint32_t RenderState_SetAlphaArg1(int stage, uint32_t value);
uint32_t RenderState_SetAlphaArg2(int stage, uint32_t value);
float RenderState_SetBumpEnvMat00(int stage, float value);
float RenderState_SetBumpEnvMat01(int stage, float value);
float RenderState_SetBumpEnvMat10(int stage, float value);
float RenderState_SetBumpEnvMat11(int stage, float value);
uint32_t RenderState_SetTexCoordIndex(int stage, uint32_t value);
uint32_t RenderState_SetTextureTransformFlags(int stage, uint32_t value);
uint32_t RenderState_SetColorArg0(int stage, uint32_t value);

// Sampler states (sampler 0..7, type 0..31), same rules as the stage states.
uint32_t RenderState_SetSamplerState(int sampler, uint32_t type, uint32_t value);
uint32_t RenderState_GetSamplerState(int sampler, uint32_t type);
int RenderState_ForceSamplerState(int sampler, uint32_t type, uint32_t value);
void RenderState_ReapplySamplerState(int sampler, uint32_t type);
void RenderState_ReapplyAllSamplerStates();
uint32_t RenderState_SetAddressU(int sampler, uint32_t value);
uint32_t RenderState_SetAddressV(int sampler, uint32_t value);
uint32_t RenderState_SetAddressW(int sampler, uint32_t value);
uint32_t RenderState_SetBorderColor(int sampler, uint32_t value);
uint32_t RenderState_SetMagFilter(int sampler, uint32_t value);
uint32_t RenderState_SetMinFilter(int sampler, uint32_t value);
uint32_t RenderState_SetMipFilter(int sampler, uint32_t value);
float RenderState_SetMipMapLodBias(int sampler, float value);
uint32_t RenderState_SetMaxAnisotropy(int sampler, uint32_t value);

// Fixed-function material (kept for resets).
void RenderState_SetMaterial(const GpuMaterial *material);
void RenderState_GetMaterial(GpuMaterial *out);
// Sets clipping (136) and lighting (137) to bit 0 of each word that differs
// from the pair last given; ResetClipLightCache makes the next call set both.
void RenderState_SetClipLight(int32_t clipping, int32_t lighting);
void RenderState_ResetClipLightCache();
// On a change also drops the graphics module's stream/index caches and the
// current shaders, so both are bound again at their next use. Returns the previous value.
uint32_t RenderState_SetSoftwareVertexProcessing(uint32_t value);
// Called before every draw of the blitters and meshes; nothing to do here.
void RenderState_Flush();
// 1 when both blocks hold the same values.
int RenderState_CompareBlocks(const RenderStateBlock *a, const RenderStateBlock *b);
// The engine's block of defaults (valid after RenderState_InitDeviceStates).
const RenderStateBlock *RenderState_GetBlock();
