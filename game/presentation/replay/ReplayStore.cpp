/*
 * Packs captured match frames into a save-format payload and finds them again by index. A stored
 * frame fills the next raw slot; the tenth triggers compression of the ten into a ring block
 * linked to its neighbours, and the slots are reused. A read takes a recent frame from its raw
 * slot, or else walks the links from the oldest block and decompresses into one of two caches.
 * Counts and links live in the payload, so a saved one can be taken up as it stands.
 * ReplayStore_Init or ReplayStore_UseLoadedPayload must supply a payload before frames can be
 * stored or read.
 */
#include "game/presentation/replay/ReplayStore.h"

#include "Core/system/Heap.h"
#include "game/common/DataReport.h"
#include "game/common/Lz.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/SaveGame.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace {

// In this kind the payload is the thing being watched, so ReplayStore_Init writes no club or kit
// data into it and ReplayStore_Reset does not empty it.
constexpr int kViewingLoadedReplay = 1; // competition kind of the replay viewer
// Marks a missing ring offset or block index; 0 cannot serve, because it is a valid value of both.
constexpr int32_t kNone = -1;
constexpr int32_t kFirstCustomClub = CUSTOMSQUAD_FIRST_TEAM_ID, kLastCustomClub = CUSTOMSQUAD_LAST_TEAM_ID;

// Scales of the packed player record and their reciprocals.
constexpr float kTimeScale = 4.0959377f, kTimeUnscale = 0.24414435f;
// A scale is 32767 divided by the largest magnitude it can hold: here 75 metres, in steps of about
// 2.3 mm. Changing a scale changes how saved replays read back.
constexpr float kMetreScale = 436.89334f, kMetreUnscale = 0.0022888882f;
// 32767 / pi, so the angle must be wrapped into -pi..pi before it is scaled.
constexpr float kAngleScale = 10430.06f, kAngleUnscale = 0.00009587673f;
// Holds magnitudes up to 1000.
constexpr float kWeightScale = 32.767f, kWeightUnscale = 0.03051851f;
// Holds magnitudes up to 10, in finer steps than the metre scale gives.
constexpr float kContactScale = 3276.7f, kContactUnscale = 0.0003051851f;

// Frame offsets.
constexpr uint32_t FR_BALL_MATRIX = 624, FR_BALL_MATRIX_B = 688, FR_BALL_POSITION = 752, FR_BALL_VELOCITY = 768;
// The fields do not cover the whole frame. The 22 player records end at 616, and bytes 616-623,
// 796-799, 1058-1059 and 1128-1135 are not written by packing, so they keep what the slot held
// before.
constexpr uint32_t FR_SIDESPIN = 784, FR_TOPSPIN = 788, FR_GOAL_MOUTH = 792, FR_CONTACT = 800;
constexpr uint32_t FR_HOLDER = 992, FR_HOLDER_TEAM = 996, FR_HOLDER_SLOT = 1000, FR_NETS = 1004;
constexpr uint32_t FR_GOALS = 1052, FR_AGGREGATE = 1054, FR_MINUTES = 1056, FR_SECONDS = 1057;
constexpr uint32_t FR_CROWD = 1060, FR_TAG = 1116, FR_SEQUENCE = 1120, FR_MARKER = 1124;

// Block header offsets within the ring.
constexpr uint32_t BL_PREVIOUS = 0, BL_NEXT = 4, BL_SIZE = 8, BL_LENGTH = 12;

// Ten consecutive frames unpacked from one ring block. The block index counts from the oldest
// block still in the ring, so it goes stale when an old block is dropped.
struct BlockCache {
    uint8_t *frames;  // 11,360 bytes
    int32_t block;    // block index held, -1 none
    int32_t address;  // its ring offset, -1 none
};

// The payload is borrowed: ReplayStore_DeInit forgets it without freeing it. The cache memory is
// freed only when cacheFromHeap is set, since it may be the static array instead.
struct Store {
    uint8_t *payload;
    uint8_t *cacheMemory;
    int cacheFromHeap;
    BlockCache caches[2];
};
Store s;
// Stands in for the heap caches when the heap is not initialised or the allocation fails, and when
// a loaded payload is used before ReplayStore_Init.
uint8_t s_staticCaches[2 * REPLAY_BLOCK_FRAMES_BYTES + 32];
uint8_t s_compressed[Lz_MaxCompressedSize(REPLAY_BLOCK_FRAMES_BYTES)];

