// Cutscene morph keys: a ".mok" member is a list of entries, each a kind
// and a key count (32-bit words) followed by its keys (time and weight,
// float32 each; times in milliseconds, not falling). The first usable entries (kind below 35) are bound into a
// table by kind for the face morphs to read.
#pragma once
#include <cstdint>

constexpr int MORPHKEYS_KINDS = 35;
constexpr uint32_t MORPHKEYS_ENTRY_HEADER = 8;
constexpr uint32_t MORPHKEYS_KEY_SIZE = 8;

struct MorphKeyList {
    const uint8_t *keys; // count x (time, weight)
    uint32_t count;
};

struct MorphKeyTable {
    MorphKeyList kinds[MORPHKEYS_KINDS]; // null keys for a kind the member lacks
    int bound;                           // entries bound
};

enum MorphKeysResult {
    MORPHKEYS_OK = 0,
    MORPHKEYS_TRUNCATED = 1, // an entry whose keys run past the member (the entries before it stay bound)
};

// Binds the member of `size` bytes into *table (cleared first). Entries of
// kind 35 or above are passed over; a second entry of a kind replaces none.
int MorphKeys_Bind(const void *member, uint32_t size, MorphKeyTable *table);

// The weight of one kind at `timeMs`: its keys interpolated, the first
// key's weight before it and the last's after it. *has is 0 (and the
// answer 0) for a kind the table lacks.
float MorphKeys_WeightAt(const MorphKeyTable *table, int kind, float timeMs, int *has);
// Every kind the table holds written into weights[35] at `timeMs`; the
// other weights are left as they are.
void MorphKeys_Apply(const MorphKeyTable *table, float timeMs, float *weights);
