// The per-stage settings a cube map or a volume texture carries (filters,
// colour and alpha operations, address modes, border colour), kept in one
// record that both embed, with the setters and getters they share. The
// setters ignore a null record; the getters leave their outputs alone then.
#pragma once
#include <cstdint>

struct StageSettings {
    float lodBias;
    uint32_t mipFilter, minFilter, magFilter;
    uint32_t colorArg1, colorArg2, colorOp;
    uint32_t alphaArg1, alphaArg2, alphaOp;
    uint32_t addressU, addressV, addressW; // cube maps use U and V only
    uint32_t borderColor;
};

// Linear filters, texture times current for colour and alpha, every address
// mode `address`, no bias, border colour 0.
void StageSettings_SetDefaults(StageSettings *settings, uint32_t address);
// Sets the settings on `stage` through the render-state cache (the volume
// texture's order: bias, alpha, colour, filters, U, V, W, border).
void StageSettings_Apply(const StageSettings *settings, int stage);

void StageSettings_SetLodBias(StageSettings *settings, float bias);
float StageSettings_GetLodBias(const StageSettings *settings);
void StageSettings_SetFilter(StageSettings *settings, uint32_t mag, uint32_t min, uint32_t mip);
void StageSettings_GetFilter(const StageSettings *settings, uint32_t *mag, uint32_t *min, uint32_t *mip);
void StageSettings_SetColourOp(StageSettings *settings, uint32_t arg1, uint32_t arg2, uint32_t op);
void StageSettings_GetColourOp(const StageSettings *settings, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
void StageSettings_SetAlphaOp(StageSettings *settings, uint32_t arg1, uint32_t arg2, uint32_t op);
void StageSettings_GetAlphaOp(const StageSettings *settings, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
void StageSettings_SetAddressMode(StageSettings *settings, uint32_t u, uint32_t v, uint32_t w);
void StageSettings_GetAddressMode(const StageSettings *settings, uint32_t *u, uint32_t *v, uint32_t *w);
void StageSettings_SetBorderColour(StageSettings *settings, uint32_t colour);
uint32_t StageSettings_GetBorderColour(const StageSettings *settings);
