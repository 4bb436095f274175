// The replay frame store: the recent history of the match as packed 1,136-
// byte frames inside the replay save buffer's payload. The ten newest frames
// sit uncompressed in raw slots; every tenth frame the ten are compressed
// into a block of a 300,000-byte ring whose oldest blocks are overwritten
// when space runs out. A frame read by index is decompressed into one of two
// block caches. The payload is a save buffer, so a whole replay (with the
// clubs' custom-team records and the kit choices) can be saved and loaded.
#pragma once

#include "game/presentation/replay/ReplayRecorder.h"

#include <cstdint>

struct SaveBuffer;

// Packed frame and payload layout (little-endian, a save format).
constexpr uint32_t REPLAY_FRAME_BYTES = 1136;
constexpr uint32_t REPLAY_PLAYER_BYTES = 28;
constexpr int REPLAY_RAW_SLOTS = 10;
constexpr uint32_t REPLAY_BLOCK_FRAMES_BYTES = REPLAY_FRAME_BYTES * REPLAY_RAW_SLOTS; // 11,360
constexpr uint32_t REPLAY_BLOCK_HEADER = 16;
// Room a new block keeps: its header, its frames and the stored form's byte.
constexpr uint32_t REPLAY_BLOCK_RESERVE = 11377;
constexpr uint32_t REPLAY_RING_BYTES = 300000;
// Free space below which the oldest blocks are collected for overwriting.
constexpr uint32_t REPLAY_RING_SLACK = 22737;
constexpr uint32_t REPLAY_PAYLOAD_BYTES = 319232;

constexpr uint32_t REPLAYPAY_HOME_TEAM = 0;
constexpr uint32_t REPLAYPAY_AWAY_TEAM = 3792;
constexpr uint32_t REPLAYPAY_TEAM_BYTES = 3792;
constexpr uint32_t REPLAYPAY_CREATED_PLAYER = 7584;
constexpr uint32_t REPLAYPAY_CREATED_PLAYER_BYTES = 232;
constexpr uint32_t REPLAYPAY_CREATED_FLAG = 7816;
constexpr uint32_t REPLAYPAY_HOME_KIT = 7820;
constexpr uint32_t REPLAYPAY_AWAY_KIT = 7824;
constexpr uint32_t REPLAYPAY_RING = 7828;
constexpr uint32_t REPLAYPAY_RAW = 307840;
constexpr uint32_t REPLAYPAY_NEWEST = 319200;
constexpr uint32_t REPLAYPAY_OLDEST = 319204;
constexpr uint32_t REPLAYPAY_RAW_COUNT = 319208;
constexpr uint32_t REPLAYPAY_BLOCK_COUNT = 319212;
constexpr uint32_t REPLAYPAY_TOTAL = 319216;
constexpr uint32_t REPLAYPAY_RESERVED = 319220; // 12 bytes, kept as they are
static_assert(REPLAYPAY_RING + REPLAY_RING_BYTES + 12 == REPLAYPAY_RAW, "raw slots follow the ring and its 12 bytes");
static_assert(REPLAYPAY_RAW + REPLAY_BLOCK_FRAMES_BYTES == REPLAYPAY_NEWEST, "the ring words follow the raw slots");
static_assert(REPLAYPAY_RESERVED + 12 == REPLAY_PAYLOAD_BYTES, "the payload is 319,232 bytes");

// Allocates the zeroed payload into `save` (the game data's start-up);
// 0, or the save layer's error.
int ReplayStore_AllocSaveBuffer(SaveBuffer *save);

// Per match: takes the replay save buffer's payload (null: the game data's),
// allocates the two block caches, copies the clubs' custom-team records,
// the created player and the kit choices, then resets the store. In
// competition kind 1 (a loaded replay) the payload is checked first.
void ReplayStore_Init(uint8_t *payload = nullptr);
// Takes a payload loaded from a save as it stands (no reset): checked first,
// and a damaged one emptied with a report; the check's result.
int ReplayStore_UseLoadedPayload(uint8_t *payload);
// Empties the store unless the competition kind is 1; always empties the caches.
void ReplayStore_Reset();
void ReplayStore_DeInit();
void ReplayStore_InvalidateCaches();
int ReplayStore_GetFrameCount();
// The packed frame at the index (clamped to the newest; null when the store
// is empty or its block is unreadable); valid until the next call.
const uint8_t *ReplayStore_GetFrame(int index);
// Packs and appends one frame.
void ReplayStore_StoreFrame(const ReplayCapture *capture);
// Captures the match, stores it and clears the capture's contact record.
void ReplayStore_RecordFrame();
// Unpacks a whole frame (an empty store gives a zeroed capture); 1 when a frame was read.
int ReplayStore_UnpackFrame(int index, ReplayCapture *out);
// Unpacks one player record into out[team * 11 + slot]; the frame's
// sequence-start word.
int ReplayStore_UnpackPlayer(int index, ReplayPlayerPart *out, int team, int slot);

// The tag, marker and sequence-start words of a frame (0, -1, 0 when none).
void ReplayStore_ReadTag(int index, int32_t *tag, int32_t *marker, int32_t *sequenceStart);

// Packing of one frame (exposed for the store's tests and the benchmark).
void ReplayStore_PackFrame(uint8_t *frame, const ReplayCapture *capture);
void ReplayStore_UnpackFrameBytes(const uint8_t *frame, ReplayCapture *out);

// Checking a payload that came from outside (a loaded save).
enum ReplayPayloadResult : int {
    REPLAYPAY_OK = 0,
    REPLAYPAY_BAD_COUNTS = 1,  // raw count, block count or total inconsistent
    REPLAYPAY_BAD_OFFSET = 2,  // a ring offset outside the ring or not aligned
    REPLAYPAY_BAD_BLOCK = 3,   // a block's sizes do not fit the ring or a block
    REPLAYPAY_BAD_LINKS = 4,   // the links do not walk oldest to newest in block count steps
};
// Checks the payload's ring words, blocks and links; reads nothing out of it.
int ReplayStore_CheckPayload(const uint8_t *payload);
// The block a cache holds (cache 0 or 1), -1 when empty.
int ReplayStore_GetCacheBlock(int cache);
// The payload in use (null before init).
uint8_t *ReplayStore_GetPayload();
// Empties the ring words of a payload (what a refused payload becomes).
void ReplayStore_EmptyPayload(uint8_t *payload);
