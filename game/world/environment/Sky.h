// The sky: a dome node model centred on the camera every frame and drawn
// first, without depth writes, with an image chosen by time of day and
// weather from "environ\skies.big".
#pragma once
#include <cstdint>

struct SkyParams {
    int32_t weather;   // 0 fine, 1 light rain, 2 heavy rain
    int32_t timeOfDay; // 0 day, 1 night
    int32_t stadium;
};
constexpr SkyParams SKY_DEFAULT_PARAMS = {0, 0, 21};
constexpr int SKY_MODEL_ENTRY = 0;
constexpr int SKY_STADIUM_TEN_ENTRY = 7;
constexpr int32_t SKY_OWN_SKY_STADIUM = 10;
constexpr float SKY_NEAR_CLIP = 0.1f;

enum SkyResult { SKY_OK = 0, SKY_NOT_LOADED = 1 };

// The image entry for the conditions: 7 for stadium 10, else
// weather + 3 x time of day + 1.
int Sky_GetImageEntry(const SkyParams *params);
// SKY_OK; SKY_NOT_LOADED (reported) when the archive or an entry it needs is
// missing or refused: the sky is then left out and nothing stays allocated.
int Sky_Init(const SkyParams *params);
int Sky_DeInit();
// First thing the opaque pass draws after the lights; 0.
int Sky_Render();
int Sky_IsLoaded();

struct NodeModelRecord;
struct TextureRecord;
NodeModelRecord *Sky_GetModel();
TextureRecord *Sky_GetTexture();
