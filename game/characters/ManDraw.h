// Drawing the men: each frame every visible Man is tested against the
// camera, given a level of detail (0 near, 1 middle, 2 far) held to a budget
// of six men at level 0 and six at level 1, and placed in the world with his
// pose; then the planar shadows (one light, or four floodlights with blobs
// far away) go down under a stencil so a pixel darkens once, and the men are
// drawn, eyes at level 0. Also the front-end preview of one man with its
// soft capsule shadow, the level-of-detail and specular debug items, and
// the venue's shadow parameters.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Man;

// The front end's preview row, installed by the program at start-up so that
// this module never includes front-end code. With none installed the row
// asks nothing.
struct ManPreviewHooks {
    void (*prepareRow)(int row);   // the row's own set-up before the head is drawn
    int (*hairPass)(int row);      // nonzero: draw the hair again by itself
};
void ManDraw_SetPreviewHooks(const ManPreviewHooks *hooks);

// The environment's lighting and the cutscenes sit above the characters: the
// game installs them at start-up. With none installed no cutscene plays,
// there is no sun, floodlight, player light or shadow map, and the shadow
// matrix is the identity.
struct ManDrawHooks {
    int (*cutscenePlaying)();
    // Whether the playing cutscene stages the Man, and his place in it.
    int (*cutsceneHasMan)(const Man *man);
    void (*cutsceneManPosition)(const Man *man, Vector4 *out);
    // The projection onto the ground along a light's direction.
    void (*buildShadowMatrix)(Matrix *out, const Vector4 *direction);
    uint32_t (*shadowColour)(const Vector4 *position);
    int (*floodlit)();
    int floodlightCount;
    void (*floodlightDir)(Vector4 *out, int index);
    int (*sunDirection)(Vector4 *out);
    int (*playerLight)(uint32_t *outColour, float *outIntensity);
    void (*applyPreviewLighting)();
    // The shadow map's darkness at a place (0 lit) and an object's light.
    float (*sampleShadowMap)(const Vector4 *position);
    void (*applyObjectLight)(void *object, float intensity);
    int (*shadowDetail)();
    int (*playerShadowOn)();
    void (*lightingIndices)(int32_t *a, int32_t *b);
};
void ManDraw_SetHooks(const ManDrawHooks *hooks);

// Start-up and shutdown of the drawing's debug items (level-of-detail tool
// and specular power), called by Man_Init and Man_ShutDown.
void ManDraw_Init();
void ManDraw_ShutDown();
// At every load: the shadow vector back to zero.
void ManDraw_ResetShadowVector();

// Level thresholds on the scaled squared distance, and the budgets.
constexpr float MAN_LOD_NEAR = 25.0f;
constexpr float MAN_LOD_MIDDLE = 100.0f;
constexpr int MAN_LOD_BUDGET = 6;

// In-view flag, level and scaled squared distance (returned; -1 out of
// view) of one Man against the current camera at C with field of view fov.
float Man_UpdateVisibility(Man *man, const Vector4 *cameraPosition, float fov);
// Shadow-in-view flag: his box cast on the ground by the light (or any of
// the four floodlights) against the current camera.
void Man_UpdateShadowVisibility(Man *man);
// Visibility and level of every visible Man, the budget, the counters, the
// world matrices and skeleton poses; sets the frame flag.
void Man_UpdateAllDetail();
int Man_IsFramePlaced();

struct ManDetailCounters {
    int32_t updated;          // running total
    int32_t atLevel[3];
    int32_t inViewAtLevel[3];
};
void Man_GetDetailCounters(ManDetailCounters *out);
// The budget switch (1 at start).
void Man_SetBudgetSwitch(int on);

// Bodies (with heads and hair) at their levels, then eyes of level-0 men.
void Man_DrawAll();
void Man_DrawShadows();
void Man_DrawFloodlightShadows();
// The body-only pass: the level-0 body of each drawn man.
void Man_DrawBodies();
// One Man for the front-end preview row.
void Man_DrawPreview(int row, Man *man);
// The player light colour the lighting gives the men (x the specular setting
// and the factor); (0, 0, 0, 1) without one.
void Man_SetPlayerLight(float factor);
void Man_GetPlayerLight(Vector4 *out);
// Hair texture and third texture into the hair model's first skin.
void Man_ApplyHairTextures(Man *man);
// Bone-to-parent lines of his skeleton (debug).
void Man_DrawSkeleton(Man *man);

// Level-of-detail tool: -1 automatic, 0, 1, 2.
const char *Man_LodToolText();
void Man_LodToolNext();
void Man_LodToolPrevious();
int Man_GetLodOverride();

// The soft preview shadow: flat capsules on the ground between bones.
struct ManCapsuleRow {
    int32_t enabled;
    float halfWidths[4]; // inner, outer at the first bone; inner, outer at the second
    int32_t bones[4];    // -1 none; [1] and [2] are the segment's bones
};
constexpr int MAN_CAPSULE_ROWS = 14;
constexpr int MAN_CAPSULE_SEGMENTS = 10;
const ManCapsuleRow *Man_GetCapsuleRows();
void Man_DrawCapsuleShadow(Man *man, const Vector4 *lightDirection);
// The capsules of his enabled rows into the buffer without drawing them;
// the number built.
int Man_BuildCapsuleShadow(Man *man, const Vector4 *lightDirection);

// Once per rendered frame: the shadow pass under the stencil, the venue's
// shadow parameters, then every man.
void Man_RenderAll();
// The shadow pass alone (with its stencil and depth states).
void Man_RenderShadows();

struct ManShadowParams {
    Vector4 vector;
    int32_t force;
    int32_t alpha;   // of the venue row
    uint32_t colour; // top byte the shadow alpha of this frame
};
void Man_GetShadowParams(ManShadowParams *out);

// 700 for mode 0 and any other but 1; mode 1 by the lighting indices.
void Man_SetSpecularPower(int mode);
// Debug buttons: 10 down and up, held to 0..1000.
void Man_SpecularDown();
void Man_SpecularUp();
int Man_GetSpecularPower();
float Man_GetSpecularFactor();
