// A store of bits with a base layer and a short stack of override layers that
// can be pushed and removed in any order. Only bits the base defines (its
// mask) can be changed or overridden; an undefined bit tests as 0.
#pragma once
#include <cstdint>

struct BitLayers;

enum {
    BITLAYERS_OK = 0,
    BITLAYERS_ERR_LAYOUT = 1,
    BITLAYERS_ERR_UNDEFINED = 2,
    BITLAYERS_ERR_FULL = 4,
    BITLAYERS_ERR_NO_LAYER = 6,
    BITLAYERS_ERR_BAD_BIT = 7,
    BITLAYERS_SET = 8,
};

// The kind a free layer descriptor carries.
constexpr int kBitLayersKindFree = 5;

// Allocates one arena block holding the header, `capacity` layer descriptors
// and the bit buffers; 0 with *out set, or 1 with *out null (bad sizes, no
// memory, or a layout that does not end at the end of the block).
int BitLayers_Create(int capacity, int bitCount, BitLayers **out);
// Frees the store and nulls the pointer.
void BitLayers_Destroy(BitLayers **store);
void BitLayers_ModuleStart();
void BitLayers_ModuleStop();
// Stores alive (created and not destroyed).
int BitLayers_GetLiveCount();

// Copies the base values and mask (byteCount bytes each) and removes all layers.
void BitLayers_LoadBase(BitLayers *s, const uint8_t *values, const uint8_t *mask);
// BITLAYERS_SET when the bit exists and is defined, else BITLAYERS_ERR_BAD_BIT.
int BitLayers_SetBit(BitLayers *s, int bit, int value);
// 1 only for an existing, defined bit whose effective value is 1.
int BitLayers_TestBit(BitLayers *s, int bit);
// Pushes an override layer (kind 0 bottom, 1 above the kind 0 and 1 layers,
// 2 to 4 on top); 0 with *outId set, 2 when the mask touches an undefined bit,
// 4 when all layers are in use or the kind is unknown.
int BitLayers_PushLayer(BitLayers *s, const uint8_t *values, const uint8_t *mask, int kind, int *outId);
// 0 when the layer with the id was removed, 6 when there is none.
int BitLayers_RemoveLayer(BitLayers *s, int id);
void BitLayers_ClearLayers(BitLayers *s);
int BitLayers_GetLayerCount(const BitLayers *s);
int BitLayers_GetByteCount(const BitLayers *s);
