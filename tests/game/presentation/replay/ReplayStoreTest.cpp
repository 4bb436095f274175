// The replay frame store over a payload made in the test: packing round
// trips (scales, angle wraps, the 4-bit values, flags, tags), raw slots and
// blocks, lookups across blocks and raw leftovers, the ring's overflow (its
// 12 reserved bytes untouched), the payload check a loaded save goes
// through, the playback cursor's end rules and the interpolation.
#include <gtest/gtest.h>

#include "game/match/FrameTiming.h"
#include "game/presentation/replay/OffsideCheck.h"
#include "game/presentation/replay/Replay.h"
#include "game/presentation/replay/ReplayCursor.h"
#include "game/presentation/replay/ReplayDirector.h"
#include "game/presentation/replay/ReplayRecorder.h"
#include "game/presentation/replay/ReplayStore.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

ReplayCapture Blank()
{
    // Zeroing the whole object gives the untouched fields a known value. The -1 set afterwards
    // marks each player as having no animation, because 0 would count as a real animation id.
    ReplayCapture c;
    std::memset((void *)&c, 0, sizeof c);
    for (ReplayPlayerPart &p : c.players) p.anim.animId = -1;
    return c;
}

// A capture whose marker names it, with some noise so blocks differ in size.
ReplayCapture Numbered(int n, std::mt19937 *noise = nullptr)
{
    // The marker is what the lookup tests read back to tell which frame they got. Ball x also
    // follows the number, so frame 3 has x = 0.03. Without a noise source the player parts stay
    // blank and the frames compress well.
    ReplayCapture c = Blank();
    c.marker = n;
    c.tag = n % 5;
    c.ballPosition = {(float)n * 0.01f, 0.11f, -3.0f, 1.0f};
    if (noise) {
        std::uniform_real_distribution<float> u(-70.0f, 70.0f);
        for (ReplayPlayerPart &p : c.players) {
            // The mask keeps the id within 0..32767, so it never turns negative as an int16_t,
            // where -1 would read as no animation.
            p.anim.animId = (int16_t)((*noise)() & 0x7FFF);
            // Values reach about +-7000, inside the roughly +-8000 that the packed time word can
            // hold, so noise is not clipped here.
            p.anim.time = u(*noise) * 100.0f;
            p.anim.anchorX = u(*noise);
            p.anim.anchorZ = u(*noise);
            // Up to 70 radians either way is many full turns, so noisy frames also go through the
            // angle wrap when packed.
            p.anim.facing = u(*noise);
            p.anim.contactX = u(*noise) / 100.0f;
        }
        for (float &v : c.ballMatrix.m) v = u(*noise);
    }
    return c;
}

class ReplayStoreTest : public ::testing::Test {
  protected:
    // The store works directly in this buffer: it is attached in SetUp and released in TearDown,
    // before the vector is destroyed. That is why tests can inspect or alter the store's state
    // through Word and SetWord.
    std::vector<uint8_t> payload = std::vector<uint8_t>(REPLAY_PAYLOAD_BYTES, 0);
    void SetUp() override { ReplayStore_Init(payload.data()); }
    void TearDown() override { ReplayStore_DeInit(); }
    // Stores the half-open range from..to-1, so Store(0, 9) followed by Store(9, 10) continues the
    // numbering without a gap or a repeat.
    void Store(int from, int to, std::mt19937 *noise = nullptr)
    {
        for (int n = from; n < to; n++) {
            const ReplayCapture c = Numbered(n, noise);
            ReplayStore_StoreFrame(&c);
        }
    }
    // The index counts from the oldest frame still kept, not from the first ever stored. Once the
    // ring has dropped frames, index 0 returns a marker above 0.
    int MarkerAt(int index)
    {
        int32_t tag, marker;
        ReplayStore_ReadTag(index, &tag, &marker, nullptr);
        return marker;
    }
    // The offset is in bytes. Copying with memcpy reads a 32-bit value out of a byte buffer
    // without alignment or aliasing trouble.
    int32_t Word(uint32_t at)
    {
        int32_t v;
        std::memcpy(&v, payload.data() + at, 4);
        return v;
    }
    void SetWord(uint32_t at, int32_t v) { std::memcpy(payload.data() + at, &v, 4); }
};

// ---- packing ----------------------------------------------------------------------------

TEST(ReplayPackingTest, PlayerValuesRoundTripWithinTheirScale)
{
    // Only the two angles have separate expected values, because they may come back as a different
    // number for the same direction: 2 pi + 0.5 returns as 0.5, and -2 pi - 1 as -1. The other
    // fields must return what went in.
    struct Case {
        float time, anchorX, anchorZ, facing, contactX, partnerWeight, partnerValue, partnerAngle;
        float wantFacing, wantAngle;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1234.5f, 52.46f, -34.0f, 3.0f, 0.25f, 0.5f, 10.0f, -2.5f, 3.0f, -2.5f},
        {-7999.0f, -74.9f, 74.9f, -3.1f, -0.3f, 1.0f, -20.0f, 2.0f, -3.1f, 2.0f},
        // Angles beyond pi are wrapped before packing.
        {10.0f, 1.0f, 1.0f, 2.0f * kPi + 0.5f, 0.0f, 0.0f, 0.0f, -2.0f * kPi - 1.0f, 0.5f, -1.0f},
    };
    for (const Case &k : cases) {
        // The second capture is deliberately left without a value; the unpack call has to fill in
        // what is checked below.
        ReplayCapture c = Blank(), back;
        ReplayAnimPart &a = c.players[13].anim;
        a.animId = 321;
        a.time = k.time;
        a.clock = k.time / 2.0f;
        a.anchorX = k.anchorX;
        a.anchorZ = k.anchorZ;
        a.facing = k.facing;
        a.contactX = k.contactX;
        a.contactZ = -k.contactX;
        a.partnerWeight = k.partnerWeight;
        a.partnerValue[0] = k.partnerValue;
        a.partnerValue[1] = -k.partnerValue;
        a.partnerAngle = k.partnerAngle;
        // This field is not carried in the packed frame. The 9 put in here must come back as
        // exactly 0, not as 9 and not as leftover memory.
        a.afterFacing = 9.0f;
        // Packing keeps two bits that are already in the destination, so the buffer must start
        // from known bytes.
        std::vector<uint8_t> frame(REPLAY_FRAME_BYTES, 0);
        ReplayStore_PackFrame(frame.data(), &c);
        ReplayStore_UnpackFrameBytes(frame.data(), &back);
        const ReplayAnimPart &b = back.players[13].anim;
        SCOPED_TRACE(k.time);
        EXPECT_EQ(b.animId, 321);
        // The tolerance is just over one step of the packed time word, 0.24414435. The clock is
        // held to the same one.
        EXPECT_NEAR(b.time, k.time, 0.25f);
        EXPECT_NEAR(b.clock, k.time / 2.0f, 0.25f);
        // One step of a packed position is 0.0022888882 m, so 0.0023 allows an error of a single
        // step. The partner values below use the same tolerance.
        EXPECT_NEAR(b.anchorX, k.anchorX, 0.0023f);
        EXPECT_NEAR(b.anchorZ, k.anchorZ, 0.0023f);
        EXPECT_NEAR(b.facing, k.wantFacing, 0.0002f);
        EXPECT_NEAR(b.contactX, k.contactX, 0.0004f);
        EXPECT_NEAR(b.contactZ, -k.contactX, 0.0004f);
        // The weight is stored far more coarsely than the other values, hence the much wider
        // tolerance.
        EXPECT_NEAR(b.partnerWeight, k.partnerWeight, 0.031f);
        EXPECT_NEAR(b.partnerValue[0], k.partnerValue, 0.0023f);
        EXPECT_NEAR(b.partnerValue[1], -k.partnerValue, 0.0023f);
        EXPECT_NEAR(b.partnerAngle, k.wantAngle, 0.0002f);
        EXPECT_EQ(b.afterFacing, 0.0f);
    }
}

