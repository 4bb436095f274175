// A small animation bank for the tests, written with the bank writer into a
// data folder so that it loads through the file table like shipped data.
//
// Bank entries (times in milliseconds, root in centimetres, bank axes):
//   0  keys 0,20,40,60: root (10k, 0, 20k) at key k, no turn
//   1  keys 0,30,60: root z 0..30, heading 0 -> 0.5 rad
//   2  keys 0,60: root x 0..60
//   3  keys 0,100: root z 0..100
// Clip k plays entry k. Slots: 0..3 play clip k whole (slot 3 from frame
// 20 to 100), slot 4 plays clips 0 then 1, slot 5 clip 1 with a facing
// track, every other slot clip 0. Ball tracks on slots 2 (first key at 0,
// last on the duration) and 3 (first key at 10, last before the end).
// Facing records on slots 5, 6 (window 10/30/50, keys across 0) and 7
// (incomplete window); morph data on slots 0 and 2; 13 cutscene morphs.
#pragma once
#include "tools/animbank/AnimBankWriter.h"

#include <string>
#include <vector>

struct AnimFixture {
    std::vector<AnimBankWriterAnim> anims;
    std::vector<AnimBankWriterClip> clips;
    std::vector<AnimBankWriterSlot> slots;
    std::vector<int32_t> facingSlots;
    std::vector<AnimBankWriterFacing> facing;
    std::vector<int32_t> morphSlots;
    std::vector<std::string> morphs;
    std::vector<std::string> cutscenes;
    std::vector<int32_t> ballSlots;
    std::vector<std::vector<AnimBankWriterBallKey>> ballTracks;
    std::vector<float> ballEnds;
};

// An animation with the root (bone 0) turning about the vertical axis and
// moving, bone 1 fixed, bones 2..43 static. `roots` holds x, y, z per key.
AnimBankWriterAnim AnimFixture_Anim(const std::vector<float> &times, const std::vector<float> &roots,
                                    const std::vector<float> &headings);
// One morph track's bytes: target, then (frame, value) keys with zero tangents.
std::string AnimFixture_MorphTrack(uint16_t target, const std::vector<std::pair<int16_t, int16_t>> &keys);
// The fixture for the match (1086 slots) or the front-end set (42).
AnimFixture AnimFixture_Make(int frontEnd);

// The file images of a fixture.
struct AnimFixtureFiles {
    std::vector<uint8_t> bank, table, facing, morph, cutscene, balls;
};
AnimFixtureFiles AnimFixture_Build(const AnimFixture &f);
// Writes the set's files under `dir` (actions/...). `skip` names files
// (as "anim44.xxx") to leave out.
bool AnimFixture_Write(const std::string &dir, const AnimFixtureFiles &files, int frontEnd,
                       const std::vector<std::string> &skip = {});
