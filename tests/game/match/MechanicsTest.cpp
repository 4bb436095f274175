// The kick and dribble tables: fitting with the ball physics, loading by
// file number with exact sizes, and the accessors' clamps and look-ups.
#include "Core/system/Runtime.h"
#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/characters/AnimFlags.h"
#include "game/control/PassTarget.h"
#include "game/match/Ball.h"
#include "game/match/BallParams.h"
#include "game/match/FrameTiming.h"
#include "game/match/Mechanics.h"

#include "game/common/FileWrapper.h"
#include "game/common/Tweak.h"
#include "platform/os/OsMessageBox.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// Reads a table word as a float. The table mixes float and integer fields in 32-bit words, and
// copying the bits avoids a cast that would break the aliasing rules.
float F(uint32_t w)
{
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

// Writes each word lowest byte first, whatever the host's order: 0x3F800000 becomes 00 00 80 3F.
std::vector<uint8_t> ToBytes(const uint32_t *words, size_t count)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b) out.push_back((uint8_t)(words[i] >> (8 * b)));
    return out;
}

// Used both for fitting the table and for each test, so that kicks are replayed under the same
// tweak values, frame timing and ball constants they were fitted with. TestEngine_Stop is its
// counterpart.
void StartPhysics()
{
    MathTest_Start();
    Tweak_ResetValues();
    FrameTiming_Init();
    Ball_ComputePhysicsConstants();
    BallParams_Reset();
}

// The whole kick table, fitted once for the suite.
std::vector<uint32_t> &Table()
{
    static std::vector<uint32_t> words;
    // The first call starts and stops the engine itself, so it must not come while a test has its
    // own physics running. Callers get the shared words by reference and have to copy them before
    // changing any.
    if (words.empty()) {
        words.resize(MECHANICS_DISTANCE_WORDS);
        StartPhysics();
        int misses = Mechanics_BuildDistanceTable(words.data(), nullptr);
        EXPECT_EQ(misses, 0);
        TestEngine_Stop();
    }
    return words;
}

// Dribble rows with a recognisable value in every float.
std::vector<uint8_t> DribbleBytes()
{
    std::vector<uint32_t> w(MECHANICS_DRIBBLE_ROWS * MECHANICS_DRIBBLE_ROW_FLOATS);
    for (size_t i = 0; i < w.size(); ++i) {
        // The whole part gives the row and the hundredths the float: row 10, float 6 holds 1 + 10
        // + 0.06 = 11.06. A value read from the wrong place is thus easy to trace.
        float v = 1.0f + (float)(i / MECHANICS_DRIBBLE_ROW_FLOATS) + 0.01f * (float)(i % MECHANICS_DRIBBLE_ROW_FLOATS);
        std::memcpy(&w[i], &v, 4);
    }
    return ToBytes(w.data(), w.size());
}

// Gives each test a data folder of its own, running physics and the file layer, but no loaded
// tables: a test calls Load, or WriteFiles and Mechanics_Load, when it wants them. Some tests
// depend on starting unloaded.
class MechanicsTest : public ::testing::Test {
protected:
    TestTempDir data;

    void SetUp() override
    {
        // Has to come before StartPhysics, because the first fit ends by stopping the engine.
        Table();
        File_SetDataFolder(data.path.c_str());
        StartPhysics();
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapperParams wp;
        FileWrapper_GetDefaults(&wp);
        // Few attempts and a short delay keep a failing read from slowing the test.
        wp.retryAttempts = 2;
        wp.retryDelayMs = 1;
        FileWrapper_Init(&wp);
    }
    void TearDown() override
    {
        Mechanics_FreeDistanceTable();
        FileWrapper_DeInit();
        TestEngine_Stop();
        // The path belongs to this fixture's temporary folder, which ends with the test, so the
        // setting is dropped here.
        File_SetDataFolder(nullptr);
    }

