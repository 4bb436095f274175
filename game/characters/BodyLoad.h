// The footballers' bodies: the body archive "players\body\body44.b64"
// (entries by index), the skinned body models of six body types in three
// levels of detail, the per-type base shapes, remap lists and nine morph
// targets per level, the fifteen skin textures, and the shared body
// texture, two shadow bodies and the shadow blob.
#pragma once
#include <cstdint>

struct Bone;
struct NodeModelRecord;
struct SmodelRecord;
struct TextureRecord;

constexpr int BODYLOAD_TYPES = 6;
constexpr int BODYLOAD_LEVELS = 3;
constexpr int BODYLOAD_SKINS = 15;
constexpr int BODYLOAD_MORPHS = 9;
constexpr uint32_t BODYLOAD_ENTRIES = 285;

// Results of BodyLoad_CheckLayout.
enum : int {
    BODYLOAD_LAYOUT_OK = 0,
    BODYLOAD_LAYOUT_NOT_BIGF = 1,     // not a whole BIGF image
    BODYLOAD_LAYOUT_TOO_FEW = 2,      // fewer than 285 entries
    BODYLOAD_LAYOUT_EMPTY_ENTRY = 3,  // an entry the loader reads has no bytes
};

// The menus' start-up and shutdown (memory sections "BodyLoad_Init" and
// "BodyLoad_DeInit"; the deinit answers whether they balance). The start-up
// begins a run: a missing archive is named again once.
void BodyLoad_Init(int flag = 0);
int BodyLoad_DeInit();
int BodyLoad_IsInitialised();

// Whether an archive image holds every entry the loader reads.
int BodyLoad_CheckLayout(const void *image, uint32_t size);

// Loads the archive unless held; 0, or 1 when it is missing (reported
// once) or refused by the layout check (reported).
int BodyLoad_OpenArchive();
void BodyLoad_CloseArchive();
const void *BodyLoad_GetArchive();
int BodyLoad_IsArchiveOpen();

// The shared texture, both shadow bodies and the shadow blob.
void BodyLoad_LoadShared();
// Once per type: base shape and remap list of each level, 3 x 9 targets.
void BodyLoad_LoadBodyType(int bodyType);
// The skin's texture (the lower-leg entry) in the arm and upper-leg slots,
// and the lower-leg slot with the flag; returns the skin index.
int BodyLoad_LoadSkinTextures(int skin, int lowerLeg);
// Each part from its own entry; the lower leg only with the flag.
void BodyLoad_LoadSkinTextureSet(int skin, int lowerLeg);
// A body instance owned by the caller (Smodel_Destroy); null without the
// archive or for a type or level out of range.
SmodelRecord *BodyLoad_CreateBody(int bodyType, int level);
// "Plyr_Bip Head" (5), "Plyr_Bip Neck" (4), "Plyr_Bip Spine1" (3), any
// case: that bone of the model's skeleton; else -1 and null.
Bone *BodyLoad_FindBone(SmodelRecord *model, const char *name, int *outIndex);

// Everything loaded for a match; skin textures filling several slots are
// destroyed once.
void BodyLoad_FreeMatchBodies();
// The same without the shared objects.
void BodyLoad_FreeLoaded();

// Indexed by level x 6 + type (targets: (level x 6 + type) x 9 + k).
void *const *BodyLoad_GetBaseShapes();
void *const *BodyLoad_GetRemapLists();
// Entries before the -1 of each remap list.
const int32_t *BodyLoad_GetRemapCounts();
void *const *BodyLoad_GetMorphTargets();
// [skin][part], part 0 arm, 1 upper leg, 2 lower leg.
TextureRecord *BodyLoad_GetSkinTexture(int skin, int part);
SmodelRecord *BodyLoad_GetShadowBody();
SmodelRecord *BodyLoad_GetAltShadowBody();
NodeModelRecord *BodyLoad_GetShadowBlob();
TextureRecord *BodyLoad_GetSharedTexture();

// Reports of missing or refused data (stderr and the file log).
int BodyLoad_GetReportCount();
const char *BodyLoad_GetLastReport();
