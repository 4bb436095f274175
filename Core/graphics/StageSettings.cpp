/*
 * Fills, changes and reads the filter, combine and address settings of a texture stage kept in a
 * plain record, and hands them to the render-state cache. The setters write the record alone, so a
 * change reaches drawing only when StageSettings_Apply is called with a stage number. A record
 * does not remember where it was applied, so the caller has to apply it again after each change.
 */
#include "Core/graphics/StageSettings.h"

#include "Core/graphics/RenderState.h"
#include "platform/gpu/GpuDevice.h"

void StageSettings_SetDefaults(StageSettings *t, uint32_t address)
{
    if (!t) return;
    *t = StageSettings{};
    // The assignment above has already zeroed the bias and the border colour, so they need no
    // lines of their own.
    t->mipFilter = t->minFilter = t->magFilter = GPU_TEXF_LINEAR;
    t->colorArg1 = GPU_TA_TEXTURE;
    t->colorArg2 = GPU_TA_CURRENT;
    t->colorOp = GPU_TOP_MODULATE;
    t->alphaArg1 = GPU_TA_TEXTURE;
    t->alphaArg2 = GPU_TA_CURRENT;
    t->alphaOp = GPU_TOP_MODULATE;
    t->addressU = t->addressV = t->addressW = address;
}

void StageSettings_Apply(const StageSettings *t, int stage)
{
    // Without a record the stage keeps whatever settings it had.
    if (!t) return;
    RenderState_SetMipMapLodBias(stage, t->lodBias);
    RenderState_SetAlphaArg1(stage, t->alphaArg1);
    RenderState_SetAlphaArg2(stage, t->alphaArg2);
    RenderState_SetAlphaOp(stage, t->alphaOp);
    RenderState_SetColorArg1(stage, t->colorArg1);
    RenderState_SetColorArg2(stage, t->colorArg2);
    RenderState_SetColorOp(stage, t->colorOp);
    RenderState_SetMipFilter(stage, t->mipFilter);
    RenderState_SetMagFilter(stage, t->magFilter);
    RenderState_SetMinFilter(stage, t->minFilter);
    RenderState_SetAddressU(stage, t->addressU);
    RenderState_SetAddressV(stage, t->addressV);
    // W is sent for every record, also when its owner has no third coordinate.
    RenderState_SetAddressW(stage, t->addressW);
    RenderState_SetBorderColor(stage, t->borderColor);
}

void StageSettings_SetLodBias(StageSettings *t, float bias)
{
    if (t) t->lodBias = bias;
}
// A result of 0 can mean a null record as well as a bias of 0.
float StageSettings_GetLodBias(const StageSettings *t) { return t ? t->lodBias : 0.0f; }
void StageSettings_SetFilter(StageSettings *t, uint32_t mag, uint32_t min, uint32_t mip)
{
    if (t) t->magFilter = mag, t->minFilter = min, t->mipFilter = mip;
}
void StageSettings_GetFilter(const StageSettings *t, uint32_t *mag, uint32_t *min, uint32_t *mip)
{
    if (!t) return;
    // Each output may be null, so a caller can ask for a single value.
    if (mag) *mag = t->magFilter;
    if (min) *min = t->minFilter;
    if (mip) *mip = t->mipFilter;
}
void StageSettings_SetColourOp(StageSettings *t, uint32_t a1, uint32_t a2, uint32_t op)
{
    if (t) t->colorArg1 = a1, t->colorArg2 = a2, t->colorOp = op;
}
void StageSettings_GetColourOp(const StageSettings *t, uint32_t *a1, uint32_t *a2, uint32_t *op)
{
    if (!t) return;
    if (a1) *a1 = t->colorArg1;
    if (a2) *a2 = t->colorArg2;
    if (op) *op = t->colorOp;
}
void StageSettings_SetAlphaOp(StageSettings *t, uint32_t a1, uint32_t a2, uint32_t op)
{
    if (t) t->alphaArg1 = a1, t->alphaArg2 = a2, t->alphaOp = op;
}
void StageSettings_GetAlphaOp(const StageSettings *t, uint32_t *a1, uint32_t *a2, uint32_t *op)
{
    if (!t) return;
    if (a1) *a1 = t->alphaArg1;
    if (a2) *a2 = t->alphaArg2;
    if (op) *op = t->alphaOp;
}
void StageSettings_SetAddressMode(StageSettings *t, uint32_t u, uint32_t v, uint32_t w)
{
    if (t) t->addressU = u, t->addressV = v, t->addressW = w;
}
void StageSettings_GetAddressMode(const StageSettings *t, uint32_t *u, uint32_t *v, uint32_t *w)
{
    if (!t) return;
    if (u) *u = t->addressU;
    if (v) *v = t->addressV;
    if (w) *w = t->addressW;
}
void StageSettings_SetBorderColour(StageSettings *t, uint32_t colour)
{
    // The colour is stored as given, without a conversion or a check.
    if (t) t->borderColor = colour;
}
uint32_t StageSettings_GetBorderColour(const StageSettings *t) { return t ? t->borderColor : 0; }
