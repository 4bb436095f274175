/*
 * Reads a packed layout file in place, without copying its records. HsdFile_Open walks the groups,
 * scenes and colour entries, checks every payload and stores the section offsets only if all of it
 * fits exactly. The group and scene getters walk from those offsets without bounds checks, so they
 * depend on a file that Open accepted. A payload is a run of counted lists, which HsdFile_GetList
 * turns into views for the record readers and the key search. Views and records point into the
 * caller's buffer, which must stay alive and unchanged.
 */
#include "game/ui/hsd/HsdFile.h"

#include <cstring>

namespace {

// Assembled from single bytes, lowest first, so neither alignment nor the host's byte order
// matters.
uint32_t U32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t U16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }
// Takes count bits starting at bit from: Bits(0xABCD, 4, 8) is 0xBC. The count must stay below 32,
// as a shift by the full width is undefined.
uint32_t Bits(uint32_t w, int from, int count) { return w >> from & ((1u << count) - 1u); }
// Reads v as two's complement of the given width: with 11 bits, 1023 stays 1023, 1024 becomes
// -1024 and 2047 becomes -1.
int Signed(uint32_t v, int bits) { return v & 1u << (bits - 1) ? (int)v - (1 << bits) : (int)v; }

// Indexed by list number. A 0 marks a list whose records vary in size and have to be measured one
// at a time by HsdFile_RecordSize.
constexpr uint32_t kFixedSize[HSD_LISTS] = {HSD_GROUP_REF_SIZE, HSD_TEXT_DEF_SIZE,  HSD_ELEMENT_DEF_SIZE, HSD_EIGHT_WORDS_SIZE,
                                            HSD_FOUR_WORDS_SIZE, 0,                  HSD_NINE_WORDS_SIZE,  0};

// The size sits in bits 4 to 19 of the header word, so a payload has at most 65535 bytes: 0x120
// means 18.
uint32_t PayloadBytes(uint32_t word) { return Bits(word, 4, 16); }

// Steps over one payload's lists; the offset just after list `upTo` - 1, or
// -1 when a count or record reaches past the payload.
int64_t WalkLists(HsdPayload p, int upTo, HsdListView *lists)
{
    // An empty payload holds no records in any list.
    if (p.size == 0) {
        for (int list = 0; lists && list < upTo; list++) lists[list] = HsdListView{p.data, 0, 0};
        return 0;
    }
    // Kept in 64 bits so that a huge count from the file cannot wrap the offset back into range.
    uint64_t at = 0;
    for (int list = 0; list < upTo; list++) {
        if (at + 4 > p.size) return -1;
        const uint32_t count = U32(p.data + at);
        at += 4;
        const uint64_t start = at;
        if (kFixedSize[list]) {
            at += (uint64_t)count * kFixedSize[list];
            if (at > p.size) return -1;
        } else {
            for (uint32_t i = 0; i < count; i++) {
                const uint32_t size = HsdFile_RecordSize(list, p.data + at, (uint32_t)(p.size - at));
                // A size of 0 means the record is unknown or does not fit. Every accepted record
                // moves the offset on, so a false count ends at the payload's end at the latest.
                if (!size) return -1;
                at += size;
            }
        }
        if (lists) lists[list] = HsdListView{p.data + start, count, (uint32_t)(at - start)};
    }
    return (int64_t)at;
}

// Records have no index, so each lookup steps over all earlier ones. Nothing is checked here: n
// must be below the count that HsdFile_Open verified.
HsdPayload NthRecord(const uint8_t *data, uint32_t at, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++) at += HSD_RECORD_HEADER + PayloadBytes(U32(data + at));
    return HsdPayload{data + at + HSD_RECORD_HEADER, PayloadBytes(U32(data + at))};
}

} // namespace

