/*
 * Builds animation files as byte strings in memory, copying numbers in the host's byte order.
 * Sections are appended one after another, and offsets that are only known later are patched into
 * space reserved earlier. The archive functions collect their entries as strings and pass them
 * through one shared packing helper; facing, morph and ball-track archives put an index of slots
 * in front as entry 0. The clip and slot table is the exception: it is returned as a plain image
 * with no archive around it.
 */
#include "tools/animbank/AnimBankWriter.h"

#include "tools/common/BigWriter.h"

#include <cmath>
#include <cstring>

namespace {

void Put(std::string &s, const void *p, size_t n) { s.append(static_cast<const char *>(p), n); }
void P32(std::string &s, uint32_t v) { Put(s, &v, 4); }
void PF(std::string &s, float v) { Put(s, &v, 4); }
void P16(std::string &s, int16_t v) { Put(s, &v, 2); }
// Overwrites four bytes that must already exist: the string is not grown here, so callers append
// or resize first.
void Set32(std::string &s, size_t at, uint32_t v) { memcpy(&s[at], &v, 4); }

std::string Index(const std::vector<int32_t> &v)
{
    std::string s;
    P32(s, (uint32_t)v.size());
    for (int32_t x : v) P32(s, (uint32_t)x);
    return s;
}

// Entries are named after their position ("e0", "e1", ...), so the order of the input decides both
// name and index.
std::vector<uint8_t> Big(const std::vector<std::string> &entries)
{
    std::vector<BigWriterEntry> e;
    for (size_t i = 0; i < entries.size(); i++) e.push_back({"e" + std::to_string(i), entries[i]});
    return BigWriter_Build(e);
}

// Turns a component into a signed 10-bit step count. 511 steps are about 0.70711, the square root
// of one half, which is the largest size a component can have when another one is at least as
// large. For example 0.5 gives 361. The clamp catches input that is not quite unit length.
int32_t Field(float v)
{
    int32_t f = (int32_t)lroundf(v / 0.0013837706f);
    return f < -512 ? -512 : (f > 511 ? 511 : f);
}

} // namespace

uint32_t AnimBankWriter_PackRotation(float x, float y, float z, float w)
{
    float c[4] = {x, y, z, w};
    // On a tie the lowest index stays, because the comparison is strict.
    int left = 0;
    for (int i = 1; i < 4; i++)
        if (fabsf(c[i]) > fabsf(c[left])) left = i;
    // The left-out component is rebuilt non-negative.
    if (c[left] < 0)
        for (float &v : c) v = -v;
    // The low two bits hold 3 minus the left-out index, so 0 means w was left out and 3 means x.
    uint32_t word = (uint32_t)(3 - left);
    // The other three follow in cyclic order from the one after the left-out component, at bits 2,
    // 12 and 22. The mask keeps the ten-bit two's complement form, so -1 becomes 0x3FF and cannot
    // spill into its neighbours. The identity (0, 0, 0, 1) packs to 0.
    for (int k = 0; k < 3; k++) word |= ((uint32_t)Field(c[(left + 1 + k) & 3]) & 0x3FF) << (2 + 10 * k);
    return word;
}

// Starts with a zeroed 44-byte header and stores each section's offset just before appending that
// section. The lengths of keys, statics and roots are not checked against the times and ranges, so
// the caller must keep them in step.
std::string AnimBankWriter_Anim(const AnimBankWriterAnim &a)
{
    std::string s(44, '\0');
    int bones = 0;
    // Ranges include both ends: {3, 5} counts as three bones.
    for (auto &r : a.ranges) bones += r.second - r.first + 1;
    // This count and the two below occupy one byte each, so none may exceed 255.
    s[8] = (char)bones;
    s[9] = (char)a.ranges.size();
    s[11] = (char)a.staticRanges.size();
    Set32(s, 12, (uint32_t)a.times.size());
    float d = a.duration != 0.0f || a.times.empty() ? a.duration : a.times.back();
    memcpy(&s[16], &d, 4);
    Set32(s, 20, (uint32_t)s.size());
    for (float t : a.times) PF(s, t);
    Set32(s, 24, (uint32_t)s.size());
    for (auto &r : a.ranges) s += (char)r.first, s += (char)r.second;
    Set32(s, 28, (uint32_t)s.size());
    // A range takes two bytes, so an odd number of them in total leaves the size two short of a
    // multiple of four. The zero padding that follows realigns the 32-bit words.
    for (auto &r : a.staticRanges) s += (char)r.first, s += (char)r.second;
    while (s.size() % 4) s += '\0';
    Set32(s, 32, (uint32_t)s.size());
    for (uint32_t w : a.keys) P32(s, w);
    Set32(s, 36, (uint32_t)s.size());
    for (uint32_t w : a.statics) P32(s, w);
    Set32(s, 40, (uint32_t)s.size());
    for (float v : a.roots) PF(s, v);
    return s;
}