// Writing byte by byte keeps the format little-endian whatever the host's byte order, and puts no
// alignment demand on the address.
void Wr16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
uint16_t Rd16(const uint8_t *p) { return (uint16_t)(p[0] | (p[1] << 8)); }
void Wr32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}
uint32_t Rd32(const uint8_t *p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24); }
void WrI(uint8_t *p, int32_t v) { Wr32(p, (uint32_t)v); }
int32_t RdI(const uint8_t *p) { return (int32_t)Rd32(p); }
void WrF(uint8_t *p, float v)
{
    // Copies the bit pattern, so a float stored this way comes back exactly, unlike the values
    // that go through Scale16.
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Wr32(p, u);
}
float RdF(const uint8_t *p)
{
    const uint32_t u = Rd32(p);
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}
void WrFloats(uint8_t *p, const float *v, int n)
{
    for (int i = 0; i < n; i++) WrF(p + 4 * i, v[i]);
}
void RdFloats(const uint8_t *p, float *v, int n)
{
    for (int i = 0; i < n; i++) v[i] = RdF(p + 4 * i);
}

// Rounded toward zero into a signed 16-bit word (held to its range; a value
// that is not a number packs as 0).
int16_t Scale16(float v, float scale)
{
    const float x = v * scale;
    if (!(x == x)) return 0;
    if (x >= 32767.0f) return 32767;
    if (x <= -32768.0f) return -32768;
    return (int16_t)(int32_t)x;
}

// Only the recorded animation is packed. The second half of a player part is not stored, nor are
// `unstored` and `afterFacing`; they are 0 after unpacking.
void PackPlayer(uint8_t *p, const ReplayAnimPart &a)
{
    Wr16(p + 0, (uint16_t)a.animId);
    p[2] = (uint8_t)a.blend[0];
    p[3] = (uint8_t)a.blend[1];
    // Bits 14-15 are merged from the destination, so the slot is read before it is written.
    // Unpacking masks them off.
    Wr16(p + 4, (uint16_t)((Rd16(p + 4) & ~REPLAYPART_STORED_BITS) | (a.flags & REPLAYPART_STORED_BITS)));
    Wr16(p + 6, (uint16_t)Scale16(a.time, kTimeScale));
    Wr16(p + 8, (uint16_t)Scale16(a.clock, kTimeScale));
    Wr16(p + 10, (uint16_t)Scale16(a.partnerValue[0], kMetreScale));
    Wr16(p + 12, (uint16_t)Scale16(a.partnerValue[1], kMetreScale));
    // Without the wrap, an angle of 3.5 would be held at 32767 and read back as pi; wrapped, it is
    // stored as about -2.783, the same direction.
    Wr16(p + 14, (uint16_t)Scale16(Replay_WrapAngle(a.partnerAngle), kAngleScale));
    Wr16(p + 16, (uint16_t)Scale16(a.partnerWeight, kWeightScale));
    Wr16(p + 18, (uint16_t)Scale16(a.anchorX, kMetreScale));
    Wr16(p + 20, (uint16_t)Scale16(a.anchorZ, kMetreScale));
    Wr16(p + 22, (uint16_t)Scale16(a.contactX, kContactScale));
    Wr16(p + 24, (uint16_t)Scale16(a.contactZ, kContactScale));
    Wr16(p + 26, (uint16_t)Scale16(Replay_WrapAngle(a.facing), kAngleScale));
}

// The cast to int16_t brings back the sign that the unsigned word read drops.
float S16(const uint8_t *p) { return (float)(int16_t)Rd16(p); }

