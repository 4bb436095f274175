// The front end's player preview: two rows, each a footballer standing
// behind a screen's panels with its own camera, easing towards one of 22
// camera presets, and an idle animation chosen by the last preset. Screens
// choose the player, the kit and the preset, and draw the rows from their
// draw handler. Set up by the front end's start, torn down by its end and
// by a match launch.
#pragma once
#include <cstdint>

struct Man;

constexpr int FEPREVIEW_ROWS = 2;
constexpr int FEPREVIEW_PRESETS = 22;
constexpr int FEPREVIEW_PRESET_WORDS = 11;
constexpr float FEPREVIEW_EASING = 0.05f;
constexpr float FEPREVIEW_MODEL_SCALE = 1.8f;
// Front-end animations of the idles.
constexpr int FEPREVIEW_ANIM_IDLE = 43;
constexpr int FEPREVIEW_ANIM_IDLE_LOOK = 45;
constexpr int FEPREVIEW_ANIM_IDLE_END = 46;
// Play modes of a queued idle.
constexpr int FEPREVIEW_PLAY_RESTART = 1;
constexpr int FEPREVIEW_PLAY_QUEUED = 5;
constexpr int32_t FEPREVIEW_NO_PLAYER = -1;

// One preset: look-at, two angles, two screen offsets, distance, a word
// without effect on the camera and two flags.
struct FePreviewPreset {
    float lookAt[3];
    float angles[2];
    float offsets[2];
    float distance;
    float spare;
    float flags[2];
};

// A row's camera: current and target values and the easing factor.
struct FePreviewCamera {
    float lookAt[3], targetLookAt[3];
    float offsets[2], targetOffsets[2];
    float angles[2], targetAngles[2];
    float distance, targetDistance;
    float easing;
};

void FePreview_Init();
void FePreview_Shutdown();
// 1 between FePreview_Init and FePreview_Shutdown.
int FePreview_IsRunning();
// Default presets into the live table, one update of both rows, the
// editor's turn reset, and both rows' refresh flags set.
void FePreview_Reset();
// The row's footballer; null while none is built.
Man *FePreview_GetModel(int row);
// Builds the team's home kit on the footballer (nothing for null).
void FePreview_SetHomeKit(Man *man, int32_t team);
// Nothing when the id is already shown and the row's refresh flag is clear.
void FePreview_SetPlayer(int row, int32_t playerId);
int32_t FePreview_GetPlayer(int row);
// How many times the row took a new player (the appearance was rebuilt).
int FePreview_GetRebuildCount(int row);
// The preset's values become the row's targets with easing `easing`; with
// `ease` 0 the row jumps there. The preset becomes the module's last one.
void FePreview_SetCameraPreset(int row, int preset, int ease, float easing);
int FePreview_GetLastPreset();
const FePreviewCamera *FePreview_GetCamera(int row);
const FePreviewPreset *FePreview_GetPreset(int preset);
// One camera easing step of the row.
void FePreview_UpdateCamera(int row);
// The idle animation the row queues next (43, 45 or 46) and how many 43s
// remain in its cycle; picks the next one as a finished idle would.
int FePreview_NextIdle(int row);
// Draws the row: it is updated and its footballer drawn (nothing while
// drawing is disabled).
void FePreview_Draw(int row, int lit);

// ---- appearance looks ---------------------------------------------------------

constexpr int FEPREVIEW_HEAD_PARAMS = 40;
constexpr int FEPREVIEW_LOOKS = 9;
// Writes look `look` (0..8) into the four tint words of each of the six
// colour groups of the 40 head parameters; another look or null: nothing.
void FePreview_ApplyLook(int16_t *headParams, int look);

// ---- blinking -------------------------------------------------------------------

constexpr int FEPREVIEW_BLINK_WAIT = 50;    // frames before a blink may start
constexpr int FEPREVIEW_BLINK_CHANCE = 131; // a blink starts when rand() is at most this
constexpr int FEPREVIEW_BLINK_FRAMES = 20;
// One frame of the row's blink: its weight rises by 0.1 a frame to 1 at
// frame 10 of a blink and falls back to 0 at frame 20.
void FePreview_BlinkStep(int row);
float FePreview_GetBlinkWeight(int row);

// ---- switches, screen offsets and the camera override -------------------------

// The face composite's tint-layer pass (on from the start).
void FePreview_SetFaceLayerPass(int on);
int FePreview_GetFaceLayerPass();

constexpr float FEPREVIEW_OFFSET_RESET_X = -0.2f;
constexpr float FEPREVIEW_OFFSET_RESET_Y = 0.0f;
// Every row's current and target screen offsets.
void FePreview_SetScreenOffsets(float x, float y);
// Every row's screen offsets back to (-0.2, 0).
void FePreview_ResetScreenOffsets();

// A camera that replaces every row's preset camera while its flag is set.
struct FePreviewCameraOverride {
    float lookAt[3];
    float angles[2];
    float offsets[2];
    float distance;
    int flag;
};
void FePreview_SetCameraOverride(const FePreviewCameraOverride *values);
void FePreview_GetCameraOverride(FePreviewCameraOverride *out);
void FePreview_SetCameraOverrideFlag(int on);
int FePreview_GetCameraOverrideFlag();
