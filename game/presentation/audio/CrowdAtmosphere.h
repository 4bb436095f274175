// The crowd atmosphere: the crowd's continuous sound in a match. Six looping
// crowd layers (three calm beds with three variants each, three excited
// layers) follow one excitement value and a short-lived swell; one-shot crowd
// clips (chants, cheers, groans) play on stream channel 0 in answer to the
// audio director's triggers. The director starts, stops and pauses it and
// hands it one trigger a frame; the crowd in the stands reads the excitement
// and the swell. All timing runs on the audio clock, which stops while the
// game is paused.
#pragma once
#include <cstdint>

constexpr int CROWDATMOS_LAYERS = 6;
constexpr int CROWDATMOS_CALM_LAYERS = 3;
constexpr int CROWDATMOS_VARIANTS = 3;
constexpr int CROWDATMOS_SLOTS = CROWDATMOS_LAYERS * CROWDATMOS_VARIANTS; // slot = 3 x layer + variant
constexpr int CROWDATMOS_USED_SLOTS = 12;
constexpr int CROWDATMOS_NO_VOICE = 999;
constexpr float CROWDATMOS_NO_WEIGHT = -1.0f;
constexpr int CROWDATMOS_FIRST_LAYER_KEY = 35; // keys 35..46 in slot order
constexpr float CROWDATMOS_LAYER_GAIN = 1.7f;
constexpr int CROWDATMOS_SWELL_ROWS = 15;
constexpr int CROWDATMOS_CLIP_ROWS = 45;
// Clip numbers a caller may name (segments of stream slot 1).
constexpr int CROWDATMOS_CLIPS = 46;
// A clip row's key when the clip is a stream segment only.
constexpr int CROWDATMOS_NO_KEY = 90;
// The clip number a row plays as a sound effect when it has a key.
constexpr int CROWDATMOS_EFFECT_CLIP = 46;
// Crowd option (0..79) -> stream and layer levels.
constexpr float CROWDATMOS_OPTION_MAX = 79.0f;
constexpr float CROWDATMOS_EXCITED_OPTION_SCALE = 55.0f;
constexpr int CROWDATMOS_CLIP_PAN = 64;
constexpr uint32_t CROWDATMOS_CLIP_RATE = 22050;

// Crowd moods 0..10.
enum CrowdAtmosMood : int {
    CROWDATMOS_MOOD_CALM = 0,
    CROWDATMOS_MOOD_ROAR = 1,
    CROWDATMOS_MOOD_SETTLED = 2,
    CROWDATMOS_MOOD_IN_PLAY = 3,
    CROWDATMOS_MOOD_HUSH = 4,
    CROWDATMOS_MOOD_CUTSCENE = 5,
    CROWDATMOS_MOOD_HUSH_B = 6,
    CROWDATMOS_MOOD_CUTSCENE_B = 7,
    CROWDATMOS_MOOD_REPLAY = 8,
    CROWDATMOS_MOOD_GOAL_REPLAY = 9,
    CROWDATMOS_MOOD_FROZEN = 10, // excitement held, layers silent
    CROWDATMOS_MOODS = 11,
};

// Swell states.
enum CrowdAtmosSwellState : int {
    CROWDATMOS_SWELL_IDLE = 0,
    CROWDATMOS_SWELL_RISING = 1,
    CROWDATMOS_SWELL_FALLING = 2,
};

// Variant cross-fade states.
enum CrowdAtmosFadeState : int {
    CROWDATMOS_FADE_STEADY = 0,
    CROWDATMOS_FADE_FADING = 1,
};

// Clears the flags and resets layers (every slot none, weights -1, steady
// on variant 0, calm factor 1), excitement (0, set-piece factor 1), swell
// (idle, 0) and clip player (nothing playing, the crowd option recorded);
// active; starts the layers. The mood is kept from the last match.
void CrowdAtmosphere_Init();
// Stops the layer voices and deactivates everything (a playing clip's
// stream is the director's to stop).
void CrowdAtmosphere_DeInit();
int CrowdAtmosphere_IsActive();
// Every frame with the trigger handed out (0 when none): the mood, the
// excitement, the swell, the layers' volumes and, in moods 3..5, a clip.
void CrowdAtmosphere_OnTrigger(int trigger, int parameter);
// Every started layer voice fades out quickly (fade kind 8).
void CrowdAtmosphere_Pause();
// Starts the 12 layer voices (keys 35..46, engine option 1, volume 0) with
// their initial levels; steady on variant 0.
void CrowdAtmosphere_StartLayers();
// Stops every layer voice; not started.
void CrowdAtmosphere_StopLayers();
int CrowdAtmosphere_AreLayersStarted();
// Plays the first clip row whose first clip is the index (0..45), stopping a
// playing clip first, with no priority or probability test: 1 when started.
int CrowdAtmosphere_PlayClipByIndex(int clip);

// The excitement and the swell (0 while inactive).
float CrowdAtmosphere_GetExcitement();
float CrowdAtmosphere_GetSwell();

// The mood (0..10; others ignored by the setter).
int CrowdAtmosphere_GetMood();
void CrowdAtmosphere_SetMood(int mood);

// Readers of the layer, swell and clip state.
int CrowdAtmosphere_GetLayerVoice(int slot);   // CROWDATMOS_NO_VOICE outside
float CrowdAtmosphere_GetSlotWeight(int slot); // CROWDATMOS_NO_WEIGHT outside
float CrowdAtmosphere_GetCalmFactor();
float CrowdAtmosphere_GetSetPieceFactor();
int CrowdAtmosphere_GetCurrentVariant();
int CrowdAtmosphere_GetFadeState();
int CrowdAtmosphere_GetSwellState();
int CrowdAtmosphere_GetSwellTrigger(); // the row in force's trigger, 0 when none
int CrowdAtmosphere_IsClipPlaying();
float CrowdAtmosphere_GetClipPriority();
float CrowdAtmosphere_GetClipVolume();