void UnpackPlayerBytes(const uint8_t *p, ReplayPlayerPart *out)
{
    std::memset(out, 0, sizeof *out);
    ReplayAnimPart &a = out->anim;
    a.animId = (int16_t)Rd16(p);
    a.blend[0] = (int8_t)p[2];
    a.blend[1] = (int8_t)p[3];
    a.flags = (uint16_t)(Rd16(p + 4) & REPLAYPART_STORED_BITS);
    a.time = S16(p + 6) * kTimeUnscale;
    a.clock = S16(p + 8) * kTimeUnscale;
    a.partnerValue[0] = S16(p + 10) * kMetreUnscale;
    a.partnerValue[1] = S16(p + 12) * kMetreUnscale;
    a.partnerAngle = S16(p + 14) * kAngleUnscale;
    a.partnerWeight = S16(p + 16) * kWeightUnscale;
    a.anchorX = S16(p + 18) * kMetreUnscale;
    a.anchorZ = S16(p + 20) * kMetreUnscale;
    a.contactX = S16(p + 22) * kContactUnscale;
    a.contactZ = S16(p + 24) * kContactUnscale;
    a.facing = S16(p + 26) * kAngleUnscale;
    a.afterFacing = 0.0f;
}

uint8_t *Ring() { return s.payload + REPLAYPAY_RING; }
uint8_t *RawSlot(int slot) { return s.payload + REPLAYPAY_RAW + (uint32_t)slot * REPLAY_FRAME_BYTES; }
int32_t Word(uint32_t at) { return RdI(s.payload + at); }
void SetWord(uint32_t at, int32_t v) { WrI(s.payload + at, v); }
// Here the block is named by its byte offset in the ring, not by the index that BlockCache::block
// holds.
int32_t BlockWord(int32_t block, uint32_t field) { return RdI(Ring() + block + field); }
void SetBlockWord(int32_t block, uint32_t field, int32_t v) { WrI(Ring() + block + field, v); }

// Resets only the bookkeeping words. Old frame bytes stay in the ring and raw slots, but with a
// total of 0 ReplayStore_GetFrame does not reach them.
void EmptyRing(uint8_t *payload)
{
    WrI(payload + REPLAYPAY_TOTAL, 0);
    WrI(payload + REPLAYPAY_NEWEST, kNone);
    WrI(payload + REPLAYPAY_OLDEST, kNone);
    WrI(payload + REPLAYPAY_RAW_COUNT, 0);
    WrI(payload + REPLAYPAY_BLOCK_COUNT, 0);
}

// Whether the block at `at` of length `length` meets [from, to).
bool Overlaps(int32_t at, int32_t length, int64_t from, int64_t to) { return at < to && (int64_t)at + length > from; }

