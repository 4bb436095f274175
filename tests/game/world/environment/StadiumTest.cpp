// The stadium on the generated condition archive: the pack walk, material
// keys, draw groups, board sequences and the bounded board pick, special
// surfaces and their limit, culling, scoreboard texts, the collision
// hand-over and the edition mapping of stadium ids.
#include "game/shell/FloorHooks.h"
#include "game/world/environment/Stadium.h"

#include "Core/file/BigFile.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "game/common/RenderTarget.h"
#include "game/common/VersionInfo.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/FrameTiming.h"
#include "game/match/StadiumCollision.h"
#include "game/match/TeamStats.h"
#include "game/common/Tweak.h"
#include "game/presentation/replay/Replay.h"
#include "Core/text/Font.h"
#include "Core/scene/TSshape.h"
#include "tests/game/world/environment/EnvironmentFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/Core/math/MathTestSupport.h"

#include "tools/common/DdsWriter.h"
#include "tools/model/ModelWriter.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

namespace {

class StadiumTest : public EnvironmentFixture {
protected:
    std::vector<uint8_t> conditions;
    std::vector<uint8_t> stadiumPack;

    void SetUp() override
    {
        FloorHooks_Install();
        EnvironmentFixture::SetUp();
        conditions = EnvironGen_ConditionArchive();
        uint8_t *resident = (uint8_t *)BigFile_MemGetData(conditions.data(), (uint32_t)conditions.size(), 0);
        const uint32_t size = BigFile_MemGetSize(conditions.data(), (uint32_t)conditions.size(), 0);
        ASSERT_NE(resident, nullptr);
        const uint8_t *pack = (const uint8_t *)BigFile_MemGetData(resident, size, 0);
        stadiumPack.assign(pack, pack + BigFile_MemGetSize(resident, size, 0));
    }
    void TearDown() override
    {
        Stadium_Unload();
        Stadium_FreeViews();
        Stadium_SetAggregate(0);
        EnvironmentFixture::TearDown();
    }
    // Resets with a board set (-1 none) and loads the generated pack.
    int Load(int boardSet, const std::vector<uint8_t> *pack = nullptr)
    {
        StadiumParams p;
        memset(&p, 0, sizeof(p));
        p.boardSet = boardSet;
        Stadium_Reset(&p);
        const std::vector<uint8_t> &use = pack ? *pack : stadiumPack;
        Stadium_SetSources(use.data(), (uint32_t)use.size(), nullptr, 0);
        return Stadium_Load(1);
    }
};

TEST(StadiumRules, BoardSequences)
{
    const struct {
        int set, slot, texture;
    } cases[] = {
        {0, 0, 0}, {0, 5, 5},   {0, 6, 0},  {1, 7, 7},  {2, 19, 9}, {3, 3, 1}, {3, 11, 5},
        {4, 15, 7}, {5, 19, 9}, {6, 25, 7}, // 25 mod 18 = 7
        {6, 10, 8}, {6, 17, 1}, {-1, 3, -1}, {7, 0, -1}, {0, -1, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(Stadium_GetBoardTexture(c.set, c.slot), c.texture) << c.set << "/" << c.slot;
    const int counts[] = {6, 8, 10, 6, 8, 10, 10};
    for (int set = 0; set < 7; ++set) EXPECT_EQ(Stadium_GetBoardTextureCount(set), counts[set]);
    EXPECT_EQ(Stadium_GetBoardTextureCount(-1), 0);
}

// Where sampling a wrapped eight-texel axis can read a marked texel: a
// quarter texel past the bilinear reach either side, the first texel's
// stretch running back to the start, and the far edge reading the first
// texel again (and the near edge the last).
TEST(StadiumRules, ShadowLiveSpansFollowTheSamplerReach)
{
    const struct {
        const char *name;
        uint8_t live[8];
        float from, to;
        int maxSpans;
        int count;
        float spans[2][2];
    } cases[] = {
        {"band of the first five", {1, 1, 1, 1, 1, 0, 0, 0}, 0, 1, 2, 2, {{0, 0.71875f}, {0.90625f, 1}}},
        {"band, one span asked", {1, 1, 1, 1, 1, 0, 0, 0}, 0, 1, 1, 1, {{0, 1}, {}}},
        {"one texel mid-way", {0, 0, 0, 0, 1, 0, 0, 0}, 0, 1, 2, 1, {{0.40625f, 0.71875f}, {}}},
        {"the last texel", {0, 0, 0, 0, 0, 0, 0, 1}, 0, 1, 2, 2, {{0, 0.09375f}, {0.78125f, 1}}},
        {"repeated twice", {0, 0, 0, 0, 1, 0, 0, 0}, 0, 2, 2, 2, {{0.40625f, 0.71875f}, {1.40625f, 1.71875f}}},
        {"all", {1, 1, 1, 1, 1, 1, 1, 1}, 0, 1, 2, 1, {{0, 1}, {}}},
        {"none", {0, 0, 0, 0, 0, 0, 0, 0}, 0, 1, 2, 0, {{}, {}}},
    };
    for (const auto &c : cases) {
        float spans[2][2] = {};
        ASSERT_EQ(Stadium_LiveSpans(c.live, 8, c.from, c.to, spans, c.maxSpans), c.count) << c.name;
        for (int k = 0; k < c.count; ++k) {
            EXPECT_FLOAT_EQ(spans[k][0], c.spans[k][0]) << c.name << " span " << k;
            EXPECT_FLOAT_EQ(spans[k][1], c.spans[k][1]) << c.name << " span " << k;
        }
    }
    float spans[1][2];
    EXPECT_EQ(Stadium_LiveSpans(nullptr, 8, 0, 1, spans, 1), 0);
    const uint8_t one = 1;
    EXPECT_EQ(Stadium_LiveSpans(&one, 1, 1, 0, spans, 1), 0); // an empty range
}

TEST(StadiumRules, EditionMappingAndVenues)
{
    int32_t sku = 0;
    VersionInfo_GetSku(&sku);
    int32_t uk = -1, other = -1;
    for (int32_t n = 0; n < 23; ++n) (VersionInfo_IsUkSku(n) ? uk : other) = n;
    ASSERT_GE(uk, 0);
    ASSERT_GE(other, 0);
    const struct {
        int32_t id, ukId, otherId;
    } cases[] = {{0, 0, 0}, {10, 10, 10}, {15, 16, 15}, {16, 16, 15}, {17, 18, 17}, {18, 18, 17},
                 {29, 30, 29}, {30, 30, 29}, {21, 21, 21}, {24, 24, 24}, {36, 36, 36}, {-4, -4, -4}};
    for (const auto &c : cases) {
        VersionInfo_SetSku(uk);
        EXPECT_EQ(Stadium_MapEditionStadium(c.id), c.ukId) << c.id;
        VersionInfo_SetSku(other);
        EXPECT_EQ(Stadium_MapEditionStadium(c.id), c.otherId) << c.id;
    }
    VersionInfo_SetSku(sku);
    EXPECT_EQ(Stadium_IsExcluded(19), 0);
    EXPECT_EQ(Stadium_IsVenue19(19), 1);
    EXPECT_EQ(Stadium_IsVenue19(18), 0);
    EXPECT_EQ(Stadium_IsVenue19InRain(19, 0), 0);
    EXPECT_EQ(Stadium_IsVenue19InRain(19, 2), 1);
    EXPECT_EQ(Stadium_IsVenue19InRain(3, 1), 0);
}

TEST_F(StadiumTest, MaterialKeysFromDefaultThenTextureSection)
{
    const std::string text = "[default]\nalpha_val=100\ntrilinear=1\n[roof]\nalpha_fix=1\none_bit_alpha=1\n"
                             "[scoreboard]\ntext_red=10\nbackground_blue=300\n";
    IniDocument ini;
    ASSERT_EQ(INIFile_Load(&ini, text.data(), (uint32_t)text.size(), 0), 1);
    StadiumMaterial m;
    Stadium_ReadMaterial(&ini, "roof", &m);
    EXPECT_EQ(m.alphaVal, 100);
    EXPECT_EQ(m.alphaFix, 1);
    EXPECT_EQ(m.oneBitAlpha, 1);
    EXPECT_EQ(m.trilinear, 1);
    EXPECT_EQ(m.mipmapDistance, -40);
    Stadium_ReadMaterial(&ini, "stand", &m);
    EXPECT_EQ(m.alphaFix, 0);
    EXPECT_EQ(m.alphaBlend, 0);
    Stadium_ReadMaterial(nullptr, "stand", &m);
    EXPECT_EQ(m.alphaVal, 128);
    uint32_t textColour = 0xFFFFFF00u, background = 0xFF404040u;
    Stadium_ReadScoreboardColours(&ini, &textColour, &background);
    EXPECT_EQ(textColour, 0xFF0AFF00u);
    EXPECT_EQ(background, 0xFF404040u); // 300 is out of range and ignored
    INIFile_Free(&ini);
}

// Textures named for a cut-out get those palette entries cleared to
// transparent black (the name compared on eight characters, any case);
// entries past 0 must be reached too, since the palettes hold 256 colours.
TEST_F(StadiumTest, NamedTexturesLoseTheirPaletteCutOuts)
{
    // Sixteen opaque colours, one a column, so every entry below 16 is used.
    std::vector<uint32_t> argb(16 * 4);
    for (uint32_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | ((i % 16) * 16 + 8) << 16 | 0x4080u;
    const std::vector<uint8_t> dds = DdsWriter_Write(41, 16, 4, argb.data(), 1, 1);
    const std::string texture(dds.begin(), dds.end());
    std::vector<BigWriterEntry> entries;
    for (uint32_t i = 0; i < BigFile_MemGetCount(stadiumPack.data(), (uint32_t)stadiumPack.size()); ++i) {
        const char *name = BigFile_MemGetName(stadiumPack.data(), (uint32_t)stadiumPack.size(), (int)i);
        const char *data = (const char *)BigFile_MemGetData(stadiumPack.data(), (uint32_t)stadiumPack.size(), (int)i);
        entries.push_back({std::string(name, strnlen(name, 16)),
                           std::string(data, BigFile_MemGetSize(stadiumPack.data(), (uint32_t)stadiumPack.size(), (int)i))});
    }
    struct Case {
        const char *name;
        std::vector<int> cleared;
    };
    const Case cases[] = {{"G05_METLx", {10, 11}}, {"g05_mw", {13, 14, 15}}, {"g07_lmp1", {0}},
                          {"g07_lit1", {9, 10, 11}}, {"plain", {}}};
    for (const Case &c : cases) entries.push_back({std::string(c.name) + ".dds", texture});
    const std::vector<uint8_t> pack = BigWriter_Build(entries, 16);
    ASSERT_EQ(Load(-1, &pack), STADIUM_OK);
    for (const Case &c : cases) {
        TextureRecord *t = Texture_Find(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        const uint32_t *colours = Palette_GetColours(Texture_GetPalette(t));
        ASSERT_NE(colours, nullptr) << c.name;
        for (int e = 0; e < 16; ++e) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), e) != c.cleared.end();
            if (cleared) EXPECT_EQ(colours[e], 0u) << c.name << " entry " << e;
            else EXPECT_EQ(colours[e] >> 24, 0xFFu) << c.name << " entry " << e;
        }
    }
}

TEST_F(StadiumTest, PackWalkSkipsDummiesAndRefusesNonArchives)
{
    StadiumPackEntries e;
    ASSERT_EQ(Stadium_WalkPack(stadiumPack.data(), (uint32_t)stadiumPack.size(), &e), STADIUM_OK);
    EXPECT_NE(e.model, nullptr);
    EXPECT_NE(e.ini, nullptr);
    EXPECT_NE(e.shadow, nullptr);
    EXPECT_NE(e.mud, nullptr);
    EXPECT_GT(e.textureCount, 3);
    std::vector<BigWriterEntry> dummies = {{"dummy.dat", "xx"}, {"dummy.dat", "y"}, {"DUMMY.DAT", "z"}};
    std::vector<uint8_t> image = BigWriter_Build(dummies);
    ASSERT_EQ(Stadium_WalkPack(image.data(), (uint32_t)image.size(), &e), STADIUM_OK);
    EXPECT_EQ(e.model, nullptr);
    EXPECT_EQ(e.ini, nullptr);
    // An entry pointing past the image: the pack is damaged, none of it is
    // taken.
    std::vector<uint8_t> broken = stadiumPack;
    BigWriter_Put32(broken, 36 + 24 * 2 + 20, 0x7FFFFFF0u);
    ASSERT_EQ(Stadium_WalkPack(broken.data(), (uint32_t)broken.size(), &e), STADIUM_BAD_PACK);
    EXPECT_EQ(e.ini, nullptr);
    EXPECT_EQ(Stadium_WalkPack(stadiumPack.data(), 20, &e), STADIUM_BAD_PACK);
    EXPECT_EQ(Stadium_WalkPack(nullptr, 0, &e), STADIUM_BAD_PACK);
}

TEST_F(StadiumTest, LoadSortsTheChainIntoGroupsAndHandsOverCollision)
{
    WriteWorld();
    ASSERT_EQ(Load(-1), STADIUM_OK);
    // Opaque group: four stands, the hidden part and the twenty boards.
    EXPECT_EQ(Stadium_GetGroupCount(2), 5 + 20);
    EXPECT_EQ(Stadium_GetGroupCount(1), 1); // the roof
    EXPECT_EQ(Stadium_GetGroupCount(0), 1); // the backdrop ring
    EXPECT_EQ(Stadium_GetBoardCount(), 20);
    EXPECT_EQ(FModel_GetFlags(Stadium_GetGroupModel(2, 5)) & STADIUM_KIND_MASK, 1u); // boards after the parts
    // Special surfaces reordered 19, 20, 18.
    ASSERT_EQ(Stadium_GetSpecialSurfaceCount(), 3);
    const uint32_t kinds[3] = {19, 20, 18};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FModel_GetFlags(Stadium_GetSpecialSurface(i)) & 63, kinds[i]);
    // Net parts by end: the end at negative x is end 0.
    for (int part = 0; part < 4; ++part) {
        ASSERT_NE(Stadium_GetNetPart(0, part), nullptr);
        ASSERT_NE(Stadium_GetNetPart(1, part), nullptr);
        Vector4 lo, hi;
        FModel_GetBounds(Stadium_GetNetPart(0, part), &lo, &hi);
        EXPECT_LT(lo.x, 0.0f);
    }
    EXPECT_EQ(Stadium_GetNetPart(2, 0), nullptr);
    EXPECT_NE(Stadium_GetMudTexture(), nullptr);
    // The stadium collision gets the generated boxes and the outer box.
    ASSERT_EQ(Stadium_GetCollisionModelCount(), 4);
    EXPECT_NE(Stadium_GetOuterModel(), nullptr);
    EXPECT_GT(Stadium_GetCollisionModel(0)->maximum.x, 50.0f);
    StadiumShadowMap shadow;
    ASSERT_EQ(Stadium_GetShadow(&shadow), 1);
    EXPECT_EQ(shadow.width, 32u);
    EXPECT_NE(shadow.texels, nullptr);
    EXPECT_LT(shadow.minimum.x, shadow.maximum.x);
    // The INI's scoreboard colours.
    EXPECT_EQ(Stadium_GetTextColour(), 0xFFFFDC28u);
    EXPECT_EQ(Stadium_GetBackgroundColour(), 0xFF101820u);
    Stadium_Unload();
    EXPECT_EQ(Stadium_GetCollisionModelCount(), 0);
    EXPECT_EQ(Stadium_GetShadow(&shadow), 0);
}

// Each collision box carries its first mesh: the positions inside its bounds
// and the strip of its wall's two triangles.
TEST_F(StadiumTest, CollisionBoxesCarryTheirMeshesVerticesAndStrip)
{
    WriteWorld();
    ASSERT_EQ(Load(-1), STADIUM_OK);
    ASSERT_EQ(Stadium_GetCollisionModelCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const StadiumCollisionModel *m = Stadium_GetCollisionModel(i);
        ASSERT_NE(m->vertices, nullptr) << i;
        ASSERT_NE(m->strip, nullptr) << i;
        EXPECT_EQ(m->vertexCount, 4) << i;
        for (int v = 0; v < m->vertexCount; ++v) {
            const Vector4 &p = m->vertices[v];
            EXPECT_TRUE(p.x >= m->minimum.x && p.x <= m->maximum.x && p.y >= m->minimum.y && p.y <= m->maximum.y &&
                        p.z >= m->minimum.z && p.z <= m->maximum.z)
                << i << "/" << v;
        }
        int triangles = 0;
        for (int k = 2; k < m->stripCount; ++k) {
            const uint16_t a = m->strip[k - 2], b = m->strip[k - 1], c = m->strip[k];
            ASSERT_LT(std::max({a, b, c}), m->vertexCount);
            triangles += a != b && b != c && a != c;
        }
        EXPECT_EQ(triangles, 2) << i;
    }
}

// The ball against the generated stadium's boards: a ball driven through the
// board wall along the +z touchline between two frames comes back off it at
// three tenths of its speed; one lofted over it goes on.
TEST_F(StadiumTest, TheBallReboundsOffTheGeneratedBoards)
{
    WriteWorld();
    ASSERT_EQ(Load(-1), STADIUM_OK);
    // The ball's physics needs the math library beside the running engine.
    MathFunctionsParams math;
    MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
    MathFunctions_Init(&math);
    Tweak_ResetValues();
    FrameTiming_Init();
    Ball_ComputePhysicsConstants();
    *Replay_GetBallContactRecord() = ReplayBallContact{};
    StadiumCollision_Init();
    const StadiumCollisionModel *row = nullptr;
    for (int i = 0; i < Stadium_GetCollisionModelCount(); ++i)
        if (Stadium_GetCollisionModel(i)->minimum.z > 30.0f) row = Stadium_GetCollisionModel(i);
    ASSERT_NE(row, nullptr);
    const float face = row->minimum.z;
    auto moving = [](float y, float z0, float z1) {
        BallState b{};
        const Vector4 from{10.0f, y, z0, 1.0f};
        Ball_Reset(&b, &from);
        b.atRest = 0;
        b.onGround = 0;
        b.referencePosition = from;
        b.position = Vector4{10.0f, y, z1, 1.0f};
        b.velocity = Vector4{0.0f, 0.0f, z1 - z0, 0.0f};
        return b;
    };
    BallState low = moving(0.5f, face - 0.8f, face + 0.7f);
    StadiumCollision_Test(&low);
    EXPECT_TRUE(StadiumCollision_WasHit());
    EXPECT_LT(low.position.z, face);
    EXPECT_NEAR(low.velocity.z, -0.3f * 1.5f, 1e-3f);
    BallState high = moving(2.5f, face - 0.8f, face + 0.7f);
    StadiumCollision_Test(&high);
    EXPECT_FALSE(StadiumCollision_WasHit());
    EXPECT_FLOAT_EQ(high.position.z, face + 0.7f);
}

TEST_F(StadiumTest, UnloadReleasesEverythingLoadTook)
{
    WriteWorld();
    const uint32_t textures = Texture_GetPoolStats()->usedCount, materials = Material_GetUsedCount();
    const HeapStats before = *Heap_GetStats(0, 1);
    CRand_Seed(7);
    ASSERT_EQ(Load(6), STADIUM_OK);
    EXPECT_GT(Texture_GetPoolStats()->usedCount, textures);
    EXPECT_GE(Material_GetUsedCount(), materials + 20); // one per board
    Stadium_Cull(1);
    for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
    Stadium_Unload();
    EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures);
    EXPECT_EQ(Material_GetUsedCount(), materials);
    EXPECT_EQ(Heap_GetStats(0, 1)->bytesInUse, before.bytesInUse);
}