TEST(ReplayPackingTest, ValuesOutsideTheWordAreHeldToItsRange)
{
    // Each value here would overflow or be undefined if simply cast to a 16-bit integer. Packing
    // has to limit it first, or a player far off the pitch could reappear on the other side.
    ReplayCapture c = Blank(), back;
    c.players[0].anim.anchorX = 500.0f;  // past +-75 m
    c.players[0].anim.time = -1e9f;
    c.players[0].anim.anchorZ = NAN;
    std::vector<uint8_t> frame(REPLAY_FRAME_BYTES, 0);
    ReplayStore_PackFrame(frame.data(), &c);
    ReplayStore_UnpackFrameBytes(frame.data(), &back);
    // 32767 steps of 0.0022888882 come to 75 m, the positive limit, so 500 is held there instead
    // of wrapping round.
    EXPECT_NEAR(back.players[0].anim.anchorX, 32767 * 0.0022888882f, 1e-3f);
    // The negative side has one more step than the positive one: -32768 x 0.24414435 is about
    // -8000.12.
    EXPECT_NEAR(back.players[0].anim.time, -32768 * 0.24414435f, 1e-2f);
    // NaN has no nearest limit, and ordinary range comparisons with it are false, so it needs its
    // own outcome: exactly 0.
    EXPECT_EQ(back.players[0].anim.anchorZ, 0.0f);
}

TEST(ReplayPackingTest, FlagsNibblesBlendBytesAndFrameWordsRoundTrip)
{
    ReplayCapture c = Blank(), back;
    ReplayAnimPart &a = c.players[21].anim;
    // Nibbles -8 and 7 (x 32), mirrored, holds the ball, the partner flags, active.
    a.flags = (uint16_t)(0x8 | (0x7 << 4) | REPLAYPART_MIRRORED | REPLAYPART_HOLDS_BALL | REPLAYPART_PARTNER_FLAG_B |
                         REPLAYPART_ACTIVE | 0xC000);
    // The blend values are compared exactly after the round trip, with one negative and one
    // positive so that a lost sign would show.
    a.blend[0] = -64;
    a.blend[1] = 32;
    c.tag = REPLAYTAG_KICK;
    c.sequenceStart = 1;
    c.marker = 1;
    c.goals[0] = 3;
    c.aggregate[1] = 5;
    c.minutes = 89;
    c.seconds = 59;
    c.crowd[1][6] = 77;
    c.holderPresent = 1;
    c.holderTeam = 1;
    c.holderSlot = 9;
    c.contact.valid = 1;
    c.contact.t = 0.25f;
    std::vector<uint8_t> frame(REPLAY_FRAME_BYTES, 0);
    // Byte 5 of the player's slot is the high byte of the little-endian flag word, so 0x40 there
    // is bit 14 of the word. The capture sets both bits 14 and 15, which makes the two sources
    // distinguishable.
    frame[21 * REPLAY_PLAYER_BYTES + 5] = 0x40; // bit 14 already in the slot
    ReplayStore_PackFrame(frame.data(), &c);
    // Bits 14-15 of the slot are kept, not the capture's.
    EXPECT_EQ(frame[21 * REPLAY_PLAYER_BYTES + 5] & 0xC0, 0x40);
    ReplayStore_UnpackFrameBytes(frame.data(), &back);
    const ReplayAnimPart &b = back.players[21].anim;
    // Compared through the mask, because the capture also carries bits that the frame does not
    // take from it.
    EXPECT_EQ(b.flags, (uint16_t)(a.flags & REPLAYPART_STORED_BITS));
    EXPECT_EQ(b.blend[0], -64);
    EXPECT_EQ(b.blend[1], 32);
    EXPECT_EQ(back.tag, REPLAYTAG_KICK);
    EXPECT_EQ(back.sequenceStart, 1);
    EXPECT_EQ(back.marker, 1);
    EXPECT_EQ(back.goals[0], 3);
    EXPECT_EQ(back.aggregate[1], 5);
    EXPECT_EQ(back.minutes, 89);
    EXPECT_EQ(back.seconds, 59);
    EXPECT_EQ(back.crowd[1][6], 77);
    EXPECT_EQ(back.holderSlot, 9);
    EXPECT_EQ(back.contact.valid, 1);
    // Exact equality, unlike the scaled player values: the contact time is not reduced to a coarse
    // step.
    EXPECT_EQ(back.contact.t, 0.25f);
}

