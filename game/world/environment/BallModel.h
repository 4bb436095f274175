// The match ball's model: a node model oriented by the ball's rotation,
// drawn slightly larger the farther it is from the camera, its palettised
// texture faded toward white in steps with distance, lit by the
// environment's light pick, with planar shadows (the sun's by day, one per
// floodlight at night). The front-end player preview draws the same model.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

// The set-up record (seven words).
struct BallModelParams {
    int32_t design;       // offset of the ball texture entry
    int32_t kind;         // 0 the standard ball, others the alternative
    int32_t drawBall;
    int32_t drawShadows;
    int32_t spare;
    int32_t spareFlag;
    float renderSize;
};
static_assert(sizeof(BallModelParams) == 7 * 4, "the ball's set-up record is seven words");

// Archive entries of "objects\football\fb_kit.big".
enum BallModelEntry {
    BALLMODEL_ENTRY_SHADOW_MODEL = 0,
    BALLMODEL_ENTRY_SHADOW_TEXTURE = 1,
    BALLMODEL_ENTRY_STANDARD_MODEL = 2,
    BALLMODEL_ENTRY_STANDARD_TEXTURE = 3, // + design
    BALLMODEL_ENTRY_ALTERNATIVE_MODEL = 9,
    BALLMODEL_ENTRY_ALTERNATIVE_TEXTURE = 10, // + design
};
enum BallModelKind { BALLMODEL_KIND_STANDARD = 0 };
constexpr int BALLMODEL_MAX_BALL_TEXTURES = 3;
constexpr int BALLMODEL_FADE_STEPS = 5;
constexpr int BALLMODEL_FLOODLIGHTS = 4;
// Camera presets that draw the ball at the "Ball Render Size".
constexpr int BALLMODEL_BIG_BALL_PRESET_A = 14;
constexpr int BALLMODEL_BIG_BALL_PRESET_B = 29;

// Tuning values.
constexpr float BALLMODEL_SCALE_START = 10.0f;
constexpr float BALLMODEL_SCALE_RANGE = 50.0f;
constexpr float BALLMODEL_SCALE_GAIN = 0.1f;
constexpr float BALLMODEL_FADE_START = 1.0f;
constexpr float BALLMODEL_FADE_RANGE = 40.0f;
constexpr float BALLMODEL_FADE_STRENGTH = 0.5f;
constexpr uint32_t BALLMODEL_FADE_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t BALLMODEL_BALL_BLEND_FACTOR = 0xFF000000u;
constexpr uint32_t BALLMODEL_SHADOW_STENCIL_REF = 2;

// 0 with the defaults {0, 0, 1, 1, 0, 1, 1.0}; 3 for a null record.
int BallModel_GetDefaultParams(BallModelParams *params);
// Loads with a copy of the record (null: the defaults); 0. An archive
// without the entries the ball needs leaves the ball undrawn (reported); a
// design whose texture entry runs past the kind's textures takes design 0.
int BallModel_Load(const BallModelParams *params = nullptr);
void BallModel_Unload();
int BallModel_IsLoaded();

// The position record's first vector is the position.
void BallModel_SetPosition(const Vector4 *position);
void BallModel_SetMatrix(const Matrix *matrix);
void BallModel_GetPosition(Vector4 *out);

void BallModel_Update();
void BallModel_RenderShadows();
void BallModel_Render();

// The radius (half the model's extent; the simulation's ball radius before
// a model is loaded), times the render size in force when scaled is set.
void BallModel_GetRadius(float *outRadius, int scaled);

// Word 0 of the parameters in force: the design the next match loads.
void BallModel_SetDesign(int design);
int BallModel_GetDesign();

// The front-end preview: update then draw without the light pick; the
// ball's place in the current viewport; the model.
void BallModel_RenderPreview();
void BallModel_TrackScreenPosition();
struct NodeModelRecord;
NodeModelRecord *BallModel_GetModel();
void BallModel_GetScreenPosition(Vector4 *out);

// What the update worked out and the tests read.
// Scale for a camera distance (1 during a cutscene).
float BallModel_ScaleForDistance(float distance, int cutscene);
// Fade step 0..4 for a camera distance (0 during a cutscene).
int BallModel_FadeStepForDistance(float distance, int cutscene);
// Channel c moved toward `target` by weight, truncated.
uint32_t BallModel_FadeColour(uint32_t colour, uint32_t target, float weight);
float BallModel_GetScale();
int BallModel_GetFadeStep();
float BallModel_GetRenderSize();
const BallModelParams *BallModel_GetParams();
int BallModel_GetTextureCount(); // the shadow texture and the ball's
struct TextureRecord;
TextureRecord *BallModel_GetTexture(int index);
// The fade palette's colours (index 0..2 of the ball textures, step 0..4).
const uint32_t *BallModel_GetFadeColours(int texture, int step);
// Shadows drawn by the last RenderShadows.
int BallModel_GetShadowsDrawn();
NodeModelRecord *BallModel_GetShadowModel();
