/*
 * Builds a small, known set of animation data in memory, turns it into file images with the bank
 * writer and saves them below a data folder's actions directory. AnimFixture_Make describes the
 * set, using AnimFixture_Anim for keyframe entries and AnimFixture_MorphTrack for raw morph bytes;
 * AnimFixture_Build serialises it and AnimFixture_Write stores the result. The steps share no
 * global state, so a test can edit the description first, or hand the images straight to a reader.
 * Slots, clips, entries and records refer to each other by position, so reordering a vector
 * changes what plays where.
 */
#include "tests/game/characters/AnimBankFixture.h"

#include "tests/support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AnimBankWriterAnim AnimFixture_Anim(const std::vector<float> &times, const std::vector<float> &roots,
                                    const std::vector<float> &headings)
{
    AnimBankWriterAnim a;
    a.times = times;
    a.ranges = {{0, 1}};
    a.staticRanges = {{2, 43}};
    // Each time adds two packed rotations, one for each bone of the range {0, 1}, and four root
    // floats. The indexing relies on `roots` having three values per time and on `headings` being
    // empty or as long as `times`.
    for (size_t k = 0; k < times.size(); k++) {
        float h = headings.empty() ? 0.0f : headings[k];
        // A turn about y by h is the quaternion (0, sin(h/2), 0, cos(h/2)), so heading 0.5 stores
        // sin 0.25 and cos 0.25.
        a.keys.push_back(AnimBankWriter_PackRotation(0, sinf(h * 0.5f), 0, cosf(h * 0.5f)));
        a.keys.push_back(AnimBankWriter_PackRotation(0, 0, 0, 1));
        for (int i = 0; i < 3; i++) a.roots.push_back(roots[3 * k + i]);
        a.roots.push_back(1.0f);
    }
    // One value per static bone: 43 - 2 + 1 = 42.
    a.statics.assign(42, 0);
    return a;
}

std::string AnimFixture_MorphTrack(uint16_t target, const std::vector<std::pair<int16_t, int16_t>> &keys)
{
    // The header takes 4 bytes and each key 8, so a track with one key is 12 bytes long and a
    // keyless one just 4. The tests count offsets from these sizes.
    std::string s(4, '\0');
    int16_t n = (int16_t)keys.size();
    memcpy(&s[0], &target, 2);
    memcpy(&s[2], &n, 2);
    for (auto &k : keys) {
        int16_t v[4] = {k.first, k.second, 0, 0};
        s.append(reinterpret_cast<const char *>(v), 8);
    }
    return s;
}

