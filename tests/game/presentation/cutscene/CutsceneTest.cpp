// The cutscene player over a small archive written in the test: buffers
// sized by type and slot, members loaded into their slots (empty ones
// without a read, oversized ones refused), the script's nodes acting on the
// real Men, the mirror choice, the offset's limits, the pause, and the
// match restored when the cutscene ends.
#include "game/presentation/cutscene/Cutscene.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimPose.h"
#include "game/characters/BankAnim.h"
#include "game/characters/Man.h"
#include "game/characters/MorphKeys.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/NpcModels.h"
#include "game/match/Ball.h"
#include "game/match/FootballerModels.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/world/environment/BallModel.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/support/TestCutscene.h"
#include "tests/support/TestEngine.h"
#include "tools/common/BigWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests fill this by position, so the field order matters. Members left out are 0, and a place
// node without a param therefore asks for clip slot 0.
struct NodeSpec {
    int32_t element, type, startMs;
    float pos[3] = {0, 0, 0};
    float pos2[4] = {0, 0, 0, 0};
    int32_t word = 0, param = 0, param2 = 0, flag72 = 0, flag76 = 0;
};

// Same low-byte-first layout as the script format, written into a string because the archive
// members are built as strings. The caller sizes the string beforehand.
void Put32(std::string &b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++) b[at + k] = (char)(uint8_t)(v >> (8 * k));
}
void PutF(std::string &b, size_t at, float f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    Put32(b, at, v);
}

// Bytes without a field here stay zero, among them the run flag at byte 8. The offsets must match
// what the script bind reads.
std::string Script(const std::vector<NodeSpec> &nodes)
{
    std::string b(nodes.size() * CUTSCRIPT_NODE_BYTES, '\0');
    for (size_t i = 0; i < nodes.size(); i++) {
        const size_t o = i * CUTSCRIPT_NODE_BYTES;
        const NodeSpec &n = nodes[i];
        Put32(b, o + 12, (uint32_t)n.element);
        Put32(b, o + 16, (uint32_t)n.type);
        Put32(b, o + 20, (uint32_t)n.startMs);
        for (int k = 0; k < 3; k++) PutF(b, o + 24 + 4 * k, n.pos[k]);
        for (int k = 0; k < 4; k++) PutF(b, o + 36 + 4 * k, n.pos2[k]);
        Put32(b, o + 52, (uint32_t)n.word);
        Put32(b, o + 56, (uint32_t)n.param);
        Put32(b, o + 60, (uint32_t)n.param2);
        Put32(b, o + 72, (uint32_t)n.flag72);
        Put32(b, o + 76, (uint32_t)n.flag76);
    }
    return b;
}

// A ball track member: a 16-byte header (key count at 6, end time at 12)
// and 60-byte keys at the given times.
std::string Track(const std::vector<float> &times)
{
    // The list must not be empty, since its last time becomes the track's end time. The times are
    // written as given and not sorted, which lets a caller build a track whose keys fall.
    std::string b(ANIMBALLPOS_HEADER_SIZE + times.size() * ANIMBALLPOS_KEY_SIZE, '\0');
    // Just the low byte of the key count is written, which is enough for the one or two keys used
    // here.
    b[6] = (char)times.size();
    PutF(b, 12, times.back());
    for (size_t k = 0; k < times.size(); k++) {
        const size_t o = ANIMBALLPOS_HEADER_SIZE + k * ANIMBALLPOS_KEY_SIZE;
        PutF(b, o, times[k]);
        // Within a key the time takes 4 bytes, the position 12 and the quaternion's x, y and z
        // another 12, which puts w at byte 28. All zeros would be no rotation at all.
        PutF(b, o + 4 + 12 + 12, 1.0f); // a unit quaternion's w after the position
    }
    return b;
}

// The ball is parked here before a render, so a position near the pitch afterwards can only have
// come from that render.
const Vector4 kFar = {500.0f, 0.0f, 500.0f, 1.0f};

// A clip member: its length, no flags, one part after the header.
std::string Clip(uint32_t lengthMs = 800, size_t size = 64)
{
    // The default 64 bytes leave room for the part that starts at byte 32. The size must be at
    // least 12 for the two writes below.
    std::string b(size, '\0');
    Put32(b, 0, lengthMs);
    Put32(b, 8, 32);
    return b;
}

// Counts the loaded callback, so a test can tell exactly one call from none after a load that
// failed or was stopped.
int g_loadedCalls;
// Begins playback from inside the callback, which is why a successful Load() can be followed at
// once by a check that the cutscene plays.
void OnLoaded()
{
    g_loadedCalls++;
    Cutscene_Begin();
}

// A cast member placed at (3, 0, 4) heading 90 at 0 with clip 0, hidden at
// 400; the referee placed at 100; the end at 1000.
std::vector<NodeSpec> PlainScript()
{
    std::vector<NodeSpec> n = {
        {CUTELEM_CAST_FIRST, CUTNODE_PLACE, 0, {3, 0, 4}, {0, 0, 0, 90}, 0, 0},
        {CUTELEM_CAST_FIRST, CUTNODE_VISIBILITY, 400},
        {CUTELEM_EXTRA_FIRST, CUTNODE_PLACE, 100, {-1, 0, -2}, {0, 0, 0, 0}, 0, -1},
        {CUTELEM_BALL, CUTNODE_PLACE, 200},
        {CUTELEM_SCRIPT, CUTNODE_END, 1000},
    };
    // Index 3 is the ball node, and its param2 chooses free track 0, which the archives that need
    // the ball supply as a .kfc member.
    n[3].param2 = 0;
    return n;
}

