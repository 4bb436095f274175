// The data the layout menus draw with: the HSD layout file kept after
// start-up (groups, scenes, the page element list, the colour entries), the
// active colour set of "hsd\HSDPal.bin", the UI texture packs "hsd\*.b64"
// with their global texture slots, the instantiation of groups and scenes into
// layout sprites, text items and menu items, and the smaller page definitions.
// Every walk of the file is bounded by its size (the HSD reader checks the
// whole file before anything is kept).
#pragma once
#include <cstdint>

struct TextureRecord;

constexpr uint32_t LAYOUT_UNLOADED_COLOUR = 0xFFFF8000u; // every colour before a set loads
constexpr uint32_t LAYOUT_FALLBACK_COLOUR = 0xFFFF0000u; // a set that cannot be read
constexpr int LAYOUT_SET_COLOURS = 64;
constexpr int LAYOUT_FILE_COLOURS = 63;
constexpr int LAYOUT_COLOUR_SETS = 23;
constexpr uint32_t LAYOUT_COLOUR_SETS_AT = 20;
constexpr uint32_t LAYOUT_COLOUR_SET_STRIDE = 256;
constexpr int LAYOUT_COLOUR_ENTRY_LIMIT = 512; // the sprites keep 9 bits of the entry
constexpr int LAYOUT_CLUB_VALUES = 21;
constexpr int LAYOUT_MENU_CONTEXT_NONE = 15;

constexpr int LAYOUT_PACK_PARTS = 5;
constexpr int LAYOUT_PACK_PASSES = 2;
constexpr int LAYOUT_PACK_SLOTS = 277;
constexpr int LAYOUT_FALLBACK_SLOT = 185;
constexpr int LAYOUT_EDITIONS = 23;
enum { LAYOUT_PACK_FE = 0, LAYOUT_PACK_GEN = 1, LAYOUT_PACK_LOAD = 2, LAYOUT_PACK_OSD = 3, LAYOUT_PACK_TR = 4 };
enum { LAYOUT_PASS_GENERIC = 0, LAYOUT_PASS_EDITION = 1 };

constexpr int LAYOUT_PAGE_ELEMENT_LIST = 256; // page element records kept from all scenes
constexpr int32_t LAYOUT_SCENE_ELEMENT_BASE = 70000;
constexpr int LAYOUT_INSTANCES_PER_LAYER = 8;
constexpr int LAYOUT_INSTANCE_IDS = 31; // ids 0..30; 31 names no instance
constexpr int LAYOUT_ELEMENT_DEFS = 256;

// Page definitions.
constexpr uint32_t LAYOUT_DEF_CHILD_SIZE = 12;
constexpr uint32_t LAYOUT_DEF_SKIP1_SIZE = 24;
constexpr uint32_t LAYOUT_DEF_SKIP2_SIZE = 20;
constexpr uint32_t LAYOUT_DEF_ELEMENT_SIZE = 52;
constexpr uint32_t LAYOUT_DEF_ENTRY_SIZE = 16;
constexpr int LAYOUT_DEF_TEXT_AREA = 6;
constexpr int LAYOUT_DEF_DEPTH = 8; // children nest at most this deep
// Definitions one page build visits at most: a page whose children name the
// same definitions again and again would otherwise take exponential time.
constexpr int LAYOUT_DEF_VISITS = 1024;
// Definition indices a child never builds.
constexpr uint32_t LAYOUT_DEF_SKIPPED[3] = {0, 3, 34};

// ---- start-up ---------------------------------------------------------------------------

// Reads the HSD layout file, its colour entries, the edition's colour set and
// counts the packs. A missing or broken file leaves the data unloaded.
void Layout_LoadMenuData();
int Layout_IsMenuDataLoaded();
const void *Layout_GetMenuFile();
uint32_t Layout_GetMenuFileSize();
// Parses a layout file held by the caller (kept by pointer, not copied):
// 0, or the HSD reader's result code (nothing is kept then).
int Layout_ParseMenuData(const void *data, uint32_t size);
// Forgets the parsed data and frees the file buffer when it is owned.
void Layout_ReleaseMenuData();
int Layout_GetMenuGroupCount();
int Layout_GetMenuSceneCount();
int Layout_GetPageElementCount();
// The colour set of a club value (0..20); -1 outside.
int Layout_GetClubColourSet(int clubValue);

// ---- colours ------------------------------------------------------------------------------

