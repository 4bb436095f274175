/*
 * Loads the layout file, its colours and its texture packs into one static state, then turns
 * records into live texts, items and sprites. Groups, scenes and page elements are kept as
 * pointers into the file's bytes, so those bytes must outlive their use. Pictures take two steps:
 * a count pass gives each pack a range of slots, and a later load fills that range. Building a
 * record makes its texts, items and sprites first and places the items last, against what was just
 * made. Page definitions are a second source, walked recursively from blobs handed in from
 * outside.
 */
#include "game/ui/layout/LayoutData.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "game/common/FileTable.h"
#include "game/common/Platform.h"
#include "game/common/VersionInfo.h"
#include "game/common/BigFileWrapper.h"
#include "game/ui/hsd/HsdFile.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "Core/graphics/Texture.h"
#include "game/common/Display.h"
#include "game/common/FileWrapper.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr FileId kLayoutFileId = 9;
constexpr FileId kColourFileId = 10;

const char *const kParts[LAYOUT_PACK_PARTS] = {"fe", "gen", "load", "osd", "tr"};
// One pack prefix per edition, in edition order, then the generic packs'.
const char *const kPrefixes[LAYOUT_EDITIONS + 1] = {"int", "ukb", "irl", "ukm", "eng", "ukr", "fra", "ita",
                                                    "spa", "ukx", "ger", "aus", "swi", "ned", "bel", "cat",
                                                    "por", "ukd", "ukp", "sca", "ukl", "asi", "ukk", "g"};
// Indexed by club value: value 4 gives set 21. A value outside the table gives -1 in
// Layout_GetClubColourSet, and loading set -1 paints the fallback colour.
const int kClubSets[LAYOUT_CLUB_VALUES] = {0, 16, 12, 5, 21, 8, 13, 10, 6, 3, 2, 14, 7, 1, 4, 11, 9, 18, 19, 20, 22};

struct LayerInstance {
    int id;
    int panelLayer;
};

struct DataState {
    int loaded;
    // Set only when Layout_LoadMenuData read the file itself, and freed on release. Data handed
    // straight to Layout_ParseMenuData stays the caller's.
    uint8_t *ownedFile;
    const uint8_t *file;
    uint32_t size;
    HsdFile hsd;
    HsdPayload groups[HSD_MAX_GROUPS];
    int groupCount;
    HsdPayload scenes[HSD_SCENES];
    int sceneCount;
    const uint8_t *pageElements[LAYOUT_PAGE_ELEMENT_LIST];
    int pageElementCount;
    int currentScene;
    // Colours.
    HsdColourEntry entries[LAYOUT_COLOUR_ENTRY_LIMIT];
    int entryCapacity;
    int entryCount;
    int coloursReady;
    // Code here writes base and palette alike; they are read through separate getters.
    uint32_t base[LAYOUT_SET_COLOURS];
    uint32_t palette[LAYOUT_SET_COLOURS];
    // Packs.
    TextureRecord *slots[LAYOUT_PACK_SLOTS];
    // First slot and picture count of each pack, indexed by PackIndex. Both are -1 for a pack that
    // is absent or refused, which also makes a loop over its count run zero times.
    int16_t packFirst[LAYOUT_PACK_PASSES * LAYOUT_PACK_PARTS];
    int16_t packCount[LAYOUT_PACK_PASSES * LAYOUT_PACK_PARTS];
    int packsLoaded;
    // Record instances.
    LayerInstance instances[LAYOUT_DRAW_LAYERS][LAYOUT_INSTANCES_PER_LAYER];
    int instanceCount[LAYOUT_DRAW_LAYERS];
    // One counter serves every draw layer, so ids do not restart per layer.
    int nextInstance;
    // Page definitions.
    uint8_t *definitions;
    uint32_t definitionsSize;
    uint8_t *defScenes;
    uint32_t defScenesSize;
};

// Scene 0 and slot 0 are valid values, so the scene and the pack tables must start at -1 to read
// as nothing loaded.
DataState d = [] {
    DataState s{};
    s.currentScene = -1;
    for (uint32_t &c : s.base) c = LAYOUT_UNLOADED_COLOUR;
    for (uint32_t &c : s.palette) c = LAYOUT_UNLOADED_COLOUR;
    for (int16_t &f : s.packFirst) f = -1;
    for (int16_t &c : s.packCount) c = -1;
    return s;
}();

// Built from single bytes, so neither the machine's byte order nor the alignment of p matters: 78
// 56 34 12 gives 0x12345678.
uint32_t Get32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
void Put32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}
// Sign-extends an 11-bit field: 0x3FF stays 1023 and 0x7FF gives 2047 - 2048 = -1. Higher bits are
// masked off, so callers just shift the field down.
int Signed11(uint32_t v) { return (int)(v & 0x7FFu) - ((v & 0x400u) ? 0x800 : 0); }

// Covers the colours a set in the file supplies; table entries past LAYOUT_FILE_COLOURS keep what
// they held.
void FillBoth(uint32_t colour)
{
    for (int i = 0; i < LAYOUT_FILE_COLOURS; i++) d.base[i] = d.palette[i] = colour;
}

// Takes red, green and blue from the set but alpha from the entry: 0xFF102030 with alpha 0x80
// gives 0x80102030. A bad colour index still gets the entry's alpha, while a bad entry or corner
// returns the unloaded colour unchanged.
uint32_t Corner(const uint32_t *set, int entry, int corner)
{
    if (entry < 0 || entry >= d.entryCount || corner < 0 || corner > 3) return LAYOUT_UNLOADED_COLOUR;
    const HsdColourEntry &e = d.entries[entry];
    const uint32_t colour = e.colour[corner] < LAYOUT_SET_COLOURS ? set[e.colour[corner]] : LAYOUT_UNLOADED_COLOUR;
    return (colour & 0x00FFFFFFu) | (uint32_t)e.alpha[corner] << 24;
}

