// The match environment: builds, updates and draws everything of the match
// scene that is neither a footballer nor the ball (lights and fog, pitch and
// lines, stadium with boards and scoreboard, crowd, sky, goal nets, effects),
// loads the stadium's condition packs and hands their entries to those
// modules, and offers the light pick that darkens the men and the ball where
// the stadium's shadow lies on the pitch.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

// The set-up record: 21 words, each module switched by its own.
struct EnvironmentParams {
    int32_t stadiumOn;        // stadium model, boards, scoreboard
    int32_t crowdOn;
    int32_t pitchOn;          // grass layers
    int32_t stadiumShadowOn;  // shadow layer and the light pick's shadow map
    int32_t backdropOn;       // the stadium's group 0
    int32_t pitchLinesOn;
    int32_t goalNetsOn;
    int32_t scoreboardOn;     // scoreboard and special surfaces
    int32_t skyOn;
    int32_t menOn;
    int32_t effectsOn;
    int32_t lightingOn;
    int32_t spare12;
    int32_t spare13;
    int32_t timeOfDay;        // 0 day, 1 night
    int32_t weather;          // 0 fine, 1 light rain, 2 heavy rain
    int32_t stadium;          // 0..10
    int32_t homeClub;         // -1; no environment module reads the clubs
    int32_t awayClub;
    int32_t playerShadowOn;
    int32_t pitchWearOn;
};
static_assert(sizeof(EnvironmentParams) == 21 * 4, "the set-up record is 21 words");

struct StadiumParams;
struct StadiumShadowMap;

// What the last init met reading the condition data (bits; 0 all well).
enum EnvironmentStatus {
    ENVIRONMENT_STATUS_STADIUM_FALLBACK = 1, // stadium number outside 0..10
    ENVIRONMENT_STATUS_NO_ARCHIVE = 2,       // the archive would not open
    ENVIRONMENT_STATUS_BAD_RESIDENT = 4,     // resident pack missing or refused
    ENVIRONMENT_STATUS_BAD_SETUP = 8,        // set-up pack missing or refused
};
int Environment_GetConditionStatus();
// Whether the last deinit gave back what its init took (1 while the memory
// check is off).
int Environment_IsMemoryBalanced();

// A condition pack's four entries (data inside the image, size).
constexpr int ENVIRONMENT_PACK_ENTRIES = 4;
struct EnvironmentPackEntry {
    const void *data;
    uint32_t size;
};
// Splits a condition pack image: 0 with the four entries (an entry lying
// outside the image gets null and 0); 1, all entries null, when the image is
// not a whole BIGF image of at least four entries.
int Environment_SplitPack(void *image, uint32_t size, EnvironmentPackEntry entries[ENVIRONMENT_PACK_ENTRIES]);

// The stadium archive a stadium number loads (file table id); numbers outside
// 0..10 load stadium 0's.
int32_t Environment_GetArchiveFileId(int32_t stadium);
// The resident and set-up pack entries of an archive for the conditions.
int32_t Environment_GetResidentEntry(int32_t timeOfDay, int32_t weather);

// A board set 0..6 and the ten board slots in a shuffled order (the C-style
// generator).
void Environment_ShuffleBoards(StadiumParams *params);

// 0, or 3 when no record is given.
int Environment_GetDefaultParams(EnvironmentParams *params);
// Builds the environment from a copy of the record (the defaults when null).
// 0; 1 when built already (nothing changes).
int Environment_Init(const EnvironmentParams *params);
// 0; 2 when nothing is built.
int Environment_DeInit();
int Environment_IsBuilt();
// The record in force.
const EnvironmentParams *Environment_GetParams();

// Per frame, after the cameras.
int Environment_Update();
// The three passes, in this order, with the shadows of ball and men between
// the first two and the ball between the last two.
int Environment_RenderOpaque();
int Environment_RenderMen();
int Environment_RenderTransparent();
// Set while play is stopped and the presentation shows a scene; passed
// before the opaque pass of every frame.
void Environment_SetStoppageView(int flag);
int Environment_GetStoppageView();
// The full-stadium flag the last opaque pass worked out.
int Environment_GetFullStadium();

// The full-stadium rule: hidden parts of the stadium are drawn while a
// replay, a set piece, a stoppage scene, the stadium camera (preset 28) or the
// fly camera is on, unless a match camera frames the play.
int Environment_WorkOutFullStadium(int replay, int setPiece, int stoppage, int preset, int flyCamera,
                                   int matchCamera);

// Copies weather and time of day; either may be null.
void Environment_GetConditions(int32_t *weather, int32_t *timeOfDay);

// Switches of the record in force.
int Environment_IsStadiumOn();
void Environment_SetStadiumOn(int on);
int Environment_IsCrowdOn();
void Environment_SetCrowdOn(int on);
int Environment_IsStadiumShadowOn();
void Environment_SetStadiumShadowOn(int on);
int Environment_IsPitchLinesOn();
void Environment_SetPitchLinesOn(int on);
int Environment_IsScoreboardOn();
void Environment_SetScoreboardOn(int on);
int Environment_IsSkyOn();
void Environment_SetSkyOn(int on);
int Environment_IsEffectsOn();
void Environment_SetEffectsOn(int on);
int Environment_IsSpare12On();
void Environment_SetSpare12On(int on);
int Environment_IsSpare13On();
void Environment_SetSpare13On(int on);
int Environment_IsPlayerShadowOn();
int Environment_IsPitchWearOn();
// Stadium, crowd, stadium shadow, scoreboard, sky and effects at once.
void Environment_SetSceneSwitches(int on);

// The light pick: the shadow map of the stadium (0 no shadow .. 1 full).
void Environment_InitShadowMap();
// The lookup from a given map (null, an empty box or texture: no map).
void Environment_InitShadowMapFrom(const StadiumShadowMap *map);
float Environment_SampleShadowMap(const Vector4 *position);
// 1 - the shadow at the position; scales the sun (or, floodlit, the first
// three directional lights) by it and returns it.
float Environment_LightObject(const Vector4 *position);
// The same scaling with an intensity the caller worked out.
void Environment_ApplyObjectLight(void *object, float intensity);
// Skinned shadow bodies for every man under floodlights: off, far men cast
// the blob.
int Environment_GetShadowDetail();
// The two lighting indices (a 0..2, b 0..1) that choose the men's specular
// power: both 0.
void Environment_GetLightingIndices(int32_t *a, int32_t *b);

struct ViewportRecord;
// Draws pitch layer 0, stadium group 2 and the visible men into a viewport
// after clearing it; the previous viewport is selected again.
void Environment_RenderToViewport(ViewportRecord *viewport);