    void WriteFiles(size_t distanceBytes = MECHANICS_DISTANCE_BYTES, size_t dribbleBytes = MECHANICS_DRIBBLE_BYTES)
    {
        std::vector<uint8_t> d = ToBytes(Table().data(), Table().size());
        // Cuts the copy short or pads it with zeros, which is how the tests get files of the wrong
        // size. The shared table keeps its full length.
        d.resize(distanceBytes, 0);
        ASSERT_TRUE(TestWriteFile(data.File("mech/distance.bin"), d.data(), d.size()));
        std::vector<uint8_t> r = DribbleBytes();
        r.resize(dribbleBytes, 0);
        ASSERT_TRUE(TestWriteFile(data.File("mech/Dribble.bin"), r.data(), r.size()));
    }
    // Brings the tables in through real files, the way Mechanics_Load reads them. A failed assert
    // returns from this helper only, and the calling test carries on.
    void Load()
    {
        WriteFiles();
        ASSERT_EQ(Mechanics_AllocDistanceTable(), 0);
        Mechanics_Load();
        ASSERT_EQ(Mechanics_IsLoaded(), 1);
    }
    // The nine words of an entry of the fitted table.
    const uint32_t *Entry(int section, int kind, int level, int variant, int distance)
    {
        // An entry outside the table gives -1; the expectation then fails, and word 0 is used so
        // that the returned pointer stays valid. Of the words, 0 is the power, 6 the flight frames
        // as an integer, 7 the distance and 8 the arrival time in ms.
        int w = Mechanics_EntryWord(section, kind, level, variant, distance);
        EXPECT_GE(w, 0);
        return &Table()[w < 0 ? 0 : w];
    }
    // Compares bits, not values, so even a rounding difference counts. That fits here because both
    // kicks are copied from the same table words. A field that brought padding into KickParams
    // would make the padding count too.
    static bool SameKick(const KickParams &a, const KickParams &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

// EXPECT_EXIT matches its pattern against the child's stderr, so the message box text is sent
// there. The title comes first in brackets, as the patterns expect, and the OK answer lets the
// fatal path go on without a user.
int ShowToStderr(const char *text, const char *title, int)
{
    fprintf(stderr, "[%s] %s\n", title, text);
    return OSBOX_ANSWER_OK;
}

TEST(MechanicsLayout, SectionsTileTheTableExactly)
{
    EXPECT_EQ(MECHANICS_DISTANCE_BYTES, 87588u);
    EXPECT_EQ(MECHANICS_DRIBBLE_BYTES, 6912u);
    // No explicit search for gaps is needed. The loops mark 366 + 1620 + 123 + 123 + 108 + 93 =
    // 2433 entries of 9 words, which is 21897 words or 87588 bytes, the whole table. With no
    // overlap and nothing out of bounds, no word can be left over.
    std::vector<int> owner(MECHANICS_DISTANCE_WORDS, -1);
    auto mark = [&](int section, int kind, int level, int variant, int d) {
        int w = Mechanics_EntryWord(section, kind, level, variant, d);
        ASSERT_GE(w, 0);
        for (int i = 0; i < MECHANICS_ENTRY_WORDS; ++i) {
            // An assert rather than an expectation, because the next line indexes owner with this
            // word.
            ASSERT_LT(w + i, (int)MECHANICS_DISTANCE_WORDS);
            EXPECT_EQ(owner[w + i], -1) << "overlap at " << w + i;
            owner[w + i] = section;
        }
    };
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 2; ++k)
            for (int d = 5; d <= 65; ++d) mark(MECH_SECTION_ANGLE, k, 0, v, d);
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l)
                for (int d = 1; d <= 60; ++d) mark(MECH_SECTION_DISTANCE, k, l, v, d);
    for (int b = 0; b < 3; ++b)
        for (int a = 10; a <= 50; ++a) {
            mark(MECH_SECTION_LOB1, 0, 0, b, a);
            mark(MECH_SECTION_LOB2, 0, 0, b, a);
        }
    for (int i = 0; i < 3; ++i)
        for (int a = 5; a <= 40; ++a) mark(MECH_SECTION_INDEX, 0, 0, i, a);
    for (int k = 0; k < 3; ++k)
        for (int v = 10; v <= 40; ++v) mark(MECH_SECTION_RANGE, k, 0, 0, v);
    // First and last words of each section as laid out.
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_DISTANCE, 0, 0, 0, 1), 3294);
    // Each start follows from the sizes before it: the distance section has 1620 entries of 9
    // words, and 3294 + 14580 = 17874.
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_LOB1, 0, 0, 0, 10), 17874);
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_LOB2, 0, 0, 0, 10), 18981);
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_INDEX, 0, 0, 0, 5), 20088);
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_RANGE, 2, 0, 0, 40) + 8, 21896);
    // EntryWord answers -1 for a place outside its section, here distance 4 where angles start at
    // 5. Clamping is left to the accessors.
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_ANGLE, 0, 0, 0, 4), -1);
    EXPECT_EQ(Mechanics_EntryWord(MECH_SECTION_DISTANCE, 3, 0, 0, 10), -1);
}

