// What the effect modules share for one match: the effect settings in force
// (confetti, camera flashes, rain, floodlights, wind), the effect clock, the
// confetti and camera-flash timers that goals and ends of period start, a
// fast table of random numbers, and the effect textures of "Specfx\fx_std.big".
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct TextureRecord;
struct TimerRecord;

// The frame time reported while the manager is not set up.
constexpr int16_t FXMANAGER_IDLE_FRAME_MS = 20;
// A frame never counts as longer than this.
constexpr int64_t FXMANAGER_MAX_FRAME_MS = 2000;
constexpr int FXRANDOM_VALUES = 1024;
constexpr int FXRANDOM_STEPS = 32;
// Largest value of the C-style generator.
constexpr int FXRANDOM_GENERATOR_MAX = 32767;
// How often the effect archive is tried before the effects go without it.
constexpr int FXMANAGER_OPEN_ATTEMPTS = 3;
// At most this many effect textures are kept.
constexpr int FXMANAGER_MAX_TEXTURES = 64;

// Effect texture indices the effects use.
enum FxTextureIndex {
    FXTEX_CONFETTI = 0,
    FXTEX_STREAMER = 1,
    FXTEX_GLOW = 7,
    FXTEX_CAMERA_FLASH = 8,
    FXTEX_TOILET_ROLL = 9,
};

enum FxRainLevel { FXRAIN_NONE = 0, FXRAIN_LIGHT = 1, FXRAIN_HEAVY = 2 };
// Match-record values the settings are worked out from.
enum FxWeatherValue { FXWEATHER_DRY = 0, FXWEATHER_LIGHT_RAIN = 1, FXWEATHER_HEAVY_RAIN = 2 };
enum FxTimeOfDay { FXTIME_DAY = 0, FXTIME_NIGHT = 1 };
constexpr int32_t FXSTADIUM_NEVER_FLOODLIT = 10;
constexpr int FXMANAGER_DEBUG_BANK = 1;

// The effect layer's per-match switches and rates.
struct FxSettings {
    int32_t confettiOn;
    int32_t cameraFlashesOn;
    float flashRate; // camera flashes per second over the whole crowd
    int32_t rainLevel; // FxRainLevel
    int32_t floodlit;
    int32_t flashTimer;    // ms left of the burst of camera flashes
    int32_t confettiTimer; // ms left of the confetti
    float wind[3];
    int32_t windCountdown; // ms to the next wind change; below 0: now
};

// The tuning values of page "Main" of the effects editor.
struct FxManagerTuning {
    int32_t useFastRandom;
    int32_t flashDurationMs;
    int32_t confettiDurationMs;
    float flashRateDefault;
    float flashRateOnGoal;
    int32_t forceFlashes;
    int32_t forceConfetti;
    float windAverage[3];
    float windVariance;
    int32_t windChangeMs;
    float gravity;
};

// Creates the timer, the random tables, the effect textures and page "Main",
// then resets for the match.
void FxManager_Init();
void FxManager_DeInit();
int FxManager_IsInitialised();
// From the match record: rain level and floodlights by stadium, weather and
// time of day; timers cleared; the debug-menu confetti switch.
void FxManager_ResetForMatch();
// The effect clock's step: the frame time becomes the time since the last
// step. The game's frame runs it once, before the menus and the match (as
// does each frame of a loop that waits inside one), so a frame's effect
// update and drawing read that frame's time, whoever runs them.
void FxManager_UpdateTime();
// Goal and period-end timers, flash rate, confetti switch and wind.
void FxManager_Update();

// The settings; null while no match has reset them.
const FxSettings *FxManager_GetSettings();
const float *FxManager_GetWind();
float FxManager_GetGravity();
int FxManager_GetFloodlit();
int FxManager_GetEditorPage();
FxManagerTuning *FxManager_GetTuning();
// The effect clock's timer (null while not set up).
TimerRecord *FxManager_GetTimer();

// Scaled and raw frame milliseconds; 20 while not set up.
int16_t FxManager_GetFrameMs();
int16_t FxManager_GetFrameMsRaw();
// The raw frame milliseconds as a float.
float FxManager_GetFrameSeconds();

// The effect texture of that archive entry; null when absent.
TextureRecord *FxManager_GetTexture(int index);
int FxManager_GetTextureCount();
// Loads the effect textures from the effect archive; 0, or 1 when the
// archive could not be opened after a few attempts (the effects then draw
// without textures and a report is written).
int FxManager_LoadTextures();
void FxManager_GetCameraPosition(Vector4 *out);
void FxManager_SetFastRandom(int flag);
// The debug-menu confetti switch (flips "Force confetti on").
void FxManager_OnForceConfetti();
int32_t FxManager_GetDebugItem();

void FxRandom_Init();
float FxRandom_Float(float a, float b);
int FxRandom_Int(int a, int b);

void FxVec3_Lerp(Vector4 *out, const Vector4 *a, const Vector4 *b, float t);
void FxVec4_Lerp(Vector4 *out, const Vector4 *a, const Vector4 *b, float t);
float FxVec3_Distance(const Vector4 *a, const Vector4 *b);
uint32_t FxColour_Lerp(uint32_t a, uint32_t b, float t);
void FxMatrix_To3x3(float out[9], const Matrix *matrix);

// Keeps a point only when no point kept before lies closer than minDistance;
// returns a new array (delete[]) of outCount points.
Vector4 *FxPoints_Thin(const Vector4 *points, int count, float minDistance, int *outCount);
// The same in place on the points and two parallel word arrays (either may be
// null); returns the kept count.
int FxPoints_ThinWithData(Vector4 *points, uint32_t *wordsA, uint32_t *wordsB, int count, float minDistance);
// Level of detail 0..3 of an object of that size at that point.
int FxManager_GetLodLevel(const Vector4 *point, float size);