std::vector<uint8_t> AnimBankWriter_Bank(const std::vector<AnimBankWriterAnim> &anims)
{
    std::vector<std::string> e;
    for (auto &a : anims) e.push_back(AnimBankWriter_Anim(a));
    return Big(e);
}

std::vector<uint8_t> AnimBankWriter_Table(const std::vector<AnimBankWriterClip> &clips,
                                          const std::vector<AnimBankWriterSlot> &slots)
{
    std::string s;
    P32(s, (uint32_t)clips.size());
    P32(s, (uint32_t)slots.size());
    // Reserves the offset arrays, clips first and then slots, so records can be appended while
    // offsets are patched in. With 2 clips and 3 slots the first record starts at 8 + 20 = 28.
    s.resize(8 + 4 * (clips.size() + slots.size()));
    for (size_t i = 0; i < clips.size(); i++) {
        const auto &c = clips[i];
        // Taken before anything is appended, since the event offsets below count from the record's
        // start.
        size_t at = s.size();
        Set32(s, 8 + 4 * i, (uint32_t)at);
        P16(s, c.bankIndex);
        P16(s, 0);
        P16(s, (int16_t)c.events2.size());
        P16(s, (int16_t)c.events3.size());
        P32(s, 0);
        // The fixed part is four 16-bit and three 32-bit values, 20 bytes. A record at 28 with
        // three events2 has its lists at 48 and 54.
        P32(s, (uint32_t)(at + 20));
        P32(s, (uint32_t)(at + 20 + 2 * c.events2.size()));
        for (int16_t e : c.events2) P16(s, e);
        for (int16_t e : c.events3) P16(s, e);
        while (s.size() % 4) s += '\0';
    }
    // Slot records need no padding: 8 bytes plus 12 for each part is a multiple of four.
    for (size_t i = 0; i < slots.size(); i++) {
        Set32(s, 8 + 4 * clips.size() + 4 * i, (uint32_t)s.size());
        P32(s, (uint32_t)slots[i].parts.size());
        P32(s, (uint32_t)slots[i].length);
        for (auto &p : slots[i].parts) {
            P16(s, p.clip);
            P16(s, p.startFrame);
            P16(s, p.endFrame);
            P16(s, 0);
            P16(s, p.startPose);
            P16(s, p.endPose);
        }
    }
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> AnimBankWriter_Facing(const std::vector<int32_t> &slotRecords,
                                           const std::vector<AnimBankWriterFacing> &records)
{
    std::vector<std::string> e{Index(slotRecords)};
    // Entry 0 is the index, so record n lands in entry n + 1.
    for (auto &r : records) {
        std::string s;
        P32(s, (uint32_t)r.keys.size());
        for (auto &k : r.keys) PF(s, k.first), P32(s, (uint32_t)k.second);
        P32(s, (uint32_t)r.windowStart);
        P32(s, (uint32_t)r.windowPeak);
        P32(s, (uint32_t)r.windowEnd);
        e.push_back(s);
    }
    return Big(e);
}

std::vector<uint8_t> AnimBankWriter_Morph(const std::vector<int32_t> &slotRefs, const std::vector<std::string> &entries)
{
    std::vector<std::string> e{Index(slotRefs)};
    e.insert(e.end(), entries.begin(), entries.end());
    return Big(e);
}

std::vector<uint8_t> AnimBankWriter_Cutscene(const std::vector<std::string> &entries) { return Big(entries); }

std::string AnimBankWriter_BallTrack(const std::vector<AnimBankWriterBallKey> &keys, float endTime)
{
    std::string s(16, '\0');
    // The key count is stored in 16 bits, so a track can describe at most 65535 keys.
    uint16_t n = (uint16_t)keys.size();
    memcpy(&s[6], &n, 2);
    memcpy(&s[12], &endTime, 4);
    for (auto &k : keys) {
        // Fifteen floats make the 60-byte key: time at 0, position at 1 to 3, quaternion at 7 to
        // 10, the rest zero.
        float f[15] = {k.time, k.x, k.y, k.z, 0, 0, 0, k.qx, k.qy, k.qz, k.qw, 0, 0, 0, 0};
        Put(s, f, 60);
    }
    return s;
}

std::vector<uint8_t> AnimBankWriter_BallTracks(const std::vector<int32_t> &slots,
                                               const std::vector<std::vector<AnimBankWriterBallKey>> &tracks,
                                               const std::vector<float> &endTimes)
{
    std::vector<std::string> e{Index(slots)};
    for (size_t i = 0; i < tracks.size(); i++) {
        // A track without an end time of its own ends at its last key, or at 0 when it has no
        // keys.
        float end = i < endTimes.size() ? endTimes[i] : (tracks[i].empty() ? 0.0f : tracks[i].back().time);
        e.push_back(AnimBankWriter_BallTrack(tracks[i], end));
    }
    return Big(e);
}