// Every entry fitted with the physics is read back through the accessors and
// kicked: it lands (or arrives) where its row says.
TEST_F(MechanicsTest, KicksFromTheTableLandWhereTheirRowsSay)
{
    Load();
    struct Case {
        int section, kind, level, variant, distance;
    };
    // Mixes the ends of the sections, such as 5 and 65 or 1 and 60, with values from the middle,
    // and takes at least one kick from each section.
    const Case cases[] = {
        {MECH_SECTION_ANGLE, 0, 0, 0, 5},     {MECH_SECTION_ANGLE, 0, 0, 2, 40},  {MECH_SECTION_ANGLE, 1, 0, 1, 65},
        {MECH_SECTION_DISTANCE, 0, 0, 0, 1},  {MECH_SECTION_DISTANCE, 0, 2, 1, 25}, {MECH_SECTION_DISTANCE, 1, 1, 2, 40},
        {MECH_SECTION_DISTANCE, 2, 0, 0, 60}, {MECH_SECTION_LOB1, 0, 0, 0, 10},  {MECH_SECTION_LOB2, 0, 0, 2, 50},
        {MECH_SECTION_INDEX, 0, 0, 1, 22},    {MECH_SECTION_RANGE, 1, 0, 0, 33},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.section << " " << c.kind << " " << c.level << " " << c.variant << " "
                                          << c.distance);
        KickParams k{};
        // The accessors take their integers in different orders: by angle it is kind then
        // distance, in GetKickEntry4 distance, level, kind. The compiler cannot notice a swap. The
        // lob readers return 0.7 of the stored power, so a lob that still lands on its distance
        // shows that the fit allowed for this.
        switch (c.section) {
        case MECH_SECTION_ANGLE: Mechanics_GetKickByAngle(&k, c.kind, c.distance, c.variant); break;
        case MECH_SECTION_DISTANCE: Mechanics_GetKickEntry4(&k, c.distance, c.level, c.kind, c.variant); break;
        case MECH_SECTION_LOB1: Mechanics_GetLobKick(&k, c.distance, c.variant); break;
        case MECH_SECTION_LOB2: Mechanics_GetLobKick2(&k, c.distance, c.variant); break;
        case MECH_SECTION_INDEX: Mechanics_GetKickByIndex(&k, c.distance, c.variant); break;
        case MECH_SECTION_RANGE: EXPECT_EQ(Mechanics_GetKickByRange(&k, c.distance, c.kind), c.distance - 10); break;
        }
        // k started at zero, so a positive power shows that the accessor really filled it.
        ASSERT_GT(k.power, 0.0f);
        const uint32_t *e = Entry(c.section, c.kind, c.level, c.variant, c.distance);
        EXPECT_EQ(F(e[7]), (float)c.distance);
        MechanicsKickRun run;
        float arrivalMs = F(e[8]);
        // A positive arrival time marks a kick fitted to reach its distance at that moment while
        // staying low. Without one, the kick is followed until it lands, and the flight frames
        // must agree with the row.
        if (arrivalMs > 0.0f) {
            Mechanics_RunArrival(&run, &k, arrivalMs, (float)c.distance);
            EXPECT_EQ(run.rose, 0);
            EXPECT_LE(run.endHeight, 0.25f);
        } else {
            Mechanics_RunLanding(&run, &k);
            EXPECT_EQ(run.landed, 1);
            EXPECT_EQ((int)e[6], run.frames); // flight frames
        }
        EXPECT_NEAR(run.distance, (float)c.distance, 0.01f);
        // A curling pass is aimed off so that it ends on the kick's line.
        EXPECT_NEAR(run.point.z, 0.0f, 0.05f);
        // The distance has no sign, so this and the check on z together pin the direction to
        // forward along x.
        EXPECT_GT(run.point.x, 0.0f);
    }
}