// Enters the page element records of every scene into the global list.
void CollectPageElements()
{
    // Scene order and record order decide each record's place in the list, and
    // Layout_GetSceneElement finds records by that place.
    d.pageElementCount = 0;
    bool reported = false;
    for (int i = 0; i < d.sceneCount; i++) {
        HsdListView list;
        if (HsdFile_GetList(d.scenes[i], HSD_LIST_PAGE_ELEMENTS, &list) != 0) continue;
        const uint8_t *at = list.first;
        uint32_t left = list.bytes;
        for (uint32_t n = 0; n < list.count; n++) {
            const uint32_t size = HsdFile_RecordSize(HSD_LIST_PAGE_ELEMENTS, at, left);
            // Records vary in length, so without a size there is no next record to step to. The
            // rest of this list is given up; later scenes are still read.
            if (size == 0) break;
            if (d.pageElementCount < LAYOUT_PAGE_ELEMENT_LIST) d.pageElements[d.pageElementCount++] = at;
            else if (!reported) {
                Layout_Report("page element list full: later records are dropped");
                reported = true;
            }
            at += size;
            left -= size;
        }
    }
}

// Passes are rows of parts: with five parts, pass 1 part 2 is index 7.
int PackIndex(int pass, int part) { return pass * LAYOUT_PACK_PARTS + part; }
bool ValidPack(int pass, int part) { return pass >= 0 && pass < LAYOUT_PACK_PASSES && part >= 0 && part < LAYOUT_PACK_PARTS; }

// The entry count of a pack's archive; -1 when it is missing, -2 when it is
// not an archive or its directory does not fit.
int CountArchive(const char *path)
{
    FileHandle handle = -1;
    uint32_t fileSize = 0;
    if (File_Open(&handle, path, &fileSize, FILE_FLAG_READ) != 0) return -1;
    uint8_t header[36] = {};
    // A file shorter than the header leaves read false, and the test of whole then stops before
    // fileSize - 36 could wrap below zero. With 84 bytes there is room for (84 - 36) / 24 = 2
    // entries.
    const bool read = fileSize >= sizeof header && File_Read(handle, header, sizeof header) == 0;
    const uint32_t count = Get32(header + 4), dataBase = Get32(header + 8);
    // The directory must fit in the file, and every entry's bytes too: a
    // cut pack is refused at the start, not when a screen first shows it.
    bool whole = read && std::memcmp(header, "BIGF", 4) == 0 && count <= (fileSize - 36u) / 24u;
    for (uint32_t i = 0; whole && i < count; i++) {
        uint8_t entry[24];
        // The handle's position moves on with each read, so the entries come in order right after
        // the header. The sum is made in 64 bits because three 32-bit values could wrap to a small
        // total and pass.
        whole = File_Read(handle, entry, sizeof entry) == 0 &&
                (uint64_t)dataBase + Get32(entry + 20) + Get32(entry + 16) <= fileSize;
    }
    File_Close(handle);
    return whole ? (int)count : -2;
}

// ---- instantiation ----

struct Packet {
    // False means no placement was given: positions stay as recorded and each element keeps its
    // own panel layer.
    bool on;
    int x, y, layer, panelLayer, instance;
};

// Turns an optional placement into a value with a flag, so the functions below need no null
// checks. Instance -1 stands for none.
Packet PacketOf(const LayoutPlacement *placement)
{
    if (!placement) return Packet{false, 0, 0, 0, 0, -1};
    return Packet{true, placement->x, placement->y, placement->layer, placement->panelLayer, placement->instance};
}

int ElementPanel(const Packet &p, int own) { return p.on ? p.panelLayer : own; }

// The first sprite each definition key made in the instantiation under way,
// so an instance's items take its own sprites, not the first instance's.
struct MadeSprite {
    uint32_t key;
    int slot;
};
// Filled only while Instantiate runs, which empties it at both ends. At other times MadeSlot falls
// through to the group's first sprite.
MadeSprite s_made[LAYOUT_ELEMENT_DEFS];
int s_madeCount;
struct MadeText {
    uint32_t key;
    float x, y;
};
MadeText s_madeTexts[LAYOUT_ELEMENT_DEFS];
int s_madeTextCount;

// The position of an item's first element: this instantiation's own sprite
// or text when it made one.
void FirstElementPosition(uint32_t element, float *x, float *y)
{
    // An element word holds its kind in bits 0 to 4, a sprite slot in bits 5 to 15 and the
    // definition key above: 0x12340006 is the text with key 0x1234.
    if ((element & 0x1Fu) == LAYOUT_ELEM_TEXT)
        for (int i = 0; i < s_madeTextCount; i++)
            if (s_madeTexts[i].key == element >> 16) {
                *x = s_madeTexts[i].x;
                *y = s_madeTexts[i].y;
                return;
            }
    // For a sprite, PlaceItemsFrom has already written this instance's slot into the word, so the
    // general lookup finds the right one. A text reaches here when this instantiation did not make
    // it.
    Layout_GetElementPosition(element, x, y);
}

// Searches this instantiation's sprites before the group table, which knows just the first sprite
// ever added for a key. Gives -1 when neither has it.
int MadeSlot(uint32_t key)
{
    for (int i = 0; i < s_madeCount; i++)
        if (s_made[i].key == key) return s_made[i].slot;
    return Layout_GetSpriteIndex((int32_t)key, 0);
}

// Makes one sprite and returns its slot, or -1 when neither the element's texture nor the fallback
// is loaded, or when the sprite table is full. rowOffset moves y only, for the repeated rows of a
// list.
int AddSpriteFromDefinition(const HsdElementDef &e, const Packet &p, int rowOffset)
{
    TextureRecord *texture = Layout_GetPackTexture(e.texture);
    if (!texture) texture = Layout_GetPackTexture(LAYOUT_FALLBACK_SLOT);
    if (!texture) return -1;
    const int ox = p.on ? p.x : 0, oy = p.on ? p.y : 0;
    const int slot = Layout_AddSprite(texture, e.colourEntry, (float)(e.x + ox), (float)(e.y + rowOffset + oy), (float)e.width,
                     (float)e.height, (float)e.texWidth, (float)e.texHeight, (int32_t)e.key, e.bucket,
                     ElementPanel(p, e.layer), p.on ? p.instance : -1);
    // Only the first sprite of a key is noted. The further rows of a list highlight follow it in
    // the next slots, so an item reaches them by an offset from this one.
    bool known = false;
    for (int i = 0; i < s_madeCount; i++) known = known || s_made[i].key == e.key;
    if (slot >= 0 && !known && s_madeCount < LAYOUT_ELEMENT_DEFS) s_made[s_madeCount++] = MadeSprite{e.key, slot};
    return slot;
}