// Gives each test a temporary data folder and two full sides of men registered with the match. A
// test writes an archive, loads it, asks for a cutscene and drives it with Load() and Frames().
// The men are registered by address, so what the cutscene does to them can be read straight from
// the men array.
class CutsceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MathTest_Start(); // a released ball takes the ball's own step
        // Points file access at the folder Write() fills, so the archive opened is the one the
        // test has just built.
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFileParams p;
        BigFile_GetDefaults(&p);
        BigFile_Init(&p);
        System_SetFileRoot(FILE_ROOT_DATA);
        FrameTiming_Init();
        MatchEntities_Reset();
        for (int team = 0; team < 2; team++)
            for (int slot = 0; slot < CUTSCENE_CAST_SIDE; slot++) {
                Man &m = men[team][slot];
                m = Man{};
                m.visible = 1;
                m.bodyScale = 1.0f;
                // Every man gets a spot of his own, slot along x and team along z: team 1's man 3
                // stands at (3, 0, 1).
                m.position = Vector4{(float)slot, 0.0f, (float)team, 1.0f};
                // Slots from CUTSCENE_ON_PITCH up are the bench, whose own numbering starts again
                // at 0.
                if (slot < CUTSCENE_ON_PITCH) FootballerModels_Set(ManRef{team, slot}, &m);
                else FootballerModels_SetBench(team, slot - CUTSCENE_ON_PITCH, &m);
            }
        // A known step that the restore test changes during playback and expects back at the end.
        Man_SetAnimStep(34);
        g_loadedCalls = 0;
        Cutscene_Init();
        // Cast swaps, mirrors and the offset are kept by the module and not by the fixture, so
        // they are put back here lest one test's staging leak into the next.
        Cutscene_ResetCast();
        Cutscene_SetMirrorX(0);
        Cutscene_SetMirrorZ(0);
        Cutscene_SetOffset(0.0f, 0.0f);
    }
    // The cutscene goes down first, while the men it may have staged are still registered. The
    // registrations are then dropped because the men die with the fixture.
    void TearDown() override
    {
        Cutscene_DeInit();
        FootballerModels_Reset();
        MatchEntities_Reset();
        TestEngine_Stop();
        // The folder name belongs to the fixture's temporary directory, so it must not stay set
        // after the fixture is gone.
        File_SetDataFolder(nullptr);
    }
    // A failed ASSERT in here leaves this function but not the calling test, so the callers' own
    // checks on loading the archive still matter.
    void Write(const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(TestWriteFile(dir.File("cutscene/cutscene.big"), image.data(), image.size()));
    }
    // Polls the file service and updates until the cutscene plays or the
    // load ends.
    void Load()
    {
        // The poll delivers finished reads and the update then takes them up. The limit of 100
        // rounds makes a load that does not finish fail the test's next check instead of hanging
        // it.
        for (int i = 0; i < 100 && Cutscene_IsLoading(); i++) {
            File_PollAsync();
            Cutscene_Update();
        }
    }
    // Advances the cutscene by n updates without polling files, so it is meant for use after
    // Load().
    void Frames(int n)
    {
        for (int i = 0; i < n; i++) Cutscene_Update();
    }
    TestTempDir dir;
    Man men[2][CUTSCENE_CAST_SIDE];
};

// Each slot must hold the largest member any cutscene puts there. Clip slot 0 gets max(100, 70) =
// 100, slot 1 gets max(50, 200) = 200, and slot 2 is used by the second cutscene alone and gets
// 10.
TEST_F(CutsceneTest, BuffersAreSizedByTypeAndSlotOverEveryCutscene)
{
    Write({{"01_01.cut", Script(PlainScript())},
           {"01_01.cak", std::string(100, 'a')},
           {"01_01.cak", std::string(50, 'b')},
           {"01_01.dat", std::string(30, 'd')},
           {"02_01.cut", Script({{CUTELEM_SCRIPT, CUTNODE_END, 10}})},
           {"02_01.cak", std::string(70, 'c')},
           {"02_01.cak", std::string(200, 'e')},
           {"02_01.cak", std::string(10, 'f')}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 1);
    // Asking for the state already reached is reported as nothing to do, both for loading and,
    // further down, for unloading.
    EXPECT_EQ(Cutscene_LoadArchive(1), CUTSCENE_NOTHING_TO_DO);
    struct {
        int type, slot;
        uint32_t capacity;
    } cases[] = {
        {CUTMEMBER_SCRIPT, 0, 5 * CUTSCRIPT_NODE_BYTES},
        {CUTMEMBER_CLIPS, 0, 100},
        {CUTMEMBER_CLIPS, 1, 200},
        {CUTMEMBER_CLIPS, 2, 10},
        {CUTMEMBER_RAW, 0, 30},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cutscene_GetSlotCapacity(c.type, c.slot), c.capacity) << c.type << "/" << c.slot;
    // The slot count is that of the cutscene with the most clips, three here, and not the five
    // clips of the whole archive.
    EXPECT_EQ(Cutscene_GetSlotCount(CUTMEMBER_CLIPS), 3);
    EXPECT_EQ(Cutscene_GetSlotCount(CUTMEMBER_MORPHS), 0);
    EXPECT_EQ(Cutscene_LoadArchive(0), 0);
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 0);
    // Unloading gives the sizes up as well, so a later archive starts from nothing.
    EXPECT_EQ(Cutscene_GetSlotCount(CUTMEMBER_CLIPS), 0);
    EXPECT_EQ(Cutscene_LoadArchive(0), CUTSCENE_NOTHING_TO_DO);
}

TEST_F(CutsceneTest, AMissingOrUnfittingArchiveLeavesTheMatchWithoutCutscenes)
{
    EXPECT_NE(Cutscene_LoadArchive(1), 0); // nothing written yet
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 0);
    EXPECT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 0);
    // The clip stands before its own script, and a member belongs to a script that precedes it.
    // Here there is none, so sizing refuses the archive.
    Write({{"01_01.cak", "x"}, {"01_01.cut", Script(PlainScript())}});
    EXPECT_EQ(Cutscene_LoadArchive(1), CUTSIZE_ORPHAN);
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 0);
    EXPECT_EQ(BigFile_IsOpen(), 0); // closed again for the next archive
}