// The pass reader writes the pass loft into the elevation; the ground
// passes were fitted with it, so they still arrive on time.
TEST_F(MechanicsTest, PassesReadWithTheLoftArriveOnTime)
{
    Load();
    for (int distance : {3, 12, 25, 40}) {
        KickParams k;
        Mechanics_GetKickByDistance(&k, distance, 0, 0, 1); // power 0: level 2
        EXPECT_FLOAT_EQ(k.elevation, PassTarget_GetDefaultLoft());
        EXPECT_EQ(k.ground, 1);
        // Level 2 is the one the reader picks for power 0, so the arrival time must come from that
        // level's row and not from level 0.
        const uint32_t *e = Entry(MECH_SECTION_DISTANCE, 0, 2, 1, distance);
        MechanicsKickRun run;
        Mechanics_RunArrival(&run, &k, F(e[8]), (float)distance);
        EXPECT_NEAR(run.distance, (float)distance, 0.01f) << distance;
        EXPECT_EQ(run.rose, 0) << distance;
    }
}

TEST_F(MechanicsTest, AccessorsAnswerZeroBeforeTheLoad)
{
    // Non-zero fields make it visible whether a reader clears the kick or leaves it alone.
    KickParams k = {1, 2, 3, 4, 5, 6};
    Mechanics_GetKickEntry4(&k, 10, 0, 0, 0);
    EXPECT_TRUE(SameKick(k, KickParams{}));
    k = KickParams{1, 2, 3, 4, 5, 6};
    Mechanics_GetKickByDistance(&k, 10, 50, 0, 0);
    EXPECT_TRUE(SameKick(k, KickParams{}));
    EXPECT_EQ(Mechanics_GetKickPower(10, 0, 0, 0), 0);
    EXPECT_EQ(Mechanics_GetKickAngleValue(0, 10, 0), 0);
    // The range look-up copies nothing but still tells the index.
    k = KickParams{1, 2, 3, 4, 5, 6};
    // 45 is clamped to 40, the top of the range, and 40 - 10 gives index 30. The power stays 1
    // because there is no table to copy from.
    EXPECT_EQ(Mechanics_GetKickByRange(&k, 45, 0), 30);
    EXPECT_EQ(k.power, 1.0f);
    EXPECT_EQ(Mechanics_GetKickByRange(&k, 5, 0), 0);
    EXPECT_EQ(Mechanics_IsLoaded(), 0);
}

TEST_F(MechanicsTest, ClampsAndDefaults)
{
    Load();
    KickParams a, b;
    // Distance 0 or 61 reads distance 58.
    for (int d : {0, 61, -5, 1000}) {
        // Distances outside the table do not go to the nearest end: 0 and -5 read 58 as well, not
        // 1. The other look-ups tested here do clamp to their ends.
        Mechanics_GetKickEntry4(&a, d, 1, 2, 1);
        Mechanics_GetKickEntry4(&b, 58, 1, 2, 1);
        EXPECT_TRUE(SameKick(a, b)) << d;
    }
    // Angles clamp to 5..65.
    Mechanics_GetKickByAngle(&a, 1, 70, 2);
    Mechanics_GetKickByAngle(&b, 1, 65, 2);
    EXPECT_TRUE(SameKick(a, b));
    // Angle 2 is raised to 5, and the First reader stands for kind 0.
    Mechanics_GetKickByAngle(&a, 0, 2, 0);
    Mechanics_GetKickByAngleFirst(&b, 5, 0);
    EXPECT_TRUE(SameKick(a, b));
    // Range: 45 reads index 30, 5 index 0.
    EXPECT_EQ(Mechanics_GetKickByRange(&a, 45, 1), 30);
    Mechanics_GetKickByRange(&b, 40, 1);
    EXPECT_TRUE(SameKick(a, b));
    EXPECT_EQ(Mechanics_GetKickByRange(&a, 5, 1), 0);
    Mechanics_GetKickByRange(&b, 10, 1);
    EXPECT_TRUE(SameKick(a, b));
    // Out-of-range kinds, levels, variants and indices stay in the table.
    Mechanics_GetKickEntry4(&a, 20, 9, -4, 7);
    Mechanics_GetKickEntry4(&b, 20, 2, 0, 2);
    EXPECT_TRUE(SameKick(a, b));
    Mechanics_GetKickByIndex(&a, 99, 5);
    Mechanics_GetKickByIndex(&b, 40, 2);
    EXPECT_TRUE(SameKick(a, b));
    // Distance 3 is raised to 10, the shortest lob, and variant -1 to 0.
    Mechanics_GetLobKick(&a, 3, -1);
    Mechanics_GetLobKick(&b, 10, 0);
    EXPECT_TRUE(SameKick(a, b));
    // Entry: kind 0 and variant 0.
    Mechanics_GetKickEntry(&a, 30, 2);
    Mechanics_GetKickEntry4(&b, 30, 2, 0, 0);
    EXPECT_TRUE(SameKick(a, b));
}

