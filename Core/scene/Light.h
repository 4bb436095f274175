// Lights: a pool of directional, point and spot lights, an active list of at
// most eight and an ambient colour. Applying them sets the device lights and,
// for vertex shaders, the light registers from c7 (ambient) and c8 on, with
// positions and directions in the drawn object's own space. The active list
// empties after every presented frame.
#pragma once
#include "Core/math/MathFunctions.h"
#include <cstdint>

enum LightKind { LIGHT_FREE = 0, LIGHT_DIRECTIONAL = 1, LIGHT_POINT = 2, LIGHT_SPOT = 3 };

constexpr int LIGHT_MAX_ACTIVE = 8;

struct LightParams {
    int32_t tag;
    int32_t count; // lights in the pool (default 8)
};

struct LightRecord {
    uint32_t kind;
    Vector4 position;
    Vector4 direction;
    uint32_t colour; // ARGB
    float attenuation[3];
    float range;
    float outerAngle;
    float innerAngle;
};

struct LightStats {
    uint32_t poolSize;
    uint32_t created;
    uint32_t active;
    uint32_t activeByKind[3]; // directional, point, spot
    uint32_t pooledByKind[3];
};

int32_t Light_GetDefaults(LightParams *params);
// 0, or 1 when the pool cannot be allocated.
int Light_Init(LightParams *params);
void Light_DeInit();
int Light_IsInitialised();

// Null when the pool is full.
LightRecord *Light_CreateDirectional(const Vector4 *direction, uint32_t colour);
LightRecord *Light_CreatePoint(const Vector4 *position, uint32_t colour, float range, float a0, float a1, float a2);
LightRecord *Light_CreateSpot(const Vector4 *position, const Vector4 *direction, uint32_t colour, float range, float a0,
                              float a1, float a2, float innerAngle, float outerAngle);
void Light_Destroy(LightRecord *light);

// Appends to the active list: 0, or 1 when eight lights are active already.
int Light_Add(LightRecord *light);
void Light_Remove(LightRecord *light);
void Light_ClearAll();
int Light_GetActiveCount();
LightRecord *Light_GetActive(int index);
int Light_IsActive(const LightRecord *light);
void Light_GetKindCounts(int *directional, int *point, int *spot);
void Light_GetStats(LightStats *out);

void Light_SetAmbient(uint32_t colour);
uint32_t Light_GetAmbient();

uint32_t Light_GetKind(const LightRecord *light);
uint32_t Light_GetColour(const LightRecord *light);
void Light_SetColour(LightRecord *light, uint32_t colour);
void Light_GetPosition(const LightRecord *light, Vector4 *out);
void Light_SetPosition(LightRecord *light, const Vector4 *position);
void Light_GetDirection(const LightRecord *light, Vector4 *out);
void Light_SetDirection(LightRecord *light, const Vector4 *direction);
float Light_GetRange(const LightRecord *light);
void Light_SetRange(LightRecord *light, float range);
void Light_GetAttenuation(const LightRecord *light, float *a0, float *a1, float *a2);
void Light_SetAttenuation(LightRecord *light, float a0, float a1, float a2);
float Light_GetInnerAngle(const LightRecord *light);
void Light_SetInnerAngle(LightRecord *light, float radians);
float Light_GetOuterAngle(const LightRecord *light);
void Light_SetOuterAngle(LightRecord *light, float radians);

// Called in this order before each object (or once for objects sharing a matrix).
void Light_Apply(int skipConstants);
void Light_SetObjectMatrix(const Matrix *matrix, int scaled, int skipConstants);
// The end-of-frame step (also run from the system's frame hooks).
void Light_EndFrame();

inline uint32_t Light_ColourRed(uint32_t argb) { return argb >> 16 & 0xFF; }
inline uint32_t Light_ColourGreen(uint32_t argb) { return argb >> 8 & 0xFF; }
inline uint32_t Light_ColourBlue(uint32_t argb) { return argb & 0xFF; }
inline uint32_t Light_ColourAlpha(uint32_t argb) { return argb >> 24; }
inline Vector4 *Light_VectorAt(Vector4 *array, int index) { return array + index; }