// ---- store ------------------------------------------------------------------------------

TEST_F(ReplayStoreTest, TheTenthFrameMakesABlock)
{
    // Nine frames stay in the raw slots. No block exists yet, which the payload shows with a
    // newest offset of -1, since 0 is a valid offset into the ring.
    Store(0, 9);
    EXPECT_EQ(ReplayStore_GetFrameCount(), 9);
    EXPECT_EQ(Word(REPLAYPAY_BLOCK_COUNT), 0);
    EXPECT_EQ(Word(REPLAYPAY_NEWEST), -1);
    // The tenth frame fills the raw slots, so all ten are compressed together. The raw count drops
    // to 0 and the first block lands at ring offset 0, being both newest and oldest. The total
    // stays at 10, as 0 + 10 x 1.
    Store(9, 10);
    EXPECT_EQ(ReplayStore_GetFrameCount(), 10);
    EXPECT_EQ(Word(REPLAYPAY_BLOCK_COUNT), 1);
    EXPECT_EQ(Word(REPLAYPAY_RAW_COUNT), 0);
    EXPECT_EQ(Word(REPLAYPAY_NEWEST), 0);
    EXPECT_EQ(Word(REPLAYPAY_OLDEST), 0);
    for (int i = 0; i < 10; i++) EXPECT_EQ(MarkerAt(i), i);
}

TEST_F(ReplayStoreTest, LookupsCrossBlocksAndRawLeftovers)
{
    // 25 frames make two blocks and five raw frames. Compressing a block does not clear the raw
    // slots, so they still hold its frames until new ones overwrite them one by one.
    Store(0, 25);
    ASSERT_EQ(ReplayStore_GetFrameCount(), 25);
    // Raw slots hold 20..24 and the leftovers 15..19 of the last block; 0..14 come from blocks.
    for (int i = 24; i >= 0; i--) EXPECT_EQ(MarkerAt(i), i) << i;
    // Going forwards in steps of seven visits 0, 7, 14 and 21, so the lookup also has to cope with
    // jumps that change block and then leave the blocks for the raw slots.
    for (int i = 0; i < 25; i += 7) EXPECT_EQ(MarkerAt(i), i) << i;
    // Past the newest reads the newest.
    EXPECT_EQ(MarkerAt(1000), 24);
    ReplayCapture c;
    ASSERT_EQ(ReplayStore_UnpackFrame(3, &c), 1);
    // The ball position comes back exactly, without the step error of the players' positions.
    EXPECT_EQ(c.ballPosition.x, 0.03f);
}

TEST_F(ReplayStoreTest, AWholeFrameRoundTripsThroughABlock)
{
    std::mt19937 noise(5);
    // Kept as a capture so that the same input can be packed again below and compared with what
    // the store returns.
    const ReplayCapture want = Numbered(0, &noise);
    ReplayStore_StoreFrame(&want);
    // With 30 frames the raw slots last held 20..29, so frame 0 can only be read by decompressing
    // the oldest of three blocks.
    Store(1, 30);
    // The frame read back from its compressed block is the frame as packed.
    std::vector<uint8_t> a(REPLAY_FRAME_BYTES, 0);
    ReplayStore_PackFrame(a.data(), &want);
    // The pointer refers to memory owned by the store, so the bytes are copied for the comparison
    // before any other frame is requested.
    const uint8_t *got = ReplayStore_GetFrame(0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(got, got + REPLAY_FRAME_BYTES), a);
    ReplayCapture back;
    ASSERT_EQ(ReplayStore_UnpackFrame(0, &back), 1);
    EXPECT_EQ(back.players[7].anim.animId, want.players[7].anim.animId);
    EXPECT_NEAR(back.players[7].anim.anchorX, want.players[7].anim.anchorX, 0.0023f);
}

TEST_F(ReplayStoreTest, AFullRingDropsItsOldestFramesAndKeepsItsReservedBytes)
{
    // Frames that compress poorly fill the ring long before 1,500 frames.
    std::memset(payload.data() + REPLAYPAY_RING + REPLAY_RING_BYTES, 0xA5, 12);
    // Both 12-byte areas get a pattern of their own, so that a write running past the end of the
    // ring, or into the reserved part, shows up in the checks at the end.
    std::memset(payload.data() + REPLAYPAY_RESERVED, 0x5A, 12);
    std::mt19937 noise(11);
    Store(0, 1500, &noise);
    // The total counts only the frames still kept. The lower bound of 200 guards against a ring
    // that throws away far more than it needs to make room.
    const int total = ReplayStore_GetFrameCount();
    EXPECT_LT(total, 1500);
    EXPECT_GT(total, 200);
    // Dropping the oldest blocks and going round the ring must leave counts, offsets and links in
    // agreement, or a save made now would be refused on loading.
    EXPECT_EQ(ReplayStore_CheckPayload(payload.data()), REPLAYPAY_OK);
    // Frame 0 moved forward; every kept frame is in order up to the newest.
    const int first = MarkerAt(0);
    // The first kept marker equals the number of frames dropped. If 400 were left, for example,
    // index 0 would be frame 1100 and index 399 frame 1499.
    EXPECT_EQ(first, 1500 - total);
    for (int i = 0; i < total; i++) ASSERT_EQ(MarkerAt(i), first + i) << i;
    for (int k = 0; k < 12; k++) {
        EXPECT_EQ(payload[REPLAYPAY_RING + REPLAY_RING_BYTES + k], 0xA5);
        EXPECT_EQ(payload[REPLAYPAY_RESERVED + k], 0x5A);
    }
}

TEST_F(ReplayStoreTest, PlayingNearTheNewestNeverDecompresses)
{
    // 57 frames are five blocks and seven raw frames: 50..56 are raw, and 47..49 are still in raw
    // slots left over from block 4. Together they are the ten newest frames.
    Store(0, 57);
    // Empties both caches first, so that a block found in one afterwards can only have come from
    // the lookups.
    ReplayStore_InvalidateCaches();
    for (int i = 56; i >= 47; i--) EXPECT_EQ(MarkerAt(i), i);
    // -1 means that the cache holds no block.
    EXPECT_EQ(ReplayStore_GetCacheBlock(0), -1);
    EXPECT_EQ(ReplayStore_GetCacheBlock(1), -1);
    // One further back opens a block.
    EXPECT_EQ(MarkerAt(46), 46);
    // Frame 46 has been overwritten in the raw slots by frame 56, so its block is opened: 46 / 10
    // gives block 4.
    EXPECT_EQ(ReplayStore_GetCacheBlock(0), 4);
}

