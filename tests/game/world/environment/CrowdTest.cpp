// The crowd in the stands: colour sets, the texture files, the two sides'
// animation tracks and reactions, and the stands built from the generated
// condition data on the recording device.
#include "game/world/environment/Crowd.h"

#include "Core/scene/ModelBlob.h"
#include "Core/system/CRand.h"
#include "game/common/MemCheck.h"
#include "game/presentation/replay/Replay.h"
#include "tests/game/world/environment/EnvironmentFixture.h"

#include <cstring>
#include <vector>

namespace {

// Tests the crowd in two layers: the animation tracks, which run without any stands, and the built
// crowd, whose materials show the frame each track selects. A track is set directly, through a
// reaction or from recorded words, and Crowd_Update then advances both sides. Build writes the
// generated world, hands over the stands and calls Crowd_Init, in that order. Tests that need no
// textures skip it, so TearDown takes the crowd down only if it was built.
class CrowdTest : public EnvironmentFixture {
protected:
    // Crowd_SetSources receives a bare pointer into this buffer, so it is a member and outlives
    // the crowd built from it.
    std::vector<uint8_t> stands;
    CameraRecord *camera = nullptr;

    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        // An active replay holds the frames, so one left running would stop every track in the
        // next test.
        Replay_Stop();
        Crowd_ResetReactions();
    }
    void TearDown() override
    {
        Replay_Stop();
        if (Crowd_IsBuilt()) Crowd_DeInit();
        if (camera) Camera_Destroy(camera);
        EnvironmentFixture::TearDown();
    }
    // The generated world with the stands of the condition pack.
    int Build()
    {
        WriteWorld();
        stands = EnvironGen_StandsModel();
        Crowd_SetSources(stands.data(), (uint32_t)stands.size(), nullptr, 0);
        CrowdParams p{0, 0};
        return Crowd_Init(&p);
    }
    // Returns a copy, so a state taken before an update can be compared with the one after it.
    static CrowdTrack Track(int side) { return *Crowd_GetTrackState(side); }
    // Updates until the side's track has stepped `steps` times.
    static void Steps(int side, int steps)
    {
        for (int i = 0; i < steps; ++i) {
            const float before = Track(side).timerMs;
            Crowd_Update();
            // A step is the update that finds the timer at or below zero.
            if (before > 0.0f) --i;
        }
    }
};

TEST_F(CrowdTest, KitColourIndicesPickTheirSetsAndTeamBTakesEightMoreOnAClash)
{
    struct Case {
        int32_t kit, set;
    } cases[] = {{0, 2},   {11, 2}, {34, 2}, {1, 11},  {20, 11}, {2, 0},   {6, 0},   {3, 4},  {32, 4},
                 {7, 12},  {8, 13}, {33, 13}, {9, 14}, {19, 14}, {13, 7},  {18, 7},  {21, 8}, {22, 8},
                 {23, 5},  {24, 5}, {25, 15}, {26, 6}, {27, 6},  {30, 10}, {31, 10}, {35, 9}, {36, -1},
                 {-1, -1}, {12, 2}, {5, 0}};
    for (const Case &c : cases) EXPECT_EQ(Crowd_GetKitSet(c.kit), c.set) << c.kit;
    int32_t a = -1, b = -1;
    // Both kits map to set 0, so team B gets 0 + 8 = 8. The next pair, sets 9 and 11, differs and
    // stays as it is.
    Crowd_ChooseSets(2, 2, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 8);
    Crowd_ChooseSets(35, 1, &a, &b);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(b, 11);
}

TEST_F(CrowdTest, AnIndexWithoutASetDrawsOneFromTheSeededGenerator)
{
    CRand_Seed(7);
    // Repeats the draws in the order the code must make them, team A first, and the same seed is
    // then set again. The remainder by 15 keeps each draw in 0 to 14.
    const int first = CRand_Next() % 15, second = CRand_Next() % 15;
    CRand_Seed(7);
    int32_t a = -1, b = -1;
    Crowd_ChooseSets(99, -5, &a, &b);
    EXPECT_EQ(a, first);
    // The clash rule applies to drawn sets too, so the two teams differ even when the generator
    // repeats itself.
    EXPECT_EQ(b, second == first ? second + 8 : second);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 15);
}

