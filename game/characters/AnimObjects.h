// Animated scene objects: small models some footballer animations show a
// footballer handling, kept in "actions\animobj.b64". For each animation
// that needs them an attachment table of time windows says which object
// hangs on which bone while the animation's time lies inside the window.
// One object comes in five variants, one per kind of competition; only the
// match's variant is loaded.
//
// The archive, by entry index: 0..11 object models (7..11 the variants),
// 12..23 their textures (19..23 the variants'), 24..50 attachment tables.
// A table is one skipped word, then 16-byte entries {type, bone, start,
// end} (two int32, two floats), ended by an entry whose type is -1.
#pragma once
#include "Core/math/MathFunctions.h"

#include <cstdint>

struct Man;
struct NodeModelRecord;
struct TextureRecord;

constexpr int ANIMOBJECTS_ENTRIES = 51;
constexpr int ANIMOBJECTS_MODELS = 12;
constexpr int ANIMOBJECTS_FIRST_TEXTURE = 12;
constexpr int ANIMOBJECTS_TEXTURES = 12;
constexpr int ANIMOBJECTS_FIRST_TABLE = 24;
constexpr int ANIMOBJECTS_TABLES = 27;
constexpr int ANIMOBJECTS_VARIANTS = 5;
constexpr int ANIMOBJECTS_DEFAULT_VARIANT = 4;
// Object type drawn with the current variant's model, alpha-blended.
constexpr int ANIMOBJECTS_VARIANT_TYPE = 9;

struct AnimObjectsParams {
    int32_t variant; // 0..4
};

// One window of an attachment table.
struct AnimObjectEntry {
    int32_t type;
    int32_t bone;
    float start;
    float end;
};

// A table as loaded: the entries before the terminator.
struct AnimObjectTable {
    int32_t count;
    const AnimObjectEntry *entries;
};

// Results of AnimObjects_CheckArchive.
enum : int {
    ANIMOBJECTS_ARCHIVE_OK = 0,
    ANIMOBJECTS_ARCHIVE_NOT_BIGF = 1,      // not a whole BIGF image
    ANIMOBJECTS_ARCHIVE_TOO_FEW = 2,       // fewer than 51 entries
    ANIMOBJECTS_ARCHIVE_BAD_MODEL = 3,     // a model entry the blob reader refuses
    ANIMOBJECTS_ARCHIVE_EMPTY_TEXTURE = 4, // a texture entry without bytes
    ANIMOBJECTS_ARCHIVE_BAD_TABLE = 5,     // a table without its terminator
};

// Results of AnimObjects_Load.
enum : int {
    ANIMOBJECTS_LOAD_OK = 0,
    ANIMOBJECTS_LOAD_MISSING = 1, // no archive
    ANIMOBJECTS_LOAD_REFUSED = 2, // not a BIGF image of 51 entries
};

void AnimObjects_DefaultParams(AnimObjectsParams *out);
// Match build: memory-check section "AnimObjects_Init", state 2, the
// variant from the record (the default without one, or for a variant
// outside 0..4), the load; loaded := 1.
void AnimObjects_Init(const AnimObjectsParams *params);
// Match unload inside the section "AnimObjects_DeInit": models, textures
// and tables freed, loaded := 0. 1 when the unload gave back every block
// the init took (or checking is off).
int AnimObjects_DeInit();
// Reads the archive: the textures (other variants' left out; "tr_refl"
// gets its colour operation), then the models (other variants' left out),
// then the tables. An entry that does not read stays absent.
int AnimObjects_Load();
// The same from an archive image in memory (left as it is apart from the
// models' relocation, which works on copies).
int AnimObjects_LoadImage(uint8_t *image, uint32_t size);

int AnimObjects_IsLoaded();
int AnimObjects_GetState();
int AnimObjects_GetVariant();
// The variant's model and texture entries (-1 outside 0..4).
int AnimObjects_GetVariantModelEntry(int variant);
int AnimObjects_GetVariantTextureEntry(int variant);
// The model of entry 0..11 and the texture of entry 12..23 (null when not
// loaded).
NodeModelRecord *AnimObjects_GetModel(int entry);
TextureRecord *AnimObjects_GetTexture(int entry);
// The model an object type draws (null for other types or when absent).
NodeModelRecord *AnimObjects_GetTypeModel(int type);

// Whether every entry of an archive image would read: each model blob
// relocates (checked on a copy), each texture has bytes, each table ends
// inside its entry. The first entry at fault goes to *outEntry (-1 when
// none). The loader itself takes what reads and leaves the rest absent.
int AnimObjects_CheckArchive(const void *image, uint32_t size, int *outEntry);

// The entries of a table image before its terminator; -1 when the image is
// shorter than its skipped word, a window runs past its end or no
// terminator's type word lies inside it.
int32_t AnimObjects_CheckTable(const void *data, uint32_t size);

// The attachment table of a bank slot, null when it has none or its entry
// did not load.
const AnimObjectTable *AnimObjects_GetTable(int slot);
// Every visible, in-view active Man with a current animation gets the
// objects of its table whose window holds the animation's time.
void AnimObjects_RenderAll();
// The same for a given table, Man and time (cutscenes).
void AnimObjects_RenderForTable(const AnimObjectTable *table, Man *man, float time);
// Draws one entry's object at its bone of the Man's level-0 body; a bone
// outside 0..43, a body without it, or a type without a model draws
// nothing. 1 when drawn.
int AnimObjects_DrawObject(Man *man, const AnimObjectEntry *entry);
// The world matrix an entry's object takes on the Man (0 when the bone or
// body is missing).
int AnimObjects_GetBoneMatrix(Matrix *out, Man *man, const AnimObjectEntry *entry);