// Moves the ten raw slots into a new newest block. It updates the ring words and block count but
// not the raw count or total, which ReplayStore_StoreFrame sets afterwards.
void CompressBlock()
{
    int32_t newest = Word(REPLAYPAY_NEWEST), oldest = Word(REPLAYPAY_OLDEST);
    int32_t count = Word(REPLAYPAY_BLOCK_COUNT);
    // A new block starts where the newest one ends, or at 0 in an empty ring.
    const int32_t head = count > 0 ? newest + BlockWord(newest, BL_LENGTH) : 0;
    int32_t b = head;
    // Worst-case room is demanded because the compressed size is not known yet. A head at 288,620
    // would end at 299,997 and fits; a head at 290,000 would end at 301,377, so the block goes to
    // offset 0.
    const bool wrapped = (int64_t)b + REPLAY_BLOCK_RESERVE > REPLAY_RING_BYTES;
    if (wrapped) b = 0;

    // The oldest blocks lying where the new one goes (and, on a wrap, in the
    // tail left behind) are overwritten: drop them oldest first, so the ring
    // always holds an unbroken run of frames.
    while (count > 0) {
        const int32_t length = BlockWord(oldest, BL_LENGTH);
        const bool hit = Overlaps(oldest, length, b, (int64_t)b + REPLAY_BLOCK_RESERVE) ||
                         (wrapped && Overlaps(oldest, length, head, REPLAY_RING_BYTES));
        if (!hit) break;
        // The link has to be read now, because the new block may be copied over this header.
        const int32_t next = BlockWord(oldest, BL_NEXT);
        count--;
        if (oldest == newest) newest = kNone;
        oldest = count > 0 ? next : kNone;
    }

    // Compressed aside: a block never writes past its reserved bytes (the
    // compressor may run a few bytes over before it falls back to storing).
    uint32_t n = Lz_Compress(s_compressed, RawSlot(0), REPLAY_BLOCK_FRAMES_BYTES);
    // The limit is 11,377 - 16 = 11,361 bytes, exactly the stored form: one method byte followed
    // by the 11,360 frame bytes.
    if (n > REPLAY_BLOCK_RESERVE - REPLAY_BLOCK_HEADER) {
        s_compressed[0] = LZ_METHOD_STORED;
        std::memmove(s_compressed + 1, RawSlot(0), REPLAY_BLOCK_FRAMES_BYTES);
        n = REPLAY_BLOCK_FRAMES_BYTES + 1;
    }
    std::memcpy(Ring() + b + REPLAY_BLOCK_HEADER, s_compressed, n);
    SetBlockWord(b, BL_SIZE, (int32_t)n);
    // The length covers header and data rounded up to 4, which keeps the next block's offset
    // aligned: 5,001 data bytes give 5,020, the following block's distance. The size word keeps
    // the exact count for the decompressor.
    SetBlockWord(b, BL_LENGTH, (int32_t)((n + REPLAY_BLOCK_HEADER + 3) & ~3u));

    if (count > 0) {
        // The surviving oldest block may still point back at a dropped one.
        // ReplayStore_CheckPayload requires this link to be -1, so a payload saved without this
        // step would be refused.
        SetBlockWord(oldest, BL_PREVIOUS, kNone);
        SetBlockWord(newest, BL_NEXT, b);
    } else {
        oldest = b;
    }
    SetBlockWord(b, BL_PREVIOUS, count > 0 ? newest : kNone);
    SetBlockWord(b, BL_NEXT, kNone);
    SetWord(REPLAYPAY_NEWEST, b);
    SetWord(REPLAYPAY_OLDEST, oldest);
    SetWord(REPLAYPAY_BLOCK_COUNT, count + 1);
    // The caches index blocks from the oldest, which may have moved.
    ReplayStore_InvalidateCaches();
}

void CopyClub(uint32_t at, int32_t clubId)
{
    if (clubId > kFirstCustomClub || clubId < kLastCustomClub) return;
    if (const uint8_t *team = CustomSquad_GetTeam(clubId)) std::memcpy(s.payload + at, team, REPLAYPAY_TEAM_BYTES);
}

} // namespace

int ReplayStore_AllocSaveBuffer(SaveBuffer *save) { return SaveGame_AllocBuffer(save, REPLAY_PAYLOAD_BYTES); }

uint8_t *ReplayStore_GetPayload() { return s.payload; }

int ReplayStore_GetCacheBlock(int cache) { return cache == 0 || cache == 1 ? s.caches[cache].block : -1; }

void ReplayStore_EmptyPayload(uint8_t *payload)
{
    if (payload) EmptyRing(payload);
}