// Answers 0 for an unknown list and for a record that does not fit in the available bytes, so
// callers must treat 0 as a failure and not step by it.
uint32_t HsdFile_RecordSize(int list, const uint8_t *record, uint32_t available)
{
    uint64_t size = 0;
    if (list >= 0 && list < HSD_LISTS && kFixedSize[list]) {
        size = kFixedSize[list];
    } else if (list == HSD_LIST_PAGE_ELEMENTS) {
        // The header has to be present before the counts in it are read.
        if (available < HSD_PAGE_ELEMENT_HEADER) return 0;
        const uint32_t w = U32(record + HSD_PAGE_ELEMENT_COUNTS_AT);
        size = HSD_PAGE_ELEMENT_HEADER + (uint64_t)Bits(w, 22, 5) * HSD_PAGE_ELEMENT_FIRST_KIND +
               (uint64_t)Bits(w, 16, 6) * HSD_PAGE_ELEMENT_SECOND_KIND;
    } else if (list == HSD_LIST_MENU_ITEMS) {
        if (available < HSD_MENU_ITEM_HEADER) return 0;
        // The pair count is a full 32-bit word from the file; in 32 bits the product could wrap to
        // a small size and pass the test below.
        size = HSD_MENU_ITEM_HEADER + (uint64_t)U32(record + 4) * HSD_MENU_ITEM_PAIR;
    }
    return size && size <= available ? (uint32_t)size : 0;
}

int HsdFile_CheckPayload(HsdPayload payload)
{
    if (!payload.data && payload.size) return 1;
    // The lists must end exactly at the payload's end, so leftover bytes fail as well as missing
    // ones.
    return WalkLists(payload, HSD_LISTS, nullptr) == (int64_t)payload.size ? 0 : 1;
}

int HsdFile_GetList(HsdPayload payload, int list, HsdListView *out)
{
    if (list < 0 || list >= HSD_LISTS || !out) return 1;
    HsdListView lists[HSD_LISTS];
    // Walks only as far as the wanted list, so success says nothing about the lists after it.
    if (WalkLists(payload, list + 1, lists) < 0) {
        *out = HsdListView{nullptr, 0, 0};
        return 1;
    }
    *out = lists[list];
    return 0;
}

// Clears the file first and fills it only after the last check. After a failure the group, scene
// and colour getters therefore find counts of 0 and give empty results.
int HsdFile_Open(HsdFile *file, const void *data, uint32_t size, int checkMagic)
{
    if (!file) return HSD_NO_FILE;
    *file = HsdFile{};
    const uint8_t *d = (const uint8_t *)data;
    if (!d) return HSD_NO_FILE;
    if (checkMagic && (size < 4 || std::memcmp(d, HSD_MAGIC, 4) != 0)) return HSD_BAD_MAGIC;
    if (size < HSD_GROUP_COUNT_AT + 4) return HSD_TRUNCATED;
    // Shared by all the sections below: walk captures it by reference and leaves it just after the
    // last record.
    uint64_t at = HSD_GROUP_COUNT_AT;
    HsdFile f{d, size, U32(d + at), 0, 0, (uint32_t)at + 4, 0, 0};
    at += 4;
    // A record that fails its payload check is reported as such, not as short.
    auto walk = [&](uint32_t count) -> int {
        // Every record has at least its header: a count the rest of the file
        // cannot hold is refused before any record is walked.
        if ((uint64_t)count * HSD_RECORD_HEADER > size - at) return HSD_TRUNCATED;
        for (uint32_t i = 0; i < count; i++) {
            if (at + HSD_RECORD_HEADER > size) return HSD_TRUNCATED;
            const uint32_t bytes = PayloadBytes(U32(d + at));
            if (at + HSD_RECORD_HEADER + bytes > size) return HSD_TRUNCATED;
            if (HsdFile_CheckPayload(HsdPayload{d + at + HSD_RECORD_HEADER, bytes}) != 0) return HSD_BAD_PAYLOAD;
            at += HSD_RECORD_HEADER + bytes;
        }
        return HSD_OK;
    };
    // The sections have no offsets in the file, so each is found only by walking the one before
    // it, in this order.
    int r = walk(f.groupCount);
    if (r != HSD_OK) return r;
    if (at + 4 > size) return HSD_TRUNCATED;
    f.sceneCount = U32(d + at);
    at += 4;
    f.scenesAt = (uint32_t)at;
    r = walk(f.sceneCount);
    if (r != HSD_OK) return r;
    if (at + 4 > size) return HSD_TRUNCATED;
    f.colourCount = U32(d + at);
    at += 4;
    f.coloursAt = (uint32_t)at;
    at += (uint64_t)f.colourCount * HSD_COLOUR_ENTRY_SIZE;
    if (at > size) return HSD_TRUNCATED;
    // Reported apart from truncation: everything was read, but the file is longer than its counts
    // account for.
    if (at != size) return HSD_TRAILING_BYTES;
    *file = f;
    return HSD_OK;
}