TEST_F(MechanicsTest, LobsAreReadAtSevenTenthsPower)
{
    Load();
    KickParams k;
    Mechanics_GetLobKick(&k, 30, 1);
    // The expected value is taken from the fitted words and not from an accessor, so the factor is
    // seen being applied once, on reading.
    EXPECT_FLOAT_EQ(k.power, F(Entry(MECH_SECTION_LOB1, 0, 0, 1, 30)[0]) * 0.7f);
    Mechanics_GetLobKick2(&k, 30, 1);
    EXPECT_FLOAT_EQ(k.power, F(Entry(MECH_SECTION_LOB2, 0, 0, 1, 30)[0]) * 0.7f);
}

TEST_F(MechanicsTest, PowerThresholdsChooseTheLevel)
{
    Load();
    const int distance = 30, kind = 0, variant = 1;
    int t0 = Mechanics_GetKickPower(distance, 0, kind, variant);
    int t1 = Mechanics_GetKickPower(distance, 1, kind, variant);
    int t2 = Mechanics_GetKickPower(distance, 2, kind, variant);
    // The thresholds must fall strictly from level 0 to level 2, or the power bands below would be
    // empty or overlap.
    ASSERT_LT(t2, t1);
    ASSERT_LT(t1, t0);
    // A level's threshold is 20 times its kick power, and reaching it moves on to the next harder
    // kick. If t2 were 10 and t1 15, power 199 would give level 2, 200 level 1 and 300 level 0.
    // Nothing lies above level 0, so t0 is no limit.
    const struct {
        int power, level;
    } cases[] = {
        {0, 2}, {20 * t2 - 1, 2}, {20 * t2, 1}, {20 * t1 - 1, 1}, {20 * t1, 0}, {20 * t0 - 1, 0}, {20 * t0 + 500, 0},
    };
    for (const auto &c : cases) {
        KickParams got, want;
        Mechanics_GetKickByDistance(&got, distance, c.power, kind, variant);
        Mechanics_GetKickEntry4(&want, distance, c.level, kind, variant);
        // The by-distance reader replaces the stored elevation with the pass loft and
        // GetKickEntry4 does not, so the expected kick needs the same change before a bitwise
        // comparison.
        want.elevation = PassTarget_GetDefaultLoft();
        EXPECT_TRUE(SameKick(got, want)) << c.power;
    }
    // The random reader takes kind 0 at that level.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Mechanics_GetRandomKickPower(distance, 1), t1);
    // The draws are random, so the range is checked over many of them rather than a particular
    // value.
    for (int i = 0; i < 50; ++i) {
        int v = Mechanics_RandomVariant(3);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
    }
    // Counts of 0 and 6 both fall back to variant 0 instead of drawing.
    EXPECT_EQ(Mechanics_RandomVariant(0), 0);
    EXPECT_EQ(Mechanics_RandomVariant(6), 0);
}

