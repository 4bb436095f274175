// The front end's player preview: two rows, each a footballer standing
// behind a screen's panels with its own camera, easing towards one of 22
// camera presets, and an idle animation chosen by the last preset. Screens
// choose the player, the kit and the preset, and draw the rows from their
// draw handler. Set up by the front end's start, torn down by its end and
// by a match launch.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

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
// The row takes the look of a custom player's record (skin, hair, tints,
// face values, body, kit name and number) and rebuilds its face; the row's
// player stays as it was.
void FePreview_SetCustomLook(int row, const uint8_t *record);
// The face setting (morph choices and sliders) the row's head is built with;
// null for a row out of range.
const struct FaceSetting *FePreview_GetFaceSetting(int row);
// How many times the row took a new player (the appearance was rebuilt).
int FePreview_GetRebuildCount(int row);
// The preset's values become the row's targets with easing `easing`; with
// `ease` 0 the row jumps there. The preset becomes the module's last one.
void FePreview_SetCameraPreset(int row, int preset, int ease, float easing);
int FePreview_GetLastPreset();
const FePreviewCamera *FePreview_GetCamera(int row);
struct CameraRecord;
// The row's scene camera (null while the preview is not running).
CameraRecord *FePreview_GetCameraRecord(int row);
const FePreviewPreset *FePreview_GetPreset(int preset);
// One camera easing step of the row.
void FePreview_UpdateCamera(int row);
// The idle animation the row queues next (43, 45 or 46) and how many 43s
// remain in its cycle; picks the next one as a finished idle would.
int FePreview_NextIdle(int row);
// Draws the row (nothing while drawing is disabled): the footballer's
// animation, the ball on its track, the camera's easing and the next idle;
// then the camera placed and selected, the shadow (lit 1, camera above the
// ground), the lights, the footballer and the ball under a less-or-equal
// depth test. The camera and depth states in force before are put back.
void FePreview_Draw(int row, int lit);

// ---- lights ------------------------------------------------------------------------

constexpr uint32_t FEPREVIEW_AMBIENT = 0xFF3E3E3Eu;
constexpr int FEPREVIEW_LIGHTS = 3;
constexpr float FEPREVIEW_FOG_START = 140000.0f;
constexpr float FEPREVIEW_FOG_END = 150000.0f;
constexpr uint32_t FEPREVIEW_FOG_COLOUR = 0xFF000000u;
struct FePreviewLights {
    uint32_t ambient;
    uint32_t colours[FEPREVIEW_LIGHTS];
    Vector4 directions[FEPREVIEW_LIGHTS];
    float intensity[FEPREVIEW_LIGHTS];
};
// The row's lights: the ambient colour and three directional lights (row 1
// lit from the mirrored side), and the black fog far beyond the figure.
void FePreview_SetLights(int row);
void FePreview_GetLights(int row, FePreviewLights *out);

// ---- appearance and face loading ----------------------------------------------------

// Load states of a row's face.
enum : int {
    FEPREVIEW_FACE_BUILT = 0,
    FEPREVIEW_FACE_REQUESTED = 1,
    FEPREVIEW_FACE_READING = 2,
    FEPREVIEW_FACE_READ = 3,
};
// "None" values of the four tinted palettes: that layer is not drawn.
constexpr int FEPREVIEW_SKIN_NONE = 12;
constexpr int FEPREVIEW_HAIR_NONE = 6;
constexpr int FEPREVIEW_BEARD_NONE = 4;
constexpr int FEPREVIEW_BROW_NONE = 9;
constexpr int FEPREVIEW_FACE_MEMBERS = 3;  // skin archive entries of one head group
constexpr int FEPREVIEW_HAIR_MEMBERS = 6;  // hair archive pictures of one hair
constexpr int FEPREVIEW_FACE_SIZE = 128;   // the face composite's viewport
constexpr float FEPREVIEW_DEFAULT_HEIGHT = 1.80f;
constexpr const char *FEPREVIEW_NO_NAME = "Rimo";

// A palette and its four tint percentages.
struct FePreviewPalette {
    int32_t index;
    int32_t tints[4];
};
// The appearance a row shows.
struct FePreviewAppearance {
    int32_t headGroup;  // skin tone: the face part's group in the skin archive
    int32_t faceIndex;  // member of the group
    int32_t hairIndex;  // 0..46, -1 none
    FePreviewPalette skin, hair, beard, brow;
    char kitName[16];
    int32_t kitNumber;
    int32_t kitField;
};
void FePreview_GetAppearance(int row, FePreviewAppearance *out);
// The record's first three words: a changed face index reads the face part
// again, a changed hair index the hair part; either requests a rebuild.
void FePreview_SetAppearanceWords(int row, int32_t headGroup, int32_t faceIndex, int32_t hairIndex);
// The four palette records (index and four percentages; null tints: 100s).
void FePreview_SetSkinPalette(int row, int32_t index, const int32_t *tints);
void FePreview_SetHairPalette(int row, int32_t index, const int32_t *tints);
void FePreview_SetBeardPalette(int row, int32_t index, const int32_t *tints);
void FePreview_SetBrowPalette(int row, int32_t index, const int32_t *tints);
// The kit name, upper-cased into the footballer's description (the shirt
// lettering is refreshed); the kit number; the second kit field.
void FePreview_SetKitName(int row, const char *name);
void FePreview_SetKitNumber(int row, int32_t number);
void FePreview_SetKitField(int row, int32_t value);
// From the custom player's appearance bytes: height (byte 0, cm), the four
// weight morph pairs (w, 1 - w) with w = (100 - byte 4) x 0.01, the boots
// (byte 5) and the second boots field (byte 6). Seven bytes are read.
constexpr int FEPREVIEW_BODY_BYTES = 7;
void FePreview_SetBodyBlock(int row, const uint8_t *block);
// Drops a pending face or hair read: the row keeps the face it shows.
void FePreview_CancelFaceLoad(int row);
int FePreview_GetLoadState(int row);
// Archive reads so far of the row's face part and hair part, and finished
// face builds: what a change cost.
int FePreview_GetFaceReads(int row);
int FePreview_GetHairReads(int row);
int FePreview_GetFaceBuilds(int row);
// Kits built through FePreview_SetHomeKit since the start.
int FePreview_GetKitBuilds();

// The footballer renderer's two per-row calls while the row's head draws:
// the face composite into the row's viewport, and whether the hair is drawn
// again by itself (the face-layer pass is on and the row has a hair layer).
void FePreview_PrepareRowFace(int row);
int FePreview_RowHairPass(int row);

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