// Binary search of the element definitions (sorted by key); -1 when none.
int FindElement(const HsdListView &elements, uint32_t key)
{
    // The cast to int matters: an empty list gives hi = -1 and the loop does not run, where an
    // unsigned count would wrap. Fixed-size records let mid be turned straight into an address.
    int lo = 0, hi = (int)elements.count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const uint32_t k = HsdFile_ReadElement(elements.first + (uint32_t)mid * HSD_ELEMENT_DEF_SIZE).key;
        if (k == key) return mid;
        if (k < key) lo = mid + 1;
        else hi = mid - 1;
    }
    return -1;
}

void PlaceItemsFrom(int first);

// Fetches all three lists before making anything, so a payload lacking one returns 1 with nothing
// added. Texts come first, then items with the row sprites of lists, then the remaining elements.
// Items are placed last because their positions and slots come from those texts and sprites.
int Instantiate(HsdPayload payload, const Packet &p)
{
    HsdListView texts, elements, items;
    if (HsdFile_GetList(payload, HSD_LIST_TEXTS, &texts) != 0 || HsdFile_GetList(payload, HSD_LIST_ELEMENTS, &elements) != 0 ||
        HsdFile_GetList(payload, HSD_LIST_MENU_ITEMS, &items) != 0)
        return 1;
    const int ox = p.on ? p.x : 0, oy = p.on ? p.y : 0;
    s_madeCount = s_madeTextCount = 0;
    for (uint32_t i = 0; i < texts.count; i++) {
        const HsdTextDef t = HsdFile_ReadText(texts.first + i * HSD_TEXT_DEF_SIZE);
        // Notes the position once per definition, before the repeats, so an item whose first
        // element is a repeated text sits at the first copy.
        if (s_madeTextCount < LAYOUT_ELEMENT_DEFS)
            s_madeTexts[s_madeTextCount++] = MadeText{t.key, (float)(t.x + ox), (float)(t.y + oy)};
        // A repeat of 0 or less still makes one text. With repeat 3 and stepY 20 the copies stand
        // at y, y + 20 and y + 40.
        const int repeat = t.repeat > 0 ? t.repeat : 1;
        for (int n = 0; n < repeat; n++)
            Text_AddFromLayout((int32_t)t.key, t.printFlags, t.shadow, t.outline, t.letterSpacing, (float)t.scale, t.font,
                               (float)(t.x + n * t.stepX + ox), (float)(t.y + n * t.stepY + oy), t.bucket,
                               ElementPanel(p, t.layer), (uint32_t)t.colour | (uint32_t)t.alpha << 16,
                               p.on ? p.instance : -1, t.maxWidth);
    }
    // Marks the definitions already made as list rows, so the closing loop over the elements does
    // not add them a second time.
    bool used[LAYOUT_ELEMENT_DEFS] = {};
    // Items from this index on belong to this payload. Placing adds to an item's x and y, so going
    // over earlier items again would shift them.
    const int firstItem = Layout_GetItemCount();
    const uint8_t *at = items.first;
    uint32_t left = items.bytes;
    for (uint32_t i = 0; i < items.count; i++) {
        const uint32_t size = HsdFile_RecordSize(HSD_LIST_MENU_ITEMS, at, left);
        if (size == 0) break;
        const HsdMenuItemDef m = HsdFile_ReadMenuItem(at);
        int32_t pairs[2 * LAYOUT_MAX_ELEMENTS];
        // The minimum is taken while the count is still unsigned, so a huge value cannot turn
        // negative in the cast, and the pairs array cannot be overrun.
        const int count = (int)std::min<uint32_t>(m.pairCount, LAYOUT_MAX_ELEMENTS);
        if (m.pairCount > (uint32_t)LAYOUT_MAX_ELEMENTS) Layout_Report("menu item keeps 63 of its elements");
        for (int k = 0; k < count; k++) {
            // Each pair is two 32-bit words: the element kind, then the key of its definition.
            pairs[2 * k] = (int32_t)Get32(m.pairs + 8u * (uint32_t)k);
            pairs[2 * k + 1] = (int32_t)Get32(m.pairs + 8u * (uint32_t)k + 4);
        }
        // The item takes its true position from its first element when placed.
        Layout_AddItemFromRecord((int32_t)m.key, m.type, m.rowPitch & 0x3F, m.visibleRows, ElementPanel(p, m.panelLayer),
                                 0.0f, 0.0f, count, pairs);
        // Each visible row of a list gets its own highlight and chosen sprites. One definition's
        // rows are made in a single run, so row n lies n slots after row 0; a pitch of 24 puts the
        // rows 0, 24 and 48 below the definition's y.
        if (m.type == HSD_MENU_ITEM_LIST) {
            for (int k = 0; k < count; k++) {
                if (pairs[2 * k] != LAYOUT_ELEM_ROW_HIGHLIGHT && pairs[2 * k] != LAYOUT_ELEM_ROW_CHOSEN) continue;
                const int found = FindElement(elements, (uint32_t)pairs[2 * k + 1]);
                // A key with no definition in this payload gets no row sprites here; the item
                // keeps the element and PlaceItemsFrom looks up its slot later.
                if (found < 0) continue;
                const HsdElementDef e = HsdFile_ReadElement(elements.first + (uint32_t)found * HSD_ELEMENT_DEF_SIZE);
                for (int row = 0; row < m.visibleRows; row++) AddSpriteFromDefinition(e, p, row * m.rowPitch);
                if (found < LAYOUT_ELEMENT_DEFS) used[found] = true;
            }
        }
        at += size;
        left -= size;
    }
    for (uint32_t i = 0; i < elements.count; i++) {
        if (i < (uint32_t)LAYOUT_ELEMENT_DEFS && used[i]) continue;
        AddSpriteFromDefinition(HsdFile_ReadElement(elements.first + i * HSD_ELEMENT_DEF_SIZE), p, 0);
    }
    PlaceItemsFrom(firstItem);
    s_madeCount = s_madeTextCount = 0;
    return 0;
}