TEST_F(MechanicsTest, DribbleRowsFromTheFileAndBuiltIn)
{
    Load();
    // Row 10 from the file (our pattern: 11 + the float's index / 100).
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue(10, 0), 11.0f);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue2(10, 0), 11.01f);
    // The second half of a row starts at its float 6, so its two values are floats 6 and 7. The
    // turn is float 2.
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue(10, 1), 11.06f);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue2(10, 1), 11.07f);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(10), 11.02f);
    // Row 81's first value is read at 0.85.
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue(81, 0), 69.7f);   // 82.0 x 0.85
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue(81, 1), 69.751f); // 82.06 x 0.85
    // The special row: row 4's first value, no second, a turn of pi/8.
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue(MECHANICS_SPECIAL_DRIBBLE_ROW, 0), 5.0f);
    EXPECT_EQ(Mechanics_GetDribbleValue2(MECHANICS_SPECIAL_DRIBBLE_ROW, 0), 0.0f);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(MECHANICS_SPECIAL_DRIBBLE_ROW), 0.3926991f);
    // Built-in rows replace the file's from row 84 on, both halves.
    const struct {
        int row;
        float v1, v2;
    } builtIn[] = {{84, 2.8f, 0.1f}, {93, 5.3f, -0.1f}, {103, 3.4f, -0.13f}, {116, 3.5f, -0.1f}, {143, 4.0f, 0.0f}};
    for (const auto &b : builtIn)
        for (int half = 0; half < 2; ++half) {
            EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue(b.row, half), b.v1) << b.row;
            EXPECT_FLOAT_EQ(Mechanics_GetDribbleValue2(b.row, half), b.v2) << b.row;
        }
    // The file holds 101.02 as this row's turn, so the 0 shows that the turn is replaced along
    // with the values.
    EXPECT_EQ(Mechanics_GetDribbleTurn(100), 0.0f);
    // GetDribbleRow copies six floats, so the caller's array must have room for them; row 12 fills
    // it with 13.00 to 13.05.
    float row[6];
    Mechanics_GetDribbleRow(row, 12);
    EXPECT_FLOAT_EQ(row[0], 13.0f);
    EXPECT_FLOAT_EQ(row[5], 13.05f);
    // Rows outside the table answer 0 ("none" is row 144).
    EXPECT_EQ(Mechanics_GetDribbleValue(MECHANICS_NO_DRIBBLE_ROW, 0), 0.0f);
    EXPECT_EQ(Mechanics_GetDribbleValue2(-1, 0), 0.0f);
    // A half other than 0 or 1 is answered with 0 too, although row 5 itself exists.
    EXPECT_EQ(Mechanics_GetDribbleValue(5, 2), 0.0f);
    Mechanics_GetDribbleRow(row, 500);
    // The array still held 13.0 from row 12, so a bad row clears the output rather than leaving
    // old values in it.
    EXPECT_EQ(row[0], 0.0f);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleConstant(), -0.004f);
}

TEST(MechanicsLookups, DribbleRowsByMoveAndClassesByAnimation)
{
    // Row 12345 is the special row, outside the table's numbering. Row 0 is a real row, so "no
    // row" has to be 144 and a caller must not test for 0.
    const struct {
        int move, row;
    } rows[] = {{141, 12345}, {148, 12345}, {999, 144}, {123, 0}, {1341, 0}, {157, 9}, {744, 48}, {1214, 83},
                {211, 8},     {212, 13},    {0, 144},   {-1, 144}};
    for (const auto &r : rows) EXPECT_EQ(Mechanics_FindDribbleRow(r.move), r.row) << r.move;
    const struct {
        int anim, cls;
    } classes[] = {{116, 2}, {2015, 2}, {1733, 2}, {147, 1}, {1708, 1}, {162, 3}, {1709, 3}, {117, 0}, {0, 0}};
    for (const auto &c : classes) EXPECT_EQ(Mechanics_GetAnimDribbleClass(c.anim), c.cls) << c.anim;
    // Goes the other way from the table above, where move 157 gave row 9.
    EXPECT_EQ(Mechanics_FindMoveForRow(9), 157);
    EXPECT_EQ(Mechanics_FindMoveForRow(77), 1452);
    EXPECT_EQ(Mechanics_DistanceToIndex(1), 0);
    EXPECT_EQ(Mechanics_DistanceToIndex(61), 57);
    EXPECT_EQ(Mechanics_AngleToIndex(70), 60);
    EXPECT_EQ(Mechanics_RangeToIndex(5), 0);
}