const char *HsdFile_ResultText(int result)
{
    switch (result) {
    case HSD_OK: return "ok";
    case HSD_BAD_MAGIC: return "not an HSD layout file";
    case HSD_TRUNCATED: return "a count or record reaches past the end of the file";
    case HSD_BAD_PAYLOAD: return "a group or scene's lists do not match its payload size";
    case HSD_TRAILING_BYTES: return "bytes follow the colour entries";
    default: return "no file";
    }
}

// A bad index or an unopened file gives an empty payload, whose lists all read as empty.
HsdPayload HsdFile_GetGroup(const HsdFile *file, uint32_t i)
{
    if (!file || !file->data || i >= file->groupCount) return HsdPayload{nullptr, 0};
    return NthRecord(file->data, file->groupsAt, i);
}

HsdPayload HsdFile_GetScene(const HsdFile *file, uint32_t i)
{
    if (!file || !file->data || i >= file->sceneCount) return HsdPayload{nullptr, 0};
    return NthRecord(file->data, file->scenesAt, i);
}

// Like the other record readers it does not check the length, so r must point to a complete
// record, such as one from a list view.
HsdGroupRef HsdFile_ReadGroupRef(const uint8_t *r)
{
    const uint32_t w0 = U32(r), w1 = U32(r + 4);
    return HsdGroupRef{(int)Bits(w0, 0, 7), (int)Bits(w0, 7, 11), (int)Bits(w0, 18, 11), (int)Bits(w1, 0, 5), U32(r + 8)};
}

HsdElementDef HsdFile_ReadElement(const uint8_t *r)
{
    const uint32_t w0 = U32(r), w3 = U32(r + 12), w4 = U32(r + 16);
    HsdElementDef e{};
    e.bucket = (int)Bits(w0, 0, 6);
    e.x = (int)Bits(w0, 6, 10);
    e.y = (int)Bits(w0, 16, 10);
    e.onDemand = (int)Bits(w0, 26, 1);
    e.layer = (int)Bits(w0, 27, 5);
    e.texture = U16(r + 4);
    e.colourEntry = U16(r + 6);
    // The cast makes the size signed: 0xFFFF is read as -1.
    e.width = (int16_t)U16(r + 8);
    e.height = (int16_t)U16(r + 10);
    e.texLeft = (int)Bits(w3, 0, 10);
    e.texTop = (int)Bits(w3, 10, 10);
    e.texWidth = (int)Bits(w3, 20, 10);
    e.texHeight = (int)Bits(w4, 0, 10);
    e.key = Bits(w4, 10, 22);
    return e;
}

HsdTextDef HsdFile_ReadText(const uint8_t *r)
{
    const uint32_t w0 = U32(r), w1 = U32(r + 4), w2 = U32(r + 8), w3 = U32(r + 12);
    HsdTextDef t{};
    t.stringNumber = (uint16_t)Bits(w0, 0, 16);
    t.bucket = (int)Bits(w0, 16, 6);
    t.printFlags = (int)Bits(w0, 22, 7);
    t.font = (int)Bits(w0, 29, 3);
    // Text positions are signed and run from -1024 to 1023, unlike element positions, which run
    // from 0 to 1023.
    t.x = Signed(Bits(w1, 0, 11), 11);
    t.y = Signed(Bits(w1, 11, 11), 11);
    t.letterSpacing = (int)Bits(w1, 25, 7);
    t.maxWidth = (int)Bits(w2, 0, 10);
    t.layer = (int)Bits(w2, 10, 5);
    t.scale = (int)Bits(w2, 15, 10);
    t.shadow = (int)Bits(w2, 25, 2);
    t.onDemand = (int)Bits(w2, 27, 1);
    t.outline = (int)Bits(w2, 28, 1);
    t.repeat = (int)Bits(w3, 0, 8);
    t.stepX = (int)Bits(w3, 8, 10);
    t.stepY = (int)Bits(w3, 18, 10);
    t.key = U32(r + 16);
    t.colour = U16(r + 20);
    t.alpha = r[22];
    return t;
}

HsdMenuItemDef HsdFile_ReadMenuItem(const uint8_t *r)
{
    const uint32_t w0 = U32(r);
    // The last member points at the pairs directly behind the header; the word at offset 4 is
    // their count.
    return HsdMenuItemDef{(int)Bits(w0, 0, 4), (int)Bits(w0, 6, 10), (int)Bits(w0, 17, 5), (int)Bits(w0, 22, 6),
                          U32(r + 4),          Bits(U32(r + 8), 0, 17), r + HSD_MENU_ITEM_HEADER};
}

