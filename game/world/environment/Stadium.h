// The stadium: a chain of models from the two stadium packs of the
// condition data, each model's flag word giving its kind (parts, boards,
// depth mask, shadow layer, special surfaces, net parts, collision boxes).
// At load the parts are sorted into draw groups, boards get advertising
// textures, textures get material settings from the stadium INI and the
// scoreboard gets its font. It also hands the stadium collision its boxes.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/match/StadiumCollision.h"

struct FModelRecord;
struct TextureRecord;

constexpr int STADIUM_MAX_SPECIAL_SURFACES = 8;
constexpr int STADIUM_MAX_OVERRIDES = 1024;
constexpr int STADIUM_MAX_TEXTURES = 64;   // further textures of one pack
constexpr int STADIUM_MAX_AD_TEXTURES = 4; // distinct advertising textures
constexpr int STADIUM_BOARD_SETS = 7;
constexpr int STADIUM_TEXT_LENGTH = 70;

// Model flag word.
constexpr uint32_t STADIUM_KIND_MASK = 0x3F;
constexpr uint32_t STADIUM_FLAG_SORTED = 1u << 15;
constexpr uint32_t STADIUM_FLAG_HIDDEN_IN_PLAY = 1u << 16;
constexpr uint32_t STADIUM_FLAG_BACKDROP = 1u << 31;
enum StadiumKind {
    STADIUM_KIND_PART = 0,
    STADIUM_KIND_BOARD = 1,
    STADIUM_KIND_DEPTH_MASK = 3,
    STADIUM_KIND_PART_B = 4,
    STADIUM_KIND_SORTED_PART = 15,
    STADIUM_KIND_SHADOW = 17,
    STADIUM_KIND_MUD = 18,
    STADIUM_KIND_SCORE_STATIC = 19,
    STADIUM_KIND_SCORE_SCROLL = 20,
    STADIUM_KIND_HIDDEN_SURFACE = 21,
    STADIUM_KIND_NET_FIRST = 22,
    STADIUM_KIND_NET_LAST = 25,
    STADIUM_KIND_COLLISION_BOX = 26,
    STADIUM_KIND_COLLISION_NODE = 27,
};

enum StadiumResult {
    STADIUM_OK = 0,
    STADIUM_BAD_PACK = 1,  // a pack is no BIGF image, or an entry lies outside it
    STADIUM_BAD_MODEL = 2, // the model chain was refused
    STADIUM_NO_SOURCE = 3, // no pack handed over
};

// The stadium's set-up record (14 words); only the board set is used.
struct StadiumParams {
    int32_t word0;
    int32_t boardSet; // -1 none, else 0..6
    int32_t slots[10];
    int32_t weather;
    int32_t timeOfDay;
};

// ---- packs

// What one stadium pack holds; entries named "dummy.dat" are skipped.
struct StadiumPackEntries {
    const uint8_t *model;
    uint32_t modelSize;
    const char *ini;
    uint32_t iniSize;
    const uint8_t *shadow;
    uint32_t shadowSize;
    const uint8_t *mud;
    uint32_t mudSize;
    int32_t textureCount;
    int32_t textures[STADIUM_MAX_TEXTURES]; // entry indices of further textures
};
// Walks a pack image: 0 with *out filled (missing entries null), or
// STADIUM_BAD_PACK when it is no whole BIGF image.
int Stadium_WalkPack(const void *image, uint32_t size, StadiumPackEntries *out);

// Material settings of a texture, read from the INI's "default" section,
// then the section named after the texture.
struct StadiumMaterial {
    int32_t alphaBlend, alphaFix, alphaAdd, alphaVal, mipmapDistance, trilinear, oneBitAlpha;
};
struct IniDocument;
void Stadium_ReadMaterial(IniDocument *ini, const char *textureName, StadiumMaterial *out);
// The scoreboard colours from the "scoreboard" section over the defaults.
void Stadium_ReadScoreboardColours(IniDocument *ini, uint32_t *text, uint32_t *background);

// ---- boards

