/*
 * Feeds small text light lists to the match lighting and reads back lights, colours, fog and
 * shadow values. Static lights go into a list that LightingSetup_ComputeLight sums at a vertex;
 * lights marked REALTIME become one ambient and up to three directionals, which
 * LightingSetup_ApplyFrame makes active. The state is global, so Startup must come before Init,
 * and tests that load several lists call Clear or DeInit between them. Floodlight and rain answers
 * come from the match record, apart from the values given to Init, so some shadow tests set both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Core/file/INIFile.h"
#include "Core/scene/Light.h"
#include "game/data/MatchInfo.h"
#include "game/world/fx/FxManager.h"
#include "game/world/environment/LightingSetup.h"
#include "tests/support/TestEngine.h"

namespace {

class LightingSetupTest : public ::testing::Test {
protected:
    std::string text; // the light list must outlive the init

    void SetUp() override
    {
        TestEngine_Start();
        INIFile_Init(nullptr);
        // Room for 8 static lights and 4 registrations; the limit tests below count on exactly
        // these numbers.
        LightingSetupParams p = {8, 4};
        ASSERT_EQ(LightingSetup_Startup(&p), 0);
    }
    void TearDown() override
    {
        // Runs in full even for tests that never called Load or made a match record, so these
        // calls must cope with nothing to release.
        LightingSetup_DeInit();
        LightingSetup_Shutdown();
        FxManager_DeInit();
        MatchInfo_Free();
        TestEngine_Stop();
    }

    // The init values are stadium, weather, time of day and a flag that lets the list's own [FOG]
    // section replace the fog row.
    void Load(const std::string &list, LightingSetupInit init = {0, 0, 0, 0})
    {
        // SetSource takes a raw pointer, and callers may pass a temporary string, so the list is
        // copied before its address is handed over.
        text = list;
        LightingSetup_SetSource(text.data(), (uint32_t)text.size());
        ASSERT_EQ(LightingSetup_Init(&init), 0);
    }

    // Real-time lights are not in the static list, so they never count here.
    int StaticOfKind(int kind)
    {
        int n = 0;
        for (int i = 0; i < LightingSetup_GetStaticCount(); i++)
            if (LightingSetup_GetStatic(i)->kind == kind) n++;
        return n;
    }

    // Floodlights and rain come from the effect settings of the match record.
    void SetEffectConditions(int stadium, int weather, int timeOfDay)
    {
        // The order matters: the venue must be in the record before FxManager_ResetForMatch takes
        // its settings from it.
        MatchInfo_Create();
        MatchInfo_SetVenue(stadium, weather, timeOfDay);
        FxManager_ResetForMatch();
    }
};

// Sections are read from [0] upwards until a number is missing or a section has no TYPE. In the
// first row [3] is never reached, as [2] is absent, which leaves 2 ambients. An unknown type such
// as LAMP uses up its number but does not end the reading.
TEST_F(LightingSetupTest, ListReadingStopsAtTheFirstGapAndSkipsUnknownTypes)
{
    struct Case {
        const char *name;
        const char *list;
        int ambients;
        int directionals;
    } cases[] = {
        {"gap after 1", "[0]\nTYPE=AMBIENT\n[1]\nTYPE=AMBIENT\n[3]\nTYPE=AMBIENT\n", 2, 0},
        {"lower case", "[0]\nTYPE=directional\nDIRECTION=0,-1,0\n[1]\nTYPE=Ambient\n", 1, 1},
        {"unknown type skipped", "[0]\nTYPE=LAMP\n[1]\nTYPE=AMBIENT\n", 1, 0},
        {"section without TYPE ends", "[0]\nCOLOUR_R=10\n[1]\nTYPE=AMBIENT\n", 0, 0},
        {"empty list", "", 0, 0},
    };
    for (const Case &c : cases) {
        LightingSetup_Clear();
        Load(c.list);
        EXPECT_EQ(StaticOfKind(LIGHTING_AMBIENT), c.ambients) << c.name;
        EXPECT_EQ(StaticOfKind(LIGHTING_DIRECTIONAL), c.directionals) << c.name;
        EXPECT_EQ(LightingSetup_DeInit(), 0) << c.name;
    }
}

TEST_F(LightingSetupTest, MissingKeysAndMissingCommasReadAsZero)
{
    // "1.5,2" has no second comma, so z reads 0; "4" has none at all, so y and z do. With no
    // colour keys the result is opaque black, 0xFF000000.
    Load("[0]\nTYPE=POINT\nPOSITION=1.5,2\nRANGE=3\n"
         "[1]\nTYPE=DIRECTIONAL\n"
         "[2]\nTYPE=SIMPLESPOT\nPOSITION=4\nDIRECTION=0,-3,0\nSPREAD=0.5\n");
    const LightingLight *point = LightingSetup_GetStatic(0);
    ASSERT_EQ(point->kind, LIGHTING_POINT);
    EXPECT_FLOAT_EQ(point->position.x, 1.5f);
    EXPECT_FLOAT_EQ(point->position.y, 2.0f);
    EXPECT_FLOAT_EQ(point->position.z, 0.0f);
    EXPECT_FLOAT_EQ(point->range, 3.0f);
    EXPECT_EQ(point->colour, 0xFF000000u);
    EXPECT_FLOAT_EQ(point->magnitude, 0.0f);

    // No direction: the zero vector stays zero when normalised, not NaN.
    const LightingLight *dir = LightingSetup_GetStatic(1);
    ASSERT_EQ(dir->kind, LIGHTING_DIRECTIONAL);
    EXPECT_EQ(dir->direction.x, 0.0f);
    EXPECT_EQ(dir->direction.y, 0.0f);
    EXPECT_EQ(dir->direction.z, 0.0f);

    const LightingLight *spot = LightingSetup_GetStatic(2);
    ASSERT_EQ(spot->kind, LIGHTING_SPOT);
    EXPECT_FLOAT_EQ(spot->position.x, 4.0f);
    EXPECT_FLOAT_EQ(spot->position.y, 0.0f);
    EXPECT_FLOAT_EQ(spot->direction.y, -1.0f); // normalised when stored
    EXPECT_FLOAT_EQ(spot->range, 0.0f);
}

// The limits are one ambient, three directionals and no point or spot. Lights 1, 5, 6 and 7 are
// refused outright and do not fall back to the static list, so the one static ambient is light 8.
TEST_F(LightingSetupTest, RealTimeLightsBeyondTheirLimitsAreRefusedAndTheRestStillRead)
{
    Load("[0]\nTYPE=AMBIENT\nREALTIME=1\nCOLOUR_R=10\nMAGNITUDE=1\n"
         "[1]\nTYPE=AMBIENT\nREALTIME=1\nCOLOUR_R=99\nMAGNITUDE=1\n"
         "[2]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\n"
         "[3]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\n"
         "[4]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\n"
         "[5]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\n"
         "[6]\nTYPE=POINT\nREALTIME=1\nRANGE=5\n"
         "[7]\nTYPE=SIMPLESPOT\nREALTIME=1\nRANGE=5\nSPREAD=1\n"
         "[8]\nTYPE=AMBIENT\n");
    float magnitude = 0;
    // Red is 10 (0x0A) from light 0; had light 1 replaced it, red would be 99 (0x63).
    EXPECT_EQ(LightingSetup_GetAmbient(&magnitude), 0xFF0A0000u); // the first one stays
    EXPECT_EQ(LightingSetup_GetDirectionalCount(), 3);
    EXPECT_EQ(StaticOfKind(LIGHTING_POINT) + StaticOfKind(LIGHTING_SPOT), 0);
    EXPECT_EQ(StaticOfKind(LIGHTING_AMBIENT), 1); // light 8 after the refusals

    // The static list holds 8: the ninth is refused.
    LightingSetup_Clear();
    for (int i = 0; i < 8; i++) EXPECT_EQ(LightingSetup_AddAmbient(0xFF010101u, 1.0f, 0), 1);
    EXPECT_EQ(LightingSetup_AddAmbient(0xFF010101u, 1.0f, 0), 0);
}

// Channels are rounded, then cut to eight bits with no clamp: 256 is 0x100 and gives 0, 300 is
// 0x12C and gives 0x2C, or 44.
TEST_F(LightingSetupTest, ColoursRoundToTheNearestAndKeepTheirLowByte)
{
    struct Case {
        const char *value;
        uint32_t channel;
    } cases[] = {{"199.5", 200}, {"199.4", 199}, {"255", 255}, {"256", 0}, {"300", 44}, {"0", 0}};
    for (const Case &c : cases) {
        LightingSetup_Clear();
        Load(std::string("[0]\nTYPE=AMBIENT\nCOLOUR_R=") + c.value + "\nCOLOUR_G=1\nCOLOUR_B=2\nMAGNITUDE=1\n");
        EXPECT_EQ(LightingSetup_GetStatic(0)->colour, 0xFF000102u | c.channel << 16) << c.value;
        LightingSetup_DeInit();
    }
}

TEST_F(LightingSetupTest, BaseColourIsColourTimesMagnitudeKeptToEightBits)
{
    Load("[0]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\nCOLOUR_R=200\nCOLOUR_G=100\nCOLOUR_B=10\n"
         "MAGNITUDE=1.5\n");
    // 300 -> 44, 150, 15.
    EXPECT_EQ(LightingSetup_GetDirectionalBaseColour(0), 0xFF2C960Fu);
    ASSERT_NE(LightingSetup_GetDirectional(0), nullptr);
    EXPECT_EQ(Light_GetColour(LightingSetup_GetDirectional(0)), 0xFF2C960Fu);

    // The sun at half intensity: (base x 128) / 256.
    LightingSetup_SetSunIntensity(nullptr, 0.5f);
    // Per channel the division drops the fraction: 44 gives 22 (0x16), 150 gives 75 (0x4B) and 15
    // gives 7.
    EXPECT_EQ(Light_GetColour(LightingSetup_GetDirectional(0)), 0xFF164B07u);
    // Scaling starts from the kept base colour, not from the light's current one. Blue returns to
    // 15, which doubling the halved 7 could not give.
    LightingSetup_SetSunIntensity(nullptr, 1.0f);
    EXPECT_EQ(Light_GetColour(LightingSetup_GetDirectional(0)), 0xFF2C960Fu);

    LightingSetup_Clear();
    // After Clear a missing directional reads as opaque black, while the ambient goes back to a
    // default grey at magnitude 1.
    EXPECT_EQ(LightingSetup_GetDirectionalBaseColour(0), 0xFF000000u);
    EXPECT_EQ(LightingSetup_GetDirectionalCount(), 0);
    float magnitude = 0;
    EXPECT_EQ(LightingSetup_GetAmbient(&magnitude), 0xFFC0C0C0u);
    EXPECT_FLOAT_EQ(magnitude, 1.0f);
}

// Both lights have the same DIRECTION, so the different x shows the sign change applies to index 0
// alone. Real-time directions are also not normalised: (1,-1,0) keeps its length.
TEST_F(LightingSetupTest, OnlyTheFirstSunHasItsXNegated)
{
    Load("[0]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=1,-1,0\n"
         "[1]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=1,-1,0\n");
    Vector4 sun{};
    ASSERT_EQ(LightingSetup_GetSunDirection(&sun), 1);
    EXPECT_FLOAT_EQ(sun.x, -1.0f);
    EXPECT_FLOAT_EQ(sun.y, -1.0f);
    Vector4 second{};
    Light_GetDirection(LightingSetup_GetDirectional(1), &second);
    EXPECT_FLOAT_EQ(second.x, 1.0f);
    EXPECT_FLOAT_EQ(second.y, -1.0f);

    // The shadow sources follow the stored sun; source 1 flattens x and z.
    LightingSetup_BuildShadowMatrices();
    Vector4 source{};
    LightingSetup_GetShadowSource(&source); // weather index 0 while no effect settings
    EXPECT_FLOAT_EQ(source.x, -1000000.0f);
    EXPECT_FLOAT_EQ(source.y, -1000000.0f);
    // Only the weather changes here, with no new call to BuildShadowMatrices, so the index picks
    // between sources already built. Source 1 scales x by 100000 where source 0 uses 1000000; y is
    // the same in both.
    SetEffectConditions(0, 1, 0);
    ASSERT_EQ(LightingSetup_GetWeatherIndex(), 1);
    LightingSetup_GetShadowSource(&source);
    EXPECT_FLOAT_EQ(source.x, -100000.0f);
    EXPECT_FLOAT_EQ(source.y, -1000000.0f);
}

TEST_F(LightingSetupTest, FogRowsByConditions)
{
    // By day the weather sets the far distance: 550, 450, 400. At time of day 1, stadium 3 gets
    // the dark row in weather 0 and 2, but stadium 19 in weather 2 gets the first row. Weather 7
    // has no row of its own and also gets the first.
    struct Case {
        LightingSetupInit init;
        uint32_t colour;
        float nearDistance, farDistance;
    } cases[] = {
        {{0, 0, 0, 0}, 0xFFA9A89Du, 5, 550},  {{0, 1, 0, 0}, 0xFFA2A6A9u, 5, 450},
        {{0, 2, 0, 0}, 0xFFB4B5BAu, 5, 400},  {{3, 0, 1, 0}, 0xFF262625u, 5, 300},
        {{3, 2, 1, 0}, 0xFF262625u, 5, 300},  {{19, 2, 1, 0}, 0xFFA9A89Du, 5, 550},
        {{19, 0, 1, 0}, 0xFF262625u, 5, 300}, {{0, 7, 0, 0}, 0xFFA9A89Du, 5, 550},
    };
    for (const Case &c : cases) {
        Load("", c.init);
        float n = 0, f = 0;
        uint32_t colour = 0;
        LightingSetup_GetFog(&n, &f, &colour);
        EXPECT_EQ(colour, c.colour) << c.init.stadium << " " << c.init.weather << " " << c.init.timeOfDay;
        EXPECT_FLOAT_EQ(n, c.nearDistance);
        EXPECT_FLOAT_EQ(f, c.farDistance);
        LightingSetup_DeInit();
    }
    // The list's own fog, key by key over the defaults.
    Load("[FOG]\nCOLOUR_R=1\nCOLOUR_G=2.6\nFAR=99\n", {0, 2, 1, 1});
    float n = 0, f = 0;
    uint32_t colour = 0;
    LightingSetup_GetFog(&n, &f, &colour);
    // Red is 1 and green rounds 2.6 to 3. Blue and the near distance have no key and keep 0x9D and
    // 5 from the first row, although the weather here is 2.
    EXPECT_EQ(colour, 0xFF01039Du);
    EXPECT_FLOAT_EQ(n, 5.0f);
    EXPECT_FLOAT_EQ(f, 99.0f);
}

// The vertex is at the origin with its normal up. At 60 degrees the cosine 0.5 turns 200 into 100.
// A point light 4 away with range 8 also gives half, and half magnitude halves that to 50. A light
// exactly at the vertex has no direction and adds nothing.
TEST_F(LightingSetupTest, LightSumsPerKind)
{
    const Vector4 origin = {0, 0, 0, 1}, up = {0, 1, 0, 0};
    struct Case {
        const char *name;
        const char *list;
        uint32_t r, g, b;
    } cases[] = {
        {"ambient", "[0]\nTYPE=AMBIENT\nCOLOUR_R=100\nCOLOUR_G=50\nCOLOUR_B=25\nMAGNITUDE=2\n", 200, 100, 50},
        {"two ambients are not capped",
         "[0]\nTYPE=AMBIENT\nCOLOUR_R=200\nMAGNITUDE=1\n[1]\nTYPE=AMBIENT\nCOLOUR_R=200\nMAGNITUDE=1\n", 400, 0, 0},
        {"directional from above", "[0]\nTYPE=DIRECTIONAL\nDIRECTION=0,-2,0\nCOLOUR_R=200\nMAGNITUDE=1\n", 200, 0, 0},
        {"directional from below", "[0]\nTYPE=DIRECTIONAL\nDIRECTION=0,1,0\nCOLOUR_R=200\nMAGNITUDE=1\n", 0, 0, 0},
        {"directional at 60 degrees",
         "[0]\nTYPE=DIRECTIONAL\nDIRECTION=0.8660254,-0.5,0\nCOLOUR_R=200\nMAGNITUDE=1\n", 100, 0, 0},
        {"point halfway in range", "[0]\nTYPE=POINT\nPOSITION=0,4,0\nRANGE=8\nCOLOUR_R=200\nMAGNITUDE=1\n", 100, 0, 0},
        {"point at half magnitude", "[0]\nTYPE=POINT\nPOSITION=0,4,0\nRANGE=8\nCOLOUR_R=200\nMAGNITUDE=0.5\n", 50, 0,
         0},
        {"point without range", "[0]\nTYPE=POINT\nPOSITION=0,4,0\nRANGE=0.1\nCOLOUR_R=200\nMAGNITUDE=1\n", 0, 0, 0},
        {"point at the vertex", "[0]\nTYPE=POINT\nPOSITION=0,0,0\nRANGE=8\nCOLOUR_R=200\nMAGNITUDE=1\n", 0, 0, 0},
        {"spot straight down",
         "[0]\nTYPE=SIMPLESPOT\nPOSITION=0,10,0\nDIRECTION=0,-1,0\nRANGE=20\nSPREAD=0.5\nCOLOUR_R=200\nMAGNITUDE=1\n",
         100, 0, 0},
        {"spot out of range",
         "[0]\nTYPE=SIMPLESPOT\nPOSITION=0,10,0\nDIRECTION=0,-1,0\nRANGE=9\nSPREAD=0.5\nCOLOUR_R=200\nMAGNITUDE=1\n",
         0, 0, 0},
        {"spot without spread",
         "[0]\nTYPE=SIMPLESPOT\nPOSITION=0,10,0\nDIRECTION=0,-1,0\nRANGE=20\nSPREAD=0\nCOLOUR_R=200\nMAGNITUDE=1\n", 0,
         0, 0},
        {"spot without range at the vertex",
         "[0]\nTYPE=SIMPLESPOT\nPOSITION=0,0,0\nDIRECTION=0,-1,0\nRANGE=0\nSPREAD=1\nCOLOUR_R=200\nMAGNITUDE=1\n", 0, 0,
         0},
        {"real-time lights add nothing", "[0]\nTYPE=AMBIENT\nREALTIME=1\nCOLOUR_R=200\nMAGNITUDE=1\n", 0, 0, 0},
    };
    for (const Case &c : cases) {
        LightingSetup_Clear();
        Load(c.list);
        // Starting at 1 shows that the sums are overwritten: rows that expect 0 would fail if the
        // call added to them or returned early.
        uint32_t r = 1, g = 1, b = 1;
        LightingSetup_ComputeLight(&r, &g, &b, &origin, &up);
        EXPECT_EQ(r, c.r) << c.name;
        EXPECT_EQ(g, c.g) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
        LightingSetup_DeInit();
    }
}

TEST_F(LightingSetupTest, ShadowColoursByLightingAndStadium)
{
    // Day, fine weather: alpha (1 - b)^2 x 128, grey b x 128, b clamped to 0.25.
    Load("", {0, 0, 0, 0});
    EXPECT_EQ(LightingSetup_GetShadowColourFor(1.0f), 0x80000000u);
    // Here b is 1 minus the lighting, clamped to 0.25: 0.75 x 0.75 x 128 = 72 (0x48) and 0.25 x
    // 128 = 32 (0x20). At lighting 1, b is 0, which leaves alpha 128 and black.
    EXPECT_EQ(LightingSetup_GetShadowColourFor(0.0f), 0x48202020u);
    EXPECT_EQ(LightingSetup_GetShadowColourFor(0.9f), 0x670C0C0Cu); // b 0.1: 103.7, 12.8
    // With no shadow map the position reads as unshaded.
    Vector4 p = {0, 0, 0, 1};
    EXPECT_EQ(LightingSetup_GetShadowColour(&p), 0x80000000u);
    LightingSetup_DeInit();

    // Stadium 10: the 36 row whatever the lighting.
    Load("", {10, 0, 1, 0});
    // The same formula with 36 in place of 128: 0.5625 x 36 = 20.25, cut to 20 (0x14), and 0.25 x
    // 36 = 9.
    EXPECT_EQ(LightingSetup_GetShadowColourFor(0.0f), 0x14090909u);
    LightingSetup_DeInit();

    // Floodlit rows stand as they are.
    struct Case {
        // Weather 2 counts as floodlit even at time of day 0. The lighting of 0.3 has no effect on
        // these rows.
        int weather, timeOfDay;
        uint32_t colour;
    } cases[] = {{0, 1, 0x14141414u}, {1, 1, 0x24242424u}, {2, 0, 0x24242424u}};
    for (const Case &c : cases) {
        // The effect settings decide LightingSetup_IsFloodlit, while Load passes the same
        // conditions to Init; the two must agree for the row to make sense.
        SetEffectConditions(0, c.weather, c.timeOfDay);
        ASSERT_EQ(LightingSetup_IsFloodlit(), 1);
        Load("", {0, c.weather, c.timeOfDay, 0});
        EXPECT_EQ(LightingSetup_GetShadowColourFor(0.3f), c.colour) << c.weather;
        LightingSetup_DeInit();
        MatchInfo_Free();
    }
    // By day in light rain: the 36 row scaled.
    SetEffectConditions(0, 1, 0);
    ASSERT_EQ(LightingSetup_IsFloodlit(), 0);
    Load("", {0, 1, 0, 0});
    // Alpha 0x14 is 36 scaled by 0.5625, not the floodlit row 0x14141414, whose grey would be 0x14
    // too.
    EXPECT_EQ(LightingSetup_GetShadowColourFor(0.0f), 0x14090909u);
}

// A point slides along the light until y is 0, so x becomes x - y x dx / dy. In the first row that
// is 1 + 4 x 1 / 2 = 3, and z is 1 + 4 x 3 / 2 = 7. With dy held at -0.01, height 1 moves x by
// 100.
TEST_F(LightingSetupTest, ShadowMatrixProjectsAlongTheLightOntoTheGround)
{
    struct Case {
        Vector4 direction;
        Vector4 point;
        float x, z;
    } cases[] = {
        {{1, -2, 3, 0}, {1, 4, 1, 1}, 3.0f, 7.0f},
        {{0, -1, 0, 0}, {2, 7, -3, 1}, 2.0f, -3.0f},
        {{1, 0, 0, 0}, {0, 1, 0, 1}, 100.0f, 0.0f},  // y 0 counts as -0.01
        {{1, 0.5f, 0, 0}, {0, 1, 0, 1}, 100.0f, 0.0f}, // so does an upward light
    };
    for (const Case &c : cases) {
        Matrix m;
        LightingSetup_BuildShadowMatrix(&m, &c.direction);
        // The matrix is applied to a row vector, with the translation in elements 12 to 14.
        const float *e = m.m;
        float x = c.point.x * e[0] + c.point.y * e[4] + c.point.z * e[8] + e[12];
        float y = c.point.x * e[1] + c.point.y * e[5] + c.point.z * e[9] + e[13];
        float z = c.point.x * e[2] + c.point.y * e[6] + c.point.z * e[10] + e[14];
        EXPECT_NEAR(x, c.x, 1e-3f);
        EXPECT_FLOAT_EQ(y, 0.0f);
        EXPECT_NEAR(z, c.z, 1e-3f);
        for (float v : m.m) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(LightingSetupTest, FloodlightPositionsAndRegistrations)
{
    Vector4 f{};
    LightingSetup_GetFloodlightPosition(&f, 3);
    EXPECT_EQ(f.x, 50.0f);
    EXPECT_EQ(f.y, 75.0f);
    EXPECT_EQ(f.z, -40.0f);
    LightingSetup_GetFloodlightPosition(&f, 9);
    EXPECT_EQ(f.x, -50.0f);

    // Plain ints do here because registration only needs distinct addresses. The four node models
    // fill the table, and since all kinds share its slots, the mesh and the model are then
    // refused.
    int objects[5];
    const Vector4 up = {0, 1, 0, 1};
    for (int i = 0; i < 4; i++) EXPECT_EQ(LightingSetup_RegisterNodeModel(&objects[i], &up), 1);
    EXPECT_EQ(LightingSetup_RegisterMesh(&objects[4], nullptr), 0); // capacity 4
    EXPECT_EQ(LightingSetup_RegisterModel(&objects[0], 7, nullptr), 0);
    LightingSetup_LightModels();
    EXPECT_EQ(LightingSetup_IsLit(), 1);
    LightingSetup_Clear();
    EXPECT_EQ(LightingSetup_GetRegistrationCount(), 0);
    EXPECT_EQ(LightingSetup_IsLit(), 0);
}

TEST_F(LightingSetupTest, ZeroCapacitiesTakeNoStaticLightOrRegistration)
{
    // SetUp has already started the module, and a second Startup returns 1, so it must be shut
    // down before new capacities can be given.
    LightingSetup_Shutdown();
    LightingSetupParams none = {0, 0};
    ASSERT_EQ(LightingSetup_Startup(&none), 0);
    EXPECT_EQ(LightingSetup_Startup(&none), 1); // started once
    Load("[0]\nTYPE=AMBIENT\nCOLOUR_R=50\nMAGNITUDE=1\n[1]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\n");
    // The ambient finds no slot, yet Init still succeeds and reads on to the real-time light.
    EXPECT_EQ(LightingSetup_GetStaticCount(), 0);
    EXPECT_EQ(LightingSetup_GetDirectionalCount(), 1); // real-time lights need no slot
    const Vector4 p = {0, 0, 0, 1}, n = {0, 1, 0, 0};
    uint32_t r = 9, g = 9, b = 9;
    LightingSetup_ComputeLight(&r, &g, &b, &p, &n);
    EXPECT_EQ(r + g + b, 0u);
    int object = 0;
    EXPECT_EQ(LightingSetup_RegisterMesh(&object, nullptr), 0);
}

TEST_F(LightingSetupTest, ApplyFrameActivatesTheRealTimeLights)
{
    Load("[0]\nTYPE=AMBIENT\nREALTIME=1\nCOLOUR_R=100\nCOLOUR_G=100\nCOLOUR_B=100\nMAGNITUDE=2\n"
         "[1]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\nCOLOUR_R=10\nMAGNITUDE=1\n"
         "[2]\nTYPE=DIRECTIONAL\nREALTIME=1\nDIRECTION=0,-1,0\nCOLOUR_R=10\nMAGNITUDE=1\n");
    LightingSetup_ApplyFrame();
    EXPECT_EQ(Light_GetActiveCount(), 2);
    // The ambient is set as one colour, 100 x 2 = 200 (0xC8) per channel, and is not among the two
    // active lights.
    EXPECT_EQ(Light_GetAmbient(), 0xFFC8C8C8u);
    LightingSetup_ApplyFrame(); // every frame starts from an empty active list
    EXPECT_EQ(Light_GetActiveCount(), 2);
}

} // namespace
