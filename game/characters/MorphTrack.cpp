#include "game/characters/MorphTrack.h"

#include <cstring>

int MorphTrack_Index(MorphTrackSet *out, const void *data, uint32_t length)
{
    memset(out, 0, sizeof(*out));
    const uint8_t *p = static_cast<const uint8_t *>(data);
    if (!p) return MORPHTRACK_OK;
    int found = 0;
    uint32_t at = 0;
    while (at < length) {
        if (length - at < 4) {
            memset(out, 0, sizeof(*out));
            return MORPHTRACK_SHORT;
        }
        uint16_t target;
        int16_t keys;
        memcpy(&target, p + at, 2);
        memcpy(&keys, p + at + 2, 2);
        // A negative count would walk backwards.
        if (keys < 0) {
            memset(out, 0, sizeof(*out));
            return MORPHTRACK_BAD_COUNT;
        }
        uint64_t bytes = 4ull + 8ull * (uint64_t)keys;
        if (bytes > length - at) {
            memset(out, 0, sizeof(*out));
            return MORPHTRACK_SHORT;
        }
        if (target < MORPHTRACK_TARGETS && keys > 0 && found < MORPHTRACK_TARGETS) out->tracks[found++] = p + at;
        at += (uint32_t)bytes;
    }
    out->data = p;
    out->size = length;
    return MORPHTRACK_OK;
}

int MorphTrack_GetCount(const MorphTrackSet *set)
{
    int n = 0;
    while (set && n < MORPHTRACK_TARGETS && set->tracks[n]) n++;
    return n;
}
