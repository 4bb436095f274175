// Floodlight coronas: the lamps of the stadium's light banks (found in the
// light nodes of the crowd-effect model) show a bright corona when they face
// the camera. Drawn in three steps: a stencil mask of the lamps' visible
// cores, a glow added only where the mask is set, and an additive corona per
// lamp.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct TextureRecord;

// Light nodes have types 6 to 12; a group's kind is the type less 5.
constexpr int FXLIGHTS_FIRST_NODE_TYPE = 6;
constexpr int FXLIGHTS_LAST_NODE_TYPE = 12;
constexpr int FXLIGHTS_KIND_BASE = 5;
constexpr float FXLIGHTS_MASK_SIZE = 40.0f;
constexpr float FXLIGHTS_MIN_SPACING = 0.02f;
constexpr float FXLIGHTS_RECT_SIZE = 16.0f;
constexpr float FXLIGHTS_MIN_MARGIN = 8.0f;
// Stencil write mask held between the mask and the glow.
constexpr uint32_t FXLIGHTS_HELD_WRITE_MASK = 0xFFFFFFFEu;
constexpr uint32_t FXLIGHTS_MARKER_FLAG = 0x40000;
constexpr int FXLIGHTS_MAX_GROUPS = 64;
constexpr int FXLIGHTS_MAX_LAMPS = 1024;

struct FxLamp {
    float x, y, z;
    uint32_t colour;
    float sizeA, sizeB;
    int32_t visible;
    uint32_t alpha;
};

struct FxLightGroup {
    int32_t kind;
    int32_t lampCount;
    int32_t hasDirection;
    Vector4 direction;
    FxLamp *lamps;
};

struct FxLightsTuning {
    int32_t drawLights;
    float sizeMax;
    int32_t scaleFromPosition;
    int32_t scaleFromDirection;
    float directionMinimum;
};

void FxLights_Init();
void FxLights_DeInit();
int FxLights_IsInitialised();
void FxLights_BuildQuads();
void FxLights_RenderCoronas();
void FxLights_RenderMask();
void FxLights_RenderGlow();
// The group table's slot (filled by the crowd-data extract).
FxLightGroup **FxLights_GetRecordsSlot();
// Sets the group count and allocates the buffers when no groups exist yet.
void FxLights_AllocBuffers(int count);
// Adds one group built from lamps (positions, colours and texture
// coordinates u, v per lamp) and optional direction markers; the lamps are
// thinned and sized as the light nodes' lamps are. 0, or 1 when the group
// yields no lamps or the table is full.
int FxLights_AddGroup(int nodeType, const Vector4 *positions, const uint32_t *colours, const float *u,
                      const float *v, int lampCount, const Vector4 *markers, int markerCount);

int FxLights_GetGroupCount();
const FxLightGroup *FxLights_GetGroup(int index);
int FxLights_GetVisibleCount();
int FxLights_GetCapacity();
FxLightsTuning *FxLights_GetTuning();
// Effect texture of a corona by group kind.
int FxLights_CoronaTexture(int kind);
