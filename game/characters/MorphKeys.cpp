/*
 * Binds a morph key member into a table by kind, then samples that table at a time. Binding copies
 * no keys: the lists point into the member's bytes, so that memory must outlive the table.
 * Sampling decodes the floats from those bytes on each call.
 */
#include "game/characters/MorphKeys.h"

#include "Core/file/LittleEndian.h"

int MorphKeys_Bind(const void *member, uint32_t size, MorphKeyTable *table)
{
    if (!table) return MORPHKEYS_TRUNCATED;
    *table = MorphKeyTable{};
    const uint8_t *b = static_cast<const uint8_t *>(member);
    if (!b) return size == 0 ? MORPHKEYS_OK : MORPHKEYS_TRUNCATED;
    uint32_t at = 0;
    while (at < size && table->bound < MORPHKEYS_KINDS) {
        // Subtracting cannot wrap, because at never passes size.
        if (size - at < MORPHKEYS_ENTRY_HEADER) return MORPHKEYS_TRUNCATED;
        const uint32_t kind = LittleEndian_U32(b + at), count = LittleEndian_U32(b + at + 4);
        at += MORPHKEYS_ENTRY_HEADER;
        // Multiplied in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and
        // pass.
        if ((uint64_t)count * MORPHKEYS_KEY_SIZE > size - at) return MORPHKEYS_TRUNCATED;
        // An entry with no keys still takes its kind, so a later one of that kind is passed over.
        if (kind < (uint32_t)MORPHKEYS_KINDS && !table->kinds[kind].keys) {
            table->kinds[kind] = MorphKeyList{b + at, count};
            table->bound++;
        }
        at += count * MORPHKEYS_KEY_SIZE;
    }
    return MORPHKEYS_OK;
}

float MorphKeys_WeightAt(const MorphKeyTable *table, int kind, float timeMs, int *has)
{
    if (has) *has = 0;
    if (!table || kind < 0 || kind >= MORPHKEYS_KINDS) return 0.0f;
    const MorphKeyList &list = table->kinds[kind];
    if (!list.keys || list.count == 0) return 0.0f;
    if (has) *has = 1;
    auto time = [&](uint32_t k) { return LittleEndian_F32(list.keys + k * MORPHKEYS_KEY_SIZE); };
    auto weight = [&](uint32_t k) { return LittleEndian_F32(list.keys + k * MORPHKEYS_KEY_SIZE + 4); };
    // Negated so that a time that is not a number also gives the first weight.
    if (!(timeMs > time(0))) return weight(0);
    for (uint32_t k = 1; k < list.count; k++) {
        const float t1 = time(k);
        if (timeMs > t1) continue;
        const float t0 = time(k - 1);
        // Keys whose times do not rise (or are not numbers) give the later key.
        if (!(t1 > t0)) return weight(k);
        // Keys (100, 0.2) and (200, 0.6) at time 150 give u = 0.5 and a weight of 0.4.
        const float u = (timeMs - t0) / (t1 - t0);
        return weight(k - 1) + (weight(k) - weight(k - 1)) * u;
    }
    return weight(list.count - 1);
}

void MorphKeys_Apply(const MorphKeyTable *table, float timeMs, float *weights)
{
    if (!table || !weights) return;
    for (int kind = 0; kind < MORPHKEYS_KINDS; kind++) {
        int has = 0;
        const float w = MorphKeys_WeightAt(table, kind, timeMs, &has);
        if (has) weights[kind] = w;
    }
}
