// The match's nine non-player characters (officials and other figures at
// the pitch side): Men created like the footballers, most of them wearing
// bodies of their own from "environ\nonplay.big", dressed by their kind,
// the weather and whether a team plays in black. Also the body helpers the
// footballers share (skin textures and body morphs).
//
// The archive, by entry index: 0..2 model parts and 3..5 vertex parts of
// levels 0..2, 6..8 their vertex maps (int32 ended by -1), 9..32 point
// shapes (set s at level k is 9 + s + 8k), 33..64 four textures per set
// (set s: 33 + 4s ..), 65..73 the nine dress textures and 74..82 the nine
// worn when a team plays in black.
#pragma once
#include "game/characters/Morph.h"

#include <cstdint>

struct Man;
struct SmodelRecord;
struct SkinRecord;
struct TextureRecord;

constexpr int NONPLAYER_COUNT = 9;
constexpr int NONPLAYER_SETS = 8;
constexpr int NONPLAYER_LEVELS = 3;
constexpr int NONPLAYER_DRESS = 9;
constexpr uint32_t NONPLAYER_ENTRIES = 83;

// Results of NonPlayer_CheckLayout.
enum : int {
    NONPLAYER_LAYOUT_OK = 0,
    NONPLAYER_LAYOUT_NOT_BIGF = 1,    // not a whole BIGF image
    NONPLAYER_LAYOUT_TOO_FEW = 2,     // fewer than 83 entries
    NONPLAYER_LAYOUT_EMPTY_ENTRY = 3, // a model part, vertex part or vertex map has no bytes
    NONPLAYER_LAYOUT_BAD_MAP = 4,     // a vertex map without its -1
};

// Whether an archive image holds the models and vertex maps the loader
// needs. Shapes and textures are checked one by one as they are read.
int NonPlayer_CheckLayout(const void *image, uint32_t size);
// Converts the 24 shapes of a checked image in place; bit (s + 8k) of the
// result is set for every shape refused (left unconverted), including one
// with more points than the morph buffer holds.
uint32_t NonPlayer_ConvertShapes(uint8_t *image, uint32_t size);

// ---- match build and unload, in this order --------------------------------------
// Forgets the models, Men and textures (without freeing them); loaded := 1.
void NonPlayer_Reset();
// choice[side] := 1 when the weather is nonzero, else 3; the first
// argument is not used. A side outside 0..1 is refused.
void NonPlayer_SetSideChoice(int unused, int weather, int side);
void NonPlayer_SetChoice(int value, int index);
int NonPlayer_GetChoice(int index);
void NonPlayer_SetBlackKit(int flag);
int NonPlayer_GetBlackKit();
// Reads the archive, makes the set textures and the dress group the
// black-kit flag picks, and the three models of each non-player: own models
// with their set's shape and textures, or the type-3 footballer bodies
// (needs the body archive open). What is held already is kept. 0, or 1 when the archive is missing
// (reported once) or refused (reported). A shape the conversion refuses
// leaves the model's own vertices (reported).
int NonPlayer_LoadModels();
// Creates the nine Men, invisible, each from a random head: own bodies or
// the dressed footballer bodies, skin textures, head and hair.
void NonPlayer_Load();
// The steps of the load for one Man: the three bodies become copies of
// non-player `index`'s models, with the head, neck and spine bones found,
// the eyes placed and the skin textures put on every level.
void NonPlayer_AttachModels(Man *man, int index);
// Dresses the Man's three bodies in the dress group the loader holds (see
// NonPlayer_DressMesh).
void NonPlayer_DressBodies(Man *man);
// Destroys the models, the Men and the textures; 1 when the unload's
// memory section gives back every block the two load sections took (or
// checking is off).
int NonPlayer_Unload();
void NonPlayer_ClearLoaded();
int NonPlayer_IsLoaded();

// The Man of non-player 0..8; null outside that range or when none.
Man *NonPlayer_GetMan(int index);
// True, with its index, when the Man is a non-player.
bool NonPlayer_FindMan(int *outIndex, const Man *man);
// Every non-player made invisible (the match render; cutscenes show the
// ones they need).
void NonPlayer_HideAll();
int NonPlayer_GetCount();

// The roster: kind of non-player 0..8 (-1 outside), and the texture set a
// kind wears given the per-side choices (-1 for the kinds that wear the
// footballer bodies). Index is needed for kind 2: the first follows the
// home side's choice, the second the away side's.
int NonPlayer_GetKind(int index);
int NonPlayer_GetTextureSet(int index);
// The model of non-player 0..8 at level 0..2 (null when none).
SmodelRecord *NonPlayer_GetModel(int index, int level);
// Texture j (0..3) of set s, and dress texture 0..8 of the loaded group.
TextureRecord *NonPlayer_GetSetTexture(int set, int j);
TextureRecord *NonPlayer_GetDressTexture(int i);

// Slots named "5a", "5b", "5c", "5d" (compared over the slot name's own
// length, so "" and "5" match each prefix and end with the fourth) take
// the four textures.
void NonPlayer_ApplyTextureSet(SkinRecord *mesh, TextureRecord *const textures[4]);
// Each texture in turn on every slot named shorter than 3 characters, and
// on every longer slot whose characters from the third on equal the
// texture name's at the same places, case ignored; a later match wins.
void NonPlayer_DressMesh(SkinRecord *mesh, TextureRecord *const *textures, int count);

int NonPlayer_GetReportCount();
const char *NonPlayer_GetLastReport();

// The module flag, set by the Man module's start-up and cleared at its
// shutdown.
void NonPlayer_SetFlag(int flag);
void NonPlayer_ClearFlag();
int NonPlayer_GetFlag();