TEST_F(StadiumTest, BoardsShowTheirSetsTextures)
{
    WriteWorld();
    CRand_Seed(1234);
    ASSERT_EQ(Load(6), STADIUM_OK);
    EXPECT_GT(Stadium_GetAdTextureCount(), 0);
    EXPECT_LE(Stadium_GetAdTextureCount(), STADIUM_MAX_AD_TEXTURES);
    EXPECT_EQ(Stadium_GetOverrideCount(), 20);
    for (int b = 0; b < Stadium_GetBoardCount(); ++b) EXPECT_NE(Stadium_GetBoardAdTexture(b), nullptr) << b;
    // Slots 0 and 1 of set 6 are positions 0 and 1, which take entry 0
    // while fewer than 66 percent have: the first board shows "ad00".
    char name[64];
    ASSERT_EQ(Texture_GetName(Stadium_GetBoardAdTexture(0), name), 1);
    EXPECT_STREQ(name, "ad00");
}

TEST_F(StadiumTest, EmptyOrSingleAdArchiveStaysBounded)
{
    WriteWorld({{"environ/stadia/ad.big", BigWriter_Build({})}});
    ASSERT_EQ(Load(2), STADIUM_OK);
    EXPECT_EQ(Stadium_GetAdTextureCount(), 0);
    EXPECT_EQ(Stadium_GetOverrideCount(), 0);
    Stadium_Unload();
    ASSERT_EQ(std::remove(data.File("environ/stadia/ad.big").c_str()), 0);
    ASSERT_EQ(Load(2), STADIUM_OK);
    EXPECT_EQ(Stadium_GetOverrideCount(), 0);
    Stadium_Unload();
    // Ten positions, one name: every position reuses it and the pick ends.
    WriteWorld({{"environ/stadia/ad.big", EnvironGen_AdArchive(1)}});
    ASSERT_EQ(Load(5), STADIUM_OK);
    EXPECT_EQ(Stadium_GetAdTextureCount(), 1);
    EXPECT_EQ(Stadium_GetOverrideCount(), 20);
}