HsdPageElementDef HsdFile_ReadPageElement(const uint8_t *r)
{
    const uint32_t w = U32(r + HSD_PAGE_ELEMENT_COUNTS_AT);
    const uint32_t first = Bits(w, 22, 5), second = Bits(w, 16, 6);
    // The size is the same sum as in HsdFile_RecordSize, and the two must change together.
    return HsdPageElementDef{r, first, second,
                             HSD_PAGE_ELEMENT_HEADER + first * HSD_PAGE_ELEMENT_FIRST_KIND + second * HSD_PAGE_ELEMENT_SECOND_KIND};
}

HsdColourEntry HsdFile_ReadColourEntry(const HsdFile *file, uint32_t i)
{
    HsdColourEntry e{};
    if (!file || !file->data || i >= file->colourCount) return e;
    const uint8_t *r = file->data + file->coloursAt + i * HSD_COLOUR_ENTRY_SIZE;
    for (int c = 0; c < 4; c++) {
        // Each colour takes four bytes: a 16-bit value, its alpha and one byte that is not read.
        // Colour 2 is at offset 8 and its alpha at 10.
        e.colour[c] = U16(r + 4 * c);
        e.alpha[c] = r[4 * c + 2];
    }
    return e;
}

// Picks the key out without decoding the record. The bit positions must match those in the readers
// above.
uint32_t HsdFile_RecordKey(int list, const uint8_t *r)
{
    switch (list) {
    case HSD_LIST_ELEMENTS: return Bits(U32(r + 16), 10, 22);
    case HSD_LIST_TEXTS: return U32(r + 16);
    case HSD_LIST_MENU_ITEMS: return Bits(U32(r + 8), 0, 17);
    default: return 0;
    }
}

// Uses the same layer bits as the readers; lists without a layer here answer 0.
int HsdFile_RecordLayer(int list, const uint8_t *r)
{
    switch (list) {
    case HSD_LIST_ELEMENTS: return (int)Bits(U32(r), 27, 5);
    case HSD_LIST_TEXTS: return (int)Bits(U32(r + 8), 10, 5);
    case HSD_LIST_MENU_ITEMS: return (int)Bits(U32(r), 17, 5);
    default: return 0;
    }
}

namespace {

// The first match wins. It steps by each record's own size because menu items vary in length.
const uint8_t *FindInList(HsdPayload payload, int list, uint32_t key)
{
    HsdListView v;
    if (HsdFile_GetList(payload, list, &v) != 0) return nullptr;
    uint32_t at = 0;
    for (uint32_t i = 0; i < v.count; i++) {
        const uint8_t *r = v.first + at;
        const uint32_t size = HsdFile_RecordSize(list, r, v.bytes - at);
        if (!size) return nullptr;
        if (HsdFile_RecordKey(list, r) == key) return r;
        at += size;
    }
    return nullptr;
}

} // namespace

// Searches the referenced groups in the order of the scene's references, then the scene itself, so
// a group's record hides one in the scene with the same key.
int HsdFile_FindByKey(HsdPayload scene, const HsdPayload *groups, int groupCount, int list, uint32_t key,
                      HsdFound *found)
{
    // Other lists have no key and would all read as 0, so a search for key 0 would match their
    // first record.
    if (list != HSD_LIST_ELEMENTS && list != HSD_LIST_TEXTS && list != HSD_LIST_MENU_ITEMS) return 0;
    HsdListView refs;
    if (HsdFile_GetList(scene, HSD_LIST_GROUP_REFS, &refs) == 0 && groups) {
        for (uint32_t i = 0; i < refs.count; i++) {
            const HsdGroupRef ref = HsdFile_ReadGroupRef(refs.first + i * HSD_GROUP_REF_SIZE);
            // A reference beyond the given groups or the fixed limit is skipped, and the search
            // goes on with the next.
            if (ref.group >= (uint32_t)groupCount || ref.group >= (uint32_t)HSD_MAX_GROUPS) continue;
            if (const uint8_t *r = FindInList(groups[ref.group], list, key)) {
                // A record in a group takes its offset and layer from the reference; one in the
                // scene gets offset 0, 0 and its own layer.
                if (found) *found = HsdFound{r, ref.x, ref.y, ref.layer, (int)ref.group};
                return 1;
            }
        }
    }
    if (const uint8_t *r = FindInList(scene, list, key)) {
        if (found) *found = HsdFound{r, 0, 0, HsdFile_RecordLayer(list, r), HSD_IN_SCENE};
        return 1;
    }
    return 0;
}
