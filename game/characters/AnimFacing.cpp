/*
 * Reads the archive of facing tracks into one array of tracks and one shared block of keys, then
 * answers angle and turn queries by slot. Parsing checks the whole image before it allocates, and
 * publishes the tables last, so a refused file leaves no tracks. Queries also depend on the
 * animation bank being loaded, since it sets how many slots count.
 */
#include "game/characters/AnimFacing.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"

#include <cmath>

namespace {

constexpr FileId kFacingFile[2] = {93, 98};

struct State {
    // Both blocks are owned here. Each track's keys point into facingKeys, so the two are freed
    // together.
    FacingTrack *facing;
    uint16_t *facingKeys;
    uint32_t facingCount;
    int32_t facingSlot[ANIMBANK_SLOTS];
};
State s;

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// A full turn is 65535 units, the inverse of the factor used in parsing: pi/2 is stored as 16383
// and reads back as about 1.5707.
constexpr float kAngleScale = 0.000095875264f;
float KeyAngle(const FacingTrack *t, uint32_t k) { return (float)t->keys[2 * k] * kAngleScale; }
float KeyFrame(const FacingTrack *t, uint32_t k) { return (float)t->keys[2 * k + 1]; }
float Wrap(float a)
{
    if (a > kPi) a -= kTwoPi;
    else if (a < -kPi) a += kTwoPi;
    return a;
}

} // namespace

void AnimFacing_Init()
{
    AnimFacing_Free();
    AnimBank_BuildMirrorRotations();
}

// Entry 0 holds a slot count and a record number per slot; each later entry is a key count, 8-byte
// keys and three window frames. Any earlier tracks are dropped first, even if this image is
// refused.
int AnimFacing_Parse(const void *image, uint32_t size, const char *name)
{
    AnimFacing_Free();
    void *img = const_cast<void *>(image);
    uint32_t entries = image ? BigFile_MemGetCount(image, size) : 0;
    if (entries == 0) return AnimBank_Refuse(name, "not an archive");
    if (entries < 2) return 0; // no records
    const uint8_t *index = static_cast<const uint8_t *>(BigFile_MemGetData(img, size, 0));
    uint32_t indexSize = BigFile_MemGetSize(image, size, 0);
    if (!index || indexSize < 4) return AnimBank_Refuse(name, "index entry too short");
    uint32_t n = LittleEndian_U32(index);
    // Summed in 64 bits so that a huge count cannot wrap round and pass; 3 slots need 16 bytes.
    if ((uint64_t)n * 4 + 4 > indexSize) return AnimBank_Refuse(name, "index lists more slots than it holds");
    uint32_t records = entries - 1;
    uint64_t totalKeys = 0;
    for (uint32_t k = 1; k < entries; k++) {
        const uint8_t *e = static_cast<const uint8_t *>(BigFile_MemGetData(img, size, (int32_t)k));
        uint32_t es = BigFile_MemGetSize(image, size, (int32_t)k);
        if (!e || es < 16) return AnimBank_Refuse(name, "facing record too short");
        uint32_t K = LittleEndian_U32(e);
        if (4 + 8ull * K + 12 > es) return AnimBank_Refuse(name, "facing keys past their record");
        totalKeys += K;
    }
    // Surplus slots in the file are ignored, and slots it does not list keep the -1 set by
    // AnimFacing_Free.
    uint32_t used = n < ANIMBANK_SLOTS ? n : ANIMBANK_SLOTS;
    for (uint32_t i = 0; i < used; i++) {
        int32_t r = (int32_t)LittleEndian_U32(index + 4 + 4 * i);
        if (r != -1 && (r < 0 || (uint32_t)r >= records)) return AnimBank_Refuse(name, "slot names a record not in the file");
    }
    FacingTrack *tracks = static_cast<FacingTrack *>(Heap_Alloc(records * sizeof(FacingTrack)));
    uint16_t *keys = totalKeys ? static_cast<uint16_t *>(Heap_Alloc((uint32_t)(totalKeys * 4))) : nullptr;
    if (!tracks || (totalKeys && !keys)) {
        if (tracks) Heap_Free(tracks);
        if (keys) Heap_Free(keys);
        return AnimBank_Refuse(name, "no memory for the facing tracks");
    }
    // Hands out the shared block in record order, two 16-bit values per key; the first pass
    // counted exactly this many.
    uint16_t *next = keys;
    for (uint32_t k = 1; k < entries; k++) {
        const uint8_t *e = static_cast<const uint8_t *>(BigFile_MemGetData(img, size, (int32_t)k));
        FacingTrack &t = tracks[k - 1];
        t.keyCount = LittleEndian_U32(e);
        t.keys = t.keyCount ? next : nullptr;
        for (uint32_t j = 0; j < t.keyCount; j++) {
            float a = LittleEndian_F32(e + 4 + 8 * j);
            int32_t frame = (int32_t)LittleEndian_U32(e + 8 + 8 * j);
            const float twoPi = 6.2831855f;
            if (a < 0.0f) a += twoPi;
            else if (a > twoPi) a -= twoPi;
            float scaled = a * 10430.21875f;
            // Out-of-range angles (not a number, several turns) wrap like any 16-bit angle.
            uint16_t angle = std::isfinite(scaled) && fabsf(scaled) < 2.0e9f ? (uint16_t)(int32_t)scaled : 0;
            next[0] = angle;
            next[1] = (uint16_t)frame;
            next += 2;
        }
        const uint8_t *w = e + 4 + 8 * t.keyCount;
        t.windowStart = (int32_t)LittleEndian_U32(w);
        t.windowPeak = (int32_t)LittleEndian_U32(w + 4);
        t.windowEnd = (int32_t)LittleEndian_U32(w + 8);
    }
    for (uint32_t i = 0; i < used; i++) s.facingSlot[i] = (int32_t)LittleEndian_U32(index + 4 + 4 * i);
    s.facing = tracks;
    s.facingKeys = keys;
    s.facingCount = records;
    return 0;
}