TEST_F(ReplayStoreTest, ALoadedPayloadPlaysTheSameFrames)
{
    std::mt19937 noise(9);
    // 83 frames give eight blocks and three raw frames, so the reloaded payload has to serve
    // compressed, leftover and raw frames alike.
    Store(0, 83, &noise);
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 83; i++) {
        const uint8_t *f = ReplayStore_GetFrame(i);
        // The bytes are copied out at once, as a later lookup may reuse the memory behind the
        // pointer.
        frames.emplace_back(f, f + REPLAY_FRAME_BYTES);
    }
    std::vector<uint8_t> saved = payload; // written out and read back
    ReplayStore_DeInit();
    // Clearing the old buffer makes sure that the frames below are read from the loaded copy; a
    // stale pointer into the old one would find zeros.
    std::fill(payload.begin(), payload.end(), 0);
    EXPECT_EQ(ReplayStore_UseLoadedPayload(saved.data()), REPLAYPAY_OK);
    ASSERT_EQ(ReplayStore_GetFrameCount(), 83);
    for (int i = 0; i < 83; i++) {
        const uint8_t *f = ReplayStore_GetFrame(i);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(f, f + REPLAY_FRAME_BYTES), frames[(size_t)i]) << i;
    }
    // A damaged one is emptied, never read.
    int32_t bad = 12345;
    // 12345 is not a multiple of 4, so it cannot be the start of a block and the check reports a
    // bad offset. The store then counts 0 frames even though the rest of the payload is intact.
    std::memcpy(saved.data() + REPLAYPAY_NEWEST, &bad, 4);
    EXPECT_EQ(ReplayStore_UseLoadedPayload(saved.data()), REPLAYPAY_BAD_OFFSET);
    EXPECT_EQ(ReplayStore_GetFrameCount(), 0);
}

TEST_F(ReplayStoreTest, ReadingBackAndForthAcrossABoundaryUsesBothCaches)
{
    Store(0, 60);
    // Alternate between blocks 1 and 2, then a third block: all right.
    for (int round = 0; round < 3; round++) {
        // Frame 19 is the last of block 1 and frame 20 the first of block 2. With a single cache,
        // each of these reads would decompress a block again.
        EXPECT_EQ(MarkerAt(19), 19);
        EXPECT_EQ(MarkerAt(20), 20);
    }
    // Both blocks stay cached side by side.
    EXPECT_EQ(ReplayStore_GetCacheBlock(0) + ReplayStore_GetCacheBlock(1), 3);
    // Block 0 is a third block and has to displace one of the two. The reads after it check that
    // the caches are not mislabelled when that happens.
    EXPECT_EQ(MarkerAt(5), 5);
    EXPECT_EQ(MarkerAt(21), 21);
    EXPECT_EQ(MarkerAt(35), 35);
}

TEST_F(ReplayStoreTest, AResetEmptiesTheStore)
{
    // 33 frames leave both blocks and raw frames behind, so the reset has both to forget.
    // Afterwards even index 0 gives a null pointer, as there is no newest frame to fall back on.
    Store(0, 33);
    ReplayStore_Reset();
    EXPECT_EQ(ReplayStore_GetFrameCount(), 0);
    EXPECT_EQ(ReplayStore_GetFrame(0), nullptr);
    EXPECT_EQ(Word(REPLAYPAY_NEWEST), -1);
}

// ---- the payload check --------------------------------------------------------------------

TEST_F(ReplayStoreTest, APayloadCheckRefusesEveryInconsistency)
{
    std::mt19937 noise(3);
    // 47 frames give four blocks and seven raw frames, which is enough for the oldest and newest
    // block to differ and for both kinds of link to be in use.
    Store(0, 47, &noise);
    const std::vector<uint8_t> good = payload;
    ASSERT_EQ(ReplayStore_CheckPayload(payload.data()), REPLAYPAY_OK);
    const int32_t newest = Word(REPLAYPAY_NEWEST), oldest = Word(REPLAYPAY_OLDEST);
    // Each case overwrites one 32-bit word at a byte offset. As the offsets in the table show, a
    // block starts with the link to its older neighbour, then the link to the newer one at +4, its
    // size at +8 and a length at +12 that must agree with the size.
    struct Case {
        const char *what;
        uint32_t at;
        int32_t value;
        int want;
    } cases[] = {
        {"total not raw + 10 x blocks", REPLAYPAY_TOTAL, 48, REPLAYPAY_BAD_COUNTS},
        {"raw count 10", REPLAYPAY_RAW_COUNT, 10, REPLAYPAY_BAD_COUNTS},
        {"negative block count", REPLAYPAY_BLOCK_COUNT, -1, REPLAYPAY_BAD_COUNTS},
        {"newest misaligned", REPLAYPAY_NEWEST, newest + 2, REPLAYPAY_BAD_OFFSET},
        {"oldest past the ring", REPLAYPAY_OLDEST, (int32_t)REPLAY_RING_BYTES, REPLAYPAY_BAD_OFFSET},
        {"oldest's size past a block", REPLAYPAY_RING + (uint32_t)oldest + 8, 20000, REPLAYPAY_BAD_BLOCK},
        {"oldest's length not its size", REPLAYPAY_RING + (uint32_t)oldest + 12, 4, REPLAYPAY_BAD_BLOCK},
        {"a link back to itself", REPLAYPAY_RING + (uint32_t)oldest + 4, oldest, REPLAYPAY_BAD_LINKS},
        {"a link out of the ring", REPLAYPAY_RING + (uint32_t)oldest + 4, 400000, REPLAYPAY_BAD_OFFSET},
        {"the newest links on", REPLAYPAY_RING + (uint32_t)newest + 4, oldest, REPLAYPAY_BAD_LINKS},
        {"the oldest has an older", REPLAYPAY_RING + (uint32_t)oldest, newest, REPLAYPAY_BAD_LINKS},
    };
    for (const Case &k : cases) {
        // Starts again from the valid copy, so that each case has exactly one wrong word and its
        // result code cannot come from an earlier one.
        payload = good;
        SetWord(k.at, k.value);
        EXPECT_EQ(ReplayStore_CheckPayload(payload.data()), k.want) << k.what;
    }
    // Counts that claim more blocks than the links reach.
    payload = good;
    // The total is raised by 10 along with the block count, so the sum still agrees: 7 + 10 x 5 =
    // 57. Only following the links can show that there is no fifth block.
    SetWord(REPLAYPAY_BLOCK_COUNT, Word(REPLAYPAY_BLOCK_COUNT) + 1);
    SetWord(REPLAYPAY_TOTAL, Word(REPLAYPAY_TOTAL) + 10);
    EXPECT_NE(ReplayStore_CheckPayload(payload.data()), REPLAYPAY_OK);
    // Emptied, a payload passes and reads nothing.
    ReplayStore_EmptyPayload(payload.data());
    EXPECT_EQ(ReplayStore_CheckPayload(payload.data()), REPLAYPAY_OK);
    // The store is still attached to this buffer, so emptying the payload is enough to make it
    // report no frames.
    EXPECT_EQ(ReplayStore_GetFrameCount(), 0);
}