AnimFixture AnimFixture_Make(int frontEnd)
{
    AnimFixture f;
    f.anims.push_back(AnimFixture_Anim({0, 20, 40, 60}, {0, 0, 0, 10, 0, 20, 20, 0, 40, 30, 0, 60}, {}));
    f.anims.push_back(AnimFixture_Anim({0, 30, 60}, {0, 0, 0, 0, 0, 15, 0, 0, 30}, {0.0f, 0.25f, 0.5f}));
    f.anims.push_back(AnimFixture_Anim({0, 60}, {0, 0, 0, 60, 0, 0}, {}));
    f.anims.push_back(AnimFixture_Anim({0, 100}, {0, 0, 0, 0, 0, 100}, {}));
    for (int16_t k = 0; k < 4; k++) f.clips.push_back({k, {}, {}});
    f.clips[0].events2 = {10, 20};
    f.clips[0].events3 = {30};
    int slots = frontEnd ? 42 : 1086;
    // Every slot starts as clip 0 from 0 to 60; the lines below then change the first six.
    for (int i = 0; i < slots; i++) f.slots.push_back({60, {{0, 0, 60, 0, 0}}});
    f.slots[0].parts[0].startPose = 1;
    f.slots[0].parts[0].endPose = 2;
    f.slots[1].parts[0].clip = 1;
    f.slots[2].parts[0].clip = 2;
    // The length is the played stretch, 100 - 20 = 80, not the clip's end.
    f.slots[3] = {80, {{3, 20, 100, 0, 0}}};
    f.slots[4] = {120, {{0, 0, 60, 0, 0}, {1, 0, 60, 0, 0}}};
    f.slots[5].parts[0].clip = 1;

    // -1 means no facing record. Slots from 8 on are not listed at all and have none either.
    f.facingSlots.assign(8, -1);
    f.facingSlots[5] = 0;
    f.facingSlots[6] = 1;
    f.facingSlots[7] = 2;
    AnimBankWriterFacing turn;
    turn.keys = {{1.0f, 0}, {1.3f, 60}};
    AnimBankWriterFacing across;
    // From 350 to 10 degrees the short way is 20 degrees across zero, which a plain linear blend
    // would miss.
    across.keys = {{350.0f * 3.14159265f / 180.0f, 0}, {10.0f * 3.14159265f / 180.0f, 20}};
    across.windowStart = 10;
    across.windowPeak = 30;
    across.windowEnd = 50;
    AnimBankWriterFacing odd;
    odd.keys = {{-0.5f, 0}, {7.0f, 10}};
    odd.windowStart = 10;
    odd.windowEnd = 50;
    f.facing = {turn, across, odd};

    f.morphSlots = {0, -1, 1, -1};
    f.morphs.push_back(AnimFixture_MorphTrack(3, {{0, 0}, {10, 512}}) + AnimFixture_MorphTrack(40, {{0, 512}}) +
                       AnimFixture_MorphTrack(5, {}) + AnimFixture_MorphTrack(7, {{0, 256}}));
    f.morphs.push_back(AnimFixture_MorphTrack(0, {{0, 100}}));
    for (int16_t i = 0; i < 13; i++) f.cutscenes.push_back(AnimFixture_MorphTrack((uint16_t)i, {{0, i}}));

    f.ballSlots = {2, 3};
    f.ballTracks.push_back({{0, 10, 20, 30}, {30, 20, 20, 30}, {60, 40, 20, 30}});
    // sin and cos of 45 degrees, the half angle of a quarter turn about y. The keys below go from
    // no turn to a quarter and then a half turn.
    const float h = 0.70710677f;
    f.ballTracks.push_back({{10, 0, 50, 0, 0, 0, 0, 1},
                            {40, 10, 50, 0, 0, h, 0, h},
                            {70, 20, 50, 10, 0, 1, 0, 0},
                            {90, 30, 50, 20, 0, 1, 0, 0}});
    f.ballEnds = {60, 100};
    return f;
}

AnimFixtureFiles AnimFixture_Build(const AnimFixture &f)
{
    AnimFixtureFiles out;
    out.bank = AnimBankWriter_Bank(f.anims);
    out.table = AnimBankWriter_Table(f.clips, f.slots);
    out.facing = AnimBankWriter_Facing(f.facingSlots, f.facing);
    out.morph = AnimBankWriter_Morph(f.morphSlots, f.morphs);
    out.cutscene = AnimBankWriter_Cutscene(f.cutscenes);
    out.balls = AnimBankWriter_BallTracks(f.ballSlots, f.ballTracks, f.ballEnds);
    return out;
}

bool AnimFixture_Write(const std::string &dir, const AnimFixtureFiles &files, int frontEnd,
                       const std::vector<std::string> &skip)
{
    struct File {
        const char *name;
        const std::vector<uint8_t> *bytes;
    };
    const File match[] = {{"anim44.b64", &files.bank},     {"anim44.xxx", &files.table},
                          {"AnimData.big", &files.facing}, {"MorpData.b64", &files.morph},
                          {"CSMokDat.b64", &files.cutscene}, {"ballanim.b64", &files.balls}};
    const File fe[] = {{"animFE44.b64", &files.bank},     {"animFE44.xxx", &files.table},
                       {"AnFEData.big", &files.facing},   {"MoFEData.b64", &files.morph},
                       {"CSMokDat.b64", &files.cutscene}, {"ballanFE.b64", &files.balls}};
    for (const File &file : frontEnd ? fe : match) {
        // Names are compared whole, so a match name in `skip` has no effect on the front-end set.
        if (std::find(skip.begin(), skip.end(), file.name) != skip.end()) continue;
        std::string path = dir + "/actions/" + file.name;
        if (!TestWriteFile(path, file.bytes->data(), file.bytes->size())) return false;
    }
    return true;
}