TEST_F(MechanicsTest, LoaderTakesOnlyExactSizes)
{
    // One word short, then one word long: the loader answers 1 for a wrong size and leaves the
    // table unloaded.
    std::vector<uint8_t> bytes(MECHANICS_DISTANCE_BYTES - 4, 0);
    EXPECT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 1);
    EXPECT_EQ(Mechanics_IsLoaded(), 0);
    bytes.resize(MECHANICS_DISTANCE_BYTES + 4);
    EXPECT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 1);
    std::vector<uint8_t> dribble = DribbleBytes();
    // Just the stated size is one byte short; the data are whole. A null pointer with the right
    // size gets the same answer, 1, and 0 means accepted.
    EXPECT_EQ(Mechanics_LoadDribbleBytes(dribble.data(), (uint32_t)dribble.size() - 1), 1);
    EXPECT_EQ(Mechanics_LoadDribbleBytes(nullptr, MECHANICS_DRIBBLE_BYTES), 1);
    EXPECT_EQ(Mechanics_LoadDribbleBytes(dribble.data(), (uint32_t)dribble.size()), 0);
    // Freeing forgets the table.
    Load();
    Mechanics_FreeDistanceTable();
    EXPECT_EQ(Mechanics_IsLoaded(), 0);
    KickParams k = {1, 1, 1, 1, 1, 1};
    Mechanics_GetKickEntry(&k, 10, 0);
    EXPECT_EQ(k.power, 0.0f);
}

// A table of the right size holding what no builder writes is refused whole.
TEST_F(MechanicsTest, LoaderRefusesValuesTheBuilderNeverWrites)
{
    const uint32_t nan = 0x7FC00000u, inf = 0x7F800000u, negInf = 0xFF800000u;
    // The reverse of F: gives the bits of a float, so that bad floats and bad integers can share
    // one list.
    auto word = [](float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return w;
    };
    int at = Mechanics_EntryWord(MECH_SECTION_DISTANCE, 1, 2, 0, 30);
    ASSERT_GE(at, 0);
    // Starts without a table, so that IsLoaded can stay 0 only if each damaged table is refused.
    Mechanics_FreeDistanceTable();
    // Fields 5 and 6 are integers, so they get a 2 and all bits set. The others get a NaN, an
    // infinity or a finite value beyond what the loader accepts, so a check for finite numbers
    // alone would not pass.
    const struct {
        int field;
        uint32_t value;
    } kicks[] = {{0, nan}, {0, inf}, {0, word(-1.0f)}, {0, word(1e30f)}, {1, negInf}, {1, word(10.0f)},
                 {2, nan}, {3, word(5.0f)}, {4, inf}, {5, 2}, {6, 0xFFFFFFFFu}, {7, nan}, {8, word(-5.0f)}};
    for (const auto &c : kicks) {
        // Works on a fresh copy each time, so one damaged word is the sole difference from the
        // fitted table.
        std::vector<uint32_t> words = Table();
        words[at + c.field] = c.value;
        std::vector<uint8_t> bytes = ToBytes(words.data(), words.size());
        // 2 means the size was right but a value was not, as opposed to 1 for the size.
        EXPECT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 2) << c.field;
        EXPECT_EQ(Mechanics_IsLoaded(), 0) << c.field;
    }
    std::vector<uint8_t> fitted = ToBytes(Table().data(), Table().size());
    // The undamaged words are accepted straight after the refusals, so it was the single changed
    // word that mattered each time.
    EXPECT_EQ(Mechanics_LoadDistanceBytes(fitted.data(), (uint32_t)fitted.size()), 0);
    for (uint32_t bad : {nan, inf, negInf, word(-1e9f)}) {
        std::vector<uint8_t> dribble = DribbleBytes();
        // Replaces float 77 byte by byte, lowest first, in the same order ToBytes uses.
        for (int b = 0; b < 4; ++b) dribble[4 * 77 + b] = (uint8_t)(bad >> (8 * b));
        EXPECT_EQ(Mechanics_LoadDribbleBytes(dribble.data(), (uint32_t)dribble.size()), 2) << std::hex << bad;
    }
}