int AnimFacing_Load(int frontEnd)
{
    AnimFacing_Free();
    uint32_t size;
    FileId id = kFacingFile[frontEnd ? 1 : 0];
    void *image = AnimBank_LoadFile(id, &size, 1);
    if (!image) return 1;
    int r = AnimFacing_Parse(image, size, FileTable_GetName(id));
    // Parsing copied what it needs, so the image can go whether or not it was accepted.
    Heap_Free(image);
    return r;
}

void AnimFacing_Free()
{
    if (s.facing) Heap_Free(s.facing);
    if (s.facingKeys) Heap_Free(s.facingKeys);
    s.facing = nullptr;
    s.facingKeys = nullptr;
    s.facingCount = 0;
    for (int i = 0; i < ANIMBANK_SLOTS; i++) s.facingSlot[i] = -1;
}

const FacingTrack *AnimFacing_GetTrack(int slot)
{
    if (slot < 0 || slot >= ANIMBANK_SLOTS || slot >= AnimBank_GetSlotCount() || !s.facing) return nullptr;
    int r = s.facingSlot[slot];
    return (r >= 0 && (uint32_t)r < s.facingCount) ? &s.facing[r] : nullptr;
}

int AnimFacing_HasTrack(int slot)
{
    const FacingTrack *t = AnimFacing_GetTrack(slot);
    return t && t->keyCount > 0;
}

// Holds the first and last angles outside the keyed range. In between, the scan stops at the first
// key later than the frame, so it relies on frames in rising order.
float AnimFacing_GetAngle(int slot, float frame)
{
    const FacingTrack *t = AnimFacing_GetTrack(slot);
    if (!t || t->keyCount == 0) return 0.0f;
    uint32_t n = t->keyCount;
    if (n == 1 || frame >= KeyFrame(t, n - 1)) return KeyAngle(t, n - 1);
    if (frame < KeyFrame(t, 0)) return KeyAngle(t, 0);
    for (uint32_t k = 0; k < n; k++) {
        if (frame == KeyFrame(t, k)) return KeyAngle(t, k);
        if (k > 0 && frame < KeyFrame(t, k)) {
            float a0 = KeyAngle(t, k - 1), a1 = KeyAngle(t, k);
            // Goes the short way round: from 6.2 to 0.1 the gap is 6.1, so 0.1 becomes 6.3832, and
            // halfway is 6.2916, which wraps to 0.0084.
            if (fabsf(a1 - a0) >= kPi) {
                if (a0 < a1) a0 += kTwoPi;
                else a1 += kTwoPi;
            }
            float f0 = KeyFrame(t, k - 1), f1 = KeyFrame(t, k);
            // The divisor is above zero: earlier passes would have returned unless the frame lay
            // beyond f0, and it is below f1.
            float w = 1.0f - (f1 - frame) / (f1 - f0);
            float a = a0 + (a1 - a0) * w;
            if (a >= kTwoPi) a -= kTwoPi;
            return a;
        }
    }
    return KeyAngle(t, n - 1);
}

float AnimFacing_GetTotalTurn(int animId)
{
    const FacingTrack *t = AnimFacing_GetTrack(AnimBank_GetSlot(animId));
    if (!t || t->keyCount < 2) return 0.0f;
    uint32_t n = t->keyCount;
    // Wrapping the difference gives the short turn: from 6.0 to 0.2 is 0.2 - (-0.2832) = 0.4832.
    float d = Wrap(Wrap(KeyAngle(t, n - 1)) - Wrap(KeyAngle(t, 0)));
    // Near half a turn the sign hangs on a tiny difference, so with a key in between the change
    // over the last two keys is returned instead.
    if (fabsf(d) > 3.0f && n > 2) d = Wrap(Wrap(KeyAngle(t, n - 1)) - Wrap(KeyAngle(t, n - 2)));
    return d;
}