// ---- cursor -----------------------------------------------------------------------------

class ReplayCursorTest : public ReplayStoreTest {};

TEST_F(ReplayCursorTest, EndRulesBothWays)
{
    Store(0, 10); // c = 10
    // The stop rule holds the position at the last index: 8.5 + 1 passes 9 and becomes 9. It marks
    // the cursor finished but leaves the speed alone. Wrapping and ping-pong never finish, and
    // only ping-pong changes the sign of the speed.
    struct Case {
        int rule;
        float position, speed;
        float wantPosition, wantSpeed;
        int wantFinished;
    } cases[] = {
        {REPLAYEND_STOP, 8.5f, 1.0f, 9.0f, 1.0f, 1},
        {REPLAYEND_STOP, 0.5f, -1.0f, 0.0f, -1.0f, 1},
        {REPLAYEND_STOP, 4.0f, 1.0f, 5.0f, 1.0f, 0},
        {REPLAYEND_WRAP, 8.5f, 1.0f, 0.5f, 1.0f, 0},  // 9.5 - 9
        {REPLAYEND_WRAP, 0.5f, -1.0f, 7.5f, -1.0f, 0}, // -0.5 + (10 - 2)
        {REPLAYEND_PING_PONG, 0.25f, -1.0f, 0.75f, 1.0f, 0},
        {REPLAYEND_PING_PONG, 8.0f, 1.0f, 10.0f, -1.0f, 0}, // 9 - (9 - 10)
    };
    for (const Case &k : cases) {
        const ReplayCursorParams params = {k.speed, k.rule};
        ReplayCursor *c = ReplayCursor_Open(&params);
        // Set after opening, so that the advance below starts from exactly this position.
        c->position = k.position;
        ReplayCursor_Advance(c);
        SCOPED_TRACE(testing::Message() << "rule " << k.rule << " from " << k.position);
        EXPECT_FLOAT_EQ(c->position, k.wantPosition);
        EXPECT_FLOAT_EQ(c->speed, k.wantSpeed);
        EXPECT_EQ(c->finished, k.wantFinished);
    }
}

TEST_F(ReplayCursorTest, PingPongAtSpeedOneTurnsRoundAtTheEnd)
{
    // Twelve frames end at index 11, which is reached on the eleventh step. Fourteen steps
    // therefore go three beyond the turn, and the speed must still be -1 by then instead of
    // flipping again.
    Store(0, 12);
    const ReplayCursorParams params = {1.0f, REPLAYEND_PING_PONG};
    ReplayCursor *c = ReplayCursor_Open(&params);
    ReplayCursor_SetPosition(c, 0.0f);
    ReplayCapture out;
    float lastSpeed = 1.0f;
    for (int i = 0; i < 14; i++) {
        // Each step must deliver a frame, including the one at the turn, where the position lies
        // one past the last index.
        ASSERT_EQ(ReplayCursor_Step(c, &out), 1);
        lastSpeed = c->speed;
    }
    EXPECT_EQ(lastSpeed, -1.0f);
    EXPECT_EQ(c->finished, 0);
}

TEST_F(ReplayCursorTest, TooFewFramesFinishAtOnce)
{
    // A single frame leaves nothing to move between. The step returns 0, puts the position back to
    // 0 and finishes, and the progress must be 0 although its natural divisor, count - 1, is 0.
    Store(0, 1);
    EXPECT_EQ(ReplayCursor_IsTooShort(), 1);
    const ReplayCursorParams params = {1.0f, REPLAYEND_STOP};
    ReplayCursor *c = ReplayCursor_Open(&params);
    c->position = 0.7f;
    ReplayCapture out;
    EXPECT_EQ(ReplayCursor_Step(c, &out), 0);
    EXPECT_EQ(c->position, 0.0f);
    EXPECT_EQ(c->finished, 1);
    EXPECT_EQ(ReplayCursor_GetProgress(c), 0.0f);
}

