// 3D textures made from CPU copies of their levels, uploaded the next time
// the texture is set, with the same per-stage settings as 2D textures.
#pragma once
#include "Core/graphics/StageSettings.h"
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct PaletteRecord;

struct VolumeTextureParams {
    int32_t tag;
    int32_t count; // pool size (default 8)
};

enum { VOLUME_MAX_LEVELS = 4 };

struct VolumeTextureRecord {
    VolumeTextureRecord *next;
    uint32_t width, height, depth;
    uint32_t format; // A8R8G8B8, X8R8G8B8 (4 bytes), 16-bit (2 bytes), P8 (1 byte); others keep no copies
    GpuTexture *texture;
    PaletteRecord *currentPalette;
    PaletteRecord *palette;
    int32_t lastStage;
    uint32_t levelCount;
    void *levelData[VOLUME_MAX_LEVELS];
    uint32_t flags; // 0x01 keep the copies after upload; 0x100 no copies
    int32_t dirty;
    StageSettings stage; // border addressing at creation
};

int32_t VolumeTexture_GetDefaults(VolumeTextureParams *params);
// 0 on success, 1 when the pool cannot be allocated.
int VolumeTexture_Init(VolumeTextureParams *params);
void VolumeTexture_DeInit();
int VolumeTexture_IsInitialised();

// Levels above 4 become 4. Null when the device does not take the format for
// volume textures, the pool or arena is full, or the device refuses it.
VolumeTextureRecord *VolumeTexture_Create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                          uint32_t format, uint32_t flags);
void VolumeTexture_Destroy(VolumeTextureRecord *volume);
// Applies the settings, uploads when dirty and binds the texture on the stage.
void VolumeTexture_Set(VolumeTextureRecord *volume, int stage);
void VolumeTexture_Upload(VolumeTextureRecord *volume);
void VolumeTexture_SetDirty(VolumeTextureRecord *volume);
void VolumeTexture_FreeLevelData(VolumeTextureRecord *volume);
// Attaches a palette with a reference; returns the old one (released).
PaletteRecord *VolumeTexture_SetPalette(VolumeTextureRecord *volume, PaletteRecord *palette);
int VolumeTexture_IsFormatSupported(uint32_t format);

void VolumeTexture_SetLodBias(VolumeTextureRecord *volume, float bias);
float VolumeTexture_GetLodBias(const VolumeTextureRecord *volume);
void VolumeTexture_SetFilter(VolumeTextureRecord *volume, uint32_t mag, uint32_t min, uint32_t mip);
void VolumeTexture_GetFilter(const VolumeTextureRecord *volume, uint32_t *mag, uint32_t *min, uint32_t *mip);
void VolumeTexture_SetColourOp(VolumeTextureRecord *volume, uint32_t arg1, uint32_t arg2, uint32_t op);
void VolumeTexture_GetColourOp(const VolumeTextureRecord *volume, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
void VolumeTexture_SetAlphaOp(VolumeTextureRecord *volume, uint32_t arg1, uint32_t arg2, uint32_t op);
void VolumeTexture_GetAlphaOp(const VolumeTextureRecord *volume, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
void VolumeTexture_SetAddressMode(VolumeTextureRecord *volume, uint32_t u, uint32_t v, uint32_t w);
void VolumeTexture_GetAddressMode(const VolumeTextureRecord *volume, uint32_t *u, uint32_t *v, uint32_t *w);
void VolumeTexture_SetBorderColour(VolumeTextureRecord *volume, uint32_t colour);
uint32_t VolumeTexture_GetBorderColour(const VolumeTextureRecord *volume);

uint32_t VolumeTexture_GetWidth(const VolumeTextureRecord *volume);
uint32_t VolumeTexture_GetHeight(const VolumeTextureRecord *volume);
uint32_t VolumeTexture_GetLevelCount(const VolumeTextureRecord *volume);
uint32_t VolumeTexture_GetFlags(const VolumeTextureRecord *volume);
void *VolumeTexture_GetLevelData(VolumeTextureRecord *volume, int level);
GpuTexture *VolumeTexture_GetDeviceTexture(VolumeTextureRecord *volume);
PaletteRecord *VolumeTexture_GetPalette(VolumeTextureRecord *volume);