// Builds one 56-byte header entry: frame count at 8, name at 12, width at 44, height at 46, levels
// at 48, format at 50 and data offset at 52. The name is copied without its terminator and relies
// on the zero fill, so it must stay under 32 characters. Levels and format keep just their low
// byte.
std::vector<uint8_t> Header(uint32_t frames, const char *name, uint16_t w, uint16_t h, uint16_t levels, uint16_t format,
                            uint32_t offset)
{
    std::vector<uint8_t> e(56, 0);
    BigWriter_Put32(e, 8, frames);
    memcpy(e.data() + 12, name, strlen(name));
    e[44] = (uint8_t)w, e[45] = (uint8_t)(w >> 8);
    e[46] = (uint8_t)h, e[47] = (uint8_t)(h >> 8);
    e[48] = (uint8_t)levels;
    e[50] = (uint8_t)format;
    BigWriter_Put32(e, 52, offset);
    return e;
}

TEST_F(CrowdTest, FramesAreNamedByNumberAndStepThroughTheDataAtTheFrameStride)
{
    char name[33];
    // The number goes right-aligned into characters 6 and 7, with an underscore for a missing
    // digit, and the rest of the template stays. So 3 turns "_00" into "_30", the last 0 being the
    // template's own. A shorter name is first filled with underscores up to character 6.
    Crowd_FrameName("crowdA_00", 3, name);
    EXPECT_STREQ(name, "crowdA_30");
    // Only characters 6 and 7 change.
    Crowd_FrameName("crowdA_00", 12, name);
    EXPECT_STREQ(name, "crowdA120");
    Crowd_FrameName("cr", 5, name);
    EXPECT_STREQ(name, "cr_____5");

    // 16 x 16 palettised frames (1024 + 256 bytes) from offset 100.
    const std::vector<uint8_t> entry = Header(4, "frameX_00", 16, 16, 1, 0, 100);
    CrowdTextureHeader h;
    ASSERT_EQ(Crowd_ReadTextureHeader(entry.data(), (uint32_t)entry.size(), &h), CROWD_OK);
    EXPECT_EQ(h.frames, 4u);
    EXPECT_EQ(h.width, 16);
    EXPECT_EQ(h.dataOffset, 100u);
    // 256 palette entries of 4 bytes, then one byte for each of the 16 x 16 pixels.
    const uint32_t frame = 1024 + 256;
    struct Case {
        uint32_t dataSize, usable;
    } cases[] = {{100 + frame - 1, 0},
                 {100 + frame, 1},
                 {100 + CROWD_FRAME_STRIDE + frame, 2},
                 {100 + 3 * CROWD_FRAME_STRIDE + frame, 4},
                 {100 + 9 * CROWD_FRAME_STRIDE + frame, 4}};
    // The last frame needs only its own 1280 bytes, not a full stride, so one stride plus one
    // frame already holds two. A single missing byte loses the frame, and data for ten frames
    // still gives no more than the header's four.
    for (const Case &c : cases) EXPECT_EQ(Crowd_CountUsableFrames(&h, c.dataSize), c.usable) << c.dataSize;

    // Frame j comes from offset + (j - 1) x stride: each frame's palette
    // entry 1 says which it is.
    std::vector<uint8_t> data(100 + 3 * CROWD_FRAME_STRIDE + frame, 0);
    for (int j = 0; j < 4; ++j) {
        uint8_t *p = data.data() + 100 + (size_t)j * CROWD_FRAME_STRIDE;
        // Byte 4 is the first byte of palette entry 1 and byte 7 its last. The frames are marked
        // 10, 20, 30 and 40, so a wrong stride shows up as a wrong colour.
        p[4] = (uint8_t)(10 * (j + 1)), p[7] = 255;
    }
    TextureRecord *made[8] = {};
    ASSERT_EQ(Crowd_CreateFrames(&h, data.data(), (uint32_t)data.size(), made, 8), 4);
    for (int j = 0; j < 4; ++j) {
        char want[33], got[17];
        // Names count from 1 while the array counts from 0.
        Crowd_FrameName("frameX_00", j + 1, want);
        ASSERT_EQ(Texture_GetName(made[j], got), 1);
        EXPECT_STREQ(got, want);
        // The entry's first byte in the data comes back in bits 16 to 23 of the colour.
        EXPECT_EQ(Texture_GetPaletteEntry(Texture_GetPalette(made[j]), 1) >> 16 & 0xFF, (uint32_t)(10 * (j + 1)));
        uint32_t u = 0, v = 0;
        Texture_GetAddressMode(made[j], &u, &v);
        EXPECT_EQ(u, 1u);
        EXPECT_EQ(v, 1u);
        // The created textures belong to the caller, so the test destroys each of them.
        Texture_Destroy(made[j]);
    }
}