// Tests the counts first, then the end offsets, then the blocks one by one, so that no header is
// read at an offset that has not been checked. Compressed data is not unpacked here;
// ReplayStore_GetFrame returns null if a block does not give 11,360 bytes.
int ReplayStore_CheckPayload(const uint8_t *payload)
{
    if (!payload) return REPLAYPAY_BAD_COUNTS;
    const int32_t raw = RdI(payload + REPLAYPAY_RAW_COUNT), blocks = RdI(payload + REPLAYPAY_BLOCK_COUNT);
    const int32_t total = RdI(payload + REPLAYPAY_TOTAL);
    const int32_t newest = RdI(payload + REPLAYPAY_NEWEST), oldest = RdI(payload + REPLAYPAY_OLDEST);
    // Every block is at least its header and a byte, so the ring holds a bounded number.
    const int32_t maxBlocks = (int32_t)(REPLAY_RING_BYTES / (REPLAY_BLOCK_HEADER + 4));
    // The block count is bounded before it is multiplied, so 10 * blocks cannot overflow. A
    // consistent example is raw 3, blocks 2, total 23. A raw count of 10 is refused because
    // storing the tenth frame sets it back to 0.
    if (raw < 0 || raw >= REPLAY_RAW_SLOTS || blocks < 0 || blocks > maxBlocks || total != raw + 10 * blocks)
        return REPLAYPAY_BAD_COUNTS;
    if (blocks == 0) return (newest == kNone && oldest == kNone) ? REPLAYPAY_OK : REPLAYPAY_BAD_OFFSET;
    const uint8_t *ring = payload + REPLAYPAY_RING;
    // Requires the whole 16-byte header to lie inside the ring, so its four words can be read.
    auto validOffset = [](int32_t at) {
        return at >= 0 && (at & 3) == 0 && (int64_t)at + REPLAY_BLOCK_HEADER <= (int64_t)REPLAY_RING_BYTES;
    };
    if (!validOffset(newest) || !validOffset(oldest)) return REPLAYPAY_BAD_OFFSET;
    // Walk oldest to newest: exactly `blocks` steps, each block inside the
    // ring with sizes that fit it, linked both ways.
    int32_t at = oldest, previous = kNone;
    // The loop is bounded by the block count, so links that form a circle cannot keep it running.
    for (int32_t i = 0; i < blocks; i++) {
        if (!validOffset(at)) return REPLAYPAY_BAD_OFFSET;
        const int32_t size = RdI(ring + at + BL_SIZE), length = RdI(ring + at + BL_LENGTH);
        // The size is limited before it is rounded up, and the length must match what
        // CompressBlock would write. Offsets and the ring size are multiples of 4, so if the exact
        // size fits, the padded length does too.
        if (size < 1 || (uint32_t)size > REPLAY_BLOCK_RESERVE - REPLAY_BLOCK_HEADER ||
            length != (int32_t)((size + REPLAY_BLOCK_HEADER + 3) & ~3u) ||
            (int64_t)at + REPLAY_BLOCK_HEADER + size > (int64_t)REPLAY_RING_BYTES)
            return REPLAYPAY_BAD_BLOCK;
        if (RdI(ring + at + BL_PREVIOUS) != previous) return REPLAYPAY_BAD_LINKS;
        const int32_t next = RdI(ring + at + BL_NEXT);
        if (i == blocks - 1) {
            if (at != newest || next != kNone) return REPLAYPAY_BAD_LINKS;
        } else if (next == kNone || next == at) {
            return REPLAYPAY_BAD_LINKS;
        }
        previous = at;
        at = next;
    }
    return REPLAYPAY_OK;
}

void ReplayStore_Init(uint8_t *payload)
{
    if (!payload) payload = SaveGame_GetBufferData(GameData::GetReplaySave());
    s.payload = payload;
    // Cache memory left from an earlier call is reused; only ReplayStore_DeInit gives it up.
    if (!s.cacheMemory) {
        const uint32_t bytes = 2 * REPLAY_BLOCK_FRAMES_BYTES + 32;
        s.cacheMemory = Heap_IsInitialised() ? (uint8_t *)Heap_Alloc(bytes) : nullptr;
        s.cacheFromHeap = s.cacheMemory ? 1 : 0;
        if (!s.cacheMemory) s.cacheMemory = s_staticCaches;
    }
    s.caches[0].frames = s.cacheMemory;
    s.caches[1].frames = s.cacheMemory + REPLAY_BLOCK_FRAMES_BYTES;
    // With no payload the frame count reads as 0 and storing does nothing, so the other calls can
    // still be made.
    if (!s.payload) {
        ReplayStore_InvalidateCaches();
        return;
    }
    if (Competition_GetKind() == kViewingLoadedReplay) {
        ReplayStore_UseLoadedPayload(s.payload);
    } else {
        CopyClub(REPLAYPAY_HOME_TEAM, MatchInfo_GetHomeClub());
        CopyClub(REPLAYPAY_AWAY_TEAM, MatchInfo_GetAwayClub());
        const uint8_t *created = CustomSquad_IsCreatedPlayerActive() ? CustomSquad_GetCreatedPlayer() : nullptr;
        if (created) std::memcpy(s.payload + REPLAYPAY_CREATED_PLAYER, created, REPLAYPAY_CREATED_PLAYER_BYTES);
        // The flag tells whether the created-player bytes belong to this match; when it is 0 they
        // are left as they were.
        WrI(s.payload + REPLAYPAY_CREATED_FLAG, created ? 1 : 0);
        WrI(s.payload + REPLAYPAY_HOME_KIT, MatchInfo_GetHomeKit());
        WrI(s.payload + REPLAYPAY_AWAY_KIT, MatchInfo_GetAwayKit());
    }
    // For a live match this empties the ring. For a loaded replay it only invalidates the caches,
    // so the frames just checked are kept.
    ReplayStore_Reset();
}