TEST_F(CutsceneTest, MembersLoadIntoTheirSlotsAndEmptyOnesTakeASlotWithoutARead)
{
    Write({{"01_01.cut", Script(PlainScript())},
           {"01_01.cak", Clip()},
           {"01_01.cak", ""},
           {"01_01.kfc", Track({0.0f, 500.0f})},
           {"01_01.dat", std::string(8, 'd')},
           {"01_02.cut", Script({{CUTELEM_SCRIPT, CUTNODE_END, 10}})},
           {"01_02.cak", std::string(80, 'z')}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    EXPECT_EQ(Cutscene_HasScript(1, 1), 1);
    EXPECT_EQ(Cutscene_HasScript(1, 3), 0);
    // No script is named 01_03, so the request fails at once and nothing is left loading.
    EXPECT_EQ(Cutscene_Play(1, 3, OnLoaded, 0), 0);
    EXPECT_EQ(Cutscene_GetLoadResult(), CUTLOAD_NOT_FOUND);
    ASSERT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 1);
    EXPECT_EQ(Cutscene_IsLoading(), 1);
    // Play only starts the reads. Playback waits until the members are in and the callback has
    // begun it.
    EXPECT_EQ(Cutscene_IsPlaying(), 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    EXPECT_EQ(g_loadedCalls, 1);
    EXPECT_EQ(Cutscene_GetLoadResult(), CUTLOAD_OK);
    EXPECT_STREQ(Cutscene_GetName(), "01_01.cut");
    // The next cutscene's members are not this one's.
    EXPECT_EQ(Cutscene_GetLoadedCount(CUTMEMBER_SCRIPT), 1);
    // The empty clip counts, so a clip after it would keep the slot number the script's nodes use.
    // The 80-byte clip belongs to 01_02 and is not loaded.
    EXPECT_EQ(Cutscene_GetLoadedCount(CUTMEMBER_CLIPS), 2);
    EXPECT_EQ(Cutscene_GetLoadedCount(CUTMEMBER_MORPHS), 0);
    EXPECT_EQ(Cutscene_GetLoadedCount(CUTMEMBER_FREE_BALL), 1);
    EXPECT_EQ(Cutscene_GetLoadedCount(CUTMEMBER_RAW), 1);
}

// Sizing and playing open the archive separately, so a member's size has to be checked again when
// it is read: 65 bytes do not fit the 64 reserved.
TEST_F(CutsceneTest, AMemberLargerThanItsSlotEndsTheLoad)
{
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", std::string(64, 'a')}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    // The archive changes under the sized buffers (it is reopened to play).
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", std::string(65, 'a')}});
    // The return value is not checked because the failure is expected to show in the load result,
    // at the latest after Load().
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    EXPECT_EQ(Cutscene_GetLoadResult(), CUTLOAD_TOO_LARGE);
    EXPECT_EQ(Cutscene_GetState(), CUTSTATE_IDLE);
    EXPECT_EQ(g_loadedCalls, 0);
}

// The archive itself is in order and its script is read. What fails is the bind: with both nodes
// refused nothing is left to play, so the load ends without the callback.
TEST_F(CutsceneTest, AScriptWithNoNodeThatCanRunIsNotPlayed)
{
    // A clip the cutscene does not have and a crowd row past the table.
    Write({{"01_01.cut", Script({{CUTELEM_CAST_FIRST, CUTNODE_PLACE, 0, {}, {}, 0, 3},
                                 {CUTELEM_CROWD, CUTNODE_CROWD_CLIP, 0, {}, {}, 0, 46}})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    EXPECT_EQ(Cutscene_GetLoadResult(), CUTLOAD_BAD_SCRIPT);
    EXPECT_EQ(Cutscene_IsPlaying(), 0);
    EXPECT_EQ(g_loadedCalls, 0);
}

TEST_F(CutsceneTest, AMemberThatCannotBeBoundEndsTheLoad)
{
    std::string shortMorphs(12, '\0'); // an entry of 1 key with no room for it
    Put32(shortMorphs, 4, 1);
    // A well-formed 64-byte clip whose second part offset is then set to 64, the first byte beyond
    // the data.
    std::string pastEnd = Clip();
    Put32(pastEnd, 12, 64); // a second part at the member's end
    struct {
        const char *name;
        std::string data;
    } cases[] = {
        {"01_01.cak", "clip"},                // shorter than a clip's header
        {"01_01.cak", Clip(0)},               // a clip of no time
        {"01_01.cak", pastEnd},
        {"01_01.mok", shortMorphs},
        {"01_01.kfc", Track({0.0f})},         // one key
        {"01_01.kfe", Track({10.0f, 0.0f})},  // keys out of order
    };
    for (const auto &c : cases) {
        // Without this the next load would report nothing to do and keep the sizes of the archive
        // before. On the first pass there is nothing to unload, so the result is not looked at.
        Cutscene_LoadArchive(0);
        // The good clip comes first, so a bad clip takes slot 1. The bind has to look at each
        // member, not just the first of its type.
        Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", Clip()}, {c.name, c.data}});
        ASSERT_EQ(Cutscene_LoadArchive(1), 0) << c.name;
        Cutscene_Play(1, 1, OnLoaded, 0);
        Load();
        EXPECT_EQ(Cutscene_GetLoadResult(), CUTLOAD_BAD_MEMBER) << c.name;
        EXPECT_EQ(Cutscene_GetState(), CUTSTATE_IDLE) << c.name;
    }
    EXPECT_EQ(g_loadedCalls, 0);
}

TEST_F(CutsceneTest, NodesStageTheCastAndExtrasOnTheRealMen)
{
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", Clip()}, {"01_01.kfc", Track({0.0f, 500.0f})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    // Cast slot {0, 0} is played by team 1's man 3.
    Cutscene_SwapCast(0, CUTSCENE_CAST_SIDE + 3);
    Cutscene_SetOffset(10.0f, -5.0f);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    // Everyone but the man placed on the first frame is hidden.
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < CUTSCENE_CAST_SIDE; slot++)
            EXPECT_EQ(men[team][slot].visible, team == 1 && slot == 3 ? 1 : 0) << team << "/" << slot;
    Man &cast = men[1][3];
    EXPECT_EQ(cast.visible, 1);
    // The script's (3, 4) plus the offset (10, -5) gives (13, -1). The man's own starting spot
    // plays no part.
    EXPECT_FLOAT_EQ(cast.position.x, 13.0f);
    EXPECT_FLOAT_EQ(cast.position.z, -1.0f);
    // Headings are degrees in the script and radians on the man: 90 becomes half of pi.
    EXPECT_NEAR(cast.rotation[1], 3.14159265f / 2.0f, 1e-5f);
    EXPECT_EQ(Cutscene_IsManStaged(&cast), 1);
    // Team 0's man 0 would have held this cast slot, but the swap handed it to another man.
    EXPECT_EQ(Cutscene_IsManStaged(&men[0][0]), 0);
    const CutscenePlayback *p = Cutscene_GetPlayback();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->actors[CutsceneScript_ActorOf(CUTELEM_CAST_FIRST)].clip, 0);
    // The free ball track starts at its node and counts the clock's ms.
    int32_t start = -1, elapsed = -1;
    // The ball node is timed at 200, so at the first frame the track is not playing yet.
    EXPECT_EQ(Cutscene_GetFreeTrack(0, &start, &elapsed), 0);
    while (Cutscene_GetClockMs() <= 200) Cutscene_Update();
    Frames(3);
    ASSERT_EQ(Cutscene_GetFreeTrack(0, &start, &elapsed), 1);
    // The node runs at the first update whose clock has reached 200, which is less than one frame
    // late.
    EXPECT_GE(start, 200);
    EXPECT_LT(start, 200 + FrameTiming_GetMsPerFrame());
    // An update works at the current clock and then advances it. The elapsed time was therefore
    // taken one frame before the clock read here.
    EXPECT_EQ(elapsed, Cutscene_GetClockMs() - FrameTiming_GetMsPerFrame() - start);
    // The track's ball is drawn in the cutscene's frame (its keys at the
    // origin: the offset).
    BallModel_SetPosition(&kFar);
    // An argument of 0 draws the normal pass, and a later test uses 1 for the shadow pass.
    Cutscene_Render(0);
    Vector4 ballAt;
    BallModel_GetPosition(&ballAt);
    EXPECT_FLOAT_EQ(ballAt.x, 10.0f);
    EXPECT_FLOAT_EQ(ballAt.z, -5.0f);
    // Hidden by its type-7 node.
    while (Cutscene_GetClockMs() <= 400) Cutscene_Update();
    // The loop stops once the clock has passed 400, but the update that took it there worked at an
    // earlier time. One more makes sure the node has run.
    Frames(1);
    EXPECT_EQ(cast.visible, 0);
    EXPECT_EQ(Cutscene_IsManStaged(&cast), 0);
}

// x is held within 46 and z within 29 on either side. A value that is not a number becomes 0; it
// needs its own handling because comparisons with it are false, so a plain clamp could let it
// through.
TEST_F(CutsceneTest, TheOffsetStaysInsideItsLimits)
{
    struct {
        float x, z, wantX, wantZ;
    } cases[] = {
        {10.0f, -5.0f, 10.0f, -5.0f}, {100.0f, -100.0f, 46.0f, -29.0f},
        {-46.5f, 29.5f, -46.0f, 29.0f}, {NAN, NAN, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        Cutscene_SetOffset(c.x, c.z);
        float x, z;
        Cutscene_GetOffset(&x, &z);
        // The results are compared exactly, since a value is either passed on or replaced by the
        // limit and not calculated.
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(z, c.wantZ);
    }
}

TEST_F(CutsceneTest, AFocusPropOffThePitchFlipsTheMirrorsWhenThatBringsItOn)
{
    // Prop 36 at x 20: with the offset's 40 it lies off the pitch unless
    // mirrored (-20 + 40).
    const std::vector<NodeSpec> nodes = {
        {CUTELEM_CAMERA, CUTNODE_FOCUS_PROP, 0, {}, {}, 0, CUTELEM_PROP_FIRST},
        {CUTELEM_PROP_FIRST, CUTNODE_SET_POSITION, 0, {20, 0, 0}},
        {CUTELEM_SCRIPT, CUTNODE_END, 500},
    };
    Write({{"01_01.cut", Script(nodes)}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    struct {
        float offsetX;
        int mirrored;
    } cases[] = {{40.0f, 1}, {0.0f, 0}};
    // The mirrors are set back for every pass because the first case leaves them flipped. With
    // offset 0 the prop at 20 is already on the pitch, so they must stay off.
    for (const auto &c : cases) {
        Cutscene_SetMirrorX(0);
        Cutscene_SetMirrorZ(0);
        Cutscene_SetOffset(c.offsetX, 0.0f);
        Cutscene_Play(1, 1, OnLoaded, 0);
        Load();
        ASSERT_EQ(Cutscene_IsPlaying(), 1);
        EXPECT_EQ(Cutscene_GetMirrorX(), c.mirrored) << c.offsetX;
        EXPECT_EQ(Cutscene_GetMirrorZ(), c.mirrored) << c.offsetX;
        Cutscene_Stop();
    }
}

TEST_F(CutsceneTest, PausingFreezesTheClockAndResumingGoesOnAtTheSameTime)
{
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", Clip()}, {"01_01.kfc", Track({0.0f, 500.0f})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    Frames(3);
    const int32_t at = Cutscene_GetClockMs();
    const int remaining = Cutscene_GetRemainingMs();
    // The time left is the end node's 1000 less the clock, and it must stand still together with
    // the clock below.
    EXPECT_EQ(remaining, 1000 - at);
    Cutscene_SetPaused(1);
    EXPECT_EQ(Cutscene_IsPaused(), 1);
    Frames(100); // far past the end node's time
    EXPECT_EQ(Cutscene_GetClockMs(), at);
    EXPECT_EQ(Cutscene_GetRemainingMs(), remaining);
    EXPECT_EQ(Cutscene_IsPlaying(), 1);
    EXPECT_EQ(Cutscene_GetFreeTrack(0, nullptr, nullptr), 0); // its node at 200 has not run
    Cutscene_SetPaused(0);
    Frames(1);
    // One frame on from where it stopped: the 100 paused frames are not caught up.
    EXPECT_EQ(Cutscene_GetClockMs(), at + FrameTiming_GetMsPerFrame());
}

// Ball, animation step and visibility are changed during playback so that each must really be
// restored, not just left alone.
TEST_F(CutsceneTest, TheEndNodeRestoresTheMatch)
{
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", Clip()}, {"01_01.kfc", Track({0.0f, 500.0f})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    BallState *ball = Ball_GetBall();
    ball->position = Vector4{5.0f, 0.11f, -7.0f, 1.0f};
    // One man is off the pitch beforehand. Restoring must not show him merely because he has a
    // place in the team.
    MatchEntities_SetManActive(ManRef{0, 4}, 0);
    const int active4 = MatchEntities_IsManActive(0, 4);
    Cutscene_SetOffset(3.0f, 2.0f);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    Frames(2);
    // Overwrites the ball while the cutscene plays. The position expected at the end is the one
    // from before Play.
    ball->position = Vector4{0.0f, 3.0f, 0.0f, 1.0f};
    Man_SetAnimStep(1);
    // The frame limit keeps a cutscene that does not end from hanging the test. The result then
    // stays 1 and the next check fails.
    int result = 1, frames = 0;
    while (result == 1 && frames++ < 1000) result = Cutscene_Update();
    EXPECT_EQ(result, 0); // 0 on the frame it ended
    EXPECT_EQ(Cutscene_GetState(), CUTSTATE_IDLE);
    EXPECT_EQ(Cutscene_GetRemainingMs(), 0);
    EXPECT_FLOAT_EQ(ball->position.x, 5.0f);
    EXPECT_FLOAT_EQ(ball->position.z, -7.0f);
    EXPECT_EQ(Man_GetAnimStep(), 34);
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < CUTSCENE_CAST_SIDE; slot++) {
            const Man &m = men[team][slot];
            // The bench men are hidden and moved to the put-away height, while the men on the
            // pitch are shown according to whether they are active.
            if (slot >= CUTSCENE_ON_PITCH) {
                EXPECT_EQ(m.visible, 0);
                EXPECT_EQ(m.position.y, CUTSCENE_PUT_AWAY_HEIGHT);
            } else {
                EXPECT_EQ(m.visible, MatchEntities_IsManActive(team, slot) ? 1 : 0) << team << "/" << slot;
            }
        }
    EXPECT_EQ(MatchEntities_IsManActive(0, 4), active4);
    float x, z;
    Cutscene_GetOffset(&x, &z);
    // The offset of (3, 2) lasted for this one cutscene. The next starts from zero unless it is
    // set again.
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(CutsceneTest, StoppingOrUnloadingWhileMembersAreReadLeavesNothingBehind)
{
    // The bytes are no real clip, which does not matter here because the load is cut off before
    // any member is bound.
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", std::string(4096, 'a')}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    ASSERT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 1);
    Cutscene_Stop();
    Load();
    // Extra polls give a read that was still under way the chance to arrive. It must not call back
    // or restart anything.
    for (int i = 0; i < 4; i++) File_PollAsync();
    EXPECT_EQ(Cutscene_GetState(), CUTSTATE_IDLE);
    EXPECT_EQ(g_loadedCalls, 0);
    // The stop must leave the player ready for a new request, with the archive still loaded.
    ASSERT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 1);
    EXPECT_EQ(Cutscene_LoadArchive(0), 0); // the read under way lands before the buffers go
    for (int i = 0; i < 4; i++) File_PollAsync();
    EXPECT_EQ(Cutscene_GetState(), CUTSTATE_IDLE);
    EXPECT_EQ(g_loadedCalls, 0);
}

TEST_F(CutsceneTest, ALoopingCutsceneBeginsAgainAtItsEnd)
{
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", Clip()}, {"01_01.kfc", Track({0.0f, 500.0f})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    Cutscene_Play(1, 1, OnLoaded, 1);
    Load();
    int32_t highest = 0;
    for (int i = 0; i < 100; i++) {
        // The wrap at the end is not reported to the caller as an end: each of the 100 updates has
        // to say the cutscene is still playing.
        ASSERT_EQ(Cutscene_Update(), 1);
        highest = std::max(highest, Cutscene_GetClockMs());
    }
    EXPECT_EQ(Cutscene_IsPlaying(), 1);
    // The clock may pass the end by at most one frame, because the end node is noticed on the
    // update after the clock has reached it.
    EXPECT_LE(highest, 1000 + FrameTiming_GetMsPerFrame());
    EXPECT_LT(Cutscene_GetClockMs(), 1000);
}

} // namespace

// ---- clips, morph keys, raw data and the ball on the cast's members ----------------

// Cast member 5 placed at 0 with clip 0, his morph keys 0 from 200; the end at 3000.
std::vector<NodeSpec> ClipScript()
{
    // The end at 3000 lies well after clips of about 1000 ms, which leaves time to see what a man
    // does once his clip is over.
    return {
        {CUTELEM_CAST_FIRST, CUTNODE_PLACE, 0, {3, 0, 4}, {0, 0, 0, 0}, 0, 0},
        {CUTELEM_CAST_FIRST, CUTNODE_MORPH, 200, {}, {}, 0, 0},
        {CUTELEM_SCRIPT, CUTNODE_END, 3000},
    };
}

// The clip is checked by differences between poses and not by absolute positions, so the man's
// starting place drops out. Root motion is in centimetres here, while the men's positions are in
// metres.
TEST_F(CutsceneTest, CastMenPlayTheirClipsByTheClockAndHoldTheLastKey)
{
    // 1000 ms moving the root 200 cm along x.
    Write({{"01_01.cut", Script(ClipScript())}, {"01_01.cak", TestCutscene_Clip(1000, 200.0f)},
           {"01_01.mok", TestCutscene_MorphKeys(3, {{0.0f, 0.0f}, {1000.0f, 1.0f}})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    // Ties each player to his own pose and anchors. The fixture makes bare men, and the first cast
    // slot belongs to men[0][0], so one side is enough.
    for (Man &m : men[0]) AnimPlayer_Init(&m.player, MAN_BONES, AnimPlayer_GetFootballerMirrorMap(), m.pose, &m.anchorFacing, &m.anchorPosition);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    const Man &cast = men[0][0];
    // An update poses at the clock, then advances it a frame: the root's x
    // moves by the clip's motion over one frame.
    const float frame = (float)FrameTiming_GetMsPerFrame();
    while (Cutscene_GetClockMs() < 300) Cutscene_Update();
    // x0 was posed one frame before the clock now shows, and the later sum needs the time of the
    // pose, not of the clock.
    const float posedAt = (float)Cutscene_GetClockMs() - frame, x0 = cast.pose[0].m[12];
    Cutscene_Update();
    EXPECT_NEAR(cast.pose[0].m[12] - x0, 200.0f * frame / 1000.0f, 1e-3f) << "posed at the clock less the clip's start";
    // The morph keys run from their node's time.
    const float morphMs = (float)(Cutscene_GetClockMs() - FrameTiming_GetMsPerFrame() - 200);
    // The weight rises from 0 to 1 over 1000 ms, so it equals the time since the node in seconds.
    // At a posed clock of 500 that is (500 - 200) / 1000 = 0.3.
    EXPECT_NEAR(cast.morphWeights[3], morphMs / 1000.0f, 1e-3f);
    // Past the clip's length the man holds its last key.
    while (Cutscene_GetClockMs() < 1500) Cutscene_Update();
    const float held = cast.pose[0].m[12];
    Frames(5);
    EXPECT_EQ(cast.pose[0].m[12], held);
    // From x0 to the end only the rest of the clip's motion is left. Had x0 been posed at 300, it
    // would be 200 * 0.7 = 140 cm.
    EXPECT_NEAR(held - x0, 200.0f * (1000.0f - posedAt) / 1000.0f, 1e-3f);
    EXPECT_NEAR(cast.morphWeights[3], 1.0f, 1e-6f);
}

// The expected pose is worked out apart from the player, by evaluating the same motion at the same
// time and mirroring it where the case asks. The two must then agree bone by bone.
TEST_F(CutsceneTest, AFlippedClipMirrorsEveryBoneOfItsMan)
{
    Write({{"01_01.cut", Script(ClipScript())}, {"01_01.cak", TestCutscene_PosedClip(1000, 200.0f, 0.4f)}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    AnimBank_BuildMirrorRotations(); // as the match's bank load does
    const int32_t *map = AnimPlayer_GetFootballerMirrorMap();
    // The clip plays flipped when the cutscene is mirrored across x.
    struct {
        int mirrorX, flipped;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto &c : cases) {
        // The second pass starts from fresh players, so no pose or flip is carried over from the
        // first.
        for (Man &m : men[0]) AnimPlayer_Init(&m.player, MAN_BONES, map, m.pose, &m.anchorFacing, &m.anchorPosition);
        Cutscene_SetMirrorX(c.mirrorX);
        Cutscene_SetMirrorZ(0);
        Cutscene_Play(1, 1, OnLoaded, 0);
        Load();
        ASSERT_EQ(Cutscene_IsPlaying(), 1);
        while (Cutscene_GetClockMs() < 300) Cutscene_Update();
        Man &cast = men[0][0];
        ASSERT_NE(cast.player.poseAnim, nullptr);
        ASSERT_EQ(AnimPlayer_Pose(&cast.player), 1);
        Pose expected{};
        BankAnim_Evaluate(&expected, cast.player.poseAnim, cast.player.poseTime);
        if (c.flipped) AnimPose_Mirror(&expected, MAN_BONES, map);
        // The pelvis and the limbs, not only the root, play as the flip says.
        for (int b = 1; b < MAN_BONES; ++b) {
            const Quat &q = cast.player.pose.rotations[b], &e = expected.rotations[b];
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared: 1 means equal up to sign.
            EXPECT_NEAR(fabsf(q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w), 1.0f, 1e-4f)
                << "bone " << b << " mirror x " << c.mirrorX;
        }
        Cutscene_Stop();
    }
}

// This clip has a length and passes the load checks, but its bytes hold no motion that can be
// played. Its node must still place the man, and the morph keys must still work.
TEST_F(CutsceneTest, AClipWithoutAPlayableMotionOnlyPlacesItsMan)
{
    Write({{"01_01.cut", Script(ClipScript())}, {"01_01.cak", Clip()},
           {"01_01.mok", TestCutscene_MorphKeys(3, {{0.0f, 0.5f}})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    Man &cast = men[0][0];
    // A marker in the root's x: if it is still 7 after playback, nothing wrote the pose.
    cast.pose[0].m[12] = 7.0f;
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    // The frames must carry the clock past 200, where the morph node runs. Its one key then gives
    // 0.5 at any time.
    Frames(20);
    EXPECT_FLOAT_EQ(cast.position.x, 3.0f);
    EXPECT_EQ(cast.pose[0].m[12], 7.0f); // not posed
    EXPECT_FLOAT_EQ(cast.morphWeights[3], 0.5f);
}

TEST_F(CutsceneTest, RawDataTurnsTheClipsManOutsideTheShadowPassWhileTheClipPlays)
{
    // The empty .mok member takes morph slot 0 without bringing any keys. The turn goes from (0,
    // 0) to (1, -2) over the clip's 1000 ms.
    Write({{"01_01.cut", Script(ClipScript())}, {"01_01.cak", Clip(1000)}, {"01_01.mok", ""},
           {"01_01.dat", TestCutscene_Data({{0.0f, 0.0f, 0.0f}, {1000.0f, 1.0f, -2.0f}})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    Man &cast = men[0][0];
    while (Cutscene_GetClockMs() < 500) Cutscene_Update();
    // Render uses the clock as it stands, without taking a frame off as for the poses. At 500 ms
    // the turn would be 0.5 and -1.
    const float ms = (float)Cutscene_GetClockMs();
    // 9 lies outside anything the data can give, so it shows whether a render has written the
    // turn.
    cast.headTurn[0] = cast.headTurn[1] = 9.0f;
    Cutscene_Render(1);
    EXPECT_EQ(cast.headTurn[0], 9.0f) << "the shadow pass leaves the raw data alone";
    Cutscene_Render(0);
    EXPECT_NEAR(cast.headTurn[0], ms / 1000.0f, 1e-5f);
    EXPECT_NEAR(cast.headTurn[1], -2.0f * ms / 1000.0f, 1e-5f);
    // Once the clip has played its data is no longer applied.
    while (Cutscene_GetClockMs() < 1100) Cutscene_Update();
    cast.headTurn[0] = 9.0f;
    Cutscene_Render(0);
    EXPECT_EQ(cast.headTurn[0], 9.0f);
}

// Every refused member must leave the head as it was, so a check that fails partway may not have
// written the turn already.
TEST(CutsceneDataTest, ARawDataMemberIsCheckedBeforeItTurnsTheHead)
{
    std::string falling = TestCutscene_Data({{10.0f, 0, 0}, {5.0f, 1, 1}});
    std::string past = TestCutscene_Data({{0.0f, 0, 0}});
    // The first byte is the low byte of the key count. Raising it claims a key beyond the member's
    // end.
    past[0] = 2; // two keys claimed, one there
    std::string nan = TestCutscene_Data({{0.0f, NAN, 0}});
    struct {
        const char *what;
        std::string data;
        int result;
    } cases[] = {
        {"empty", "", MAN_CUTSCENE_DATA_BAD},
        {"no key", TestCutscene_Data({}), MAN_CUTSCENE_DATA_BAD},
        {"keys past the member", past, MAN_CUTSCENE_DATA_BAD},
        {"falling times", falling, MAN_CUTSCENE_DATA_BAD},
        {"not a number", nan, MAN_CUTSCENE_DATA_BAD},
        {"one key", TestCutscene_Data({{100.0f, 0.25f, 0.5f}}), MAN_CUTSCENE_DATA_OK},
    };
    for (const auto &c : cases) {
        Man man{};
        man.headTurn[0] = 9.0f;
        // Time 0 lies before the single key at 100, whose values are held backwards, so the good
        // case gives 0.25.
        EXPECT_EQ(Man_ApplyCutsceneData(c.data.data(), (uint32_t)c.data.size(), &man, 0.0f), c.result) << c.what;
        EXPECT_EQ(man.headTurn[0], c.result == MAN_CUTSCENE_DATA_OK ? 0.25f : 9.0f) << c.what;
    }
}

TEST(CutsceneMorphKeysTest, WeightsAreInterpolatedAndHeldAtTheEnds)
{
    // A member is a run of entries one after another. The second names kind MORPHKEYS_KINDS, one
    // past the last index of the weights below, and the member still binds.
    const std::string member = TestCutscene_MorphKeys(4, {{100.0f, 0.2f}, {300.0f, 0.6f}}) +
                               TestCutscene_MorphKeys(MORPHKEYS_KINDS, {{0.0f, 1.0f}});
    MorphKeyTable table;
    ASSERT_EQ(MorphKeys_Bind(member.data(), (uint32_t)member.size(), &table), MORPHKEYS_OK);
    struct {
        float ms, weight;
    } cases[] = {{0.0f, 0.2f}, {100.0f, 0.2f}, {200.0f, 0.4f}, {300.0f, 0.6f}, {900.0f, 0.6f}};
    for (const auto &c : cases) {
        int has = 0;
        // Between the keys the weight is linear: 200 is halfway from 100 to 300, so 0.2 + 0.5 *
        // 0.4 = 0.4. Before the first and after the last key the end value is held.
        EXPECT_NEAR(MorphKeys_WeightAt(&table, 4, c.ms, &has), c.weight, 1e-6f) << c.ms;
        EXPECT_EQ(has, 1);
    }
    float weights[MORPHKEYS_KINDS];
    // Real weights here are not negative, so -1 marks the kinds that were not written.
    std::fill(std::begin(weights), std::end(weights), -1.0f);
    MorphKeys_Apply(&table, 200.0f, weights);
    EXPECT_NEAR(weights[4], 0.4f, 1e-6f);
    EXPECT_EQ(weights[3], -1.0f) << "a kind the member lacks is left alone";
}

TEST_F(CutsceneTest, ExtraCharactersAreTheMatchsNonPlayersAndPlayTheirClips)
{
    // The nine non-players as the match build makes them (no models here).
    Man_InitPool();
    NonPlayer_Reset();
    NonPlayer_Load();
    // Id 0 is the man behind the first extra element, and the last id goes with the last element.
    // The checks below pin both ends of that range.
    Man *referee = NpcModels_Get(0);
    ASSERT_NE(referee, nullptr);
    for (int id : {-1, NPCMODELS_COUNT}) EXPECT_EQ(NpcModels_Get(id), nullptr) << id;
    EXPECT_EQ(Cutscene_GetElementMan(CUTELEM_EXTRA_FIRST), referee);
    EXPECT_EQ(Cutscene_GetElementMan(CUTELEM_EXTRA_LAST), NpcModels_Get(NPCMODELS_COUNT - 1));
    const std::vector<NodeSpec> nodes = {
        {CUTELEM_EXTRA_FIRST, CUTNODE_PLACE, 0, {-1, 0, -2}, {0, 0, 0, 0}, 0, 0},
        {CUTELEM_SCRIPT, CUTNODE_END, 2000},
    };
    Write({{"01_01.cut", Script(nodes)}, {"01_01.cak", TestCutscene_Clip(1000, 100.0f)}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    // The first update poses the referee, so x0 is a clip pose and not the rest pose he was built
    // with.
    Frames(1);
    const float x0 = referee->pose[0].m[12];
    Frames(10);
    EXPECT_EQ(Cutscene_IsManStaged(referee), 1);
    EXPECT_EQ(referee->visible, 1);
    EXPECT_FLOAT_EQ(referee->position.x, -1.0f);
    // Ten frames of a clip that moves 100 cm in 1000 ms. His placed position stays fixed while the
    // root moves within the pose.
    EXPECT_NEAR(referee->pose[0].m[12] - x0, 100.0f * 10.0f * (float)FrameTiming_GetMsPerFrame() / 1000.0f, 1e-3f);
    Cutscene_Stop();
    EXPECT_EQ(referee->position.y, CUTSCENE_PUT_AWAY_HEIGHT);
    NonPlayer_Unload();
}

// ---- free ball tracks ------------------------------------------------------------------

// The ball node at 0 starts track 0; the end at 3000.
std::vector<NodeSpec> BallScript()
{
    std::vector<NodeSpec> n = {{CUTELEM_BALL, CUTNODE_PLACE, 0}, {CUTELEM_SCRIPT, CUTNODE_END, 3000}};
    // Index 0 is the ball node, and param2 picks the first free track.
    n[0].param2 = 0;
    return n;
}

// Track keys are in centimetres, so 200 is 2 m: 10 + 2 = 12 as written and 10 - 2 = 8 mirrored.
// The mirror turns the track but not the offset.
TEST_F(CutsceneTest, AFreeBallTrackIsPlacedInTheCutscenesFrame)
{
    AnimBallPos_Init(nullptr);
    // 2 m along x and 0.5 m up at every key.
    Write({{"01_01.cut", Script(BallScript())},
           {"01_01.kfc", TestCutscene_BallTrack({{0.0f, 200.0f, 50.0f, 0.0f}, {1000.0f, 200.0f, 50.0f, 0.0f}})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    struct {
        int mirrorX;
        float offsetX, offsetZ, wantX;
    } cases[] = {{0, 10.0f, -5.0f, 12.0f}, {1, 10.0f, -5.0f, 8.0f}};
    for (const auto &c : cases) {
        Cutscene_SetMirrorX(c.mirrorX);
        // Both mirrors follow the one case value, which amounts to a half turn about the offset.
        Cutscene_SetMirrorZ(c.mirrorX);
        Cutscene_SetOffset(c.offsetX, c.offsetZ);
        Cutscene_Play(1, 1, OnLoaded, 0);
        Load();
        ASSERT_EQ(Cutscene_IsPlaying(), 1);
        Frames(3);
        BallModel_SetPosition(&kFar);
        Cutscene_Render(0);
        Vector4 at;
        BallModel_GetPosition(&at);
        EXPECT_NEAR(at.x, c.wantX, 1e-4f) << c.mirrorX;
        EXPECT_NEAR(at.y, 0.5f, 1e-4f) << c.mirrorX;
        EXPECT_NEAR(at.z, c.offsetZ, 1e-4f) << c.mirrorX;
        Cutscene_Stop();
    }
}

// Once the track is over, the ball is handed to the match's own ball step with the track's last
// speed. Stopping must undo this, since that step has been changing the real ball.
TEST_F(CutsceneTest, AFreeBallTrackThatEndsReleasesTheBallAndTheStopPutsItBack)
{
    AnimBallPos_Init(nullptr);
    // From (0, 1, 0) to (5, 1, 0) m over 500 ms.
    Write({{"01_01.cut", Script(BallScript())},
           {"01_01.kfc", TestCutscene_BallTrack({{0.0f, 0.0f, 100.0f, 0.0f}, {500.0f, 500.0f, 100.0f, 0.0f}})}});
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    BallState *ball = Ball_GetBall();
    ball->position = Vector4{-3.0f, 0.11f, 2.0f, 1.0f};
    ball->velocity = Vector4{0, 0, 0, 0};
    Cutscene_Play(1, 1, OnLoaded, 0);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    while (Cutscene_GetClockMs() <= 500) Cutscene_Update();
    // The clock has passed 500, but the last update still worked at 500 or earlier. The release
    // comes with the next one.
    EXPECT_EQ(Cutscene_IsBallReleased(), 0);
    Cutscene_Update();
    ASSERT_EQ(Cutscene_IsBallReleased(), 1);
    EXPECT_EQ(Cutscene_GetFreeTrack(0, nullptr, nullptr), 0) << "the track is no longer drawn";
    // 10 m/s along x: one frame's worth a frame, from the track's end.
    const float perFrame = 5.0f * (float)FrameTiming_GetMsPerFrame() / 500.0f;
    // Speed is counted in metres per frame: 5 m in 500 ms at a frame of 20 ms would be 0.2. The
    // tolerance is a fifth of that value.
    EXPECT_NEAR(ball->velocity.x, perFrame, 0.2f * perFrame);
    EXPECT_GT(ball->position.x, 5.0f - 1e-3f);
    const float x = ball->position.x;
    Frames(3);
    EXPECT_GT(ball->position.x, x) << "the ball's own step moves it";
    Cutscene_Stop();
    // Back to where the ball lay before Play, however far its own step had carried it.
    EXPECT_FLOAT_EQ(ball->position.x, -3.0f);
    EXPECT_FLOAT_EQ(ball->position.z, 2.0f);
    EXPECT_EQ(ball->velocity.x, 0.0f) << "no speed carried into the match";
    EXPECT_EQ(Cutscene_IsBallReleased(), 0);
}

TEST(AnimBallPosTest, AnUnscaledTrackTakesTheTurnAndOffsetAndItsLengthIsTheLastKey)
{
    AnimBallPos_Init(nullptr);
    const std::string member = TestCutscene_BallTrack({{100.0f, 100.0f, 0.0f, 0.0f}, {700.0f, 100.0f, 0.0f, 0.0f}});
    // The track points straight into the member's bytes after the header, so the member string has
    // to outlive it.
    const AnimBallTrack track{reinterpret_cast<const uint8_t *>(member.data()) + ANIMBALLPOS_HEADER_SIZE, 2, 700.0f};
    // The length is the last key's time, 700, and not the 600 between the keys. No track at all
    // has length 0.
    EXPECT_EQ(AnimBallPos_GetTrackLength(&track), 700.0f);
    EXPECT_EQ(AnimBallPos_GetTrackLength(nullptr), 0.0f);
    Matrix half;
    MathFunctions_MatrixRotationY(&half, 3.14159265f);
    const Vector4 offset{4.0f, 0.0f, -1.0f, 1.0f};
    AnimBallSample sample{};
    // Time 400 lies between the keys at 100 and 700. They hold the same position, so the result
    // depends on the turn, the offset and the step from 100 cm to 1 m.
    ASSERT_EQ(AnimBallPos_EvalTrackUnscaled(&sample, &track, 400.0f, 0, &half, &offset), ANIMBALLPOS_BETWEEN);
    EXPECT_NEAR(sample.ball.m[12], 3.0f, 1e-4f); // 1 m turned half round, then the offset
    EXPECT_NEAR(sample.ball.m[14], -1.0f, 1e-4f);
    // Without a turn or an offset the position comes out as the track has it.
    ASSERT_EQ(AnimBallPos_EvalTrackUnscaled(&sample, &track, 400.0f, 0, nullptr, nullptr), ANIMBALLPOS_BETWEEN);
    EXPECT_NEAR(sample.ball.m[12], 1.0f, 1e-4f);
}

// ---- the archive between cutscenes -------------------------------------------------------

TEST_F(CutsceneTest, TheArchiveIsOpenOnlyWhileACutscenesMembersLoad)
{
    Write({{"01_01.cut", Script(PlainScript())}, {"01_01.cak", Clip()}, {"01_01.kfc", Track({0.0f, 500.0f})}});
    const std::vector<uint8_t> other = BigWriter_Build({{"a.txt", "other"}});
    ASSERT_TRUE(TestWriteFile(dir.File("other.big"), other.data(), other.size()));
    // Loading sizes the buffers and closes the archive again. Only one archive can be open at a
    // time, so each cutscene reopens it for its own reads.
    ASSERT_EQ(Cutscene_LoadArchive(1), 0);
    EXPECT_EQ(BigFile_IsOpen(), 0) << "held through the match, it would refuse every other archive";
    // Another module's archive opens and closes between cutscenes.
    ASSERT_EQ(BigFile_Open("other.big", nullptr, 0), 0);
    // A cutscene asked for while it is open does not start, and says why.
    EXPECT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 0);
    EXPECT_EQ(Cutscene_GetLoadResult(), CUTLOAD_BUSY);
    EXPECT_EQ(BigFile_Find("a.txt"), 0) << "the other archive is left as it was";
    ASSERT_EQ(BigFile_Close(), 0);
    // The data folder may have moved meanwhile: the archive reopens where it was sized.
    TestTempDir elsewhere;
    File_SetDataFolder(elsewhere.path.c_str());
    ASSERT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 1);
    EXPECT_EQ(BigFile_IsOpen(), 1);
    Load();
    ASSERT_EQ(Cutscene_IsPlaying(), 1);
    // The archive is checked one update after playback has begun, by which time it must have been
    // closed.
    Cutscene_Update();
    EXPECT_EQ(BigFile_IsOpen(), 0);
    // The reopening must not leave the data folder changed for the rest of the game.
    EXPECT_STREQ(File_GetDataFolder(), elsewhere.path.c_str());
    // Stopping while members load closes it too.
    Cutscene_Stop();
    ASSERT_EQ(Cutscene_Play(1, 1, OnLoaded, 0), 1);
    Cutscene_Stop();
    // The stopped read may still be under way, so a few polls and updates let it land before the
    // archive is expected to be closed.
    for (int i = 0; i < 4; i++) {
        File_PollAsync();
        Cutscene_Update();
    }
    EXPECT_EQ(BigFile_IsOpen(), 0);
    // The other folder is deleted when this test returns, so the setting must stop pointing at it
    // first.
    File_SetDataFolder(dir.path.c_str());
}