TEST_F(CrowdTest, AHeaderClaimingMoreThanNinetyNineFramesOrAShortEntryIsCut)
{
    std::vector<uint8_t> entry = Header(500, "big", 4, 4, 1, 0, 0);
    CrowdTextureHeader h;
    ASSERT_EQ(Crowd_ReadTextureHeader(entry.data(), (uint32_t)entry.size(), &h), CROWD_OK);
    // With the largest possible data size the data sets no limit, so only the frame cap can cut
    // the 500.
    EXPECT_EQ(Crowd_CountUsableFrames(&h, 0xFFFFFFFFu), (uint32_t)CROWD_MAX_FRAMES);
    // One byte less than the 56 an entry needs.
    EXPECT_EQ(Crowd_ReadTextureHeader(entry.data(), 55, &h), CROWD_BAD_HEADER);
    const std::vector<uint8_t> none = Header(0, "x", 4, 4, 1, 0, 0);
    EXPECT_EQ(Crowd_ReadTextureHeader(none.data(), 56, &h), CROWD_BAD_HEADER);
    // A header whose offsets run past 4 GB gives no frame.
    const std::vector<uint8_t> far = Header(3, "x", 4, 4, 1, 0, 0xFFFFFF00u);
    ASSERT_EQ(Crowd_ReadTextureHeader(far.data(), 56, &h), CROWD_OK);
    EXPECT_EQ(Crowd_CountUsableFrames(&h, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(Crowd_TextureFormat(1), 0x31545844u);
    EXPECT_EQ(Crowd_TextureFormat(5), 0x35545844u);
    EXPECT_EQ(Crowd_TextureFormat(6), 41u);
}

TEST_F(CrowdTest, TracksStepByTheirModes)
{
    struct Case {
        const char *name;
        int mode, direction, start, end;
        std::vector<int> frames;     // current frame after each step
        // Reaching the last frame does not stop a once track; the step after it does, and only
        // then does the direction become 0. Ping-pong turns on the step that leaves the end frame,
        // so 4 is followed by 3 and is not shown twice.
        std::vector<int> directions; // and direction
    } cases[] = {
        {"once forward", CROWD_MODE_ONCE, CROWD_DIR_FORWARD, 2, 4, {3, 4, 4, 4}, {1, 1, 0, 0}},
        {"once backward", CROWD_MODE_ONCE, CROWD_DIR_BACKWARD, 2, 4, {3, 2, 2}, {2, 2, 0}},
        {"loop forward", CROWD_MODE_LOOP, CROWD_DIR_FORWARD, 2, 4, {3, 4, 2, 3}, {1, 1, 1, 1}},
        {"loop backward", CROWD_MODE_LOOP, CROWD_DIR_BACKWARD, 2, 4, {3, 2, 4, 3}, {2, 2, 2, 2}},
        {"ping-pong", CROWD_MODE_PINGPONG, CROWD_DIR_FORWARD, 2, 4, {3, 4, 3, 2, 3, 4}, {1, 1, 2, 2, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Crowd_SetTrackAnimation(0, 1, c.mode, c.direction, c.start, c.end, CROWD_END_NONE);
        // A backward track begins at its end frame, so the first step of 2 to 4 leads to 3.
        EXPECT_EQ(Track(0).current, c.direction == CROWD_DIR_BACKWARD ? c.end : c.start);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Steps(0, 1);
            EXPECT_EQ(Track(0).current, c.frames[i]) << i;
            EXPECT_EQ(Track(0).direction, c.directions[i]) << i;
        }
    }
}

TEST_F(CrowdTest, AFinishedOnceTrackRunsItsEndActionIntoTheLoop)
{
    Crowd_SetTrackAnimation(1, 0, CROWD_MODE_ONCE, CROWD_DIR_FORWARD, 13, 14, CROWD_END_LOOP_CHEERING);
    Steps(1, 1);
    EXPECT_EQ(Track(1).current, 14);
    // The end action uses up this step: the track starts the loop at 15 and does not move on to 16
    // in the same update.
    Steps(1, 1);
    const CrowdTrack t = Track(1);
    EXPECT_EQ(t.set, 0);
    EXPECT_EQ(t.start, 15);
    EXPECT_EQ(t.end, 30);
    EXPECT_EQ(t.current, 15);
    EXPECT_EQ(t.mode, CROWD_MODE_PINGPONG);
    EXPECT_EQ(t.direction, CROWD_DIR_FORWARD);
}

TEST_F(CrowdTest, AtTwentyMillisecondsANewTrackStepsOnTheFirstSixthTenthFourteenthNineteenthAndTwentyThirdUpdate)
{
    Crowd_SetTrackAnimation(0, 0, CROWD_MODE_LOOP, CROWD_DIR_FORWARD, 0, 30, CROWD_END_NONE);
    std::vector<int> stepped;
    int last = Track(0).current;
    for (int update = 1; update <= 23; ++update) {
        Crowd_Update();
        if (Track(0).current != last) stepped.push_back(update);
        last = Track(0).current;
    }
    // The gaps are 5, 4, 4, 5 and 4 updates. They are uneven because the time by which one step
    // overshoots counts toward the next; a timer restarted in full would give equal gaps.
    EXPECT_EQ(stepped, (std::vector<int>{1, 6, 10, 14, 19, 23}));
    // A frame longer than 0.1 s counts as 20 ms.
    EXPECT_FLOAT_EQ(Crowd_FrameMs(0.5f), 20.0f);
    // Exactly 0.1 s still counts in full, and a frame of no length counts as 20 ms, so the tracks
    // keep moving.
    EXPECT_FLOAT_EQ(Crowd_FrameMs(0.1f), 100.0f);
    EXPECT_FLOAT_EQ(Crowd_FrameMs(0.04f), 40.0f);
    EXPECT_FLOAT_EQ(Crowd_FrameMs(0.0f), 20.0f);
}

TEST_F(CrowdTest, ReactionsPlayTheirTransitionOnceThenLoop)
{
    // Reaction 1 enters through set 1 and reaction 2 through set 0. Coming from rest the
    // transition starts at frame 0, coming from the other reaction at frame 8. Going back to 0
    // plays the transition of the reaction being left, backward from 14.
    struct Case {
        int from, to;
        int set, start, end, direction;
    } cases[] = {{0, 1, 1, 0, 14, 1}, {0, 2, 0, 0, 14, 1}, {1, 2, 0, 8, 14, 1},
                 {2, 1, 1, 8, 14, 1}, {1, 0, 1, 0, 14, 2}, {2, 0, 0, 0, 14, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Crowd_ResetReactions();
        // The reset already leaves the side in state 0, so that state is not set again.
        if (c.from) Crowd_SetReaction(0, c.from);
        Crowd_SetReaction(0, c.to);
        const CrowdTrack t = Track(0);
        EXPECT_EQ(Crowd_GetReaction(0), c.to);
        EXPECT_EQ(t.set, c.set);
        EXPECT_EQ(t.start, c.start);
        EXPECT_EQ(t.end, c.end);
        EXPECT_EQ(t.direction, c.direction);
        EXPECT_EQ(t.current, c.direction == CROWD_DIR_BACKWARD ? c.end : c.start);
        EXPECT_EQ(t.mode, CROWD_MODE_ONCE);
        // The end action has the number of the new state, which leads the finished transition into
        // that state's own loop.
        EXPECT_EQ(t.endAction, c.to);
    }
    // From 1 to 2: frames 8..14 of set 0, then set 0's 15..30 back and forth.
    Crowd_ResetReactions();
    Crowd_SetReaction(0, 1);
    Crowd_SetReaction(0, 2);
    Steps(0, 6); // 8 -> 14
    EXPECT_EQ(Track(0).current, 14);
    Steps(0, 1); // the end: the loop starts
    EXPECT_EQ(Track(0).start, 15);
    EXPECT_EQ(Track(0).current, 15);
    Steps(0, 15);
    EXPECT_EQ(Track(0).current, 30);
    Steps(0, 1);
    EXPECT_EQ(Track(0).current, 29);
    EXPECT_EQ(Track(0).direction, CROWD_DIR_BACKWARD);
}

TEST_F(CrowdTest, SettingTheStateASideHasDoesNotRestartItsAnimation)
{
    Crowd_SetReaction(1, 1);
    // Three steps take the track off its start frame; otherwise a restart would look the same as
    // no restart.
    Steps(1, 3);
    const CrowdTrack before = Track(1);
    Crowd_SetReaction(1, 1);
    const CrowdTrack after = Track(1);
    EXPECT_EQ(after.current, before.current);
    EXPECT_FLOAT_EQ(after.timerMs, before.timerMs);
    // Out of range: nothing.
    Crowd_SetReaction(1, 3);
    Crowd_SetReaction(2, 1);
    EXPECT_EQ(Track(1).current, before.current);
    EXPECT_EQ(Crowd_GetReaction(1), 1);
}

TEST_F(CrowdTest, ATrackSetUpOutOfRangeIsIgnored)
{
    Crowd_SetTrackAnimation(0, 1, CROWD_MODE_LOOP, CROWD_DIR_FORWARD, 3, 20, CROWD_END_NONE);
    Steps(0, 2);
    const CrowdTrack kept = Track(0);
    struct Case {
        // Set 2 ends at frame 14 and sets 0 and 1 at frame 30, so 15 and 31 are the first frames
        // past their sets. The other rows go outside the range of set, mode or direction, or below
        // frame 0.
        int set, mode, direction, start, end;
    } bad[] = {{3, 2, 1, 0, 5}, {1, 4, 1, 0, 5}, {1, 2, 3, 0, 5}, {2, 2, 1, 15, 5},
               {2, 2, 1, 0, 15}, {0, 2, 1, 31, 3}, {1, 2, 1, -1, 5}, {-1, 2, 1, 0, 5}};
    // The track is not set up again between rows. It holds set 1, frame 5 and end 20, which no row
    // asks for, so a partial change would be seen.
    for (const Case &c : bad) {
        Crowd_SetTrackAnimation(0, c.set, c.mode, c.direction, c.start, c.end, CROWD_END_NONE);
        const CrowdTrack t = Track(0);
        EXPECT_EQ(t.set, kept.set);
        EXPECT_EQ(t.current, kept.current);
        EXPECT_EQ(t.end, kept.end);
        EXPECT_FLOAT_EQ(t.timerMs, kept.timerMs);
    }
    // The last frames of each set are in range.
    Crowd_SetTrackAnimation(0, 2, CROWD_MODE_LOOP, CROWD_DIR_BACKWARD, 0, 14, CROWD_END_NONE);
    EXPECT_EQ(Track(0).current, 14);
}

TEST_F(CrowdTest, DuringAReplayTheFramesHoldAndTheRecordedTrackIsRestored)
{
    Crowd_SetTrackAnimation(0, 1, CROWD_MODE_LOOP, CROWD_DIR_FORWARD, 0, 30, CROWD_END_NONE);
    Replay_StartGoal(0);
    ASSERT_NE(Replay_IsActive(), 0);
    // Without the replay, 20 updates would make five steps.
    for (int i = 0; i < 20; ++i) Crowd_Update();
    EXPECT_EQ(Track(0).current, 0);
    // The words run set, start, end, current frame, end action, direction and mode. The timer is
    // not among them.
    const int32_t words[CROWD_TRACK_WORDS] = {2, 1, 9, 5, CROWD_END_NONE, CROWD_DIR_BACKWARD, CROWD_MODE_PINGPONG};
    Crowd_SetTrack(1, words);
    int32_t back[CROWD_TRACK_WORDS];
    Crowd_GetTrack(1, back);
    EXPECT_EQ(0, memcmp(words, back, sizeof(words)));
    // The texture index follows the restored frame: sets 0 and 1 come first.
    EXPECT_EQ(Crowd_GetTrackTextureIndex(1), 31 + 31 + 5);
    Replay_Stop();
    Crowd_Update();
    // The replay held the timer as well as the frame, so the first step of the new track is still
    // due and comes with this update.
    EXPECT_EQ(Track(0).current, 1);
}

TEST_F(CrowdTest, TheGeneratedStandsTakeBothTeamsFramesAndTheSideMaterials)
{
    ASSERT_EQ(Build(), CROWD_OK);
    // No kit records: two random sets, team B's frames first.
    EXPECT_EQ(Crowd_GetTextureCount(), 2 * 77);
    EXPECT_EQ(Crowd_GetSideFrameCount(0), 77);
    EXPECT_EQ(Crowd_GetSideFrameCount(1), 77);
    EXPECT_NE(Crowd_GetSet(0), Crowd_GetSet(1));
    // Side 1 is the first child (id bit 30); side 0 everything else.
    ModelNode *root = NodeModel_GetRootNode(Crowd_GetStands());
    ModelNode *away = NodeModel_GetFirstChild(root);
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(Crowd_GetSideNode(1), away);
    EXPECT_EQ(Crowd_GetSideNode(0), root);
    MaterialRecord *side0 = Crowd_GetSideMaterial(0), *side1 = Crowd_GetSideMaterial(1);
    ASSERT_NE(side0, nullptr);
    ASSERT_NE(side1, nullptr);
    EXPECT_NE(side0, side1);
    // Visits every mesh of every node: all meshes of a side share one material, so changing its
    // texture changes the whole side.
    for (ModelNode *n = root; n; n = NodeModel_GetNextNode(n))
        for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m))
            EXPECT_EQ(TSshape_GetMaterial(NodeModel_GetMeshShape(m), 0), n == away ? side1 : side0);
    // The frames change as the tracks run; each side shows its own team.
    TextureRecord *first = Crowd_GetSideTexture(0);
    char a[17], b[17];
    Crowd_Update();
    Steps(0, 3);
    Crowd_Update();
    EXPECT_NE(Crowd_GetSideTexture(0), first);
    ASSERT_EQ(Texture_GetName(Crowd_GetSideTexture(0), a), 1);
    ASSERT_EQ(Texture_GetName(Crowd_GetSideTexture(1), b), 1);
    // Characters 6 and 7 carry the frame number, so only the part before them can tell the two
    // teams apart.
    EXPECT_NE(std::string(a).substr(0, 5), std::string(b).substr(0, 5));
    EXPECT_EQ(Crowd_DeInit(), 0);
    EXPECT_EQ(Crowd_IsBuilt(), 0);
    EXPECT_EQ(Crowd_GetTextureCount(), 0);
}

TEST_F(CrowdTest, AnIndexPastTheSidesFramesIsNeverShown)
{
    // Team A gets as many frames as team B at most: a data entry holding
    // only eight frames for every set leaves later indices unused.
    WriteWorld();
    std::vector<uint8_t> headers = EnvironGen_CrowdHeaderArchive();
    for (int set = 0; set < ENVIRONGEN_CROWD_SETS; ++set) {
        // Finds the entry in two hops: the offset stored at 8 locates the inner archive, and the
        // table there, 24 bytes a set, holds the entry's own offset. Eight bytes into the entry
        // lies the frame count, as in Header above.
        const uint32_t at = BigWriter_Get32(headers, 8) + BigWriter_Get32(headers, 36 + 24 * (size_t)set + 20);
        BigWriter_Put32(headers, at + 8, 8);
    }
    ASSERT_TRUE(TestWriteFile(data.File("environ/stadia/crowdtai.b2k"), headers.data(), headers.size()));
    stands = EnvironGen_StandsModel();
    Crowd_SetSources(stands.data(), (uint32_t)stands.size(), nullptr, 0);
    CrowdParams p{0, 0};
    ASSERT_EQ(Crowd_Init(&p), CROWD_OK);
    EXPECT_EQ(Crowd_GetSideFrameCount(0), 8);
    Crowd_Update();
    TextureRecord *shown = Crowd_GetSideTexture(0);
    // The idle loop asks for index 62 (set 2): past the side's frames.
    const int32_t idle[CROWD_TRACK_WORDS] = {2, 0, 14, 3, CROWD_END_NONE, CROWD_DIR_FORWARD, CROWD_MODE_PINGPONG};
    // Frame 3 of set 2 is index 31 + 31 + 3 = 65, far past the eight frames, so the side must keep
    // the texture it already shows.
    Crowd_SetTrack(0, idle);
    Crowd_Update();
    EXPECT_EQ(Crowd_GetSideTexture(0), shown);
    // A stopped track does not move in the update, so frame 5 of set 0 stays index 5, which is
    // within the eight. Names count from 1, hence the 6.
    const int32_t early[CROWD_TRACK_WORDS] = {0, 0, 14, 5, CROWD_END_NONE, CROWD_DIR_STOPPED, CROWD_MODE_LOOP};
    Crowd_SetTrack(0, early);
    Crowd_Update();
    char name[17];
    ASSERT_EQ(Texture_GetName(Crowd_GetSideTexture(0), name), 1);
    EXPECT_EQ(name[7], '6'); // frame 6 of the set
}

TEST_F(CrowdTest, WithoutTheStandsOrTheCrowdFilesTheCrowdStaysOffAndHoldsNothing)
{
    WriteWorld();
    MemCheck_SetEnabled(1);
    Crowd_SetSources(nullptr, 0, nullptr, 0);
    CrowdParams p{0, 0};
    EXPECT_EQ(Crowd_Init(&p), CROWD_NOT_BUILT);
    EXPECT_EQ(Crowd_IsBuilt(), 0);
    // An Init that gives up must have freed what it took by then, so its section shows no blocks
    // gained.
    EXPECT_EQ(MemCheck_GetBlocksDelta(MemCheck_FindSection("Crowd_Init")), 0);
    // This time the stands are there and only the texture data is gone, so Init gets further
    // before it has to give up.
    std::remove(data.File("environ/stadia/crowdtad.b2k").c_str());
    stands = EnvironGen_StandsModel();
    Crowd_SetSources(stands.data(), (uint32_t)stands.size(), nullptr, 0);
    EXPECT_EQ(Crowd_Init(&p), CROWD_NOT_BUILT);
    EXPECT_EQ(Crowd_GetTextureCount(), 0);
    EXPECT_EQ(MemCheck_GetBlocksDelta(MemCheck_FindSection("Crowd_Init")), 0);
    MemCheck_SetEnabled(0);
    // The calls a match makes must do nothing harmful while there is no crowd.
    Crowd_Update();
    Crowd_SetStadiumView(1);
    Crowd_Render();
}

TEST_F(CrowdTest, TheStadiumViewShowsNodesInViewAndTheHiddenPartOnlyForTheFullStadium)
{
    ASSERT_EQ(Build(), CROWD_OK);
    camera = Camera_Create();
    // From above the centre spot, looking toward the far stand's corner at the away end.
    Vector4 pos{0, 20, 0, 1}, dir{0.5f, -0.2f, -1, 0}, up{0, 1, 0, 0};
    Camera_SetView(camera, &pos, &dir, &up);
    Camera_SetLens(camera, 0.8f, 0.5f, 800.0f);
    Camera_Select(camera);
    ModelNode *root = NodeModel_GetRootNode(Crowd_GetStands());
    ModelNode *away = NodeModel_GetFirstChild(root), *home = NodeModel_GetNextSibling(away);
    ModelNode *hidden = NodeModel_GetFirstChild(home);
    ASSERT_NE(hidden, nullptr);
    // The id bit marks a part that is drawn only in the full stadium view.
    ASSERT_TRUE(NodeModel_GetNodeId(hidden) & CROWD_STADIUM_VIEW_BIT);
    auto shown = [](ModelNode *n) { return NodeModel_IsMeshVisible(NodeModel_GetNodeMesh(n)); };
    Crowd_SetStadiumView(0);
    EXPECT_EQ(shown(away), 1);
    EXPECT_EQ(shown(hidden), 0);
    Crowd_SetStadiumView(1);
    EXPECT_EQ(shown(hidden), 1);
    // From behind the other goal, looking away from the pitch, the away end is out of view.
    Vector4 behind{-70, 20, 0, 1}, back{-1, -0.2f, 0, 0};
    Camera_SetView(camera, &behind, &back, &up);
    Camera_Select(camera);
    // Visibility is worked out in this call, so it has to be repeated once the moved camera has
    // been selected.
    Crowd_SetStadiumView(1);
    EXPECT_EQ(shown(away), 0);
    // The stands draw with alpha test greater than 128 and leave the states as found.
    RenderState_SetAlphaTestEnable(0);
    RenderState_SetAlphaRef(0);
    GpuNull_ClearLog(gpu);
    Crowd_Render();
    // Both states were set to 0 before the draw and the setters return the previous value, so
    // reading 0 shows that Crowd_Render put them back.
    EXPECT_EQ(RenderState_SetAlphaTestEnable(0), 0u);
    EXPECT_EQ(RenderState_SetAlphaRef(0), 0u);
}

} // namespace
