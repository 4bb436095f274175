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
        if (size - at < MORPHKEYS_ENTRY_HEADER) return MORPHKEYS_TRUNCATED;
        const uint32_t kind = LittleEndian_U32(b + at), count = LittleEndian_U32(b + at + 4);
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