int ReplayStore_UseLoadedPayload(uint8_t *payload)
{
    if (!payload) return REPLAYPAY_BAD_COUNTS;
    s.payload = payload;
    // Allows use without ReplayStore_Init. cacheMemory stays null, so a later init still sets up
    // its own caches and ReplayStore_DeInit does not try to free the static array.
    if (!s.caches[0].frames) {
        s.caches[0].frames = s_staticCaches;
        s.caches[1].frames = s_staticCaches + REPLAY_BLOCK_FRAMES_BYTES;
    }
    ReplayStore_InvalidateCaches();
    // A loaded replay came from a save file: a damaged one is refused whole.
    const int result = ReplayStore_CheckPayload(payload);
    // The result still reports the damage after emptying, although the store is then usable as an
    // empty one.
    if (result != REPLAYPAY_OK) {
        char text[64];
        std::snprintf(text, sizeof text, "damaged replay frames (%d), emptied", result);
        DataReport_File("Replay", "Replays", text);
        EmptyRing(payload);
    }
    return result;
}

void ReplayStore_Reset()
{
    if (s.payload && Competition_GetKind() != kViewingLoadedReplay) EmptyRing(s.payload);
    ReplayStore_InvalidateCaches();
}

void ReplayStore_DeInit()
{
    if (s.cacheFromHeap) Heap_Free(s.cacheMemory);
    s.cacheMemory = nullptr;
    s.cacheFromHeap = 0;
    s.caches[0] = s.caches[1] = BlockCache{nullptr, kNone, kNone};
    s.payload = nullptr;
}

// Needed whenever block indices change meaning: a block was added, the ring was emptied or another
// payload was taken. Only the labels are cleared; the buffers stay allocated.
void ReplayStore_InvalidateCaches()
{
    for (BlockCache &c : s.caches) {
        c.block = kNone;
        c.address = kNone;
    }
}

int ReplayStore_GetFrameCount() { return s.payload ? Word(REPLAYPAY_TOTAL) : 0; }

// Index 0 is the oldest frame still held, so indices shift down by ten for each block that is
// dropped. The returned pointer leads into a raw slot or a cache, and later stores or reads may
// overwrite it.
const uint8_t *ReplayStore_GetFrame(int a)
{
    const int total = ReplayStore_GetFrameCount();
    if (total <= 0) return nullptr;
    if (a > total - 1) a = total - 1;
    if (a < 0) a = 0;
    // The raw count is also the next slot to be written, so slots from there on hold the previous
    // batch. With total 23 and raw 3, frame 22 is in slot 2, and frame 15 gives (3 + 15 - 23 + 20)
    // % 10 = slot 5, its place before compression.
    const int raw = Word(REPLAYPAY_RAW_COUNT);
    // The ten newest frames are always in the raw slots (the slots that were
    // compressed last still hold theirs).
    if (total - a <= REPLAY_RAW_SLOTS) return RawSlot((raw + a - total + 2 * REPLAY_RAW_SLOTS) % REPLAY_RAW_SLOTS);
    // With total 45 and raw 5, frame 27 is too old for the slots: it is frame 7 of block 2, at
    // byte 7 * 1,136 = 7,952 of the unpacked block.
    const int n = a / REPLAY_RAW_SLOTS;
    const uint32_t within = (uint32_t)(a % REPLAY_RAW_SLOTS) * REPLAY_FRAME_BYTES;
    for (BlockCache &c : s.caches)
        if (c.block == n && c.frames) return c.frames + within;
    if (!s.caches[0].frames) return nullptr;
    BlockCache &c0 = s.caches[0], &c1 = s.caches[1];
    // An empty cache is filled first; otherwise the block farther from the wanted one is replaced,
    // the second cache on a tie. Holding 4 and 5 and wanting 6 replaces 4, so frames on both sides
    // of a block boundary can stay unpacked.
    const bool take1 = c0.block != kNone && (c1.block == kNone || std::abs(c1.block - n) >= std::abs(c0.block - n));
    BlockCache &c = take1 ? c1 : c0;
    int32_t at = Word(REPLAYPAY_OLDEST);
    const int32_t blocks = Word(REPLAYPAY_BLOCK_COUNT);
    for (int i = 0; i < n && i < blocks && at != kNone; i++) at = BlockWord(at, BL_NEXT);
    // Cleared before decompressing, so a failure part-way does not leave overwritten bytes
    // labelled as the old block.
    c.block = kNone;
    c.address = kNone;
    if (at < 0 || n >= blocks) return nullptr;
    const int32_t size = BlockWord(at, BL_SIZE);
    const int32_t got = Lz_Decompress(c.frames, REPLAY_BLOCK_FRAMES_BYTES, Ring() + at + REPLAY_BLOCK_HEADER, (uint32_t)size);
    if (got != (int32_t)REPLAY_BLOCK_FRAMES_BYTES) return nullptr;
    c.block = n;
    c.address = at;
    return c.frames + within;
}

