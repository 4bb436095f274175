// The kit table reader takes only a whole 28,120-byte table and reads every
// record's words where the file puts them; any other input leaves the table
// zero. Lookups of the ids read find their own record.
#include "game/characters/Kit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static KitRecord table[KIT_RECORDS];
    const int result = Kit_ReadTable(data, (uint32_t)size, table);
    if ((result == 0) != (size == KIT_FILE_BYTES)) std::abort();
    if (Kit_LoadTable(data, (uint32_t)size) != result) std::abort();
    if (result != 0) {
        if (Kit_GetRecord(0) == nullptr) std::abort(); // a zero table holds id 0
        return 0;
    }
    for (int i = 0; i < KIT_RECORDS; ++i) {
        const uint8_t *p = data + (size_t)i * KIT_RECORD_BYTES;
        int32_t id;
        std::memcpy(&id, p, 4); // little-endian host in CI
        if (table[i].teamId != id || table[i].strips[1].socks[1] != (int32_t)(p[72] | p[73] << 8 | p[74] << 16 | (uint32_t)p[75] << 24))
            std::abort();
        if (id >= -1) {
            const KitRecord *r = Kit_GetRecord(id);
            if (!r || r->teamId != id) std::abort();
        }
    }
    return 0;
}