TEST_F(ReplayCursorTest, StepsInterpolateTheSameAnimationAndHoldAtANewSequence)
{
    ReplayCapture a = Blank(), b = Blank();
    a.players[4].anim.animId = b.players[4].anim.animId = 12;
    a.players[4].anim.time = 100.0f;
    b.players[4].anim.time = 120.0f;
    a.players[4].anim.anchorX = 10.0f;
    b.players[4].anim.anchorX = 11.0f;
    a.ballPosition = {0, 1, 0, 1};
    b.ballPosition = {2, 1, 4, 1};
    ReplayStore_StoreFrame(&a);
    ReplayStore_StoreFrame(&b);
    // A step moves first and samples afterwards. From position 0 at speed 0.5 it shows the point
    // halfway between the two frames: time 110, anchor 10.5, ball at (1, 2).
    const ReplayCursorParams params = {0.5f, REPLAYEND_STOP};
    ReplayCursor *c = ReplayCursor_Open(&params);
    c->position = 0.0f;
    ReplayCapture out;
    ASSERT_EQ(ReplayCursor_Step(c, &out), 1);
    // 0.3 leaves room for the packed time step of 0.244; the ball, which is not scaled down, gets
    // a much tighter tolerance.
    EXPECT_NEAR(out.players[4].anim.time, 110.0f, 0.3f);
    EXPECT_NEAR(out.players[4].anim.anchorX, 10.5f, 0.01f);
    EXPECT_NEAR(out.ballPosition.x, 1.0f, 1e-4f);
    EXPECT_NEAR(out.ballPosition.z, 2.0f, 1e-4f);
    // With interpolation off the earlier frame shows.
    ReplayCursor_SetInterpolation(0);
    // The previous step left the position at 0.5, so it is put back to repeat the same move.
    c->position = 0.0f;
    ASSERT_EQ(ReplayCursor_Step(c, &out), 1);
    EXPECT_NEAR(out.players[4].anim.time, 100.0f, 0.3f);
    // The setting takes no cursor and outlives this one, so it has to be switched back on for what
    // follows.
    ReplayCursor_SetInterpolation(1);
    // A later frame that starts a new sequence is not blended into.
    ReplayStore_Reset();
    // The flag is on the later frame of the pair, where it means that this frame does not continue
    // the one before. Position 0.5 then shows the earlier frame unchanged, at time 100.
    b.sequenceStart = 1;
    ReplayStore_StoreFrame(&a);
    ReplayStore_StoreFrame(&b);
    c = ReplayCursor_Open(&params);
    c->position = 0.0f;
    ASSERT_EQ(ReplayCursor_Step(c, &out), 1);
    EXPECT_NEAR(out.players[4].anim.time, 100.0f, 0.3f);
}

// A new animation may sit at its first frame (set, not yet run) for some
// frames: the blend into it is weighed from the first frame, at most eight
// ahead and in the same sequence, where it has run on.
TEST_F(ReplayCursorTest, FixingABlendLooksUpToEightFramesAheadForTheNewAnimationRunning)
{
    // Frame 0 plays animation 5 and frame 1 changes to 6. With heldFrames = 8, frames 1..8 stand
    // at time 0 and frame 9 runs at 40, exactly eight past the change. With 9 it first runs in
    // frame 10, which is out of reach, so the start time 0 decides and the weight is 1.
    struct Case {
        const char *what;
        int heldFrames;   // frames after the change still at the new animation's start
        int newSequenceAt; // 0: none; else the frame (after the change) that starts a sequence
        int replacedAt;    // 0: none; else the frame where another animation replaces it
        float want;
    } cases[] = {
        // Earlier animation at 20, the new one running at 40: 1 - (40 - 20) / min(80, 40).
        {"running on the next frame", 1, 0, 0, 0.5f},
        {"running eight frames on", 8, 0, 0, 0.5f},
        {"still held nine frames on: its start weighs it", 9, 0, 0, 1.0f},
        {"a new sequence before it ran", 4, 3, 0, 1.0f},
        {"replaced before it ran", 4, 0, 2, 1.0f},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The search ahead reads the store, so frames left from the previous case would be
        // mistaken for what follows this one.
        ReplayStore_Reset();
        ReplayCapture earlier = Blank();
        earlier.players[2].anim.animId = 5;
        earlier.players[2].anim.time = 20.0f;
        earlier.players[2].anim.flags = REPLAYPART_ACTIVE;
        ReplayStore_StoreFrame(&earlier);
        // Frame 1 is the change; frames 1 .. heldFrames hold the new one at 0.
        for (int n = 1; n <= k.heldFrames + 1; n++) {
            ReplayCapture f = Blank();
            // n - 1 counts frames after the change. The second condition is needed because 0
            // stands for none; without it, the change frame itself, where n - 1 is 0, would get
            // animation 7.
            f.players[2].anim.animId = n - 1 == k.replacedAt && k.replacedAt ? 7 : 6;
            f.players[2].anim.time = n <= k.heldFrames ? 0.0f : 40.0f;
            f.players[2].anim.flags = REPLAYPART_ACTIVE;
            // Guarded in the same way against 0. With newSequenceAt = 3 the sequence starts in
            // frame 4, before the animation first runs in frame 5, so that frame must not be used.
            f.sequenceStart = k.newSequenceAt && n - 1 == k.newSequenceAt ? 1 : 0;
            ReplayStore_StoreFrame(&f);
        }
        ReplayCapture later;
        ASSERT_EQ(ReplayStore_UnpackFrame(1, &later), 1);
        // Only the earlier and later frame are passed in; the frames beyond are fetched from the
        // store by the call itself.
        ReplayCapture out = earlier;
        Replay_FixBlends(&out, &later, 1);
        EXPECT_EQ(out.players[2].hasSecond, 1);
        EXPECT_EQ(out.players[2].second.animId, 6);
        EXPECT_NEAR(out.players[2].secondWeight, k.want, 0.01f);
    }
}

// ---- interpolation ---------------------------------------------------------------------