void Layout_CreateColourEntries(int capacity);
// 16 bytes: four {u16 colour, u8 alpha, u8 spare} little-endian.
void Layout_AddColourEntry(const uint8_t *entry);
int Layout_GetColourEntryCount();
void Layout_FreeColourEntries();
int Layout_IsColourModuleReady();
// Loads set 0..22 of file id 10; outside the range, or a file too short for
// the set, the red fallback (reported).
void Layout_LoadColourSet(int set);
// Reads set `set` of a colour file held in memory into both copies: 0, or 1
// with the red fallback when the set is outside or the data are short.
int Layout_ReadColourSet(const uint8_t *data, uint32_t size, int set);
uint32_t Layout_GetBaseColour(int index);
uint32_t Layout_GetPaletteColour(int index);
uint32_t Layout_GetBaseCornerColour(int entry, int corner);
uint32_t Layout_GetCornerColour(int entry, int corner);
uint32_t Layout_LerpColour(uint32_t a, uint32_t b, float t);

// ---- texture packs ---------------------------------------------------------------------------

// Counts the ten packs' slot runs (no texture is made).
void Layout_LoadTexturePacks();
int Layout_ArePacksLoaded();
void Layout_ClearPacksLoaded();
// Makes the textures of one pack (the edition's "load" pack excepted).
void Layout_LoadTexturePack(int pass, int part);
void Layout_FreeTexturePack(int pass, int part);
// Null when the pack or image was not loaded.
TextureRecord *Layout_GetPackTexture(int slot);
int Layout_GetPackFirstSlot(int pass, int part);
int Layout_GetPackCount(int pass, int part);
// "hsd\" + prefix + "_" + part + ".b64" into out.
void Layout_GetPackName(int pass, int part, char *out, int size);
// The three-letter pack prefix of an edition 0..22; "g" otherwise.
const char *Layout_GetEditionPrefix(int edition);

// ---- instantiation ---------------------------------------------------------------------------

// Where a record instance goes: offset, the draw layer whose instance list
// holds it, its panel layer and instance id.
struct LayoutPlacement {
    int x, y;
    int layer;
    int panelLayer;
    int instance;
};
struct HsdElementDef;
// Turns a group's or scene's payload (checked first) into text items, menu
// items and layout sprites, at a placement or (null) where its entries say;
// then places the new items. 0, or 1 for a payload that does not hold together.
int Layout_InstantiateRecord(const uint8_t *payload, uint32_t size, const LayoutPlacement *placement);
// One element definition as a layout sprite, `rowOffset` lower; its slot, or
// -1 when neither its texture nor the fallback slot 185 is loaded.
int Layout_AddSpriteFromDefinition(const HsdElementDef *element, const LayoutPlacement *placement, int rowOffset);

// A group at a position as a record instance on a layer; then relinks.
// 0, or 1 when refused (no data, bad group, the layer's instances full).
int Layout_AddRecordInstance(int group, int x, int y, int layer, int panelLayer);
// A scene's own content, no instance; then relinks. 0 or 1.
int Layout_ShowScene(int scene);
int Layout_GetCurrentScene();
// Resolves the items' sprites and moves each item to its first element.
void Layout_PlaceItems();
void Layout_GetElementPosition(uint32_t element, float *x, float *y);
void Layout_SetElementVisible(uint32_t element, int visible, int spriteOffset);
// Record instances placed on a layer (0..31): their count and each one's id
// and panel layer.
int Layout_GetLayerInstanceCount(int layer);
int Layout_GetLayerInstance(int layer, int n, int *panelLayer);
void Layout_ClearInstances();

// ---- page definitions ----------------------------------------------------------------------------

// The definition and scene tables, each a run of definitions one after the
// other numbered from 0; kept by pointer (null: none).
void Layout_SetPageDefinitions(uint8_t *definitions, uint32_t definitionsSize, uint8_t *scenes, uint32_t scenesSize);
// Builds one definition at `at` of `blob` at an offset, its children from the
// definition table: 0, or 1 when it does not fit. Its 16-byte entries are
// moved in place. `depth` counts the nesting (0 at the top); a build from the
// top visits at most LAYOUT_DEF_VISITS definitions and answers 1 past them.
int Layout_BuildFromDefinition(uint8_t *blob, uint32_t size, uint32_t at, int x, int y, int depth);
// Where definition `index` of a table starts; 1 when the table ends first.
int Layout_FindDefinition(const uint8_t *blob, uint32_t size, int index, uint32_t *at);
int Layout_BuildPageFromScene(int index);
int Layout_BuildPageFromDefinition(int index, int x, int y);
// The page element record id - 70000 of the global list, or null.
const uint8_t *Layout_GetSceneElement(int32_t id);
// Its n-th first-kind sub-record, or null.
const uint8_t *Layout_GetElementPart(const uint8_t *pageElement, int n);