// Binds the elements of each item to sprite slots, moves the item by its first element's position
// and then tells its callback. The slots must be written first, because FirstElementPosition reads
// the slot out of the element word.
void PlaceItemsFrom(int first)
{
    for (int i = first; i < Layout_GetItemCount(); i++) {
        LayoutItem *item = Layout_GetItemByIndex(i);
        const int n = Layout_GetElementCount(item);
        for (int k = 0; k < n; k++) {
            uint32_t &e = item->elements[k];
            // Texts are looked up by the key in the upper bits, so their word needs no slot.
            if ((e & 0x1Fu) == LAYOUT_ELEM_TEXT) continue;
            const int slot = MadeSlot(e >> 16);
            // Replaces the eleven slot bits and leaves kind and key alone: slot 3 turns 0x00500004
            // into 0x00500064. The field has no sign, so a lookup that gave -1 is stored as 0.
            e = (e & ~(0x7FFu << 5)) | ((uint32_t)(slot < 0 ? 0 : slot) & 0x7FFu) << 5;
        }
        if (n > 0) {
            float x = 0.0f, y = 0.0f;
            FirstElementPosition(item->elements[0], &x, &y);
            item->x += x;
            item->y += y;
        }
        // Comes after slots and position are set, so the callback sees the item as placed.
        if (item->changeCallback) item->changeCallback(item, LAYOUT_CHANGE_UNFOCUSED);
    }
}

void Relink() { Layout_LinkPage(1, 0, 1, 1); }

// The size of the definition at `at`, or 0 when it does not fit.
uint32_t DefinitionSize(const uint8_t *blob, uint32_t size, uint32_t at)
{
    // A definition is six runs in this order, each a 32-bit count followed by that many records of
    // fixed size. Layout_BuildFromDefinition walks the same order, so the two must change
    // together. Six zero counts make the smallest definition, 24 bytes, which leaves 0 free to
    // mean a bad one.
    static const uint32_t kSizes[6] = {LAYOUT_DEF_CHILD_SIZE, LAYOUT_DEF_SKIP1_SIZE, LAYOUT_DEF_SKIP2_SIZE,
                                       LAYOUT_DEF_ELEMENT_SIZE, LAYOUT_DEF_ENTRY_SIZE, 4};
    // Kept in 64 bits so that adding to an offset near the 32-bit limit cannot wrap and pass the
    // size test.
    uint64_t pos = at;
    for (uint32_t recordSize : kSizes) {
        if (pos + 4 > size) return 0;
        const uint64_t count = Get32(blob + pos);
        pos += 4;
        // Compares with the number of whole records that still fit: with 100 bytes left and
        // records of 12, a count of 8 passes and 9 is refused.
        if (count > (size - pos) / recordSize) return 0;
        pos += count * recordSize;
    }
    return (uint32_t)(pos - at);
}

} // namespace

// ---- start-up ----------------------------------------------------------------------

void Layout_LoadMenuData()
{
    Layout_ResetDriver();
    PanelTween_ResetAll();
    Layout_LoadTexturePacks();
    Layout_ReleaseMenuData();
    // An absent file is not reported and leaves the menu data unloaded; one that exists but cannot
    // be read or parsed is reported below.
    if (!FileTable_Exists(kLayoutFileId)) return;
    uint32_t size = 0;
    uint8_t *file = (uint8_t *)FileTable_LoadFile(kLayoutFileId, &size);
    // A file that could not be read takes the result for truncated data, so both failures share
    // one report.
    const int result = file ? Layout_ParseMenuData(file, size) : HSD_TRUNCATED;
    if (result != HSD_OK) {
        char text[160];
        std::snprintf(text, sizeof text, "layout file \"%s\" not loaded: %s", FileTable_GetName(kLayoutFileId),
                      HsdFile_ResultText(result));
        Layout_Report(text);
        // A failed parse has stored no pointer into the buffer, so it can be freed here.
        if (file) Heap_Free(file);
        return;
    }
    // Ownership is recorded only after the parse. Layout_ParseMenuData starts with a release,
    // which would free this very buffer if it were already stored as owned.
    d.ownedFile = file;
    // Stays -1 if no value is written, which selects no set and so the fallback colour.
    int32_t club = -1;
    VersionInfo_GetSkuValue(&club);
    // Must follow the parse: creating the colour entries there resets base and palette to the
    // unloaded colour.
    Layout_LoadColourSet(Layout_GetClubColourSet(club));
}

// Drops the current data first, even if the new data then proves bad. On success it keeps pointers
// into data, so the caller must keep those bytes unchanged in place until the next release.
int Layout_ParseMenuData(const void *data, uint32_t size)
{
    Layout_ReleaseMenuData();
    HsdFile file;
    const int result = HsdFile_Open(&file, data, size, 1);
    if (result != HSD_OK) return result;
    d.hsd = file;
    d.file = (const uint8_t *)data;
    d.size = size;
    // Counts are cut to the size of the tables, so groups or scenes beyond them are not reachable.
    d.groupCount = (int)std::min<uint32_t>(file.groupCount, HSD_MAX_GROUPS);
    for (int i = 0; i < d.groupCount; i++) d.groups[i] = HsdFile_GetGroup(&file, (uint32_t)i);
    d.sceneCount = (int)std::min<uint32_t>(file.sceneCount, HSD_SCENES);
    for (int i = 0; i < d.sceneCount; i++) d.scenes[i] = HsdFile_GetScene(&file, (uint32_t)i);
    // Reads d.scenes and d.sceneCount, so it has to come after the scenes are stored.
    CollectPageElements();
    // The loop below may run over the file's full count: the capacity is limited in this call, and
    // Layout_AddColourEntry ignores entries past it.
    Layout_CreateColourEntries((int)file.colourCount);
    for (uint32_t i = 0; i < file.colourCount; i++) {
        const uint8_t *e = file.data + file.coloursAt + i * HSD_COLOUR_ENTRY_SIZE;
        Layout_AddColourEntry(e);
    }
    d.loaded = 1;
    return HSD_OK;
}

