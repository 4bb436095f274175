// Animation morph tracks: the per-animation face morph data of the bank,
// indexed into track sets. A track is a u16 target index (0..34 drive an
// animation morph target, others are skipped), an s16 key count n and n
// keys of 8 bytes {s16 frame, s16 value x 512, s16 in-tangent, s16
// out-tangent}; the next track follows 4 + 8n bytes on.
#pragma once
#include <cstdint>

constexpr int MORPHTRACK_TARGETS = 35;
// Bytes of a track set record in the original 32-bit layout (a data
// pointer and 35 track pointers); the in-memory set is native.
constexpr uint32_t MORPHTRACK_RECORD_SIZE = 144;

struct MorphTrackSet {
    const uint8_t *data;  // the animation's morph data, none without
    uint32_t size;
    const uint8_t *tracks[MORPHTRACK_TARGETS]; // in order of appearance, null after the last
};

// Results of MorphTrack_Index.
enum : int {
    MORPHTRACK_OK = 0,
    MORPHTRACK_SHORT = 1,     // a track header or its keys run past the data
    MORPHTRACK_BAD_COUNT = 2, // a negative key count (the walk cannot go on)
};

// Stores the data, clears the track pointers, then walks the data and
// appends every track whose target is below 35 and whose key count is
// above 0 (at most 35). A track with no keys is skipped. On a bad walk the
// set keeps no data and no tracks.
int MorphTrack_Index(MorphTrackSet *out, const void *data, uint32_t length);
// Tracks in the set (0 for none).
int MorphTrack_GetCount(const MorphTrackSet *set);
// Adds each track's value at `time` (bank frames) to the weight of its
// target: one key, or a time before the first key, gives the first key's
// value / 512; past the last key the last value; between keys a cubic
// Bezier through the keys and their tangents / 128, capped at 1.0 above.
void MorphTrack_Evaluate(float time, float *weights, const MorphTrackSet *set);