TEST(ReplayInterpolationTest, TheBallSplitsAtAContactAndTurnsOnlyWhenMoving)
{
    ReplayCapture a = Blank(), b = Blank(), out;
    for (ReplayCapture *c : {&a, &b}) {
        // A blank capture has an all-zero matrix, which is no orientation at all. Both frames get
        // the identity, so that any turn shows up as a departure from it.
        std::memset(&c->ballMatrix, 0, sizeof c->ballMatrix);
        c->ballMatrix.m[0] = c->ballMatrix.m[5] = c->ballMatrix.m[10] = c->ballMatrix.m[15] = 1.0f;
    }
    a.ballPosition = {0, 0.11f, 0, 1};
    b.ballPosition = {0, 0.11f, 2, 1};
    b.contact.valid = 1;
    b.contact.t = 0.5f;
    // The contact belongs to the later frame and lies far off the straight line between the two
    // positions, so an interpolation that ignored it would give x = 0.
    b.contact.point = {4, 0.11f, 0, 1};
    b.contact.matrix = b.ballMatrix;
    // Before the contact the ball heads for the contact point...
    Replay_InterpolateFrames(&a, &b, 0.25f, &out);
    // 0.25 is half of the way to the contact at 0.5, so the ball is midway between (0, 0) and (4,
    // 0).
    EXPECT_NEAR(out.ballPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(out.ballPosition.z, 0.0f, 1e-5f);
    // ...and after it from there to the later frame.
    Replay_InterpolateFrames(&a, &b, 0.75f, &out);
    // 0.75 is halfway through the remaining part, from (4, 0) to (0, 2), which gives (2, 1).
    EXPECT_NEAR(out.ballPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(out.ballPosition.z, 1.0f, 1e-5f);
    // At rest (no velocity, no spin) the orientation stays.
    for (int i = 0; i < 16; i++) EXPECT_NEAR(out.ballMatrix.m[i], a.ballMatrix.m[i], 1e-6f);
    // Rolling along x it turns about z, by more the further it goes.
    b.contact.valid = 0;
    // With the contact gone the velocity alone supplies the turn; both matrices are still the
    // identity, so blending them would give none.
    a.ballVelocity = {0.5f, 0, 0, 0};
    ReplayCapture q, h;
    Replay_InterpolateFrames(&a, &b, 0.25f, &q);
    Replay_InterpolateFrames(&a, &b, 0.5f, &h);
    // For a turn about z, m[0] is the cosine of the angle: 1 at the start and smaller as the angle
    // grows, as long as it stays below half a turn.
    EXPECT_LT(h.ballMatrix.m[0], q.ballMatrix.m[0]);
    EXPECT_LT(q.ballMatrix.m[0], 1.0f);
    EXPECT_NEAR(h.ballMatrix.m[10], 1.0f, 1e-5f); // a turn about z
}

TEST(ReplayInterpolationTest, NetsBlendTheirImpactsAndTakeTheSmallerCount)
{
    ReplayCapture a = Blank(), b = Blank(), out;
    float amp0 = 0.2f, amp1 = 0.6f, age0 = 1.0f, age1 = 2.0f;
    int32_t count0 = 2, count1 = 1, end1 = 1;
    // The net state is a plain byte array, so its floats and integers are placed and read by byte
    // offset with memcpy.
    std::memcpy(a.nets + 24, &amp0, 4);
    std::memcpy(b.nets + 24, &amp1, 4);
    std::memcpy(a.nets + 32, &age0, 4);
    std::memcpy(b.nets + 32, &age1, 4);
    std::memcpy(a.nets + 40, &count0, 4);
    std::memcpy(b.nets + 40, &count1, 4);
    std::memcpy(b.nets + 44, &end1, 4);
    Replay_InterpolateFrames(&a, &b, 0.5f, &out);
    float amp, age;
    int32_t count, end;
    std::memcpy(&amp, out.nets + 24, 4);
    std::memcpy(&age, out.nets + 32, 4);
    std::memcpy(&count, out.nets + 40, 4);
    std::memcpy(&end, out.nets + 44, 4);
    EXPECT_NEAR(amp, 0.4f, 1e-6f);
    EXPECT_NEAR(age, 1.5f, 1e-6f);
    // Counts are not averaged: 2 and 1 give 1, so the blend never refers to more impacts than both
    // frames have.
    EXPECT_EQ(count, 1);
    // This word does not follow the smaller-value rule: 0 in the earlier frame and 1 in the later
    // one give 1.
    EXPECT_EQ(end, 1);
}

TEST(ReplayInterpolationTest, AnAnimationChangeCarriesTheLaterPartAsSecondHalf)
{
    ReplayCapture a = Blank(), b = Blank(), out;
    a.players[2].anim.animId = 5;
    a.players[2].anim.time = 300.0f;
    a.players[2].anim.flags = REPLAYPART_ACTIVE;
    b.players[2].anim.animId = 6;
    b.players[2].anim.time = 10.0f;
    b.players[2].anim.flags = REPLAYPART_ACTIVE;
    // The same clip restarting is no blend.
    a.players[3] = a.players[2];
    b.players[3] = a.players[2];
    // Player 3 has the same clip in both frames, but its time falls from 300 to 0, which is how a
    // restart looks.
    b.players[3].anim.time = 0.0f;
    out = a;
    Replay_FixBlends(&out, &b, 1);
    EXPECT_EQ(out.players[2].hasSecond, 1);
    EXPECT_EQ(out.players[2].second.animId, 6);
    // Only the range is checked here; the exact weight depends on how the new animation runs on in
    // later frames.
    EXPECT_GE(out.players[2].secondWeight, 0.0f);
    EXPECT_LE(out.players[2].secondWeight, 1.0f);
    EXPECT_EQ(out.players[3].hasSecond, 1);
    // A second half is attached even for a restart, but with weight 0, so it adds nothing. The
    // flag alone does not show that a blend is visible.
    EXPECT_EQ(out.players[3].secondWeight, 0.0f);
    EXPECT_EQ(out.players[0].hasSecond, 0); // no animation
}

// ---- offside line, director, marker ------------------------------------------------------

TEST(OffsideLineTest, TheSecondDeepestDefenderByTheToleranceRule)
{
    const int all[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The sign is the attacking direction, so with +1 the smallest x is the deepest. In the
    // tolerance case -40 and -40.3 differ by less than 0.5: slot 0 keeps the deepest place and the
    // line goes to -40.3. At -41 the gap is large enough, slot 1 becomes the deepest and the line
    // is -40.
    struct Case {
        const char *what;
        float x[11];
        int sign;
        float want;
    } cases[] = {
        {"keeper deepest, a defender second (attacking +x)",
         {-50, -30, -20, -10, 0, 5, 10, 15, 20, 25, 30}, 1, -30},
        {"the same line mirrored (attacking -x)", {50, 30, 20, 10, 0, -5, -10, -15, -20, -25, -30}, -1, 30},
        // Two men within 0.5 m in depth: the first in slot order stays the nearest.
        {"two deepest within the tolerance", {-40, -40.3f, -10, 0, 0, 0, 0, 0, 0, 0, 0}, 1, -40.3f},
        {"two deepest apart", {-40, -41, -10, 0, 0, 0, 0, 0, 0, 0, 0}, 1, -40},
    };
    for (const Case &k : cases)
        EXPECT_FLOAT_EQ(OffsideLine_FromPositions(k.x, all, k.sign, 0.5f), k.want) << k.what;
    // Inactive men are skipped.
    const float x[11] = {-50, -45, -20, 0, 0, 0, 0, 0, 0, 0, 0};
    // Slot 1, at -45, would be the second deepest but is inactive, so the line moves on to the
    // next man at -20.
    const int active[11] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_FLOAT_EQ(OffsideLine_FromPositions(x, active, 1, 0.5f), -20.0f);
}

TEST(OffsideLineTest, WithoutTheWhiteSpriteNoLineIsBuiltOrDrawn)
{
    // With no hooks nothing can supply the sprite. Init must then leave the line unbuilt, and
    // drawing has to cope with that state.
    OffsideLine_SetHooks(nullptr);
    OffsideLine_Init();
    EXPECT_EQ(OffsideLine_IsBuilt(), 0);
    OffsideLine_Draw(); // draws nothing, and does not fail
}

TEST(ReplayDirectorTest, SlowMotionZoneAndShotPresets)
{
    // The mode is kept by the director between calls, so it is set explicitly before the zone is
    // tested.
    ReplayDirector_SetKeeperMode(0);
    struct Case {
        float x, z;
        int in;
    } cases[] = {{52.0f, 0.0f, 1}, {-51.0f, 8.0f, 1}, {50.0f, 0.0f, 0}, {54.5f, 0.0f, 0}, {52.0f, 9.5f, 0}};
    // The zone is the same at both ends of the pitch: x = 52 and x = -51 are inside. Along the
    // pitch, 50 and 54.5 are already outside, and so is 9.5 to the side.
    for (const Case &k : cases) EXPECT_EQ(ReplayDirector_InSlowZone(k.x, k.z), k.in) << k.x << "," << k.z;
    // Numbers up to the tested 29 are returned unchanged, while 30 is mapped back to 14.
    EXPECT_EQ(ReplayDirector_ShotPreset(9), 9);
    EXPECT_EQ(ReplayDirector_ShotPreset(29), 29);
    EXPECT_EQ(ReplayDirector_ShotPreset(30), 14);
    EXPECT_EQ(ReplayDirector_GetShot(), REPLAYDIR_NO_TABLE_SHOT);
}

TEST(ReplayMarkerTest, BlinkIsATriangleOverASecond)
{
    EXPECT_FLOAT_EQ(Replay_GetOverlayBlink(), 1.0f); // no replay has run: t = 0
}

} // namespace

// ---- start scans --------------------------------------------------------------------------

namespace {

// Runs the real highlight start over tagged frames and works out from its progress value which
// frame it chose.
class ReplayStartScanTest : public ReplayStoreTest {
  protected:
    // n untagged frames with the given tags at the given indices.
    void Tagged(int n, std::vector<std::pair<int, int>> tags)
    {
        for (int i = 0; i < n; i++) {
            ReplayCapture c = Numbered(i);
            // Replaces the tag that Numbered derives from the frame number; otherwise nearly every
            // frame would carry one and the scan would stop at the wrong place.
            c.tag = REPLAYTAG_NONE;
            for (auto &t : tags)
                if (t.first == i) c.tag = t.second;
            ReplayStore_StoreFrame(&c);
        }
    }
    // Progress runs from 0 at the oldest frame to 1 at the newest, so multiplying by count - 1
    // gives the index back: 300/599 of 599 is frame 300. Rounding removes the float error, which
    // truncation could turn into the frame before.
    int StartFrame()
    {
        Replay_StartHighlight();
        const float p = Replay_GetStartProgress();
        const int count = ReplayStore_GetFrameCount();
        // Stopped before returning, so that the next case starts a new replay instead of finding
        // one under way.
        Replay_Stop();
        return (int)std::lround(p * (float)(count - 1));
    }
    void TearDown() override
    {
        // The replay is reset while the store is still attached; only then does the base class
        // release the payload.
        Replay_Reset();
        ReplayStoreTest::TearDown();
    }
};

TEST_F(ReplayStartScanTest, ASetPieceASecondBackOrAPossessionChangeSevenBack)
{
    const float tps = FrameTiming_GetTicksPerSecond();
    const int newest = 599;
    // 1.2 seconds clears the one-second minimum and 0.5 does not. At 60 ticks a second, for
    // example, these are frames 599 - 72 = 527 and 599 - 30 = 569.
    const int setPiece = newest - (int)std::ceil(1.2f * tps), tooNear = newest - (int)std::ceil(0.5f * tps);
    // The same pattern for the seven-second minimum: 8 seconds is far enough back and 3 is not. At
    // 60 ticks these are frames 119 and 419. The earliest index must stay at 0 or above, so 8
    // seconds have to fit in the 599 frames before the newest.
    const int change = newest - (int)std::ceil(8.0f * tps), changeTooNear = newest - (int)std::ceil(3.0f * tps);
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> tags;
        int want;
    } cases[] = {
        {"a set piece a second back", {{tooNear, REPLAYTAG_SET_PIECE}, {setPiece, REPLAYTAG_SET_PIECE}}, setPiece},
        {"a possession change seven seconds back",
         {{changeTooNear, REPLAYTAG_POSSESSION_CHANGE}, {change, REPLAYTAG_POSSESSION_CHANGE}}, change},
        {"a kick counts as a change", {{change, REPLAYTAG_KICK}}, change},
        {"whichever is met first going back", {{change, REPLAYTAG_POSSESSION_CHANGE}, {setPiece, REPLAYTAG_SET_PIECE}},
         setPiece},
        {"nothing tagged: the oldest frame", {}, 0},
    };
    for (const Case &k : cases) {
        ReplayStore_Reset();
        // The frames carry no noise and so compress well. All 600 have to remain in the ring,
        // because a dropped frame would shift every expected index.
        Tagged(newest + 1, k.tags);
        EXPECT_EQ(StartFrame(), k.want) << k.what;
    }
}

} // namespace
