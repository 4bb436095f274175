// Lighting of the match: the stadium's light list (an INI text) becomes the
// real-time lights (one ambient colour, up to three directional lights: the
// sun and, at night, the floodlights) and a static list that is summed per
// vertex for geometry built once. Also the fog by time of day and weather,
// the per-object scaling of the directional lights, and the shadow helpers of
// the ball and the men (colour, planar matrix, shadow sources).
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct LightRecord;

// Capacities: static lights and model registrations.
struct LightingSetupParams {
    int32_t staticLights;
    int32_t registrations;
};

// Per-match set-up: the stadium number, weather, time of day and whether the
// light list's own "FOG" section is used.
struct LightingSetupInit {
    int32_t stadium;
    int32_t weather;
    int32_t timeOfDay;
    int32_t useListFog;
};

enum LightingKind {
    LIGHTING_AMBIENT = 0,
    LIGHTING_DIRECTIONAL = 1,
    LIGHTING_SPOT = 2,
    LIGHTING_POINT = 3,
    LIGHTING_FREE = 4,
};

// One light as the adders take it; each kind reads only its own fields
// (ambient: colour, magnitude; directional: + direction; point: position,
// range; spot: position, direction, spread, range).
struct LightingLight {
    int32_t kind;
    Vector4 position;  // w 1
    Vector4 direction; // w 0
    uint32_t colour;   // ARGB
    float magnitude;
    float spread;
    float range;
};

// Model registration kinds.
enum LightingModelKind {
    LIGHTING_MODEL_NODE_MODEL = 0,
    LIGHTING_MODEL_NODE = 1,
    LIGHTING_MODEL_MESH_CHAIN = 2,
    LIGHTING_MODEL_MESH = 3,
    LIGHTING_MODEL_VERTEX = 4,
    LIGHTING_MODEL_FREE = 5,
};

constexpr int LIGHTING_MAX_DIRECTIONAL = 3;
constexpr int LIGHTING_FLOODLIGHTS = 4;

// {2, 1}.
void LightingSetup_GetDefaults(LightingSetupParams *params);
// Engine start-up: takes the two pools (defaults when null) and starts the
// engine's light pool with the static-light count unless it runs already.
// 0; 1 when already started.
int LightingSetup_Startup(const LightingSetupParams *params);
// Engine shutdown: frees the static list and the registrations.
void LightingSetup_Shutdown();
int LightingSetup_IsStarted();

// The light-list text for the next init (kept by pointer).
void LightingSetup_SetSource(const char *text, uint32_t length);
// Reads the light list and sets the fog; null reads as all zeros. 0; 1 when
// the module was not started.
int LightingSetup_Init(const LightingSetupInit *init);
// Forgets the text and the ready flag; 0 when the init and deinit sections
// balance, 1 when not.
int LightingSetup_DeInit();
int LightingSetup_IsReady();

// 1 when the light was taken, 0 when refused (list full, a second real-time
// ambient, a fourth real-time directional, any real-time spot or point).
int LightingSetup_AddAmbient(uint32_t colour, float magnitude, int realTime);
int LightingSetup_AddDirectional(const LightingLight *light, int realTime);
int LightingSetup_AddSpot(const LightingLight *light, int realTime);
int LightingSetup_AddPoint(const LightingLight *light, int realTime);
// Static list slots: kind (LIGHTING_FREE for a free or bad index) and record.
int LightingSetup_GetStaticCount();
const LightingLight *LightingSetup_GetStatic(int index);

// 1 taken, 0 full. `fixedNormal` (may be null) replaces every vertex normal.
int LightingSetup_RegisterModel(void *object, int kind, const Vector4 *fixedNormal);
int LightingSetup_RegisterNodeModel(void *model, const Vector4 *fixedNormal);
int LightingSetup_RegisterNode(void *node, const Vector4 *fixedNormal);
int LightingSetup_RegisterMeshChain(void *model, const Vector4 *fixedNormal);
int LightingSetup_RegisterMesh(void *mesh, const Vector4 *fixedNormal);
int LightingSetup_RegisterVertex(void *vertex, const Vector4 *fixedNormal);
int LightingSetup_GetRegistrationCount();
// The per-vertex pass over the registrations; the vertex access of this
// platform reads and writes nothing, so stored colours stay as they are.
void LightingSetup_LightModels();
int LightingSetup_IsLit();

// The sums of the static lights at a point with that normal (not capped).
void LightingSetup_ComputeLight(uint32_t *outR, uint32_t *outG, uint32_t *outB, const Vector4 *position,
                                const Vector4 *normal);

// Empties both lists, releases the real-time directional lights (their base
// colours become 0xFF000000), forgets the ambient light and the lit flag.
void LightingSetup_Clear();

// Fog: stores it and sets the linear fog table mode.
void LightingSetup_SetFog(float nearDistance, float farDistance, uint32_t colour);
void LightingSetup_GetFog(float *nearDistance, float *farDistance, uint32_t *colour);
// Per frame: the fog render states, then the lights.
void LightingSetup_ApplyFrame();
// Clears the engine's active lights, sets its ambient colour and activates
// every real-time directional light.
void LightingSetup_ApplyLights();

// Scale the sun (first directional light) or the first three by an
// intensity 0..1 from their base colours. `object` is the drawn object.
void LightingSetup_SetSunIntensity(void *object, float intensity);
void LightingSetup_SetFloodIntensity(void *object, float intensity);

// 0 when there is no real-time directional light.
int LightingSetup_GetSunDirection(Vector4 *out);
int LightingSetup_GetSunColour(uint32_t *outColour, float *outMagnitude);
// The real-time ambient colour (0xFFC0C0C0 and 1.0 when none).
uint32_t LightingSetup_GetAmbient(float *outMagnitude);
int LightingSetup_GetDirectionalCount();
LightRecord *LightingSetup_GetDirectional(int index);
// The stored colour times magnitude of a real-time directional light; 0 for a bad index.
uint32_t LightingSetup_GetDirectionalBaseColour(int index);

// From the effect settings: 0 while those are not ready.
int LightingSetup_IsFloodlit();
int LightingSetup_GetWeatherIndex();

// Shadow helpers.
uint32_t LightingSetup_GetShadowColour(const Vector4 *position);
uint32_t LightingSetup_GetShadowColourFor(float intensity);
void LightingSetup_BuildShadowMatrix(Matrix *out, const Vector4 *direction);
void LightingSetup_BuildShadowMatrices();
void LightingSetup_GetShadowSource(Vector4 *out);
// Index 0..3; others give the first.
void LightingSetup_GetFloodlightPosition(Vector4 *out, int index);
// The unit direction floodlight 0..3 shines in: from its position toward the
// pitch centre (others give the first).
void LightingSetup_GetFloodlightDir(Vector4 *out, int index);
// 1 with the player light colour (ARGB) and intensity when the lighting
// defines one; the light lists define none, so 0.
int LightingSetup_GetPlayerLight(uint32_t *outColour, float *outIntensity);
// The front-end player preview's lighting: the lights in force are kept.
void LightingSetup_ApplyPreview();

// Colour byte helpers: the word with one byte replaced.
uint32_t LightingSetup_SetRed(uint32_t colour, uint32_t value);
uint32_t LightingSetup_SetGreen(uint32_t colour, uint32_t value);
uint32_t LightingSetup_SetBlue(uint32_t colour, uint32_t value);
uint32_t LightingSetup_SetAlpha(uint32_t colour, uint32_t value);