// The group, scene and page element tables keep their old pointers; the zeroed counts are what
// stops the index checks from handing them out. Texture packs, sprites and record instances are
// not touched.
void Layout_ReleaseMenuData()
{
    if (d.ownedFile) Heap_Free(d.ownedFile);
    d.ownedFile = nullptr;
    d.file = nullptr;
    d.size = 0;
    d.groupCount = d.sceneCount = d.pageElementCount = 0;
    d.currentScene = -1;
    d.loaded = 0;
    Layout_FreeColourEntries();
    // Without the data the colours are the before-load ones again.
    for (int i = 0; i < LAYOUT_SET_COLOURS; i++) d.base[i] = d.palette[i] = LAYOUT_UNLOADED_COLOUR;
}

int Layout_IsMenuDataLoaded() { return d.loaded; }
const void *Layout_GetMenuFile() { return d.file; }
uint32_t Layout_GetMenuFileSize() { return d.size; }
int Layout_GetMenuGroupCount() { return d.groupCount; }
int Layout_GetMenuSceneCount() { return d.sceneCount; }
int Layout_GetPageElementCount() { return d.pageElementCount; }

int Layout_GetClubColourSet(int clubValue)
{
    return clubValue >= 0 && clubValue < LAYOUT_CLUB_VALUES ? kClubSets[clubValue] : -1;
}

// ---- colours ------------------------------------------------------------------------------

void Layout_CreateColourEntries(int capacity)
{
    if (capacity > LAYOUT_COLOUR_ENTRY_LIMIT) {
        Layout_Report("colour entries past 512 are dropped");
        capacity = LAYOUT_COLOUR_ENTRY_LIMIT;
    }
    d.entryCapacity = capacity < 0 ? 0 : capacity;
    d.entryCount = 0;
    for (int i = 0; i < LAYOUT_SET_COLOURS; i++) d.base[i] = d.palette[i] = LAYOUT_UNLOADED_COLOUR;
    d.coloursReady = 1;
}

void Layout_AddColourEntry(const uint8_t *entry)
{
    if (!entry || d.entryCount >= d.entryCapacity) return;
    HsdColourEntry &e = d.entries[d.entryCount++];
    // Each corner takes four bytes: a colour index with its low byte first, the alpha, and one
    // byte that is not read. 05 01 80 00 gives index 0x0105 and alpha 0x80.
    for (int c = 0; c < 4; c++) {
        e.colour[c] = (uint16_t)(entry[4 * c] | entry[4 * c + 1] << 8);
        e.alpha[c] = entry[4 * c + 2];
    }
}

int Layout_GetColourEntryCount() { return d.entryCount; }

void Layout_FreeColourEntries()
{
    d.entryCapacity = d.entryCount = 0;
    d.coloursReady = 0;
}

int Layout_IsColourModuleReady() { return d.coloursReady; }

// Fills the file's colours in both outcomes: from the set with result 0, or with the fallback
// colour and result 1 for a bad set or too little data.
int Layout_ReadColourSet(const uint8_t *data, uint32_t size, int set)
{
    if (set < 0 || set >= LAYOUT_COLOUR_SETS) {
        FillBoth(LAYOUT_FALLBACK_COLOUR);
        return 1;
    }
    const uint32_t at = LAYOUT_COLOUR_SETS_AT + LAYOUT_COLOUR_SET_STRIDE * (uint32_t)set;
    if (!data || size < at + 4u * LAYOUT_FILE_COLOURS) {
        FillBoth(LAYOUT_FALLBACK_COLOUR);
        return 1;
    }
    for (int i = 0; i < LAYOUT_FILE_COLOURS; i++) {
        const uint8_t *p = data + at + 4u * (uint32_t)i;
        // The file stores a colour with its highest byte first, the opposite of Get32: FF 10 20 30
        // becomes 0xFF102030.
        d.base[i] = d.palette[i] = (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
    }
    return 0;
}

void Layout_LoadColourSet(int set)
{
    // A set out of range paints the fallback without opening the file or reporting anything.
    if (set < 0 || set >= LAYOUT_COLOUR_SETS) {
        Layout_ReadColourSet(nullptr, 0, set);
        return;
    }
    uint32_t size = 0;
    uint8_t *data = FileTable_Exists(kColourFileId) ? (uint8_t *)FileTable_LoadFile(kColourFileId, &size) : nullptr;
    // Every set is checked to be there, not only the one shown: a short file
    // is damaged whichever set the edition picks.
    const uint32_t whole = LAYOUT_COLOUR_SETS_AT + LAYOUT_COLOUR_SET_STRIDE * (LAYOUT_COLOUR_SETS - 1) + 4u * LAYOUT_FILE_COLOURS;
    // A short file is reported but still used, since the wanted set may lie complete in the part
    // that is there.
    if (data && size < whole) {
        char text[160];
        std::snprintf(text, sizeof text, "colour file \"%s\" is shorter than its %d colour sets", FileTable_GetName(kColourFileId),
                      LAYOUT_COLOUR_SETS);
        Layout_Report(text);
    }
    // A missing file also ends here: data is then null, the read paints the fallback and the
    // report follows.
    if (Layout_ReadColourSet(data, size, set) != 0) {
        char text[160];
        std::snprintf(text, sizeof text, "colour set %d of \"%s\" cannot be read: the red fallback is used", set,
                      FileTable_GetName(kColourFileId));
        Layout_Report(text);
    }
    if (data) Heap_Free(data);
}

uint32_t Layout_GetBaseColour(int index) { return index >= 0 && index < LAYOUT_SET_COLOURS ? d.base[index] : LAYOUT_UNLOADED_COLOUR; }
uint32_t Layout_GetPaletteColour(int index)
{
    return index >= 0 && index < LAYOUT_SET_COLOURS ? d.palette[index] : LAYOUT_UNLOADED_COLOUR;
}
uint32_t Layout_GetBaseCornerColour(int entry, int corner) { return Corner(d.base, entry, corner); }
uint32_t Layout_GetCornerColour(int entry, int corner) { return Corner(d.palette, entry, corner); }

// Blends the four bytes separately, alpha included. t may leave 0..1, as each byte is clamped
// afterwards; fractions are cut off, so halfway from 0 to 255 is 127.
uint32_t Layout_LerpColour(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = (float)(a >> shift & 0xFFu), cb = (float)(b >> shift & 0xFFu);
        int v = (int)(ca + t * (cb - ca));
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        out |= (uint32_t)v << shift;
    }
    return out;
}