TEST_F(StadiumTest, MoreThanEightSpecialSurfacesAreRefused)
{
    WriteWorld();
    // A pack whose chain is twelve mud patches.
    BlobWriter w;
    std::vector<uint32_t> at;
    for (int i = 0; i < 12; ++i) at.push_back(w.Alloc(80));
    for (int i = 0; i < 12; ++i) {
        const uint32_t mesh = ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0), "mud", 8);
        w.PutF32(at[i] + 28, 1);
        w.PutF32(at[i] + 44, 1);
        if (i < 11) w.Pointer(at[i] + 12, at[i + 1]);
        w.Pointer(at[i] + 48, mesh);
        w.Put32(at[i] + 52, 18);
    }
    const std::vector<uint8_t> blob = w.Finish();
    const std::vector<uint8_t> pack = BigWriter_Build({{"m.blb", std::string(blob.begin(), blob.end())}});
    ASSERT_EQ(Load(-1, &pack), STADIUM_OK);
    EXPECT_EQ(Stadium_GetSpecialSurfaceCount(), STADIUM_MAX_SPECIAL_SURFACES);
}

TEST_F(StadiumTest, BrokenModelIsRefusedAndNothingIsDrawn)
{
    WriteWorld();
    std::vector<uint8_t> junk(64, 0xAB);
    const std::vector<uint8_t> pack = BigWriter_Build({{"m.blb", std::string(junk.begin(), junk.end())}});
    EXPECT_EQ(Load(-1, &pack), STADIUM_BAD_MODEL);
    Clear();
    Stadium_Cull(1);
    for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
    Stadium_RenderSpecialSurfaces();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
    EXPECT_EQ(Stadium_GetCollisionModelCount(), 0);
    // No pack at all.
    Stadium_Unload();
    Stadium_FreeViews();
    Stadium_Reset(nullptr);
    EXPECT_EQ(Stadium_Load(0), STADIUM_NO_SOURCE);
}