void ReplayStore_PackFrame(uint8_t *f, const ReplayCapture *c)
{
    for (int i = 0; i < REPLAY_MEN; i++) PackPlayer(f + (uint32_t)i * REPLAY_PLAYER_BYTES, c->players[i].anim);
    WrFloats(f + FR_BALL_MATRIX, c->ballMatrix.m, 16);
    WrFloats(f + FR_BALL_MATRIX_B, c->ballMatrixB.m, 16);
    // Writes four floats from the address of x, so it depends on Vector4 keeping its components
    // adjacent and in order.
    WrFloats(f + FR_BALL_POSITION, &c->ballPosition.x, 4);
    WrFloats(f + FR_BALL_VELOCITY, &c->ballVelocity.x, 4);
    WrF(f + FR_SIDESPIN, c->sidespin);
    WrF(f + FR_TOPSPIN, c->topspin);
    WrI(f + FR_GOAL_MOUTH, c->goalMouth);
    // Copied as it lies in memory, so the layout of ReplayBallContact is part of the save format,
    // not just its size.
    std::memcpy(f + FR_CONTACT, c->contactBytes, REPLAY_CONTACT_BYTES);
    WrI(f + FR_HOLDER, c->holderPresent);
    WrI(f + FR_HOLDER_TEAM, c->holderTeam);
    WrI(f + FR_HOLDER_SLOT, c->holderSlot);
    std::memcpy(f + FR_NETS, c->nets, REPLAY_NETS_BYTES);
    f[FR_GOALS] = c->goals[0];
    f[FR_GOALS + 1] = c->goals[1];
    f[FR_AGGREGATE] = c->aggregate[0];
    f[FR_AGGREGATE + 1] = c->aggregate[1];
    f[FR_MINUTES] = c->minutes;
    f[FR_SECONDS] = c->seconds;
    for (int side = 0; side < 2; side++)
        for (int w = 0; w < REPLAY_CROWD_WORDS; w++) WrI(f + FR_CROWD + (uint32_t)(side * 28 + w * 4), c->crowd[side][w]);
    WrI(f + FR_TAG, c->tag);
    WrI(f + FR_SEQUENCE, c->sequenceStart);
    WrI(f + FR_MARKER, c->marker);
}

