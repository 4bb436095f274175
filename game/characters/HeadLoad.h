// The footballers' heads: the generic head archive "players\head\gen\gen.b64"
// (entries by index) with the three head models, the head remap list and
// base shape, the face morph targets, the ear, eye and face-layer textures
// and the eyeball; the registries of the hair models and textures built for
// a match; the saved copies of the level-0 head parts.
#pragma once
#include <cstdint>

#include "game/characters/Man.h"

struct Man;
struct MaterialRecord;
struct NodeModelRecord;
struct SmodelRecord;
struct TSshape;
struct TextureRecord;

constexpr uint32_t HEADLOAD_ENTRIES = 164;
constexpr int HEADLOAD_MAX_BUILT = 44;
constexpr int HEADLOAD_MAX_FILE_TEXTURES = 150;

// The menus' start-up and shutdown (sections "HeadLoad_Init" and
// "HeadLoad_DeInit"; the deinit answers whether they balance). The start-up
// begins a run: a missing archive is named again once.
void HeadLoad_Init(int flag = 0);
int HeadLoad_DeInit();
int HeadLoad_IsInitialised();

// 0 when an archive image holds every entry the loader reads, else 1.
int HeadLoad_CheckLayout(const void *image, uint32_t size);
// Loads the archive unless held; 0, or 1 when missing (reported once) or
// refused (reported).
int HeadLoad_OpenArchive();
void HeadLoad_CloseArchive();
const void *HeadLoad_GetArchive();
int HeadLoad_IsArchiveOpen();

// Ear parts 0..14, eye parts 0..11, the eyeball, the entry-161 texture,
// the level-1 and level-2 templates, the face morph targets and the remap
// list.
void HeadLoad_LoadGenericParts();
// The part texture of kind 0 (ears), 1 (eyes), 3, 5, 6 or 7 (face layers),
// loaded on first use; null for another kind, a variant out of range, no
// archive, or a texture that cannot be made. A texture of the entry's name
// that exists already is returned and not cached.
TextureRecord *HeadLoad_GetPart(int kind, int index);
void HeadLoad_FreePart(int kind, int index);
// A head instance: level 0 built from the archive (or the saved copies),
// levels 1 and 2 instances of their templates. Null when none can be made.
SmodelRecord *HeadLoad_CreateHead(int level, int flag);
// Destroys a hair model; a registered one leaves its slot.
void HeadLoad_ReleaseHair(SmodelRecord *model, int keepBlock);
// Slots of seven characters or more: "G_..." take the face texture, "ear"
// at the fourth to sixth characters the ear texture (case ignored; null
// textures are not put).
void HeadLoad_ApplyHeadTextures(SmodelRecord *head, TextureRecord *ear, TextureRecord *face);
void HeadLoad_SetEyeColour(int eye);
NodeModelRecord *HeadLoad_GetEyeball();
// The eyeball's root node at that matrix, updated and drawn.
void HeadLoad_DrawEyeballAt(NodeModelRecord *model, const Matrix *matrix);
TSshape *HeadLoad_GetEyeballShape();

const void *HeadLoad_GetRemapList();
int32_t HeadLoad_GetRemapCount();
// Face morph targets by group (null when missing or out of range).
const void *HeadLoad_GetGroupTarget0(int i);
const void *HeadLoad_GetGroupTarget1(int i);
const void *HeadLoad_GetGroupTarget2(int i);
const void *HeadLoad_GetGroupTarget3(int i);
const void *HeadLoad_GetGroupTarget4(int i);
const void *HeadLoad_GetGroupTarget5(int i);
const void *HeadLoad_GetSliderTarget(int i);
const void *HeadLoad_GetAnimTarget(int i);
// The converted copy of the head base shape (entry 7) for a built head;
// owned by the caller (Heap_Free). Null without the archive.
void *HeadLoad_CopyBaseShape();

void HeadLoad_SaveLevel0Parts();
void HeadLoad_CompactLevel0Parts();
void HeadLoad_FreeLevel0Parts();

int HeadLoad_GetGroupFirst(int group);
int HeadLoad_GetGroupLast(int group);
int HeadLoad_GetGroupStyle(int group, int offset);

// Registries of what is built for a match; 1 when full (reported, the
// object stays the caller's).
int HeadLoad_RegisterHair(SmodelRecord *model);
int HeadLoad_RegisterBuiltTexture(TextureRecord *texture, int hair);
int HeadLoad_RegisterFileTexture(TextureRecord *texture);
int HeadLoad_GetBuiltFaceCount();