// ---- texture packs ---------------------------------------------------------------------------

const char *Layout_GetEditionPrefix(int edition)
{
    // An edition out of range gets the prefix of the generic packs, the last in the table.
    return edition >= 0 && edition < LAYOUT_EDITIONS ? kPrefixes[edition] : kPrefixes[LAYOUT_EDITIONS];
}

// Writes an empty string when the pack cannot exist, which the count pass treats like a missing
// file.
void Layout_GetPackName(int pass, int part, char *out, int size)
{
    if (!out || size <= 0) return;
    if (!ValidPack(pass, part)) {
        out[0] = 0;
        return;
    }
    const int edition = VersionInfo_GetSku(nullptr);
    // Without a known edition there are no edition packs.
    if (pass == LAYOUT_PASS_EDITION && (edition < 0 || edition >= LAYOUT_EDITIONS)) {
        out[0] = 0;
        return;
    }
    const char *prefix = pass == LAYOUT_PASS_GENERIC ? kPrefixes[LAYOUT_EDITIONS] : kPrefixes[edition];
    // Part 2 of the generic pass gives hsd\g_load.b64.
    std::snprintf(out, (size_t)size, "%s%s_%s%s", "hsd\\", prefix, kParts[part], ".b64");
}

// Counts the archives and shares out the slots; no picture is loaded here. The slots are only set
// to null, so textures still held must be released with Layout_FreeTexturePack beforehand.
void Layout_LoadTexturePacks()
{
    for (TextureRecord *&slot : d.slots) slot = nullptr;
    // Runs on through both loops, so the ranges follow each other without overlap. Counts of 40,
    // missing and 12 give first slots 0, -1 and 40.
    int next = 0;
    bool reported = false;
    for (int pass = 0; pass < LAYOUT_PACK_PASSES; pass++)
        for (int part = 0; part < LAYOUT_PACK_PARTS; part++) {
            const int k = PackIndex(pass, part);
            char name[64];
            Layout_GetPackName(pass, part, name, sizeof name);
            int count = name[0] ? CountArchive(name) : -1;
            if (count == -2) {
                char text[160];
                std::snprintf(text, sizeof text, "texture pack \"%s\" refused: not an archive; its pictures are left out",
                              name);
                Layout_Report(text);
            }
            if (count < 0) {
                d.packFirst[k] = d.packCount[k] = -1;
                continue;
            }
            // The slot table holds 277 textures: a run stops there.
            if (count > LAYOUT_PACK_SLOTS - next) {
                if (!reported) Layout_Report("texture packs hold more than 277 images: the rest are not used");
                reported = true;
                // With 277 slots and 270 taken, a pack of 12 keeps 7. Later packs get a count of
                // 0, which Layout_LoadTexturePack skips.
                count = LAYOUT_PACK_SLOTS - next;
            }
            d.packFirst[k] = (int16_t)next;
            d.packCount[k] = (int16_t)count;
            next += count;
        }
    d.packsLoaded = 1;
}

int Layout_ArePacksLoaded() { return d.packsLoaded; }
void Layout_ClearPacksLoaded() { d.packsLoaded = 0; }

// Fills the range that Layout_LoadTexturePacks reserved, so that call has to come first. The load
// part of the edition pass is refused here, although the count pass gives it a range.
void Layout_LoadTexturePack(int pass, int part)
{
    if (!ValidPack(pass, part) || (pass == LAYOUT_PASS_EDITION && part == LAYOUT_PACK_LOAD)) return;
    const int k = PackIndex(pass, part);
    if (d.packFirst[k] < 0 || d.packCount[k] <= 0) return;
    char name[64];
    Layout_GetPackName(pass, part, name, sizeof name);
    if (!File_Exists(name)) return;
    uint32_t size = 0;
    void *block = FileWrapper_LoadFile(name, &size, 1);
    const uint32_t entries = block ? BigFile_MemGetCount(block, size) : 0;
    if (!block || entries == 0) {
        char text[160];
        std::snprintf(text, sizeof text, "texture pack \"%s\" refused: not an archive; its pictures are left out", name);
        Layout_Report(text);
        if (block) Heap_Free(block);
        return;
    }
    int refused = 0;
    const int firstFilter = Display_GetSizeClass();
    // Runs over the reserved count, not the archive's own: the next pack's slots begin right
    // behind this range.
    for (int i = 0; i < d.packCount[k]; i++) {
        const int slot = d.packFirst[k] + i;
        // Loading a pack again replaces its pictures. The slot is nulled before any check, so an
        // entry that is then left out does not keep a pointer to the destroyed texture.
        if (d.slots[slot]) Texture_Destroy(d.slots[slot]);
        d.slots[slot] = nullptr;
        // Slots with no entry behind them are emptied all the same, hence the test after the
        // destroy.
        if ((uint32_t)i >= entries) continue;
        void *data = BigFile_MemGetData(block, size, i);
        const uint32_t entrySize = BigFile_MemGetSize(block, size, i);
        const char *entryName = BigFile_MemGetName(block, size, i);
        if (!data || entrySize == 0 || !entryName) {
            refused = 1;
            continue;
        }
        char full[BIGFILE_NAME_SIZE + 1] = {};
        // The name may fill its field with no terminator, so its length is bounded, and the spare
        // zeroed byte of full ends the string.
        std::memcpy(full, entryName, strnlen(entryName, BIGFILE_NAME_SIZE));
        TextureRecord *texture = BigFileWrapper_CreateTexture(data, entrySize, 0, full, nullptr, 0, 0);
        if (texture) Platform_SetTextureFilter(texture, firstFilter, 1, 1);
        else refused = 1;
        d.slots[slot] = texture;
    }
    Heap_Free(block);
    if (refused) {
        char text[160];
        std::snprintf(text, sizeof text, "texture pack \"%s\" holds pictures that cannot be read; they are left out", name);
        Layout_Report(text);
    }
}

