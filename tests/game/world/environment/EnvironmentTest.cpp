/*
 * Checks how the match environment picks, loads, lights and frees a stadium, using small archives
 * built in memory instead of real data. The first tests call pure functions with tables of inputs.
 * The later ones run on a fixture that starts the file, timer and lighting modules, writes an
 * archive into a temporary folder, builds the environment and reads the outcome back through the
 * lighting, the status bits or the render states. Those modules hold global state, so a build has
 * to be matched by a teardown before the next build, and the fixture clears up whatever a test
 * leaves standing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/graphics/RenderState.h"
#include "platform/gpu/GpuDevice.h"
#include "Core/scene/Light.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/system/Timer.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/data/MatchInfo.h"
#include "game/world/fx/FxManager.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

namespace {

EnvironmentParams Defaults()
{
    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    return p;
}

TEST(EnvironmentParamsTest, DefaultsAndTheMissingRecord)
{
    EnvironmentParams p = Defaults();
    // Reading the record as 21 plain words ties the test to the order of its fields, so inserting
    // or moving a field shifts the expected list below.
    const int32_t *w = reinterpret_cast<const int32_t *>(&p);
    const int32_t expected[21] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, 1, 1};
    for (int i = 0; i < 21; i++) EXPECT_EQ(w[i], expected[i]) << "word " << i;
    EXPECT_EQ(Environment_GetDefaultParams(nullptr), 3);
}

TEST(EnvironmentParamsTest, ArchiveAndEntryChoice)
{
    // Stadiums 0 to 9 map to file id 50 + stadium, stadium 10 to id 49, and the numbers tried
    // outside 0..10 fall back to stadium 0's id 50.
    struct Case {
        int32_t stadium, fileId;
    } archives[] = {{0, 50}, {1, 51}, {9, 59}, {10, 49}, {-1, 50}, {11, 50}, {13, 50}, {19, 50}};
    for (const Case &c : archives) EXPECT_EQ(Environment_GetArchiveFileId(c.stadium), c.fileId) << c.stadium;
    // The entry is 6 * timeOfDay + 2 * weather, so time 1 with weather 2 gives 10. The results are
    // all even, which is why an archive holds twelve packs for six conditions.
    struct Entry {
        int32_t timeOfDay, weather, entry;
    } entries[] = {{0, 0, 0}, {0, 1, 2}, {0, 2, 4}, {1, 0, 6}, {1, 1, 8}, {1, 2, 10}};
    for (const Entry &e : entries)
        EXPECT_EQ(Environment_GetResidentEntry(e.timeOfDay, e.weather), e.entry) << e.timeOfDay << e.weather;
}

TEST(EnvironmentParamsTest, FullStadiumFlag)
{
    // Each row isolates one reason for the flag. A set piece or a replay raises it only away from
    // a match camera, while a stoppage or the fly camera raises it even on one. Preset 12 in open
    // play shows that a non-match camera is not enough by itself.
    struct Case {
        const char *name;
        int replay, setPiece, stoppage, preset, fly, matchCamera, full;
    } cases[] = {
        {"open play, match camera", 0, 0, 0, 0, 0, 1, 0},
        {"set piece, match camera", 0, 1, 0, 0, 0, 1, 0},
        {"set piece, other camera", 0, 1, 0, 12, 0, 0, 1},
        {"stadium camera", 0, 0, 0, 28, 0, 0, 1},
        {"stoppage scene on a match camera", 0, 0, 1, 0, 0, 1, 1},
        {"replay, match camera", 1, 0, 0, 3, 0, 1, 0},
        {"replay, replay camera", 1, 0, 0, 40, 0, 0, 1},
        {"fly camera", 0, 0, 0, 0, 1, 1, 1},
        {"other camera in open play", 0, 0, 0, 12, 0, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Environment_WorkOutFullStadium(c.replay, c.setPiece, c.stoppage, c.preset, c.fly, c.matchCamera),
                  c.full)
            << c.name;
}

TEST(EnvironmentParamsTest, BoardShuffleIsASeededPermutation)
{
    // Seeding twice with the same number must give the same board set and slots, so the shuffle
    // may draw on nothing but the seeded generator.
    CRand_Seed(7);
    StadiumParams a{};
    Environment_ShuffleBoards(&a);
    CRand_Seed(7);
    StadiumParams b{};
    Environment_ShuffleBoards(&b);
    EXPECT_GE(a.boardSet, 0);
    EXPECT_LE(a.boardSet, 6);
    EXPECT_EQ(a.boardSet, b.boardSet);
    int seen = 0;
    bool moved = false;
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(a.slots[i], b.slots[i]);
        // The range asserts come before the shift below, which would be undefined for a negative
        // slot number.
        ASSERT_GE(a.slots[i], 0);
        ASSERT_LT(a.slots[i], 10);
        // Each slot value sets its own bit. Ten values within 0..9 fill all ten bits, 0x3FF, only
        // when none repeats, so a duplicate would leave a gap.
        seen |= 1 << a.slots[i];
        moved = moved || a.slots[i] != i;
    }
    EXPECT_EQ(seen, 0x3FF);
    EXPECT_TRUE(moved);
}

TEST(EnvironmentPackTest, SplitPackChecksEveryEntryAgainstTheImage)
{
    // The third member is a light list because that is the position the environment reads it from.
    // Members are found by position, and the names here are arbitrary.
    std::vector<uint8_t> good = BigWriter_Build({{"a", "AAAA"}, {"b", "BB"}, {"c", "[0]\nTYPE=AMBIENT\n"}, {"d", "D"}});
    EnvironmentPackEntry e[ENVIRONMENT_PACK_ENTRIES];
    ASSERT_EQ(Environment_SplitPack(good.data(), (uint32_t)good.size(), e), 0);
    EXPECT_EQ(e[0].size, 4u);
    EXPECT_EQ(std::string(static_cast<const char *>(e[1].data), e[1].size), "BB");
    EXPECT_EQ(e[3].size, 1u);

    // Entry 1's offset pointing past the image: that entry has no data.
    std::vector<uint8_t> bad = good;
    // Byte 80 is patched: the entry records start at 36 and are 24 bytes long, with the offset 20
    // bytes into each. Only this entry loses its data; the split still succeeds and its neighbours
    // stay usable.
    BigWriter_Put32(bad, 36 + 24 * 1 + 20, 1000);
    ASSERT_EQ(Environment_SplitPack(bad.data(), (uint32_t)bad.size(), e), 0);
    EXPECT_EQ(e[1].data, nullptr);
    EXPECT_EQ(e[1].size, 0u);
    EXPECT_NE(e[2].data, nullptr);

    // These images are refused as a whole, unlike the single bad entry above. A size of 0 means
    // the full length of the image.
    struct Case {
        const char *name;
        std::vector<uint8_t> image;
        uint32_t size;
    } refused[] = {
        {"three entries", BigWriter_Build({{"a", "A"}, {"b", "B"}, {"c", "C"}}), 0},
        {"cut short", good, (uint32_t)good.size() / 2},
        {"not BIGF", std::vector<uint8_t>(64, 'x'), 0},
        {"empty", std::vector<uint8_t>(1, 0), 0},
    };
    for (Case &c : refused) {
        uint32_t size = c.size ? c.size : (uint32_t)c.image.size();
        EXPECT_EQ(Environment_SplitPack(c.image.data(), size, e), 1) << c.name;
        // The array still holds pointers from the successful split when the first case runs, so
        // the nulls show that a refusal clears the output and leaves no stale entry behind.
        for (const EnvironmentPackEntry &x : e) EXPECT_EQ(x.data, nullptr) << c.name;
    }
    EXPECT_EQ(Environment_SplitPack(nullptr, 0, e), 1);
}

// A stadium archive in a temporary data folder: twelve condition packs whose
// light lists each carry a real-time ambient light with the pack's number as
// its red channel, so the chosen entry shows in the lighting.
class EnvironmentTest : public ::testing::Test {
protected:
    TestTempDir data;

    void SetUp() override
    {
        File_SetDataFolder(data.path.c_str());
        TestEngine_Start();
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        // Several tests build with no archive on disk, so a single attempt with a 1 ms delay keeps
        // those failed loads short.
        wp.retryAttempts = 1;
        wp.retryDelayMs = 1;
        FileWrapper_Init(&wp);
        BigFileParams bp;
        BigFile_GetDefaults(&bp);
        BigFile_Init(&bp);
        BigFileWrapper_Init(nullptr);
        INIFile_Init(nullptr);
        LightingSetupParams lp = {32, 512};
        LightingSetup_Startup(&lp);
        // Tests below select other cameras, and the full-stadium flag depends on the selection, so
        // each test starts from camera 0.
        View_SetCamera(0);
    }
    void TearDown() override
    {
        // Some tests end without freeing the environment, and a failed assert can leave any test
        // early. It has to go first, while the lighting, file and heap modules it uses are still
        // running.
        if (Environment_IsBuilt()) Environment_DeInit();
        LightingSetup_Shutdown();
        MatchInfo_Free();
        MemCheck_SetEnabled(0);
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }

    // Builds one condition pack as an archive image, returned as a string so that it can itself be
    // a member of the outer archive. The number becomes a colour channel, so it must stay within
    // 0..255. Passing 3 for entries drops the last member and gives a pack the split refuses.
    static std::string Pack(int number, int entries = 4)
    {
        std::vector<BigWriterEntry> members = {
            {"stadium", "S" + std::to_string(number)},
            {"crowd", "C"},
            {"lights.ini", "[0]\nTYPE=AMBIENT\nREALTIME=1\nCOLOUR_R=" + std::to_string(number) +
                               "\nMAGNITUDE=1\n[1]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=1,-1,0\n"
                               "COLOUR_R=200\nCOLOUR_G=200\nCOLOUR_B=200\nMAGNITUDE=1\n"},
            {"crowdfx", "F"},
        };
        members.resize((size_t)entries);
        std::vector<uint8_t> image = BigWriter_Build(members);
        return std::string(image.begin(), image.end());
    }

    // g<file>.b2k with `packs` packs; pack n's number is base + n.
    void WriteArchive(const char *file, int base, int packs = 12, int shortPack = -1)
    {
        // A shortPack of -1 matches no index, so every pack is complete. A failed assert in this
        // helper returns only from the helper; the calling test is marked as failed but carries
        // on.
        std::vector<BigWriterEntry> entries;
        for (int n = 0; n < packs; n++)
            entries.push_back({"pack" + std::to_string(n), Pack(base + n, n == shortPack ? 3 : 4)});
        std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_FALSE(image.empty());
        std::string path = data.File(std::string("environ/stadia/generic/") + file);
        ASSERT_TRUE(TestWriteFile(path, image.data(), image.size()));
    }

    static int AmbientRed()
    {
        // Red is bits 16 to 23 of the colour. With no list read the ambient is 0xFFC0C0C0, red
        // 192, which none of the pack numbers used here equals.
        return (int)(LightingSetup_GetAmbient(nullptr) >> 16 & 0xFF);
    }
};

TEST_F(EnvironmentTest, ConditionsChooseTheArchiveAndThePack)
{
    // The bases are far enough apart that the red value names both archive and pack: 100..111 for
    // stadium 0, 50..61 for stadium 4 and 10..21 for stadium 10. Stadium 0 at time 1, weather 2
    // reads pack 10, hence red 110.
    WriteArchive("g01.b2k", 100);
    WriteArchive("g05.b2k", 50);
    WriteArchive("g00.b2k", 10);
    struct Case {
        int32_t stadium, timeOfDay, weather;
        int red, status;
    } cases[] = {
        {0, 0, 0, 100, 0},
        {0, 1, 2, 110, 0},
        {4, 0, 1, 52, 0},
        {10, 1, 0, 16, 0},
        // Stadium numbers outside 0..10 load stadium 0's archive, reported.
        {13, 0, 2, 104, ENVIRONMENT_STATUS_STADIUM_FALLBACK},
        {-3, 0, 0, 100, ENVIRONMENT_STATUS_STADIUM_FALLBACK},
        // One bad condition resets both.
        {4, 1, 5, 50, 0},
        {4, -1, 2, 50, 0},
    };
    for (const Case &c : cases) {
        EnvironmentParams p = Defaults();
        p.stadium = c.stadium;
        p.timeOfDay = c.timeOfDay;
        p.weather = c.weather;
        ASSERT_EQ(Environment_Init(&p), 0);
        EXPECT_EQ(AmbientRed(), c.red) << c.stadium << " " << c.timeOfDay << " " << c.weather;
        EXPECT_EQ(Environment_GetConditionStatus(), c.status) << c.stadium;
        // Both start at -9, a value no condition has, so a getter that left them unwritten would
        // be noticed.
        int32_t w = -9, t = -9;
        Environment_GetConditions(&w, &t);
        // Only the two rows with a bad condition expect red 50, so this picks them out. Weather 5
        // with time 1 must report 0 for both, not keep the valid time.
        if (c.red == 50) {
            EXPECT_EQ(w, 0);
            EXPECT_EQ(t, 0);
        }
        // Freed on each round, because a build on top of a standing one is refused and the next
        // row would read the old lighting.
        ASSERT_EQ(Environment_DeInit(), 0);
    }
}

TEST_F(EnvironmentTest, ShortOrMissingPacksAreRefusedAndTheMatchStillBuilds)
{
    // Pack 0, the one the default conditions choose, gets three members instead of four. The build
    // still returns 0, and the failure shows only in the condition status.
    WriteArchive("g01.b2k", 100, 12, 0);
    EnvironmentParams p = Defaults();
    ASSERT_EQ(Environment_Init(&p), 0);
    EXPECT_EQ(Environment_GetConditionStatus(), ENVIRONMENT_STATUS_BAD_RESIDENT);
    EXPECT_EQ(LightingSetup_GetAmbient(nullptr), 0xFFC0C0C0u); // no list read
    ASSERT_EQ(Environment_DeInit(), 0);

    // An archive that ends before the set-up pack.
    WriteArchive("g02.b2k", 0, 1);
    p.stadium = 1;
    ASSERT_EQ(Environment_Init(&p), 0);
    // The status is a set of bits that can be combined, and it is compared whole, so an extra bit
    // would fail the test too.
    EXPECT_EQ(Environment_GetConditionStatus(), ENVIRONMENT_STATUS_BAD_RESIDENT | ENVIRONMENT_STATUS_BAD_SETUP);
    ASSERT_EQ(Environment_DeInit(), 0);

    // No archive at all.
    p.stadium = 7;
    ASSERT_EQ(Environment_Init(&p), 0);
    // A missing archive is reported by its own bit alone, without the two for bad packs.
    EXPECT_EQ(Environment_GetConditionStatus(), ENVIRONMENT_STATUS_NO_ARCHIVE);
    ASSERT_EQ(Environment_DeInit(), 0);
}

TEST_F(EnvironmentTest, BuildTwiceAndFreeTwiceAndEverythingIsGivenBack)
{
    WriteArchive("g01.b2k", 100);
    MemCheck_SetEnabled(1);
    // The baseline is taken before the first build, so the equal count at the end covers the
    // refused second build and the repeated free as well.
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    EnvironmentParams p = Defaults();
    ASSERT_EQ(Environment_Init(&p), 0);
    EXPECT_EQ(Environment_IsBuilt(), 1);
    p.stadium = 10;
    EXPECT_EQ(Environment_Init(&p), 1);
    EXPECT_EQ(Environment_GetParams()->stadium, 0); // nothing changed
    EXPECT_EQ(Environment_DeInit(), 0);
    EXPECT_EQ(Environment_DeInit(), 2);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, used);
    EXPECT_EQ(LightingSetup_GetDirectionalCount(), 0);
}

TEST_F(EnvironmentTest, LightingSwitchedOffReadsNoLightList)
{
    // The archive is present and its packs do list a directional light, so the count of 0 below
    // comes from the switch and not from a failed load.
    WriteArchive("g01.b2k", 100);
    EnvironmentParams p = Defaults();
    p.lightingOn = 0;
    ASSERT_EQ(Environment_Init(&p), 0);
    EXPECT_EQ(LightingSetup_GetDirectionalCount(), 0);
    EXPECT_EQ(LightingSetup_IsReady(), 0);
}

TEST_F(EnvironmentTest, SwitchAccessorsWriteTheRecordInForce)
{
    EnvironmentParams p = Defaults();
    ASSERT_EQ(Environment_Init(&p), 0);
    Environment_SetSceneSwitches(0);
    const EnvironmentParams *now = Environment_GetParams();
    // The switches hold 0 or 1, so a sum of 0 means that all six are off. The pitch and its lines
    // are not among the scene switches and must stay on.
    EXPECT_EQ(now->stadiumOn + now->crowdOn + now->stadiumShadowOn + now->scoreboardOn + now->skyOn + now->effectsOn,
              0);
    EXPECT_EQ(now->pitchOn, 1);
    EXPECT_EQ(now->pitchLinesOn, 1);
    Environment_SetCrowdOn(1);
    EXPECT_EQ(Environment_IsCrowdOn(), 1);
    Environment_SetSpare13On(0);
    EXPECT_EQ(Environment_IsSpare13On(), 0);
    EXPECT_EQ(Environment_IsSpare12On(), 1);
}

TEST_F(EnvironmentTest, OpaquePassWorksOutTheFullStadiumFlag)
{
    EnvironmentParams p = Defaults();
    ASSERT_EQ(Environment_Init(&p), 0);
    View_SetCamera(0);
    Environment_SetStoppageView(0);
    // The flag is worked out inside the opaque pass from the camera and the stoppage view, so
    // every change needs a pass before the flag is read.
    Environment_RenderOpaque();
    EXPECT_EQ(Environment_GetFullStadium(), 0);
    View_SetCamera(28);
    Environment_RenderOpaque();
    EXPECT_EQ(Environment_GetFullStadium(), 1);
    View_SetCamera(0);
    Environment_SetStoppageView(1);
    Environment_RenderOpaque();
    EXPECT_EQ(Environment_GetFullStadium(), 1);
    // The stoppage view raises the flag on any camera, so it has to be off again for camera 29 to
    // show its own effect.
    Environment_SetStoppageView(0);
    View_SetCamera(29); // a match camera
    Environment_RenderOpaque();
    EXPECT_EQ(Environment_GetFullStadium(), 0);
}

TEST_F(EnvironmentTest, PassesPutBackTheRenderStatesTheyBorrow)
{
    RenderState_Init(nullptr);
    // Run with the pitch off and on, since the states must come back whether or not the grass is
    // drawn.
    for (int pitchOn : {0, 1}) {
        EnvironmentParams p = Defaults();
        p.pitchOn = pitchOn;
        ASSERT_EQ(Environment_Init(&p), 0);
        // The caller's states are set to values the opaque pass has to change or preserve: the
        // grass base draws with comparison 8, so finding 4 afterwards means it was put back.
        RenderState_SetZFunc(4);
        RenderState_SetAlphaBlendEnable(1);
        RenderState_SetZWriteEnable(0);
        Environment_RenderOpaque();
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ZFUNC), 4u) << pitchOn;
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHABLENDENABLE), 1u) << pitchOn;
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ZWRITEENABLE), 0u) << pitchOn;
        Environment_RenderMen();
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHATESTENABLE), 1u);
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHABLENDENABLE), 0u);
        Environment_RenderTransparent();
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ALPHABLENDENABLE), 1u); // the pass ends blending
        ASSERT_EQ(Environment_DeInit(), 0);
    }
}

// A 2 x 2 shadow texture over the box x 0..2, z 0..2; row 0 lies at z = 2.
struct ShadowFixture {
    // The top byte is the shadow's alpha: 0, 255, 64 and 128 for indices 0 to 3. The other twelve
    // entries are zero and only fill the table to the 16 a four-bit map declares.
    uint32_t palette[16] = {0x00FFFFFFu, 0xFF000000u, 0x40000000u, 0x80000000u};
    uint8_t texels[4] = {0, 1, 2, 3};
    // The same four texels packed two to a byte with the left one in the low half: 0x10 is 0 then
    // 1, and 0x32 is 2 then 3.
    uint8_t nibbles[2] = {0x10, 0x32};
    // The map only points into this object, so the fixture must outlive every map taken from it.
    StadiumShadowMap Map(bool fourBit = false)
    {
        StadiumShadowMap m{};
        m.minimum = {0, -1, 0, 1};
        m.maximum = {2, 5, 2, 1};
        m.width = 2;
        m.height = 2;
        m.texels = fourBit ? nibbles : texels;
        m.palette = palette;
        m.paletteCount = fourBit ? 16 : 4;
        m.fourBit = fourBit;
        return m;
    }
};

TEST_F(EnvironmentTest, ShadowMapSamplesBilinearlyAndClampsToTheEdges)
{
    ShadowFixture f;
    for (bool fourBit : {false, true}) {
        StadiumShadowMap map = f.Map(fourBit);
        Environment_InitShadowMapFrom(&map);
        // One world unit is one texel, and row = 2 - z. The cap at 128 comes after the blend:
        // halfway between alpha 0 and 255 gives 127.5, where capping first would give 64. At (0.5,
        // 1.5) the rows average 127.5 and 96, so the shade is 111.75 / 128.
        struct Case {
            float x, z, shade;
        } cases[] = {
            {0.0f, 2.0f, 0.0f},          // texel (0, 0): alpha 0
            {1.0f, 2.0f, 1.0f},          // texel (1, 0): alpha 255, capped at 128
            {0.0f, 1.0f, 0.5f},          // texel (0, 1): alpha 64
            {1.0f, 1.0f, 1.0f},          // texel (1, 1): alpha 128
            {0.5f, 2.0f, 127.5f / 128},  // halfway along row 0
            {0.5f, 1.5f, (127.5f * 0.5f + 0.5f * 96.0f) / 128},
            {50.0f, 2.0f, 1.0f},         // beyond +x: column 1
            {-50.0f, 40.0f, 0.0f},       // beyond -x and +z: texel (0, 0)
            {-50.0f, -40.0f, 0.5f},      // beyond -z: row 1
        };
        for (const Case &c : cases) {
            Vector4 p = {c.x, 0, c.z, 1};
            EXPECT_NEAR(Environment_SampleShadowMap(&p), c.shade, 1e-5f) << fourBit << " " << c.x << "," << c.z;
        }
    }
}

TEST_F(EnvironmentTest, ShadowMapsWithoutExtentOrDataAreNotUsed)
{
    ShadowFixture f;
    StadiumShadowMap flat = f.Map();
    flat.maximum.x = flat.minimum.x;
    StadiumShadowMap inverted = f.Map();
    inverted.maximum.z = -3;
    StadiumShadowMap empty = f.Map();
    empty.width = 0;
    StadiumShadowMap noPalette = f.Map();
    noPalette.palette = nullptr;
    StadiumShadowMap nan = f.Map();
    // Every ordered comparison with NaN is false, so a test for maximum <= minimum would not catch
    // this one.
    nan.maximum.x = NAN;
    // On the good map this point reads alpha 255 and a shade of 1, so a result of 0 can only mean
    // that the map was turned down.
    Vector4 p = {1, 0, 2, 1};
    for (const StadiumShadowMap *m : {&flat, &inverted, &empty, &noPalette, &nan}) {
        Environment_InitShadowMapFrom(m);
        EXPECT_EQ(Environment_SampleShadowMap(&p), 0.0f);
    }
    // A NaN position on a good map reads an edge texel, not NaN.
    StadiumShadowMap good = f.Map();
    Environment_InitShadowMapFrom(&good);
    Vector4 bad = {NAN, 0, NAN, 1};
    EXPECT_TRUE(std::isfinite(Environment_SampleShadowMap(&bad)));
}

TEST_F(EnvironmentTest, LightPickDimsTheSunWhereTheStadiumShades)
{
    WriteArchive("g01.b2k", 100);
    EnvironmentParams p = Defaults();
    ASSERT_EQ(Environment_Init(&p), 0);
    // The stadium gives no shadow map yet: full light everywhere.
    Vector4 spot = {1, 0, 2, 1};
    EXPECT_EQ(Environment_LightObject(&spot), 1.0f);
    // The pack lists the ambient light first, but directional lights are counted apart, so the sun
    // is number 0. Its channels are 200, or 0xC8.
    LightRecord *sun = LightingSetup_GetDirectional(0);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(Light_GetColour(sun), 0xFFC8C8C8u);

    ShadowFixture f;
    StadiumShadowMap map = f.Map();
    Environment_InitShadowMapFrom(&map);
    EXPECT_EQ(Environment_LightObject(&spot), 0.0f);
    EXPECT_EQ(Light_GetColour(sun), 0xFF000000u);
    // This point reads alpha 64, a shade of 0.5, and 200 * 0.5 = 100 = 0x64. The call before left
    // the sun black, so the scaling must start from the light's full colour and not from its
    // current one.
    Vector4 half = {0, 0, 1, 1};
    EXPECT_FLOAT_EQ(Environment_LightObject(&half), 0.5f);
    EXPECT_EQ(Light_GetColour(sun), 0xFF646464u);
    // The shadow colour reads the same map: b clamped to 0.25.
    EXPECT_EQ(LightingSetup_GetShadowColour(&spot), 0x48202020u);
}

TEST_F(EnvironmentTest, FloodlitMatchesScaleTheFirstThreeLights)
{
    MatchInfo_Create();
    MatchInfo_SetVenue(0, 0, 1);
    // Green and blue are left out and come back as 0 in the colours below. The list has two
    // lights, so the scaling also has to cope with fewer than three.
    std::string list = "[0]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\nCOLOUR_R=200\nMAGNITUDE=1\n"
                       "[1]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\nCOLOUR_R=200\nMAGNITUDE=1\n";
    std::vector<uint8_t> pack = BigWriter_Build({{"a", "A"}, {"b", "B"}, {"c", list}, {"d", "D"}});
    std::string packText(pack.begin(), pack.end());
    std::vector<BigWriterEntry> entries;
    // All twelve packs carry the same list, so the lights do not depend on which entry the night
    // conditions choose.
    for (int n = 0; n < 12; n++) entries.push_back({"pack" + std::to_string(n), packText});
    std::vector<uint8_t> image = BigWriter_Build(entries);
    ASSERT_TRUE(TestWriteFile(data.File("environ/stadia/generic/g01.b2k"), image.data(), image.size()));

    EnvironmentParams p = Defaults();
    p.timeOfDay = 1;
    ASSERT_EQ(Environment_Init(&p), 0);
    ASSERT_EQ(LightingSetup_IsFloodlit(), 1); // the effect layer's settings for a night match
    Environment_ApplyObjectLight(nullptr, 0.5f);
    // Half of 200 is 100, or 0x64, and both lights must show it, not just the first.
    EXPECT_EQ(Light_GetColour(LightingSetup_GetDirectional(0)), 0xFF640000u);
    EXPECT_EQ(Light_GetColour(LightingSetup_GetDirectional(1)), 0xFF640000u);
    ASSERT_EQ(Environment_DeInit(), 0);
    EXPECT_EQ(LightingSetup_IsFloodlit(), 0); // freed with the effect layer
}

} // namespace
