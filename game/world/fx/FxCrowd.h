// The crowd's effects: confetti and toilet rolls (a paper streamer trailing
// each roll) thrown from the stands, and flash photographs. The places come
// from the stadium's crowd-effect model (a relocatable node-model blob),
// which also gives the floodlight lamps of the effect lights. Also holds the
// animated sheets, a grid effect the match creates none of.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/world/fx/FxParticles.h"

struct NodeModelRecord;
struct TextureRecord;

constexpr int FXCROWD_MIN_GROUPS = 3;
constexpr int FXCROWD_MAX_GROUPS = 64;
constexpr int FXCROWD_MAX_POINTS = 32;
constexpr int FXCROWD_FLASHES = 16;
constexpr int FXCROWD_STREAMERS = 8;
constexpr int FXCROWD_TAIL = 16;
constexpr uint32_t FXCROWD_NODE_TYPE_MASK = 0x3F;
constexpr uint32_t FXCROWD_GROUP_NODE_TYPE = 16;
constexpr uint32_t FXCROWD_POINT_MATERIAL = 16;
constexpr int FXCROWD_SUBTYPE_SHIFT = 27;
constexpr uint32_t FXCROWD_SUBTYPE_MASK = 7;
constexpr uint32_t FXCROWD_MATERIAL_FLAG = 1u << 30;
constexpr float FXCROWD_MS_PER_SECOND = 1000.0f;
constexpr float FXCROWD_FLASH_RATE_FACTOR = 4.0f;
constexpr int FXCROWD_FLASH_ALPHA_CAP = 255;
constexpr float FXCROWD_NEAR_DISTANCE_SQ = 5625.0f; // 75 m
constexpr uint32_t FXCROWD_BURST_CHANCE = 40;
constexpr uint32_t FXCROWD_BURST_RANGE = 20000;
constexpr int FXCROWD_BURST = 200;
constexpr uint32_t FXCROWD_PAPER_COLOUR = 0xFFC0C0C0;
constexpr uint32_t FXCROWD_FLASH_COLOUR = 0xFFF0F0F0;
constexpr uint32_t FXCROWD_CLEAR_COLOUR = 0xFFF0F0F0;
constexpr float FXCROWD_MIN_FRAME_MS = 1.0f;

enum FxCrowdSubtype { FXCROWD_CONFETTI_POINTS = 0, FXCROWD_STREAMER_POINTS = 1 };

struct FxCrowdGroup {
    Vector4 boxMin, boxMax;
    int32_t confettiCount;
    Vector4 confetti[FXCROWD_MAX_POINTS];
    uint32_t confettiColour[FXCROWD_MAX_POINTS];
    int32_t streamerCount;
    Vector4 streamer[FXCROWD_MAX_POINTS];
    int32_t visible;
    uint32_t materialFlag;
};

struct FxFlashSlot {
    int16_t age; // ms; -1 free
    float x, y, z;
};

struct FxStreamer {
    Vector4 tail[FXCROWD_TAIL];
    int32_t head;
    uint32_t colour;
    int32_t inUse;
};

struct FxCrowdTuning {
    int32_t renderCrowdFx;
    int32_t drawDebugVerts;
    int32_t drawCrowd;
    int32_t renderFlashes;
    float flashAlpha;
    int16_t flashDurationMs;
    int16_t flashTexture;
    float flashSize;
};

void FxCrowd_Init();
void FxCrowd_DeInit();
void FxCrowd_Update();
void FxCrowd_Render();
void FxCrowd_RenderFlashes();
void FxCrowd_ResetFlashes();
void FxCrowd_SetStadiumView(int flag);
int FxCrowd_GetStadiumView();
// The crowd-effect model blob (entry 3 of the set-up condition pack), kept
// by address until the next init reads it (then forgotten: the pack is
// short-lived).
void FxCrowd_SetCrowdModel(const void *data, uint32_t length);
// A byte of the model at the cursor, moving the cursor by step; 0 past its end.
uint8_t FxCrowd_ReadDataByte(int step);
void FxCrowd_SetFlashesOn(int flag);

// Builds the group table (and the lamps of the effect lights) from a model
// blob; the number of groups. Outside data: every count and offset is
// checked, a damaged blob yields the zeroed single group.
int FxCrowd_ExtractCrowdData(const void *data, uint32_t length);
// The same from a node model already read.
int FxCrowd_ExtractFromModel(NodeModelRecord *model);
void FxCrowd_ClearGroups();
void FxCrowd_InitFlashQuads();
void FxCrowd_ResizeFlashQuads();

// Particle operations of the confetti and toilet-roll systems.
void FxCrowd_SpawnConfetti(FxParticleSystem *system, FxParticle *particle);
void FxCrowd_SpawnStreamer(FxParticleSystem *system, FxParticle *particle);
void FxCrowd_KillStreamer(FxParticleSystem *system, FxParticle *particle);
void FxCrowd_RenderStreamer(FxParticleSystem *system, FxParticle *particle);
void FxCrowd_UpdateStreamer(FxParticleSystem *system, FxParticle *particle, float dt);

// The two templates.
const FxParticleTemplate *FxCrowd_GetConfettiTemplate();
const FxParticleTemplate *FxCrowd_GetToiletRollTemplate();

// State for the layer's checks.
int FxCrowd_GetGroupCount();
const FxCrowdGroup *FxCrowd_GetGroup(int index);
int FxCrowd_GetLiveFlashes();
const FxFlashSlot *FxCrowd_GetFlash(int index);
uint32_t FxCrowd_GetFlashAlpha(int index);
int FxCrowd_GetFlashInterval();
int FxCrowd_GetVisibleGroups();
FxParticleSystem *FxCrowd_GetConfetti();
FxParticleSystem *FxCrowd_GetToiletRolls();
FxCrowdTuning *FxCrowd_GetTuning();
const FxStreamer *FxCrowd_GetStreamer(int index);
int FxCrowd_GetCursor();
int FxCrowd_GetUpdatesOn();
// The flash interval N for a frame time and rate: trunc(1000 / ms / rate),
// with the frame time at least 1 ms and the interval at least 1.
int FxCrowd_FlashInterval(float frameMs, float flashRate, int groupCount);

// ---- animated sheets ------------------------------------------------------
struct FxSheet {
    int32_t *drawFlag;
    TextureRecord *texture;
    float phaseMs;
    Vector4 *positions;
    Vector4 *base;
    uint32_t *colours;
};

struct FxSheetSet {
    int32_t draw;
    int32_t showColours;
    int32_t count;
    int32_t columns, rows;
    int16_t cycleMs;
    int32_t waveType;
    float scale[3];
    float frequency[3];
    TextureRecord *texture;
    FxSheet *sheets;
};

// Null for a grid above 255 in either direction, or no sheets.
FxSheetSet *FxCrowd_CreateSheets(int count, int columns, int rows, int cycleMs, int waveType, const float scale[3],
                                 const float frequency[3]);
void FxCrowd_FreeSheets(FxSheetSet *set);
void FxCrowd_ResetSheets(FxSheetSet *set);
void FxCrowd_BuildSheet(FxSheetSet *set, int sheet, const Vector4 edgeA[2], const Vector4 edgeB[2],
                        const uint32_t corners[4]);
void FxCrowd_SetSheetPositions(FxSheetSet *set, int sheet, const Vector4 *positions);
void FxCrowd_UpdateSheets(FxSheetSet *set);
void FxCrowd_DeformSheet(FxSheetSet *set, int sheet);
void FxCrowd_RenderSheets(FxSheetSet *set);