void ReplayStore_UnpackFrameBytes(const uint8_t *f, ReplayCapture *c)
{
    for (int i = 0; i < REPLAY_MEN; i++) UnpackPlayerBytes(f + (uint32_t)i * REPLAY_PLAYER_BYTES, &c->players[i]);
    RdFloats(f + FR_BALL_MATRIX, c->ballMatrix.m, 16);
    RdFloats(f + FR_BALL_MATRIX_B, c->ballMatrixB.m, 16);
    RdFloats(f + FR_BALL_POSITION, &c->ballPosition.x, 4);
    RdFloats(f + FR_BALL_VELOCITY, &c->ballVelocity.x, 4);
    c->sidespin = RdF(f + FR_SIDESPIN);
    c->topspin = RdF(f + FR_TOPSPIN);
    c->goalMouth = RdI(f + FR_GOAL_MOUTH);
    // Not stored in the packed frame, so it is given a fixed value here.
    c->ballReserved = 0;
    std::memcpy(c->contactBytes, f + FR_CONTACT, REPLAY_CONTACT_BYTES);
    c->holderPresent = RdI(f + FR_HOLDER);
    c->holderTeam = RdI(f + FR_HOLDER_TEAM);
    c->holderSlot = RdI(f + FR_HOLDER_SLOT);
    std::memcpy(c->nets, f + FR_NETS, REPLAY_NETS_BYTES);
    c->goals[0] = f[FR_GOALS];
    c->goals[1] = f[FR_GOALS + 1];
    c->aggregate[0] = f[FR_AGGREGATE];
    c->aggregate[1] = f[FR_AGGREGATE + 1];
    c->minutes = f[FR_MINUTES];
    c->seconds = f[FR_SECONDS];
    for (int side = 0; side < 2; side++)
        for (int w = 0; w < REPLAY_CROWD_WORDS; w++) c->crowd[side][w] = RdI(f + FR_CROWD + (uint32_t)(side * 28 + w * 4));
    c->tag = RdI(f + FR_TAG);
    c->sequenceStart = RdI(f + FR_SEQUENCE);
    c->marker = RdI(f + FR_MARKER);
}

// Fills the current raw slot, replacing a frame whose compressed copy is already in the ring once
// a block has been made.
void ReplayStore_StoreFrame(const ReplayCapture *capture)
{
    if (!s.payload || !capture) return;
    int32_t raw = Word(REPLAYPAY_RAW_COUNT);
    ReplayStore_PackFrame(RawSlot(raw), capture);
    raw++;
    if (raw == REPLAY_RAW_SLOTS) {
        CompressBlock();
        raw = 0;
    }
    SetWord(REPLAYPAY_RAW_COUNT, raw);
    // Recomputed rather than incremented, because CompressBlock may drop blocks. With 50 blocks
    // and raw 9 the total is 509; if the next frame drops two blocks and adds one, it becomes 490.
    SetWord(REPLAYPAY_TOTAL, raw + REPLAY_RAW_SLOTS * Word(REPLAYPAY_BLOCK_COUNT));
}

void ReplayStore_RecordFrame()
{
    ReplayStore_StoreFrame(Replay_CaptureFrame());
    // Cleared only after storing, so a contact goes into this frame and is not repeated in the
    // next one.
    Replay_ClearContactRecord();
}

int ReplayStore_UnpackFrame(int index, ReplayCapture *out)
{
    if (!out) return 0;
    const uint8_t *f = ReplayStore_GetFrame(index);
    if (!f) {
        std::memset((void *)out, 0, sizeof *out);
        // Zero would read as a real animation number, so the men are marked as having none.
        for (ReplayPlayerPart &p : out->players) p.anim.animId = -1;
        return 0;
    }
    ReplayStore_UnpackFrameBytes(f, out);
    return 1;
}

// Expects the full array of 22 parts and writes only the selected man's element, clearing its
// second half. A return of 0 can mean a failure or a frame whose sequence-start word is 0.
int ReplayStore_UnpackPlayer(int index, ReplayPlayerPart *out, int team, int slot)
{
    const uint8_t *f = ReplayStore_GetFrame(index);
    if (!f || !out || team < 0 || team > 1 || slot < 0 || slot >= REPLAY_TEAM_MEN) return 0;
    const int i = team * REPLAY_TEAM_MEN + slot;
    UnpackPlayerBytes(f + (uint32_t)i * REPLAY_PLAYER_BYTES, &out[i]);
    return RdI(f + FR_SEQUENCE);
}

void ReplayStore_ReadTag(int index, int32_t *tag, int32_t *marker, int32_t *sequenceStart)
{
    // The index is clamped as in any frame read, and reading an older tag may decompress a block
    // and replace a cached one.
    const uint8_t *f = ReplayStore_GetFrame(index);
    if (tag) *tag = f ? RdI(f + FR_TAG) : 0;
    if (marker) *marker = f ? RdI(f + FR_MARKER) : -1;
    if (sequenceStart) *sequenceStart = f ? RdI(f + FR_SEQUENCE) : 0;
}