TEST_F(StadiumTest, CullHidesPlayOnlyPartsAndSortsFarthestFirst)
{
    WriteWorld();
    ASSERT_EQ(Load(-1), STADIUM_OK);
    CameraRecord *camera = Camera_GetCurrent();
    ASSERT_NE(camera, nullptr);
    // High above the centre spot, looking down: everything is in view.
    Vector4 pos{0, 300, 0.1f, 1}, dir{0, -1, 0, 0}, up{0, 0, 1, 0};
    Camera_SetView(camera, &pos, &dir, &up);
    Camera_Select(camera);
    Stadium_Cull(0);
    int hidden = -1;
    for (int i = 0; i < Stadium_GetGroupCount(2); ++i)
        if (FModel_GetFlags(Stadium_GetGroupModel(2, i)) & STADIUM_FLAG_HIDDEN_IN_PLAY) hidden = i;
    ASSERT_GE(hidden, 0);
    EXPECT_EQ(Stadium_IsGroupModelVisible(2, hidden), 0);
    Stadium_Cull(1);
    EXPECT_EQ(Stadium_IsGroupModelVisible(2, hidden), 1);
    // Looking away from the pitch hides it all.
    Vector4 away{0, 1, 0, 0}, awayUp{0, 0, 1, 0};
    Camera_SetView(camera, &pos, &away, &awayUp);
    Camera_Select(camera);
    Stadium_Cull(1);
    EXPECT_EQ(Stadium_IsGroupModelVisible(2, 0), 0);
    Clear();
    Stadium_RenderGroup(2);
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

TEST_F(StadiumTest, ScoreboardTextsFollowTheScore)
{
    WriteWorld();
    ASSERT_EQ(Load(-1), STADIUM_OK);
    EXPECT_STREQ(Stadium_GetScoreText(0), "Turfwise Soccer ");
    TeamStats_Reset();
    TeamStats_SetPreviousLegGoals(0, 1);
    TeamStats_SetPreviousLegGoals(1, 2);
    TeamStats_AddGoal(0, 0, 0, 0);
    TeamStats_AddGoal(0, 0, 0, 0);
    TeamStats_AddGoal(1, 0, 0, 0);
    ASSERT_EQ(TeamStats_GetGoals(0), 2);
    Stadium_Update();
    // No club names are loaded here: they print empty.
    EXPECT_STREQ(Stadium_GetScoreText(1), " 2 : 1         ");
    EXPECT_STREQ(Stadium_GetScoreText(0), "\n\n\n2 - 1\n");
    EXPECT_STREQ(Stadium_GetScoreText(2), "00:00");
    // A second leg shows the aggregate once the score changes.
    Stadium_SetAggregate(1);
    TeamStats_AddGoal(1, 0, 0, 0);
    Stadium_Update();
    EXPECT_STREQ(Stadium_GetScoreText(1), " 2 (3) : 2 (4)         ");
    EXPECT_STREQ(Stadium_GetScoreText(0), "\n\n\n2 (3) - 2 (4)\n");
    TeamStats_Reset();
}

// The score font the build makes, and a camera that sees the whole stadium.
class ScoreboardTest : public StadiumTest {
protected:
    void SetUp() override
    {
        StadiumTest::SetUp();
        FontParams fp;
        Font_GetDefaults(&fp);
        ASSERT_EQ(Font_Init(&fp), 0);
        const std::string font = TestReadFile(TestPaths_BuildFile("bin/data/environ/stadia/scorebrd.big"));
        ASSERT_FALSE(font.empty()) << "the build makes environ/stadia/scorebrd.big";
        WriteWorld({{"environ/stadia/scorebrd.big", std::vector<uint8_t>(font.begin(), font.end())}});
        ASSERT_NE(RenderTarget_Create(), nullptr);
        CameraRecord *camera = Camera_GetCurrent();
        Vector4 pos{0, 400, 0.1f, 1}, dir{0, -1, 0, 0}, up{0, 0, 1, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
    }
    void TearDown() override
    {
        Stadium_Unload();
        RenderTarget_Release();
        StadiumTest::TearDown();
    }
};

TEST_F(ScoreboardTest, EachScreenKindFillsTheTargetOncePerFrame)
{
    ASSERT_EQ(Load(-1), STADIUM_OK);
    Stadium_Cull(1);
    ASSERT_EQ(Stadium_IsSpecialSurfaceVisible(0), 1);
    ASSERT_EQ(Stadium_IsSpecialSurfaceVisible(1), 1);
    Clear();
    Stadium_RenderSpecialSurfaces();
    EXPECT_EQ(Stadium_GetScoreboardRenderCount(), 2); // the static and the scrolling screen
    EXPECT_GT(Count("Clear"), 0);
    Stadium_RenderSpecialSurfaces();
    EXPECT_EQ(Stadium_GetScoreboardRenderCount(), 4);
    // With play-only parts hidden the screens stay undrawn when they are marked so;
    // these are not, so they still show.
    Stadium_Cull(0);
    Stadium_RenderSpecialSurfaces();
    EXPECT_EQ(Stadium_GetScoreboardRenderCount(), 6);
}

TEST_F(ScoreboardTest, TwoScrollingScreensShareOneFill)
{
    BlobWriter w;
    const uint32_t at[3] = {w.Alloc(80), w.Alloc(80), w.Alloc(80)};
    const uint32_t kinds[3] = {20, 20, 20 | STADIUM_FLAG_HIDDEN_IN_PLAY};
    for (int i = 0; i < 3; ++i) {
        const uint32_t mesh = ModelWriter_BlobMesh(w, ModelWriter_Pitch(2, 2, 0), "score", 8);
        // A 2 m cube round the centre spot.
        for (uint32_t k = 0; k < 3; ++k) w.PutF32(at[i] + 16 + 4 * k, -1), w.PutF32(at[i] + 32 + 4 * k, 1);
        w.PutF32(at[i] + 28, 1), w.PutF32(at[i] + 44, 1);
        if (i < 2) w.Pointer(at[i] + 12, at[i + 1]);
        w.Pointer(at[i] + 48, mesh);
        w.Put32(at[i] + 52, kinds[i]);
    }
    const std::vector<uint8_t> blob = w.Finish();
    const std::vector<uint8_t> pack = BigWriter_Build({{"m.blb", std::string(blob.begin(), blob.end())}});
    ASSERT_EQ(Load(-1, &pack), STADIUM_OK);
    Stadium_Cull(0);
    ASSERT_EQ(Stadium_GetSpecialSurfaceCount(), 3);
    EXPECT_EQ(Stadium_IsSpecialSurfaceVisible(0), 1);
    EXPECT_EQ(Stadium_IsSpecialSurfaceVisible(2), 0); // hidden during play
    Stadium_RenderSpecialSurfaces();
    EXPECT_EQ(Stadium_GetScoreboardRenderCount(), 1);
}

} // namespace

// A damaged pack leaves the whole stadium out: whatever the load took
// before it met the damage (textures of a good pack, the model's meshes) is
// given back by the load itself, and nothing of it is drawn or collided with.
TEST_F(StadiumTest, DamagedPackLeavesTheStadiumOutAndGivesEverythingBack)
{
    WriteWorld();
    StadiumPackEntries e;
    ASSERT_EQ(Stadium_WalkPack(stadiumPack.data(), (uint32_t)stadiumPack.size(), &e), 0);
    ASSERT_NE(e.model, nullptr);
    ASSERT_GT(e.textureCount, 0); // textures are read before the model
    const size_t modelAt = (size_t)(e.model - stadiumPack.data());
    std::vector<uint8_t> badModel = stadiumPack;
    // Keep the blob's first words, scramble its pointers and counts.
    for (size_t i = modelAt + 16; i < modelAt + e.modelSize; i += 7) badModel[i] ^= 0x5A;
    std::vector<uint8_t> cut(stadiumPack.begin(), stadiumPack.begin() + (ptrdiff_t)(stadiumPack.size() / 2));

    const struct {
        const char *what;
        const std::vector<uint8_t> *resident, *setup;
        int result;
    } cases[] = {
        {"model damaged", &badModel, nullptr, STADIUM_BAD_MODEL},
        {"pack cut short", &cut, nullptr, STADIUM_BAD_PACK},
        {"good resident pack, damaged set-up pack", &stadiumPack, &badModel, STADIUM_BAD_MODEL},
    };
    for (const auto &c : cases) {
        const uint32_t textures = Texture_GetPoolStats()->usedCount, meshes = TSshape_GetPoolStats()->used;
        const uint32_t heap = Heap_GetStats(0, 1)->bytesInUse;
        StadiumParams p;
        memset(&p, 0, sizeof(p));
        p.boardSet = -1;
        Stadium_Reset(&p);
        Stadium_SetSources(c.resident->data(), (uint32_t)c.resident->size(), c.setup ? c.setup->data() : nullptr,
                           c.setup ? (uint32_t)c.setup->size() : 0);
        EXPECT_EQ(Stadium_Load(1), c.result) << c.what;
        EXPECT_FALSE(Stadium_IsLoaded()) << c.what;
        EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures) << c.what;
        EXPECT_EQ(TSshape_GetPoolStats()->used, meshes) << c.what;
        EXPECT_EQ(Heap_GetStats(0, 1)->bytesInUse, heap) << c.what;
        StadiumShadowMap shadow;
        EXPECT_FALSE(Stadium_GetShadow(&shadow)) << c.what;
        EXPECT_EQ(Stadium_GetMudTexture(), nullptr) << c.what;
        EXPECT_EQ(Stadium_GetCollisionModelCount(), 0) << c.what;
        Clear();
        Stadium_Cull(1);
        for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
        Stadium_RenderShadow();
        EXPECT_EQ(Count("DrawIndexedPrimitive"), 0) << c.what;
        Stadium_Unload(); // a second unload finds nothing left to give
        Stadium_FreeViews();
        EXPECT_EQ(Heap_GetStats(0, 1)->bytesInUse <= heap, true) << c.what;
    }
}