// The advertising texture number shown by a board slot in a set; -1 for no set.
int Stadium_GetBoardTexture(int set, int slot);
// How many advertising textures a set loads; 0 for no set.
int Stadium_GetBoardTextureCount(int set);

// ---- lifecycle

int Stadium_Reset(const StadiumParams *params);
// Entry 0 of the resident pack and of the set-up pack (data, size).
void Stadium_SetSources(const void *resident, uint32_t residentSize, const void *setup, uint32_t setupSize);
int Stadium_Load(int stadium);
void Stadium_PrepareNodes();
void Stadium_AttachShadowTexture();
void Stadium_Update();
void Stadium_Cull(int fullStadium);
void Stadium_RenderGroup(int group);
void Stadium_RenderDepthMask();
void Stadium_RenderShadow();
void Stadium_RenderSpecialSurfaces();
void Stadium_Unload();
void Stadium_FreeViews();
int Stadium_IsLoaded();

// ---- what others ask

// The light pick's source: the shadow node's box and the shadow texture.
struct StadiumShadowMap {
    Vector4 minimum, maximum;
    uint32_t width, height;
    const uint8_t *texels; // width*height bytes, or (width*height+1)/2 when fourBit (low nibble first)
    const uint32_t *palette;
    uint32_t paletteCount;
    int32_t fourBit;
};
// 1 with *out filled when a stadium with both a shadow node and a shadow texture is loaded, else 0.
int Stadium_GetShadow(StadiumShadowMap *out);
// The stretches of one axis of a wrapped texture of `count` texels, within
// [from, to] of its coordinate, where point or bilinear sampling can read a
// texel that `live` marks (a byte per texel): merged, in order, at most
// maxSpans (further ones joined to the last). Returns how many.
int Stadium_LiveSpans(const uint8_t *live, uint32_t count, float from, float to, float (*spans)[2], int maxSpans);
// A goal-net part (end 0..1, part 0..3), or null.
FModelRecord *Stadium_GetNetPart(int end, int part);
TextureRecord *Stadium_GetMudTexture();
void Stadium_SetAggregate(int flag);

// Draw groups and special surfaces as loaded, for the tests and the debug display.
int Stadium_GetGroupCount(int group); // 0 backdrop, 1 sorted, 2 opaque and boards
FModelRecord *Stadium_GetGroupModel(int group, int index);
int Stadium_IsGroupModelVisible(int group, int index);
int Stadium_GetSpecialSurfaceCount();
FModelRecord *Stadium_GetSpecialSurface(int index);
int Stadium_IsSpecialSurfaceVisible(int index);
int Stadium_GetOverrideCount();
// The advertising texture a board shows (null without one).
TextureRecord *Stadium_GetBoardAdTexture(int boardIndex);
int Stadium_GetBoardCount();
// Distinct advertising textures loaded.
int Stadium_GetAdTextureCount();

// How many times the scoreboard screens were drawn into the shared render
// target since load (once per screen kind and frame).
int Stadium_GetScoreboardRenderCount();
// The scoreboard texts (header, line, clock) and colours.
const char *Stadium_GetScoreText(int which);
uint32_t Stadium_GetTextColour();
uint32_t Stadium_GetBackgroundColour();

// ---- venues

// 1 when the stadium number names a training ground; always 0.
int Stadium_IsTraining(int32_t stadium);
int Stadium_MapEditionStadium(int32_t id);
int Stadium_IsExcluded(int32_t id);
int Stadium_IsVenue19(int32_t id);
int Stadium_IsVenue19InRain(int32_t id, int32_t weather);

// ---- collision (the model record lives with the stadium collision)

// The loader's hand-over: `count` models (kept by pointer) and the outer
// model (null: none). Clear with (null, 0, null).
void Stadium_SetCollisionModels(const StadiumCollisionModel *models, int32_t count,
                                const StadiumCollisionModel *outer);
int32_t Stadium_GetCollisionModelCount();
const StadiumCollisionModel *Stadium_GetCollisionModel(int32_t index);
const StadiumCollisionModel *Stadium_GetOuterModel();
