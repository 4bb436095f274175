#include "game/characters/MorphKeys.h"

namespace {
uint32_t ReadU32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
} // namespace

int MorphKeys_Bind(const void *member, uint32_t size, MorphKeyTable *table)
{
    if (!table) return MORPHKEYS_TRUNCATED;
    *table = MorphKeyTable{};
    const uint8_t *b = static_cast<const uint8_t *>(member);
    if (!b) return size == 0 ? MORPHKEYS_OK : MORPHKEYS_TRUNCATED;
    uint32_t at = 0;
    while (at < size && table->bound < MORPHKEYS_KINDS) {
        if (size - at < MORPHKEYS_ENTRY_HEADER) return MORPHKEYS_TRUNCATED;
        const uint32_t kind = ReadU32(b + at), count = ReadU32(b + at + 4);
        at += MORPHKEYS_ENTRY_HEADER;
        if ((uint64_t)count * MORPHKEYS_KEY_SIZE > size - at) return MORPHKEYS_TRUNCATED;
        if (kind < (uint32_t)MORPHKEYS_KINDS && !table->kinds[kind].keys) {
            table->kinds[kind] = MorphKeyList{b + at, count};
            table->bound++;
        }
        at += count * MORPHKEYS_KEY_SIZE;
    }
    return MORPHKEYS_OK;
}
