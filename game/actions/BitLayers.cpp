/*
 * Keeps a bit array whose base values can be overridden by stacked layers, held in one heap block
 * per store. Changes to the base or the layers only mark the merged result stale, and
 * BitLayers_TestBit rebuilds it when next needed. Descriptors below layerCount are in use, ordered
 * bottom to top, and those from there on are free but still own their buffers. A new store defines
 * no bits, so BitLayers_LoadBase must come before bits can be set or overridden.
 */
#include "game/actions/BitLayers.h"

#include "Core/system/Heap.h"

#include <cstring>

struct BitLayerDesc {
    uint8_t *mask;
    uint8_t *values;
    int kind;
    int id;
};

struct BitLayers {
    int layerCount;
    int capacity;
    BitLayerDesc *layers;
    uint8_t *baseMask;
    uint8_t *baseValues;
    uint8_t *effMask;
    uint8_t *effValues;
    int upToDate;
    int bitCount;
    int byteCount;
    int kind0;
    // Kinds 0 and 1 sit together at the bottom, so their count is also the index at which the next
    // kind 1 layer goes in.
    int kind01;
    int kind013;
};

namespace {

int s_active;
int s_live;
// Shared by every store so an id never names a layer of another store.
int s_nextId;

constexpr int kMaxCapacity = 64;
constexpr int kMaxBits = 1 << 20;

// Merges from the bottom up, so the highest layer covering a bit decides it. Effective bits 1100
// under a layer with mask 0110 and values 0010 become 1000 | 0010 = 1010.
void Recompute(BitLayers *s)
{
    std::memcpy(s->effValues, s->baseValues, (size_t)s->byteCount);
    std::memcpy(s->effMask, s->baseMask, (size_t)s->byteCount);
    for (int l = 0; l < s->layerCount; l++) {
        const BitLayerDesc &d = s->layers[l];
        for (int i = 0; i < s->byteCount; i++)
            s->effValues[i] = (uint8_t)((s->effValues[i] & ~d.mask[i]) | (d.values[i] & d.mask[i]));
    }
    s->upToDate = 1;
}

void CountKind(BitLayers *s, int kind, int delta)
{
    if (kind == 0) s->kind0 += delta;
    if (kind == 0 || kind == 1) s->kind01 += delta;
    if (kind == 0 || kind == 1 || kind == 3) s->kind013 += delta;
}

} // namespace

int BitLayers_Create(int capacity, int bitCount, BitLayers **out)
{
    if (!out) return BITLAYERS_ERR_LAYOUT;
    *out = nullptr;
    if (capacity < 0 || capacity > kMaxCapacity || bitCount <= 0 || bitCount > kMaxBits) return BITLAYERS_ERR_LAYOUT;
    int byteCount = (bitCount + 7) / 8;
    // Laid out by the real record sizes: the descriptors hold two pointers.
    size_t header = sizeof(BitLayers);
    size_t descs = sizeof(BitLayerDesc) * (size_t)capacity;
    // One mask and one value buffer for each layer, plus the base pair and the effective pair. For
    // 20 bits and 2 layers that is 2 * 3 * 4 = 24 bytes.
    size_t buffers = 2u * (size_t)byteCount * (size_t)(capacity + 2);
    size_t total = header + descs + buffers;
    uint8_t *block = (uint8_t *)Heap_Alloc((uint32_t)total);
    if (!block) return BITLAYERS_ERR_LAYOUT;
    std::memset(block, 0, total);
    BitLayers *s = (BitLayers *)block;
    uint8_t *p = block + header;
    s->layers = (BitLayerDesc *)p;
    p += descs;
    s->capacity = capacity;
    s->bitCount = bitCount;
    s->byteCount = byteCount;
    s->baseMask = p;
    p += byteCount;
    s->baseValues = p;
    p += byteCount;
    s->effMask = p;
    p += byteCount;
    s->effValues = p;
    p += byteCount;
    for (int l = 0; l < capacity; l++) {
        s->layers[l].mask = p;
        p += byteCount;
        s->layers[l].values = p;
        p += byteCount;
        s->layers[l].kind = kBitLayersKindFree;
        s->layers[l].id = 0;
    }
    if (p != block + total) {
        Heap_Free(block);
        return BITLAYERS_ERR_LAYOUT;
    }
    s_live++;
    *out = s;
    return BITLAYERS_OK;
}

void BitLayers_Destroy(BitLayers **store)
{
    if (!store || !*store) return;
    Heap_Free(*store);
    *store = nullptr;
    // BitLayers_ModuleStart can zero the count while stores still exist, so it is kept from going
    // negative.
    if (s_live > 0) s_live--;
}

void BitLayers_ModuleStart()
{
    s_active = 1;
    s_live = 0;
}