TEST_F(MechanicsTest, DamagedKickTableEndsThroughTheFatalReportNamingIt)
{
    WriteFiles();
    std::string d = TestReadFile(data.File("mech/distance.bin"));
    const uint32_t nan = 0x7FC00000u;
    // Word 9 * 400 = 3600 is the first word of entry 400, its power. The report gives the word's
    // index as the value, hence the 3600 in the pattern.
    std::memcpy(&d[4 * 9 * 400], &nan, 4);
    ASSERT_TRUE(TestWriteFile(data.File("mech/distance.bin"), d.data(), d.size()));
    // The block runs in a child process, so the message sink and the exit do not reach the other
    // tests. The four backslashes in the pattern match a single one in the path.
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            Mechanics_Load();
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "\\[Fatal Error\\].*mech\\\\distance\\.bin.*out of range \\(value 3600\\)");
}

TEST_F(MechanicsTest, DamagedDribbleFileEndsThroughTheFatalReportNamingIt)
{
    WriteFiles();
    std::string r = TestReadFile(data.File("mech/Dribble.bin"));
    const uint32_t inf = 0x7F800000u;
    // Damages float 5 and leaves the kick table whole, so the report has to name the dribble file
    // and index 5.
    std::memcpy(&r[4 * 5], &inf, 4);
    ASSERT_TRUE(TestWriteFile(data.File("mech/Dribble.bin"), r.data(), r.size()));
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            Mechanics_Load();
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "\\[Fatal Error\\].*mech\\\\Dribble\\.bin.*out of range \\(value 5\\)");
}

TEST_F(MechanicsTest, ShortKickTableEndsThroughTheFatalReportNamingIt)
{
    // 87588 - 9 = 87579 bytes. The pattern wants the size found first and the size expected after
    // it.
    WriteFiles(MECHANICS_DISTANCE_BYTES - 9, MECHANICS_DRIBBLE_BYTES);
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            Mechanics_Load();
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "\\[Fatal Error\\].*mech\\\\distance\\.bin.* 87579 bytes.*87588");
}

TEST_F(MechanicsTest, LongDribbleFileEndsThroughTheFatalReportNamingIt)
{
    // The kick table has its right size and the dribble file 6912 + 48 = 6960 bytes, so files that
    // are too long are refused as well as short ones.
    WriteFiles(MECHANICS_DISTANCE_BYTES, MECHANICS_DRIBBLE_BYTES + 48);
    EXPECT_EXIT(
        {
            OsMessageBox_SetSink(ShowToStderr);
            Mechanics_Load();
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "\\[Fatal Error\\].*mech\\\\Dribble\\.bin.* 6960 bytes.*6912");
}

TEST_F(MechanicsTest, DeveloperToolWritesTheDribbleRows)
{
    Load();
    // Move 157 plays animation 321 in this move list.
    AnimMoveRow move = *AnimFlags_GetMoveRow(157);
    // Changes a copy of the move's row and hands it back, so the other fields keep their values.
    move.animId = 321;
    AnimFlags_SetMoveRow(157, &move);
    ASSERT_EQ(Mechanics_BuildDribbleFile(), 0);
    // The move list is global, so it is put back once the file has been built from it.
    AnimFlags_RestoreDefaults();
    // The tool writes over the pattern file that Load had put in the same place, so what is read
    // here is its own output.
    std::string written = TestReadFile(data.File("mech/Dribble.bin"));
    ASSERT_EQ(written.size(), MECHANICS_DRIBBLE_BYTES);
    // Reading them back gives the turn angles by row.
    ASSERT_EQ(Mechanics_LoadDribbleBytes((const uint8_t *)written.data(), (uint32_t)written.size()), 0);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(0), 0.0f);
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(4), 0.78539816f);  // 45 degrees
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(81), 1.5707963f);  // 90
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(82), 2.3561945f);  // 135
    EXPECT_FLOAT_EQ(Mechanics_GetDribbleTurn(43), 3.1415927f);  // 180
    // Row 9 belongs to move 157, and its header holds the animation that move had while the file
    // was built, not the restored one.
    EXPECT_EQ(Mechanics_GetDribbleHeader(9), 321); // move 157 resolved
}

} // namespace