// Destroys the pictures but keeps the pack's range, so it can be loaded again without a new count.
void Layout_FreeTexturePack(int pass, int part)
{
    if (!ValidPack(pass, part)) return;
    const int k = PackIndex(pass, part);
    for (int i = 0; i < d.packCount[k]; i++) {
        const int slot = d.packFirst[k] + i;
        if (slot < 0 || slot >= LAYOUT_PACK_SLOTS || !d.slots[slot]) continue;
        Texture_Destroy(d.slots[slot]);
        d.slots[slot] = nullptr;
    }
}

TextureRecord *Layout_GetPackTexture(int slot) { return slot >= 0 && slot < LAYOUT_PACK_SLOTS ? d.slots[slot] : nullptr; }
int Layout_GetPackFirstSlot(int pass, int part) { return ValidPack(pass, part) ? d.packFirst[PackIndex(pass, part)] : -1; }
int Layout_GetPackCount(int pass, int part) { return ValidPack(pass, part) ? d.packCount[PackIndex(pass, part)] : -1; }

// ---- instantiation ---------------------------------------------------------------------------

int Layout_InstantiateRecord(const uint8_t *payload, uint32_t size, const LayoutPlacement *placement)
{
    const HsdPayload p{payload, size};
    // Instantiate steps through the fixed-size lists by their counts alone, so the payload is
    // checked before it gets there.
    if (!payload || HsdFile_CheckPayload(p) != 0) return 1;
    return Instantiate(p, PacketOf(placement));
}

int Layout_AddSpriteFromDefinition(const HsdElementDef *element, const LayoutPlacement *placement, int rowOffset)
{
    return element ? AddSpriteFromDefinition(*element, PacketOf(placement), rowOffset) : -1;
}

int Layout_AddRecordInstance(int group, int x, int y, int layer, int panelLayer)
{
    if (!d.loaded || group < 0 || group >= d.groupCount) return 1;
    // Only the low seven bits name the layer: 0x85 means layer 5. A value such as 40 survives the
    // mask and is refused by the next test.
    const int drawLayer = layer & 0x7F;
    if (drawLayer >= LAYOUT_DRAW_LAYERS) return 1;
    // Tested before an id is taken, so a refused instance does not use one up.
    if (d.instanceCount[drawLayer] >= LAYOUT_INSTANCES_PER_LAYER) {
        Layout_Report("record instance refused: its layer holds 8 instances");
        return 1;
    }
    // Sprites keep five bits of the id and 31 means none: ids run 0..30.
    const int id = d.nextInstance;
    d.nextInstance = (d.nextInstance + 1) % LAYOUT_INSTANCE_IDS;
    const int panel = panelLayer & 0x1F;
    d.instances[drawLayer][d.instanceCount[drawLayer]++] = LayerInstance{id, panel};
    // Positions are reduced to 0..2047: an x of 2050 becomes 2.
    const LayoutPlacement p{x & 0x7FF, y & 0x7FF, drawLayer, panel, id};
    Layout_InstantiateRecord(d.groups[group].data, d.groups[group].size, &p);
    Relink();
    return 0;
}

// Adds the scene to whatever is on the page; nothing is cleared here. With no placement the
// record's own positions and panel layers hold and its sprites carry no instance.
int Layout_ShowScene(int scene)
{
    if (!d.loaded || scene < 0 || scene >= d.sceneCount) return 1;
    Layout_InstantiateRecord(d.scenes[scene].data, d.scenes[scene].size, nullptr);
    d.currentScene = scene;
    Relink();
    return 0;
}

int Layout_GetCurrentScene() { return d.currentScene; }
// Goes over every item, not just new ones. Outside an instantiation the slots come from the group
// table, and each item's change callback is called again.
void Layout_PlaceItems() { PlaceItemsFrom(0); }

void Layout_GetElementPosition(uint32_t element, float *x, float *y)
{
    float px = 0.0f, py = 0.0f;
    if ((element & 0x1Fu) == LAYOUT_ELEM_TEXT) {
        px = Text_GetItemX((int32_t)(element >> 16), 0);
        py = Text_GetItemY((int32_t)(element >> 16), 0);
    } else {
        Layout_GetSpritePosition((int)(element >> 5 & 0x7FFu), &px, &py);
    }
    if (x) *x = px;
    if (y) *y = py;
}

// spriteOffset reaches a later sprite of the same run, such as row 2 of a list highlight; for
// texts it has no effect.
void Layout_SetElementVisible(uint32_t element, int visible, int spriteOffset)
{
    if ((element & 0x1Fu) == LAYOUT_ELEM_TEXT) Text_SetItemVisible((int32_t)(element >> 16), visible, 0);
    else Layout_SetSpriteVisible((int)(element >> 5 & 0x7FFu) + spriteOffset, visible);
}

int Layout_GetLayerInstanceCount(int layer)
{
    return layer >= 0 && layer < LAYOUT_DRAW_LAYERS ? d.instanceCount[layer] : 0;
}

// Returns the id of the layer's nth instance. On -1 the panel layer output is left as it was.
int Layout_GetLayerInstance(int layer, int n, int *panelLayer)
{
    if (layer < 0 || layer >= LAYOUT_DRAW_LAYERS || n < 0 || n >= d.instanceCount[layer]) return -1;
    if (panelLayer) *panelLayer = d.instances[layer][n].panelLayer;
    return d.instances[layer][n].id;
}

// Resets the bookkeeping only; the sprites of the instances stay. Ids start at 0 again, so sprites
// left over would share theirs with new instances.
void Layout_ClearInstances()
{
    for (int &c : d.instanceCount) c = 0;
    d.nextInstance = 0;
}

// ---- page definitions ----------------------------------------------------------------------------

void Layout_SetPageDefinitions(uint8_t *definitions, uint32_t definitionsSize, uint8_t *scenes, uint32_t scenesSize)
{
    // Stores the pointers without copying. Building writes into these blobs, so they must be
    // writable and stay alive while in use; a null blob makes lookups in it fail.
    d.definitions = definitions;
    d.definitionsSize = definitions ? definitionsSize : 0;
    d.defScenes = scenes;
    d.defScenesSize = scenes ? scenesSize : 0;
}