// A pack texture whose name another owner already holds is left to that
// owner, whether the entry is named like the texture or with an extension
// the texture's name drops; the unload then leaves it alive.
TEST_F(StadiumTest, TexturesOfTakenNamesStayWithTheirOwner)
{
    uint32_t px[16];
    for (uint32_t &p : px) p = 0xFF808080u;
    const std::vector<uint8_t> dds = DdsWriter_Write(21, 4, 4, px, 1, 1);
    const std::string image(dds.begin(), dds.end());
    TextureRecord *owned = Texture_Load(dds.data(), (uint32_t)dds.size(), "grass", 0, 0, 0);
    ASSERT_NE(owned, nullptr);
    for (const char *entry : {"grass", "grass.dat", "GRASS.dds"}) {
        // Entries 3 and 4 are the shadow and mud textures, 5 on are further ones.
        for (int at = 3; at <= 5; at++) {
            std::vector<BigWriterEntry> entries = {
                {"m.blb", ""}, {"dummy.dat", "0"}, {"s.ini", "[default]\n"}, {"shadow.dds", ""}, {"mud.dds", ""}};
            if (at < 5) entries[(size_t)at] = {entry, image};
            else entries.push_back({entry, image});
            const std::vector<uint8_t> pack = BigWriter_Build(entries);
            const uint32_t textures = Texture_GetPoolStats()->usedCount;
            Load(-1, &pack);
            Stadium_Unload();
            EXPECT_EQ(Texture_Find("grass"), owned) << entry << " at " << at;
            EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures) << entry << " at " << at;
        }
    }
    Texture_Destroy(owned);
}
