// Rain: streaks of falling rain in a box that travels with the camera, drawn
// as lines by the rain vertex shader, and drops running across the screen as
// if on the lens. Built from the parameter record of the match's rain level.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

struct CameraRecord;

constexpr float FXWEATHER_WRAP = 65536.0f;
constexpr int FXWEATHER_RANDOM_RESOLUTION = 1024;
constexpr int FXWEATHER_CONSTANTS = 10;
constexpr int FXWEATHER_FIRST_REGISTER = 51;
constexpr int FXWEATHER_VERTEX_BYTES = 32;
constexpr int FXWEATHER_LENS_TEXTURES = 5;
constexpr int FXWEATHER_MAX_DROPS = 4096;
constexpr int FXWEATHER_MAX_LENS_DROPS = 64;
constexpr float FXWEATHER_SCREEN_DELTA_MIN = 0.0001f;
// The shader file, as the data names it.
constexpr const char *FXWEATHER_SHADER_FILE = "shaders\\Rain.vso";

// Shader constants, in register order from 51.
enum FxWeatherConstant {
    FXRAINC_ZERO = 0,
    FXRAINC_ONE,
    FXRAINC_DEPTH,
    FXRAINC_TIME,
    FXRAINC_BOX,
    FXRAINC_INV_BOX,
    FXRAINC_ORIGIN,
    FXRAINC_CORNER,
    FXRAINC_FRAME,
    FXRAINC_VELOCITY,
};

struct FxWeatherParams {
    int32_t dropCount;
    uint32_t topColour;
    uint32_t bottomColour;
    float wrapRange;
    float unused;
    float boxFov;
    float fallSpeed;
    float driftSpeed;
    float streakSpread;
    float boxDepth;
    float boxFactor;
    int32_t randomResolution;
    int32_t lensDropCount;
    float lensDropSpeed;
    float lensDropBaseSize;
    float lensDropSizeSpread;
    float lensDropChance;
    uint32_t lensDropColour;
};

// One vertex of a streak.
struct FxRainVertex {
    float x, y, z;
    uint32_t colour;
    float ox, oy, oz;
    float end; // 0 first vertex, 1 second
};
static_assert(sizeof(FxRainVertex) == FXWEATHER_VERTEX_BYTES, "rain vertex layout");

struct FxLensDrop {
    float x, y;
    float a, c; // half width, half height
    int32_t active;
};

void FxWeather_GetDefaultParams(FxWeatherParams *out, int rainLevel);
// Null params: no rain.
void FxWeather_Init(const FxWeatherParams *params);
void FxWeather_DeInit();
int FxWeather_IsInitialised();
int FxWeather_IsRainOn();
// The per-frame step of the rain clock, offset and lens-drop flag.
void FxWeather_Update();
void FxWeather_RenderRain();
void FxWeather_RenderLensDrops();

void FxWeather_SetBox(FxWeatherParams *record, float distance, float factor);
float FxWeather_GetScreenScale(CameraRecord *camera);
float FxWeather_Tan(float x);
float FxWeather_TanStd(float x);

// State for the layer's checks.
float FxWeather_GetBoxSize();
float FxWeather_GetClock();
Vector4 FxWeather_GetOffset();
Vector4 FxWeather_GetVelocity();
const float *FxWeather_GetConstants(); // 10 x 4 floats
const FxRainVertex *FxWeather_GetDropVertices(int *count);
const FxLensDrop *FxWeather_GetLensDrops(int *count);
int FxWeather_HasShader();
int FxWeather_GetLensDropsDrawn();