// Definitions vary in length and have no index table, so each earlier one is sized and stepped
// over. The target is sized too, so a reported position holds a complete definition; on failure at
// is left untouched.
int Layout_FindDefinition(const uint8_t *blob, uint32_t size, int index, uint32_t *at)
{
    if (!blob || index < 0) return 1;
    uint32_t pos = 0;
    for (int i = 0; i < index; i++) {
        const uint32_t n = DefinitionSize(blob, size, pos);
        if (n == 0) return 1;
        pos += n;
    }
    if (DefinitionSize(blob, size, pos) == 0) return 1;
    if (at) *at = pos;
    return 0;
}

// Builds one definition: its children first, each at the parent's position plus its own offset,
// then its own elements, entries and texts. A child that fails is dropped and its siblings still
// get built.
int Layout_BuildFromDefinition(uint8_t *blob, uint32_t size, uint32_t at, int x, int y, int depth)
{
    static int s_visitsLeft;
    // One budget shared by the whole recursion and renewed at depth 0. The depth limit alone would
    // still let the work multiply: ten children per level make 1000 visits three levels down.
    if (depth == 0) s_visitsLeft = LAYOUT_DEF_VISITS;
    // Sizing the definition here shows that its six runs fit in the blob, so the reads below have
    // no bounds tests of their own.
    if (!blob || depth > LAYOUT_DEF_DEPTH || DefinitionSize(blob, size, at) == 0) return 1;
    if (s_visitsLeft <= 0) return 1;
    s_visitsLeft--;
    uint32_t pos = at;
    const uint32_t children = Get32(blob + pos);
    pos += 4;
    for (uint32_t i = 0; i < children; i++, pos += LAYOUT_DEF_CHILD_SIZE) {
        // The first word packs two signed 11-bit offsets, x from bit 7 and y from bit 18:
        // 0x1FFC0500 gives x 10 and y -1.
        const uint32_t position = Get32(blob + pos);
        const uint32_t index = Get32(blob + pos + 8);
        bool skipped = false;
        for (uint32_t k : LAYOUT_DEF_SKIPPED) skipped = skipped || index == k;
        if (skipped) continue;
        // Children are looked up in the definitions blob even when the parent comes from the
        // scenes blob. The limit on index keeps it from turning negative as an int.
        uint32_t childAt = 0;
        if (Layout_FindDefinition(d.definitions, d.definitionsSize, (int)std::min<uint32_t>(index, 0x7FFFFFFF), &childAt) != 0)
            continue;
        Layout_BuildFromDefinition(d.definitions, d.definitionsSize, childAt, x + Signed11(position >> 7),
                                   y + Signed11(position >> 18), depth + 1);
    }
    // These two runs are stepped over unread: 4 bytes for the count plus its records.
    pos += 4 + Get32(blob + pos) * LAYOUT_DEF_SKIP1_SIZE;
    pos += 4 + Get32(blob + pos) * LAYOUT_DEF_SKIP2_SIZE;
    const uint32_t elements = Get32(blob + pos);
    pos += 4;
    for (uint32_t i = 0; i < elements; i++, pos += LAYOUT_DEF_ELEMENT_SIZE) {
        const uint8_t *record = blob + pos;
        // The low four bits of the second word tell a text area from an item.
        if ((Get32(record + 4) & 0xFu) == LAYOUT_DEF_TEXT_AREA) Layout_AddTextArea(record, x, y);
        else Layout_AddItemFromElement(record, x, y);
    }
    const uint32_t entries = Get32(blob + pos);
    pos += 4;
    for (uint32_t i = 0; i < entries; i++, pos += LAYOUT_DEF_ENTRY_SIZE) {
        const uint32_t w = Get32(blob + pos);
        // Adds the origin to 10-bit fields at bits 6 and 16, wrapping at 1024: 1000 moved by 30
        // gives 6, and a negative origin subtracts. The result is written back into the blob
        // itself.
        const uint32_t ex = ((w >> 6 & 0x3FFu) + (uint32_t)x) & 0x3FFu;
        const uint32_t ey = ((w >> 16 & 0x3FFu) + (uint32_t)y) & 0x3FFu;
        Put32(blob + pos, (w & ~(0x3FFu << 6) & ~(0x3FFu << 16)) | ex << 6 | ey << 16);
    }
    const uint32_t texts = Get32(blob + pos);
    pos += 4;
    // The last run holds text keys only. Nothing is created; the texts they name are moved by the
    // origin.
    for (uint32_t i = 0; i < texts; i++, pos += 4) Text_OffsetItem((int32_t)Get32(blob + pos), 0, (float)x, (float)y);
    return 0;
}

int Layout_BuildPageFromScene(int index)
{
    uint32_t at = 0;
    if (Layout_FindDefinition(d.defScenes, d.defScenesSize, index, &at) != 0) return 1;
    const int result = Layout_BuildFromDefinition(d.defScenes, d.defScenesSize, at, 0, 0, 0);
    Relink();
    return result;
}

int Layout_BuildPageFromDefinition(int index, int x, int y)
{
    uint32_t at = 0;
    if (Layout_FindDefinition(d.definitions, d.definitionsSize, index, &at) != 0) return 1;
    // Unlike Layout_BuildPageFromScene, this does not relink the page afterwards.
    return Layout_BuildFromDefinition(d.definitions, d.definitionsSize, at, x, y, 0);
}

const uint8_t *Layout_GetSceneElement(int32_t id)
{
    // Ids count up from the base in the order CollectPageElements stored the records. The pointer
    // leads into the layout file and is void once the data is released.
    const int n = id - LAYOUT_SCENE_ELEMENT_BASE;
    return n >= 0 && n < d.pageElementCount ? d.pageElements[n] : nullptr;
}

const uint8_t *Layout_GetElementPart(const uint8_t *pageElement, int n)
{
    if (!pageElement || n < 0) return nullptr;
    const HsdPageElementDef def = HsdFile_ReadPageElement(pageElement);
    // n is known not to be negative here, so the unsigned comparison is exact. Parts lie right
    // behind the header at a fixed size: part 2 starts two part sizes after it.
    if ((uint32_t)n >= def.firstKindCount) return nullptr;
    return pageElement + HSD_PAGE_ELEMENT_HEADER + (uint32_t)n * HSD_PAGE_ELEMENT_FIRST_KIND;
}
