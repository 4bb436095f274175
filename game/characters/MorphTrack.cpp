/*
 * Indexes a block of variable-length morph tracks and evaluates them at a time. The index stores
 * pointers into the data, which must stay alive while the set is in use. Counting and evaluation
 * both stop at the first null track pointer. Evaluation adds to the weights, so the caller clears
 * them first if earlier values are not wanted.
 */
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
        // Three keys make a track of 4 + 8 * 3 = 28 bytes; the sum is checked before the walk
        // steps over it.
        uint64_t bytes = 4ull + 8ull * (uint64_t)keys;
        if (bytes > length - at) {
            memset(out, 0, sizeof(*out));
            return MORPHTRACK_SHORT;
        }
        // Two tracks with the same target are both kept, and their values add up in the
        // evaluation.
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

namespace {

struct Key {
    float frame, value, in, out;
};

Key ReadKey(const uint8_t *track, int k)
{
    int16_t w[4];
    // Copied out, so the track needs no particular alignment.
    memcpy(w, track + 4 + 8 * k, 8);
    return Key{(float)w[0], (float)w[1], (float)w[2], (float)w[3]};
}

} // namespace

void MorphTrack_Evaluate(float time, float *weights, const MorphTrackSet *set)
{
    if (!weights || !set || !set->data) return;
    for (int i = 0; i < MORPHTRACK_TARGETS && set->tracks[i]; ++i) {
        const uint8_t *track = set->tracks[i];
        uint16_t target;
        int16_t n;
        memcpy(&target, track, 2);
        memcpy(&n, track + 2, 2);
        // The index walk kept only these; a hand-made set is checked again.
        if (target >= MORPHTRACK_TARGETS || n <= 0) continue;
        const Key first = ReadKey(track, 0);
        float v;
        if (n == 1 || first.frame > time) {
            v = first.value / 512.0f;
        } else {
            // Looks for the first pair of keys that encloses the time; if none does, k ends on the
            // last key.
            int k = 0;
            while (k + 1 < n && !(ReadKey(track, k).frame <= time && ReadKey(track, k + 1).frame >= time)) ++k;
            if (k + 1 >= n) {
                v = ReadKey(track, n - 1).value / 512.0f;
            } else {
                const Key a = ReadKey(track, k), b = ReadKey(track, k + 1);
                const float span = b.frame - a.frame;
                // Two keys on one frame have no span: u = 0 gives the earlier value instead of a
                // division by zero.
                const float u = span != 0.0f ? (time - a.frame) / span : 0.0f;
                const float f = 1.0f - u;
                const float p1 = a.value + a.out / 128.0f, p2 = b.value + b.in / 128.0f;
                // With values 0 and 512, flat tangents and u = 0.5, this is (192 + 64) / 512 =
                // 0.5.
                v = (a.value * f * f * f + 3.0f * p1 * u * f * f + 3.0f * p2 * u * u * f + b.value * u * u * u) / 512.0f;
                if (v > 1.0f) v = 1.0f;
            }
        }
        weights[target] += v;
    }
}
