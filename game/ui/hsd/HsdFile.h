// The HSD layout file "hsd\HSDExpNw.bin": groups and scenes of 2D layout
// definitions in the 640 x 512 layout space, and corner colour entries. This
// is the bounded reader both users walk: HsdFile_Open checks every count and
// payload size against the file's length (and every payload's eight lists
// against its size) before anything is read, so the accessors below never
// read past the buffer of a file it accepted. Records are decoded from the
// little-endian bytes into the native forms here; the buffer is never
// changed.
#pragma once
#include <cstdint>

constexpr uint8_t HSD_MAGIC[4] = {'H', 'S', 'D', 0};
constexpr uint32_t HSD_GROUP_COUNT_AT = 40;
constexpr uint32_t HSD_RECORD_HEADER = 12;
constexpr int HSD_MAX_GROUPS = 11;     // group numbers 0..10
constexpr int HSD_SCENES = 15;
constexpr int HSD_IN_SCENE = 11;       // the group number of a definition placed directly in a scene
constexpr int HSD_LISTS = 8;
constexpr uint32_t HSD_COLOUR_ENTRY_SIZE = 16;

// The eight payload lists, in file order.
enum HsdList {
    HSD_LIST_GROUP_REFS = 0,
    HSD_LIST_TEXTS = 1,
    HSD_LIST_ELEMENTS = 2,
    HSD_LIST_EIGHT_WORDS = 3,
    HSD_LIST_FOUR_WORDS = 4,
    HSD_LIST_PAGE_ELEMENTS = 5,
    HSD_LIST_NINE_WORDS = 6,
    HSD_LIST_MENU_ITEMS = 7,
};

constexpr uint32_t HSD_GROUP_REF_SIZE = 12;
constexpr uint32_t HSD_TEXT_DEF_SIZE = 24;
constexpr uint32_t HSD_ELEMENT_DEF_SIZE = 20;
constexpr uint32_t HSD_EIGHT_WORDS_SIZE = 32;
constexpr uint32_t HSD_FOUR_WORDS_SIZE = 16;
constexpr uint32_t HSD_PAGE_ELEMENT_HEADER = 88;
constexpr uint32_t HSD_PAGE_ELEMENT_FIRST_KIND = 64;
constexpr uint32_t HSD_PAGE_ELEMENT_SECOND_KIND = 72;
constexpr uint32_t HSD_PAGE_ELEMENT_COUNTS_AT = 80;
constexpr uint32_t HSD_NINE_WORDS_SIZE = 36;
constexpr uint32_t HSD_MENU_ITEM_HEADER = 12;
constexpr uint32_t HSD_MENU_ITEM_PAIR = 8;
constexpr int HSD_MENU_ITEM_LIST = 4; // item type whose rows repeat sprites

// Result codes of HsdFile_Open.
enum HsdResult {
    HSD_OK = 0,
    HSD_BAD_MAGIC = 1,
    HSD_TRUNCATED = 2,       // a count or record reaches past the file
    HSD_BAD_PAYLOAD = 3,     // a payload's lists do not fill it exactly
    HSD_TRAILING_BYTES = 4,  // something follows the colour entries
    HSD_NO_FILE = 5,
};

struct HsdFile {
    const uint8_t *data;
    uint32_t size;
    uint32_t groupCount;
    uint32_t sceneCount;
    uint32_t colourCount;
    uint32_t groupsAt;  // first group record
    uint32_t scenesAt;  // first scene record
    uint32_t coloursAt; // first colour entry
};

// A group's or scene's payload: the eight lists, checked.
struct HsdPayload {
    const uint8_t *data;
    uint32_t size;
};

// One list of a payload: its records from `first`, `bytes` long in all.
struct HsdListView {
    const uint8_t *first;
    uint32_t count;
    uint32_t bytes;
};

struct HsdGroupRef {
    int bucket;
    int x, y; // offsets added to every member
    int layer;
    uint32_t group;
};

struct HsdElementDef {
    int bucket;
    int x, y;
    int onDemand;
    int layer;
    uint16_t texture;
    uint16_t colourEntry;
    int16_t width, height; // negative: mirrored
    int texLeft, texTop, texWidth, texHeight;
    uint32_t key; // 22 bits
};

struct HsdTextDef {
    uint16_t stringNumber;
    int bucket;
    int printFlags;
    int font;
    int x, y; // signed 11-bit
    int letterSpacing;
    int maxWidth;
    int layer;
    int scale; // percent
    int shadow;
    int onDemand;
    int outline;
    int repeat;
    int stepX, stepY;
    uint32_t key;
    uint16_t colour;
    uint8_t alpha;
};

struct HsdColourEntry {
    uint16_t colour[4];
    uint8_t alpha[4];
};

struct HsdMenuItemDef {
    int type;
    int rowPitch;
    int panelLayer;
    int visibleRows;
    uint32_t pairCount;
    uint32_t key; // 17 bits
    const uint8_t *pairs; // pairCount x {u32 kind, u32 id}
};

struct HsdPageElementDef {
    const uint8_t *record;
    uint32_t firstKindCount;
    uint32_t secondKindCount;
    uint32_t size;
};

// Where a definition found by key sits: the record, the offsets and layer of
// its placement and its group number (11: directly in the scene).
struct HsdFound {
    const uint8_t *record;
    int x, y;
    int layer;
    int group;
};

// Walks the whole file; HSD_OK fills *file. With checkMagic 0 the magic is
// not required (the layout menu's reading).
int HsdFile_Open(HsdFile *file, const void *data, uint32_t size, int checkMagic);
// A short reason for a result code.
const char *HsdFile_ResultText(int result);

// Payload of group or scene i of an opened file; {null, 0} outside the range.
HsdPayload HsdFile_GetGroup(const HsdFile *file, uint32_t i);
HsdPayload HsdFile_GetScene(const HsdFile *file, uint32_t i);
// 0 and the list, or 1 when the payload's lists do not fit it.
int HsdFile_GetList(HsdPayload payload, int list, HsdListView *out);
// Checks a payload's eight lists against its size: 0 when they fill it.
int HsdFile_CheckPayload(HsdPayload payload);
// The size of the list's record at `record` (variable for page elements and
// menu items); 0 when it does not fit in `available` bytes.
uint32_t HsdFile_RecordSize(int list, const uint8_t *record, uint32_t available);

HsdGroupRef HsdFile_ReadGroupRef(const uint8_t *record);
HsdElementDef HsdFile_ReadElement(const uint8_t *record);
HsdTextDef HsdFile_ReadText(const uint8_t *record);
HsdMenuItemDef HsdFile_ReadMenuItem(const uint8_t *record);
HsdPageElementDef HsdFile_ReadPageElement(const uint8_t *record);
HsdColourEntry HsdFile_ReadColourEntry(const HsdFile *file, uint32_t i);
// The key of a record of a list (elements, texts, menu items); 0 otherwise.
uint32_t HsdFile_RecordKey(int list, const uint8_t *record);
// The layer of a record placed directly in a scene.
int HsdFile_RecordLayer(int list, const uint8_t *record);

// Finds the definition with that key in one list of a scene: first in the
// groups its references place (in reference order, not into a group's own
// references), then among the scene's own records. 1 and *found, or 0.
// `groups` holds the payloads of group numbers 0..groupCount-1.
int HsdFile_FindByKey(HsdPayload scene, const HsdPayload *groups, int groupCount, int list, uint32_t key,
                      HsdFound *found);