void BitLayers_ModuleStop() { s_active = 0; }

int BitLayers_GetLiveCount() { return s_live; }

void BitLayers_LoadBase(BitLayers *s, const uint8_t *values, const uint8_t *mask)
{
    if (!s || !values || !mask) return;
    std::memcpy(s->baseValues, values, (size_t)s->byteCount);
    std::memcpy(s->baseMask, mask, (size_t)s->byteCount);
    // The old layers were checked against the old base mask, so they cannot stay once it changes.
    BitLayers_ClearLayers(s);
}

// Writes the base only, so a layer covering the bit still hides the new value. Storing the value
// already there keeps the merged result valid.
int BitLayers_SetBit(BitLayers *s, int bit, int value)
{
    if (!s || bit < 0 || bit >= s->bitCount) return BITLAYERS_ERR_BAD_BIT;
    uint8_t m = (uint8_t)(1u << (bit & 7));
    uint8_t &b = s->baseValues[bit >> 3];
    if (!(s->baseMask[bit >> 3] & m)) return BITLAYERS_ERR_BAD_BIT;
    uint8_t nb = value ? (uint8_t)(b | m) : (uint8_t)(b & ~m);
    if (nb != b) {
        b = nb;
        s->upToDate = 0;
    }
    return BITLAYERS_SET;
}

int BitLayers_TestBit(BitLayers *s, int bit)
{
    if (!s || bit < 0 || bit >= s->bitCount) return 0;
    uint8_t m = (uint8_t)(1u << (bit & 7));
    if (!(s->baseMask[bit >> 3] & m)) return 0;
    if (!s->upToDate) Recompute(s);
    return (s->effValues[bit >> 3] & m) ? 1 : 0;
}

int BitLayers_PushLayer(BitLayers *s, const uint8_t *values, const uint8_t *mask, int kind, int *outId)
{
    if (!s || !values || !mask) return BITLAYERS_ERR_UNDEFINED;
    for (int i = 0; i < s->byteCount; i++)
        if (mask[i] & ~s->baseMask[i]) return BITLAYERS_ERR_UNDEFINED;
    if (s->layerCount >= s->capacity || kind < 0 || kind >= kBitLayersKindFree) return BITLAYERS_ERR_FULL;
    // Kind 0 goes beneath even earlier kind 0 layers. With kinds 0, 1, 3 in place, a new kind 1
    // lands at index 2 and the 3 moves up to index 3.
    int at = kind == 0 ? 0 : kind == 1 ? s->kind01 : s->layerCount;
    // The free descriptor at the end keeps its buffers; rotate it into place.
    BitLayerDesc d = s->layers[s->layerCount];
    for (int l = s->layerCount; l > at; l--) s->layers[l] = s->layers[l - 1];
    std::memcpy(d.values, values, (size_t)s->byteCount);
    std::memcpy(d.mask, mask, (size_t)s->byteCount);
    d.kind = kind;
    d.id = ++s_nextId;
    s->layers[at] = d;
    s->layerCount++;
    CountKind(s, kind, 1);
    s->upToDate = 0;
    if (outId) *outId = d.id;
    return BITLAYERS_OK;
}

int BitLayers_RemoveLayer(BitLayers *s, int id)
{
    if (!s || s->layerCount == 0) return BITLAYERS_ERR_NO_LAYER;
    int at = -1;
    for (int l = 0; l < s->layerCount; l++)
        if (s->layers[l].id == id) at = l;
    if (at < 0) return BITLAYERS_ERR_NO_LAYER;
    // The removed descriptor goes back in at the end of the used range with its buffers. Without
    // that, the shift would leave two descriptors sharing one pair.
    BitLayerDesc d = s->layers[at];
    for (int l = at; l + 1 < s->layerCount; l++) s->layers[l] = s->layers[l + 1];
    s->layerCount--;
    CountKind(s, d.kind, -1);
    d.kind = kBitLayersKindFree;
    d.id = 0;
    s->layers[s->layerCount] = d;
    s->upToDate = 0;
    return BITLAYERS_OK;
}

// Buffer contents can stay, since a push overwrites both buffers in full before the layer counts.
void BitLayers_ClearLayers(BitLayers *s)
{
    if (!s) return;
    for (int l = 0; l < s->layerCount; l++) {
        s->layers[l].kind = kBitLayersKindFree;
        s->layers[l].id = 0;
    }
    s->layerCount = 0;
    s->kind0 = s->kind01 = s->kind013 = 0;
    s->upToDate = 0;
}

int BitLayers_GetLayerCount(const BitLayers *s) { return s ? s->layerCount : 0; }
int BitLayers_GetByteCount(const BitLayers *s) { return s ? s->byteCount : 0; }