// Everything loaded or built for a match.
void HeadLoad_FreeMatchHeads();

int HeadLoad_GetReportCount();
const char *HeadLoad_GetLastReport();

// ---- building heads ------------------------------------------------------------
// One head being built (items 0..16 for a team, 17..26 for random heads).
struct HeadWorkItem {
    int32_t used;
    int32_t slot;
    int32_t player;
    int32_t faceSkinEntry; // skin index, or -1
    int32_t hairIndex;     // 0..46, or -1
    void *hairModelPart, *hairVertexPart; // temporary blocks
    uint32_t hairModelSize, hairVertexSize;
    void *faceSkinPicture;
    void *hairBasePicture, *hairBackPicture, *hairColourPicture;
    uint32_t faceSkinSize, hairBaseSize, hairBackSize, hairColourSize;
    TextureRecord *faceSkin;                           // "GF_%d"
    TextureRecord *hairBase, *hairBack, *hairColour;   // "GH_%d_B", "GH_%d_HB", "GH_%d"
    SmodelRecord *hairModel;
    TextureRecord *builtHair, *builtFace;              // "GEN_HAIR%d", "GEN_FACE%d"
    uint8_t params[80];
};

constexpr int HEADLOAD_TEAM_HEADS = 17;
constexpr int HEADLOAD_RANDOM_HEADS = 10;
constexpr int HEADLOAD_WORK_ITEMS = HEADLOAD_TEAM_HEADS + HEADLOAD_RANDOM_HEADS;

// The heads of a team, and the random heads (count and extra record).
struct TeamHeads {
    ManAppearance heads[HEADLOAD_TEAM_HEADS];
    int32_t count;
    ManAppearance extra;
    int32_t extraHead;
};

// Fills the appearance record of every head whose key (keys[1 + i], -1
// none) names a database or custom player: a converted copy of the base
// shape, hair model, built face and hair textures, ear texture, skin and
// eye indices and face setting. Call between ColourReduce_Begin and _End.
// The key list is a first word followed by 17 keys; the team id is not read.
void HeadLoad_BuildTeamHeads(TeamHeads *out, const int32_t *keys, int32_t teamId);
// `*count` (at most 10) heads of random database players, each from a
// bounded number of draws; a head without a player keeps its defaults.
void HeadLoad_BuildRandomHeads(TeamHeads *out, const int32_t *count);
// One head with work item 17 + slot (0..9), loading the head archive for it
// when it is not held and freeing it after.
void HeadLoad_BuildHead(ManAppearance *out, int32_t key, int slot);
// The steps: face skins (entry tone x 3 + shade of "gen_skin.b2k") and hair
// (models and pictures of "gen_hair.b2k") for the team items in entry
// order, the textures made from the read pictures, the face composed of
// skin, layers A..D and hair base, the temporaries freed.
void HeadLoad_LoadFaceSkins();
void HeadLoad_MakeFaceSkin(HeadWorkItem *item);
void HeadLoad_LoadHair();
void HeadLoad_MakeHairModel(HeadWorkItem *item);
void HeadLoad_MakeHairTextures(HeadWorkItem *item);
// 0, or the colour reduction's refusal (reported; the target is untouched).
int HeadLoad_ComposeFace(HeadWorkItem *item, const uint8_t *params, TextureRecord *target);
void HeadLoad_FreeWorkItem(HeadWorkItem *item);
HeadWorkItem *HeadLoad_GetWorkItem(int index);
// Shapes of built heads, freed with the match heads; 1 when full.
int HeadLoad_RegisterShape(void *shape);

// "GEN_FACE%d" and "GEN_HAIR%d" (256 x 128, P8) with the number
// slot + the built faces registered so far rounded up to a multiple of 17,
// so a second team's numbers start at 17. 0, or 1 when a texture cannot
// be made.
int HeadLoad_CreateHeadTargets(HeadWorkItem *item);
// Bubble sort of whole items by face skin entry (or hair index), 16
// passes, swapping only when the earlier key is greater: the archives are
// then read front to back.
void HeadLoad_SortItems(HeadWorkItem *items, int count, int byHair);
// Moves every vertex of the hair model by slider 6's weight (or slider 7's
// when 6 is not above 0) times the first point of that slider's target.
void HeadLoad_FitHair(SmodelRecord *hair, const FaceSetting *face);
// The key of a random database player that is neither 0 nor -1, from at
// most `tries` draws; -1 when none was found (the head keeps its defaults).
int32_t HeadLoad_DrawRandomKey(int tries);

