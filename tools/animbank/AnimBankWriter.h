// Writes the animation bank's files in the game's layouts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AnimBankWriterAnim {
    std::vector<float> times;                        // ascending
    std::vector<std::pair<uint8_t, uint8_t>> ranges; // animated bone ranges
    std::vector<std::pair<uint8_t, uint8_t>> staticRanges;
    std::vector<uint32_t> keys;    // times.size() x animated bones packed words
    std::vector<uint32_t> statics; // one per static bone
    std::vector<float> roots;      // times.size() x {x, y, z, w}
    float duration = 0.0f;         // 0: the last key's time
};

struct AnimBankWriterPart {
    int16_t clip, startFrame, endFrame, startPose, endPose;
};
struct AnimBankWriterSlot {
    int32_t length;
    std::vector<AnimBankWriterPart> parts;
};
struct AnimBankWriterClip {
    int16_t bankIndex;
    std::vector<int16_t> events2, events3;
};
struct AnimBankWriterFacing {
    std::vector<std::pair<float, int32_t>> keys; // angle (radians), frame
    int32_t windowStart = -1, windowPeak = -1, windowEnd = -1;
};
struct AnimBankWriterBallKey {
    float time, x, y, z;
    float qx = 0, qy = 0, qz = 0, qw = 1;
};

// Packs a unit quaternion into the smallest-three word.
uint32_t AnimBankWriter_PackRotation(float x, float y, float z, float w);
// One keyframe animation entry's bytes.
std::string AnimBankWriter_Anim(const AnimBankWriterAnim &anim);
// The keyframe archive.
std::vector<uint8_t> AnimBankWriter_Bank(const std::vector<AnimBankWriterAnim> &anims);
// The ".xxx" animation table.
std::vector<uint8_t> AnimBankWriter_Table(const std::vector<AnimBankWriterClip> &clips,
                                          const std::vector<AnimBankWriterSlot> &slots);
// Facing archive: per slot a record number (-1 none) and the records.
std::vector<uint8_t> AnimBankWriter_Facing(const std::vector<int32_t> &slotRecords,
                                           const std::vector<AnimBankWriterFacing> &records);
// Morph archive: per slot an entry reference (-1 none) and the entries.
std::vector<uint8_t> AnimBankWriter_Morph(const std::vector<int32_t> &slotRefs, const std::vector<std::string> &entries);
// Cutscene archive: the entries in order.
std::vector<uint8_t> AnimBankWriter_Cutscene(const std::vector<std::string> &entries);
// One ball track: a 16-byte header (key count at 6, end time at 12) and
// 60-byte keys (time, position in centimetres, orientation).
std::string AnimBankWriter_BallTrack(const std::vector<AnimBankWriterBallKey> &keys, float endTime);
// Ball-track archive: the slots of tracks 1..n and each track's keys.
std::vector<uint8_t> AnimBankWriter_BallTracks(const std::vector<int32_t> &slots,
                                               const std::vector<std::vector<AnimBankWriterBallKey>> &tracks,
                                               const std::vector<float> &endTimes);
