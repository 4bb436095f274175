// Render-target cube textures with a viewport for drawing each of the six
// faces, and normalisation cubes. Each cube carries the per-stage settings
// that material drawing reads through the getters.
#pragma once
#include "Core/graphics/StageSettings.h"
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct ViewportRecord;
struct CameraRecord;

struct CubeMapParams {
    int32_t tag;
    int32_t count; // pool size (default 8)
};

struct CubeMapRecord {
    CubeMapRecord *next;
    GpuTexture *texture; // render target, default pool
    uint32_t format;
    uint32_t depthFormat; // D16
    CameraRecord *camera; // the camera that draws the faces, once cameras exist
    CameraRecord *savedCamera;
    ViewportRecord *savedViewport;
    float matrix[16]; // places the cube; its translation row is the camera position
    ViewportRecord *viewport;
    uint32_t size;
    uint32_t levels;
    uint32_t tint;
    StageSettings stage; // clamped addressing at creation
    float fieldOfView, nearClip, farClip;
    float faceMatrix[16]; // the camera matrix of the face last begun
};

int32_t CubeMap_GetDefaults(CubeMapParams *params);
// 0 on success, 1 when the pool cannot be allocated.
int CubeMap_Init(CubeMapParams *params);
void CubeMap_DeInit();
int CubeMap_IsInitialised();

// Null when the pool is full or the device refuses the texture.
CubeMapRecord *CubeMap_Create(uint32_t size, uint32_t format, uint32_t levels);
// Levels 0: floor(log2(size)) + 1. Each texel holds the unit direction through it.
CubeMapRecord *CubeMap_CreateNormalisationCube(uint32_t size, uint32_t format, uint32_t levels);
void CubeMap_Destroy(CubeMapRecord *cube);
// Faces 0..5: +X, -X, +Y, -Y, +Z, -Z. Face 0 saves the current viewport;
// ending face 5 brings it back.
void CubeMap_BeginFace(CubeMapRecord *cube, int face);
void CubeMap_EndFace(CubeMapRecord *cube, int face);
void CubeMap_SetMatrix(CubeMapRecord *cube, const float *matrix);
const float *CubeMap_GetMatrix(const CubeMapRecord *cube);
void CubeMap_SetCameraRange(CubeMapRecord *cube, float fieldOfView, float nearClip, float farClip);
void CubeMap_GetCameraRange(const CubeMapRecord *cube, float *fieldOfView, float *nearClip, float *farClip);

void CubeMap_SetTint(CubeMapRecord *cube, uint32_t tint);
uint32_t CubeMap_GetTint(const CubeMapRecord *cube);
void CubeMap_SetLodBias(CubeMapRecord *cube, float bias);
float CubeMap_GetLodBias(const CubeMapRecord *cube);
void CubeMap_SetFilter(CubeMapRecord *cube, uint32_t mag, uint32_t min, uint32_t mip);
void CubeMap_GetFilter(const CubeMapRecord *cube, uint32_t *mag, uint32_t *min, uint32_t *mip);
void CubeMap_SetColourOp(CubeMapRecord *cube, uint32_t arg1, uint32_t arg2, uint32_t op);
void CubeMap_GetColourOp(const CubeMapRecord *cube, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
void CubeMap_SetAlphaOp(CubeMapRecord *cube, uint32_t arg1, uint32_t arg2, uint32_t op);
void CubeMap_GetAlphaOp(const CubeMapRecord *cube, uint32_t *arg1, uint32_t *arg2, uint32_t *op);
void CubeMap_SetAddressMode(CubeMapRecord *cube, uint32_t u, uint32_t v);
void CubeMap_GetAddressMode(const CubeMapRecord *cube, uint32_t *u, uint32_t *v);
void CubeMap_SetBorderColour(CubeMapRecord *cube, uint32_t colour);
uint32_t CubeMap_GetBorderColour(const CubeMapRecord *cube);
ViewportRecord *CubeMap_GetViewport(CubeMapRecord *cube);
CameraRecord *CubeMap_GetCamera(CubeMapRecord *cube);
GpuTexture *CubeMap_GetDeviceTexture(CubeMapRecord *cube);
uint32_t CubeMap_PackColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
