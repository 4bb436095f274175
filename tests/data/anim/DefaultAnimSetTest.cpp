// The animation set the build generates: it loads through the game's own
// readers without a report, every animation and move the game names finds
// a slot that fits its use, the property counts hold, a soak of Men playing
// every animation stays sane, and a second generation gives the same bytes.
#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/Receive.h"
#include "game/actions/Shield.h"
#include "game/control/Slide.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimFlagBits.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/match/AnimProperty.h"
#include "game/characters/AnimMorph.h"
#include "game/characters/BankAnim.h"
#include "game/characters/CutsceneMorph.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/Pose.h"
#include "game/match/ActionPlan.h"
#include "game/match/AnimInfoTypes.h"
#include "game/common/FileWrapper.h"
#include "game/rules/SetPieceKick.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

const char *const kFiles[] = {"anim44.b64",   "anim44.xxx",   "AnimData.big", "MorpData.b64",
                              "ballanim.b64", "animFE44.b64", "animFE44.xxx", "AnFEData.big",
                              "MoFEData.b64", "ballanFE.b64", "CSMokDat.b64"};

std::string DataDir() { return TestPaths_BuildFile("bin/data"); }

class DefaultAnimSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *f : kFiles)
            ASSERT_FALSE(TestReadFile(DataDir() + "/actions/" + f).empty()) << "the build did not make " << f;
        File_SetDataFolder(DataDir().c_str());
        TestEngine_Start(64u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
    }
    void TearDown() override
    {
        AnimBank_Unload();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    void LoadMatch()
    {
        int reports = AnimBank_GetReportCount();
        ASSERT_EQ(AnimBank_Load(0), 0);
        ASSERT_EQ(AnimBank_GetReportCount(), reports) << AnimBank_GetLastReport();
    }
    static AnimInfoCopy Copy(int animId, int mirrored = 0)
    {
        AnimInfoCopy c{};
        EXPECT_EQ(AnimBank_CopyInfo(&c, animId), 1) << animId;
        AnimInfo_SetMirrored(&c, mirrored);
        return c;
    }
    static AnimInfoCopy MoveCopy(int move)
    {
        const AnimMoveRow *m = AnimFlags_GetMoveRow(move);
        EXPECT_NE(m, nullptr);
        return Copy(m ? m->animId : -1, m ? m->mirrored : 0);
    }
    static int Flag(int animId, int property)
    {
        int v = 0;
        return AnimFlags_Test(&v, animId, property);
    }
};

TEST_F(DefaultAnimSet, BothSetsLoadWithoutAReport)
{
    LoadMatch();
    EXPECT_EQ(AnimBank_GetSlotCount(), ANIMBANK_SLOTS);
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        const AnimSlotRecord *r = AnimBank_GetSlotRecord(slot);
        ASSERT_NE(r, nullptr) << slot;
        EXPECT_LE(r->partCount, ANIMBANK_MAX_PARTS);
        EXPECT_GT(r->length, 0);
        EXPECT_LT(r->length, 32768) << "frame fields are 16-bit";
        const BankAnim *a = AnimBank_GetSlotBankAnim(slot);
        ASSERT_NE(a, nullptr) << slot;
        EXPECT_GE(a->keyCount, 2u);
        EXPECT_TRUE(AnimFacing_HasTrack(slot)) << slot;
    }
    for (int i = 0; i < ANIMBANK_CUTSCENE_MORPHS; i++) {
        ASSERT_NE(CutsceneMorph_Get(i), nullptr) << i;
        EXPECT_GT(MorphTrack_GetCount(CutsceneMorph_Get(i)), 0) << i;
    }
    // The per-animation morph files carry no tracks.
    EXPECT_EQ(MorphTrack_GetCount(AnimMorph_Get(0)), 0);
    AnimBank_Unload();

    int reports = AnimBank_GetReportCount();
    ASSERT_EQ(AnimBank_Load(1), 0);
    EXPECT_EQ(AnimBank_GetReportCount(), reports) << AnimBank_GetLastReport();
    EXPECT_EQ(AnimBank_GetSlotCount(), ANIMBANK_FE_SLOTS);
    for (int id = ANIMBANK_FE_ID_BASE; id < ANIMBANK_FE_ID_BASE + ANIMBANK_FE_SLOTS; id++) {
        AnimInfo info;
        EXPECT_EQ(AnimBank_GetInfo(&info, id), 1) << id;
        EXPECT_GT(info.frameCount, 0) << id;
    }
    EXPECT_GT(AnimBallPos_GetKeyCount(ANIMBANK_FE_SLOTS - 10), 0u) << "the preview's kicks have balls";
}

// The facing tracks agree with the root's heading, so playback never
// corrects a finished clip's facing, and the AnimInfo turn is the root's.
TEST_F(DefaultAnimSet, FacingTracksFollowTheRoot)
{
    LoadMatch();
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot += 7) {
        const BankAnim *a = AnimBank_GetSlotBankAnim(slot);
        ASSERT_NE(a, nullptr);
        for (float t : {0.0f, BankAnim_GetDuration(a)}) {
            Pose pose;
            BankAnim_Evaluate(&pose, a, t);
            Matrix m;
            Pose_BuildMatrices(&m, &pose, 1);
            float h = atan2f(m.m[8], m.m[10]);
            if (h < 0) h += 2 * kPi;
            float d = fabsf(AnimFacing_GetAngle(slot, t) - h);
            EXPECT_LT(fminf(d, 2 * kPi - d), 0.01f) << slot << " at " << t;
        }
    }
}

TEST_F(DefaultAnimSet, NamedMovesAndStepTables)
{
    LoadMatch();
    // Every move but the last plays an animation with a slot.
    for (int m = 0; m < ANIMFLAGS_MOVES - 1; m++)
        EXPECT_GE(AnimBank_GetSlot(AnimFlags_GetMoveRow(m)->animId), 0) << "move " << m;
    EXPECT_EQ(AnimFlags_GetMoveRow(1452)->animId, -1);
    struct Row {
        int move, anim, mirrored;
    } rows[] = {{0, 908, 0}, {1, 956, 0}, {2, 956, 0}, {3, 956, 1}};
    for (const Row &r : rows) {
        EXPECT_EQ(AnimFlags_GetMoveRow(r.move)->animId, r.anim) << r.move;
        EXPECT_EQ(AnimFlags_GetMoveRow(r.move)->mirrored, r.mirrored) << r.move;
    }
    // The swapped move numbers.
    EXPECT_EQ(AnimFlags_GetMoveRow(410)->move, 411);
    EXPECT_EQ(AnimFlags_GetMoveRow(956)->move, 955);

    // Step tables: every long and short step reaches somewhere.
    const int longSteps[8] = {351, 348, 339, 349, 352, 343, 345, 342};
    const int shortSteps[8] = {335, 332, 323, 333, 336, 327, 329, 326};
    for (int k = 0; k < 8; k++) {
        AnimInfoCopy l = MoveCopy(longSteps[k]), s = MoveCopy(shortSteps[k]);
        Vector4 dl, ds;
        AnimInfo_GetDisplacement(&dl, &l);
        AnimInfo_GetDisplacement(&ds, &s);
        float reachLong = sqrtf(dl.x * dl.x + dl.z * dl.z) * 2.0f;
        float reachShort = sqrtf(ds.x * ds.x + ds.z * ds.z) * 2.5f;
        EXPECT_GT(reachLong, 1.0f) << "long step " << longSteps[k];
        EXPECT_GT(reachShort, 0.5f) << "short step " << shortSteps[k];
        EXPECT_LT(reachLong, 4.0f);
    }
    // Step split uses move 351 and 336.
    AnimInfoCopy split = MoveCopy(336);
    EXPECT_GT(AnimInfo_GetDistance(&split), 0.1f);
    // Turning radii of the turning runs: finite and positive.
    for (int m : {169, 203, 204, 205, 206}) {
        AnimInfoCopy c = MoveCopy(m);
        float turn = AnimInfo_GetTurn(&c), dist = AnimInfo_GetDistance(&c);
        ASSERT_GT(fabsf(turn), 0.1f) << "move " << m;
        float radius = fabsf(dist / turn);
        EXPECT_GT(radius, 1.0f) << "move " << m;
        EXPECT_LT(radius, 20.0f) << "move " << m;
    }
    // Turns on the spot: 353 and 356 serve targets on the negative side and
    // play the mirrored copy (the choice sets the copy's turn before it
    // mirrors it), 354 and 355 the positive side unmirrored; the wide ones
    // turn more. A copy's turn is the negative of the heading change.
    AnimInfoCopy t353 = MoveCopy(353), t354 = MoveCopy(354), t355 = MoveCopy(355), t356 = MoveCopy(356);
    EXPECT_GT(AnimInfo_GetTurn(&t353), 1.0f);
    EXPECT_LT(AnimInfo_GetTurn(&t354), -1.0f);
    EXPECT_LT(AnimInfo_GetTurn(&t355), -0.3f);
    EXPECT_GT(AnimInfo_GetTurn(&t356), 0.3f);
    EXPECT_TRUE(AnimProp_IsMirroredMove(353));
    EXPECT_FALSE(AnimProp_IsMirroredMove(354));
    // They play through: a run turn posted every frame does not cut them.
    for (int m : {353, 354, 355, 356}) EXPECT_FALSE(AnimProp_HasFlag(AnimProp_ResolveId(m), ANIMPROP_INTERRUPTIBLE)) << "move " << m;
    EXPECT_LT(AnimInfo_GetDistance(&t353), 0.3f);
    // Runs (move 73 plays one) and the runs that have contact variants carry
    // him forward and are queued behind the current animation.
    for (int id : {1, AnimFlags_GetMoveRow(73)->animId, 1222, 1223, 1224, 1225, 1226, 1227, 1228, 1229}) {
        AnimInfoCopy c = Copy(id);
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &c);
        EXPECT_GT(d.x, 1.0f) << id;
        EXPECT_LT(fabsf(d.z), 0.05f) << id;
        EXPECT_EQ(AnimFlags_GetValue2(nullptr, id, 2), 5) << id;
        EXPECT_EQ(AnimBank_GetEndPose(id, 0), POSETYPE_RUN_LEFT_FOOT_DOWN) << id;
        EXPECT_EQ(AnimBank_GetEndPose(id, 1), POSETYPE_RUN_RIGHT_FOOT_DOWN) << id;
    }
    // The turn tables' class samples carry their class flags.
    struct Sample {
        int move, property;
    } samples[] = {{0, 9}, {82, 11}, {92, 12}, {10, 15}, {24, 41}};
    for (const Sample &s : samples)
        EXPECT_EQ(Flag(AnimFlags_GetMoveRow(s.move)->animId, s.property), 1) << "move " << s.move;
    int plain = AnimFlags_GetMoveRow(73)->animId;
    for (int p : {9, 11, 12, 15, 41}) EXPECT_EQ(Flag(plain, p), 0) << p;
}

// The throw-in run-up's walk carries the thrower about 1.5 m ahead in
// 1.2 s: the run-up adds that to the walked distance, so it comes to an end.
TEST_F(DefaultAnimSet, TheThrowInRunUpWalkTravels)
{
    LoadMatch();
    const AnimMoveRow *row = AnimFlags_GetMoveRow(SETPIECEKICK_MOVE_THROW_WALK);
    ASSERT_NE(row, nullptr);
    AnimInfoCopy walk = MoveCopy(SETPIECEKICK_MOVE_THROW_WALK);
    Vector4 d;
    AnimInfo_GetDisplacement(&d, &walk);
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.5f, 0.05f);
    EXPECT_GT(d.x, 1.4f) << "straight ahead";
    EXPECT_NEAR(AnimBank_GetLength(row->animId), 1200.0f, 1.0f);
}

// The free-kick wall's moves: forming up, standing, the jump through a raise
// window without touching the ball, and the step aside that carries him
// sideways.
TEST_F(DefaultAnimSet, TheWallsMoves)
{
    LoadMatch();
    struct Case {
        int move, animId;
        float length;
    } cases[] = {{1070, 1070, 1200.0f}, {1072, 1072, 1600.0f}, {1074, 1074, 900.0f}, {1076, 1071, 600.0f}};
    for (const Case &c : cases) {
        const AnimMoveRow *row = AnimFlags_GetMoveRow(c.move);
        ASSERT_NE(row, nullptr) << c.move;
        EXPECT_EQ(row->animId, c.animId) << c.move;
        EXPECT_NEAR(AnimBank_GetLength(row->animId), c.length, 1.0f) << c.move;
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, row->animId), 1);
        EXPECT_EQ(info.infoFlags & ANIMINFO_HAS_CONTACTS, 0) << c.move << " never touches the ball";
    }
    Vector4 d;
    AnimInfoCopy form = MoveCopy(1070), stand = MoveCopy(1072), step = MoveCopy(1076);
    AnimInfo_GetDisplacement(&d, &form);
    EXPECT_LT(std::hypot(d.x, d.z), 0.05f) << "he forms where he was placed";
    AnimInfo_GetDisplacement(&d, &stand);
    EXPECT_LT(std::hypot(d.x, d.z), 0.05f);
    AnimInfo_GetDisplacement(&d, &step);
    EXPECT_NEAR(std::fabs(d.z), 0.9f, 0.05f) << "a side step";
    EXPECT_LT(std::fabs(d.x), 0.05f);
    const int jump = AnimBank_GetSlot(1074);
    EXPECT_EQ(AnimBank_HasWindow(jump), 1);
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(jump, 400.0f), 1);
    EXPECT_EQ(AnimBank_FrameInRaiseWindow(jump, 100.0f), 0);
    EXPECT_EQ(AnimBank_HasWindow(AnimBank_GetSlot(1072)), 0);
}

// The moving traps and receives the match picks by the sixteenth-turn
// sector toward where the man is to go turn him through that sector, so a
// dribbler asked to go behind him turns with the ball (a touch that kept
// him running on left the ball behind him at every touch).
TEST_F(DefaultAnimSet, MovingTouchesTurnThroughTheirSector)
{
    LoadMatch();
    const float kPi = 3.14159265f;
    auto wrap = [kPi](float a) {
        while (a > kPi) a -= 2.0f * kPi;
        while (a < -kPi) a += 2.0f * kPi;
        return a;
    };
    for (int s : {-6, -4, -2, 2, 4, 6, 8}) {
        std::vector<int> moves = {Receive_MovingTrapAnim(s, 0), Receive_MovingTrapAnim(s, 1),
                                  Receive_MovingAnim(s, 0, 1, 0), Receive_MovingAnim(s, 1, 1, 0),
                                  Receive_MovingAnim(s, 0, 0, 1), Receive_MovingAnim(s, 1, 1, 1)};
        for (int move : moves) {
            ASSERT_GT(move, 0) << "sector " << s;
            const AnimInfoCopy c = MoveCopy(move);
            // A half turn may go either way.
            const float expected = -(float)s * kPi / 8.0f;
            const float off = s == 8 ? std::fabs(std::fabs(AnimInfo_GetTurn(&c)) - kPi)
                                     : std::fabs(wrap(AnimInfo_GetTurn(&c) - expected));
            EXPECT_LT(off, 0.05f) << "sector " << s << " move " << move << " turns " << AnimInfo_GetTurn(&c);
        }
    }
}

TEST_F(DefaultAnimSet, KeeperSavesAndMoves)
{
    LoadMatch();
    const int saves[56] = {1487, 1808, 1811, 1814, 1802, 1817, 1805, 1490, 1493, 1820, 1823, 1826, 1496, 1829,
                           1832, 1484, 1482, 1835, 1470, 1467, 1464, 1461, 1458, 1479, 1476, 1473, 481,  482,
                           1402, 1414, 1413, 1412, 1411, 444,  443,  447,  446,  445,  451,  452,  453,  421,
                           420,  419,  1499, 473,  466,  425,  405,  402,  406,  1861, 1864, 1867, 1870, 1409};
    for (int id : saves) {
        int slot = AnimBank_GetSlot(id);
        ASSERT_GE(slot, 0) << id;
        EXPECT_EQ(Flag(id, 62), 1) << id;
        ASSERT_TRUE(AnimBallPos_HasSlot(slot)) << id;
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_TRUE(info.infoFlags & ANIMINFO_HAS_CONTACTS) << id;
        // A real reach box: the hands cover ground in both directions.
        EXPECT_GT(info.reachCorner2[0] - info.reachCorner1[0], 0.05f) << id;
        EXPECT_GT(fabsf(info.reachCorner2[1] - info.reachCorner1[1]), 0.05f) << id;
        EXPECT_GT(info.contactFrame1, 0.0f) << id;
    }
    // The keeper's move table and loose animations all have slots.
    const int moves[] = {1447, 1449, 437,  417,  1849, 1850, 1512, 989,  978,  939,  977,  918,  1579, 965,
                         1539, 998,  997,  932,  1838, 1841, 976,  1448, 1450, 1839, 1840, 1842, 1843, 1844,
                         1851, 1852, 1853, 1559, 1560, 1561, 1562, 916,  917,  914,  915,  1540, 931,  1442,
                         1443, 1444, 1445, 1446, 416,  1848, 1857, 1653, 956,  959,  973,  943,  942,  945,
                         944,  1604, 1254, 1400, 498,  1256, 457,  438,  496,  484,  454,  471,  499,  1460,
                         1463, 1466, 1469, 1472, 1475, 1478, 1481, 1858, 1486, 1498, 1801, 1807, 1403, 1860,
                         1859, 1863, 1866, 1869, 1872};
    for (int id : moves) EXPECT_GE(AnimBank_GetSlot(id), 0) << id;
    // The keeper's shuffles move him; the rush carries him well forward.
    AnimInfoCopy rush = Copy(1848);
    Vector4 d;
    AnimInfo_GetDisplacement(&d, &rush);
    EXPECT_GT(d.x, 2.0f);
    EXPECT_LT(fabsf(d.z), 0.1f);
    for (int id : {1442, 1443, 1445}) {
        AnimInfoCopy c = Copy(id);
        EXPECT_GT(AnimInfo_GetDistance(&c), 0.5f) << id;
    }
    // Unmirrored, the direction moves travel along their move-table sectors
    // (the angle of the travel, atan2(z, x) in the keeper's frame).
    const struct {
        int id;
        float degrees;
    } directions[] = {{1442, 0.0f}, {1443, -45.0f}, {1444, 90.0f}, {1445, -135.0f}, {1446, 180.0f}};
    for (const auto &dir : directions) {
        AnimInfoCopy c = Copy(dir.id);
        AnimInfo_GetDisplacement(&d, &c);
        const float a = atan2f(d.z, d.x) * 57.29578f;
        float diff = fabsf(a - dir.degrees);
        if (diff > 180.0f) diff = 360.0f - diff;
        EXPECT_LT(diff, 10.0f) << dir.id << " travels at " << a;
    }
    // The get-ups, the recoveries after a keyed save and their quick
    // get-ups rise without touching the ball.
    for (int id : {1838, 1839, 1840, 1841, 1842, 1843, 1844, 1851, 1852, 1853, 1845, 1846, 1847, 1854, 1855, 1856}) {
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_EQ(info.infoFlags & ANIMINFO_HAS_CONTACTS, 0) << id;
    }
    // High saves raise the keeper through a window around the contact.
    int raised = 0;
    for (int id : saves) raised += AnimBank_ContactInRaiseWindow(AnimBank_GetSlot(id));
    EXPECT_GT(raised, 5);
}

// What save execution reads off the keeper's move table beyond the moves
// themselves: the feet of the mirroring rule 0 (a transition starts on the
// foot its from-state's stance ends on), the turns of the rule-2 variants
// (each set of four turns further, in the upgrade order), the keyed saves'
// holds keeping the ball to their end and their parries carrying none, and
// property 55 on the three ball-in-hands animations alone.
TEST_F(DefaultAnimSet, KeeperMoveTableFeetTurnsFollowUpsAndBallInHands)
{
    LoadMatch();
    struct Entry {
        int anim, rule, from, to;
    };
    // The move table's entries of rules 0, 1 and 2 that lead into or out
    // of the states of the rule-0 entries.
    const Entry entries[] = {{1512, 1, 1, 8}, {989, 0, 4, 8},  {978, 0, 8, 1},  {939, 0, 4, 1},  {977, 0, 7, 1},
                             {918, 1, 1, 3},  {1579, 0, 3, 1}, {965, 0, 3, 4},  {1539, 1, 1, 4}, {998, 0, 5, 4},
                             {997, 0, 4, 5},  {932, 0, 8, 4},  {976, 1, 1, 7},  {931, 0, 8, 8},  {956, 0, 3, 3},
                             {959, 0, 7, 7},  {973, 0, 4, 4},  {1604, 0, 5, 5}};
    int links = 0, leadFeet[2] = {0, 0};
    for (const Entry &e : entries) {
        if (e.rule != 0) continue;
        leadFeet[AnimProp_Value22(e.anim) != 0]++;
        for (const Entry &c : entries) {
            if (c.to != e.from) continue;
            links++;
            EXPECT_EQ(AnimProp_Value23(c.anim), AnimProp_Value22(e.anim))
                << c.anim << " ends on another foot than " << e.anim << " starts on: the step would be mirrored";
        }
        if (e.from == e.to) {
            EXPECT_EQ(AnimProp_Value22(e.anim), AnimProp_Value23(e.anim)) << e.anim << " is a stance";
        }
    }
    EXPECT_GT(links, 20);
    EXPECT_GT(leadFeet[0], 0) << "both feet lead somewhere";
    EXPECT_GT(leadFeet[1], 0);

    // Rule 2: the variants turn by the upgrade they stand for.
    const int turning[3][4] = {{944, 945, 942, 943}, {1559, 1560, 1561, 1562}, {916, 917, 914, 915}};
    const float lower[4] = {22.5f, 67.5f, 112.5f, 157.5f};
    for (const auto &set : turning)
        for (int i = 0; i < 4; i++) {
            AnimInfoCopy c = Copy(set[i]);
            const float degrees = fabsf(AnimInfo_GetTurn(&c)) * 57.29578f;
            EXPECT_GT(degrees, lower[i]) << set[i];
            EXPECT_LT(degrees, i < 3 ? lower[i + 1] + 22.5f : 180.0f) << set[i];
        }

    // The keyed saves' follow-ups.
    const int holds[31] = {1465, 1468, 1471, 1474, 1480, 1477, 1483, 1836, 1485, 1488, 1491,
                           1494, 1497, 1459, 1462, 1800, 1803, 1806, 1809, 1812, 1815, 1818,
                           1821, 1824, 1827, 1830, 1833, 1862, 1865, 1868, 1871};
    const int parries[31] = {1466, 1469, 1472, 1475, 1481, 1478, 1858, 1837, 1486, 1489, 1492,
                             1495, 1498, 1460, 1463, 1801, 1804, 1807, 1810, 1813, 1816, 1819,
                             1822, 1825, 1828, 1831, 1834, 1863, 1866, 1869, 1872};
    for (int id : holds) {
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1) << id;
        ASSERT_TRUE(info.infoFlags & ANIMINFO_HAS_CONTACTS) << id << " holds no ball";
        EXPECT_EQ(info.contactFrame1, 0.0f) << id << " has the ball from its first frame";
        EXPECT_NEAR(info.contactFrame2, (float)info.frameCount, 1.0f) << id << " keeps it to its end";
        EXPECT_EQ(Flag(id, 57), 1) << id;
    }
    for (int id : parries) {
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1) << id;
        EXPECT_EQ(info.infoFlags & ANIMINFO_HAS_CONTACTS, 0) << id << " has let the ball go";
        EXPECT_EQ(Flag(id, 57), 0) << id;
    }

    // Property 55: the standing, walking and restless moves with the ball
    // in hands play animations of their own, and only those carry it.
    std::vector<int> inHands;
    for (int move : {1021, 1033, 1089}) {
        const AnimMoveRow *m = AnimFlags_GetMoveRow(move);
        ASSERT_NE(m, nullptr) << move;
        EXPECT_NE(m->animId, 908) << move << " plays the standing animation every man plays";
        EXPECT_EQ(Flag(m->animId, 55), 1) << move;
        inHands.push_back(m->animId);
    }
    std::sort(inHands.begin(), inHands.end());
    EXPECT_EQ(std::unique(inHands.begin(), inHands.end()) - inHands.begin(), 3);
    int marked = 0;
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) marked += Flag(AnimBank_GetAnimId(slot), 55);
    EXPECT_EQ(marked, 3);
}

// The keeper's properties agree with the planner's zone table: every save,
// follow-up and smother is a save animation; each save either pushes the
// ball away (56) or holds it (57); the low ones also carry 59 and 70, the
// ones that go down 60 and 61; the busy properties and the shooting one
// stay off the keeper's saves. Each save meets the ball within the
// planner's ten-step look-ahead once its speed factor applies.
TEST_F(DefaultAnimSet, KeeperPropertiesFollowTheZoneTable)
{
    LoadMatch();
    const int saves[56] = {1487, 1808, 1811, 1814, 1802, 1817, 1805, 1490, 1493, 1820, 1823, 1826, 1496, 1829,
                           1832, 1484, 1482, 1835, 1470, 1467, 1464, 1461, 1458, 1479, 1476, 1473, 481,  482,
                           1402, 1414, 1413, 1412, 1411, 444,  443,  447,  446,  445,  451,  452,  453,  421,
                           420,  419,  1499, 473,  466,  425,  405,  402,  406,  1861, 1864, 1867, 1870, 1409};
    const float speed[56] = {0.7625f, 0.7625f, 0.61f, 0.983871f, 0.910448f, 0.976f, 0.910448f, 0.841379f,
                             0.910448f, 0.726191f, 0.730539f, 0.730539f, 0.813333f, 0.685393f, 0.976f,
                             0.910448f, 0.813333f, 0.813333f, 0.7625f, 0.813333f, 0.813333f, 0.813333f,
                             0.813333f, 0.910448f, 0.871429f, 0.871429f, 0.451852f, 0.530435f, 0.7625f,
                             0.61f, 0.61f, 0.61f, 0.61f, 0.953125f, 0.841379f, 0.813333f, 0.7625f,
                             0.705202f, 0.7625f, 0.813333f, 0.677778f, 0.743902f, 0.677778f, 0.677778f,
                             0.841379f, 1.22f, 0.903704f, 0.813333f, 0.677778f, 0.7625f, 0.677778f,
                             1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int push = 0, hold = 0, low = 0, inLookAhead = 0;
    for (int i = 0; i < 56; i++) {
        const int id = saves[i];
        EXPECT_EQ(Flag(id, 62), 1) << id;
        EXPECT_NE(Flag(id, 56), Flag(id, 57)) << id << " either pushes the ball away or holds it";
        push += Flag(id, 56);
        hold += Flag(id, 57);
        if (Flag(id, 59)) {
            low++;
            EXPECT_EQ(Flag(id, 70), 1) << id;
            EXPECT_EQ(Flag(id, 60), 1) << id;
            EXPECT_EQ(Flag(id, 61), Flag(id, 57)) << id << " a low catch also gathers a loose ball nobody is near";
        }
        EXPECT_TRUE(!Flag(id, 61) || Flag(id, 57)) << id << " a free loose ball is gathered, not pushed away";
        EXPECT_EQ(Flag(id, 69) & Flag(id, 70), 0) << id << " is not high and low at once";
        for (int p : {21, 51, 58}) EXPECT_EQ(Flag(id, p), 0) << id << " property " << p;
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        const float ticks = info.contactFrame1 * speed[i] / 34.0f;
        inLookAhead += ticks >= 2.0f && ticks <= 9.0f;
    }
    EXPECT_GE(push, 20);
    EXPECT_GE(hold, 20);
    EXPECT_GE(low, 8);
    EXPECT_GE(inLookAhead, 50);
    // The follow-ups and smothers are save animations the planner must not
    // take for busy ones.
    for (int id : {1465, 1466, 1459, 1460, 1800, 1801, 1836, 1837, 1862, 1872, 1859, 1860}) {
        EXPECT_EQ(Flag(id, 62), 1) << id;
        EXPECT_EQ(Flag(id, 21) | Flag(id, 51), 0) << id;
    }
    // The keeper's standing, stepping and rush moves leave the planner on.
    for (int id : {416, 956, 1442, 1443, 1444, 1445, 1446, 1447, 1448, 1449, 1450, 1848, 1849, 1850, 908})
        EXPECT_EQ(Flag(id, 21) | Flag(id, 51), 0) << id;
    // A save cuts in at once (play mode 1) whatever the keeper plays: the
    // planner starts it at the tick that brings the hands to the ball.
    for (int id : saves) EXPECT_EQ(AnimProp_Value2(id), 1) << id;
    // The stances and moves save execution re-selects (the move table's
    // keyed entries) can be left at once for a save.
    for (int id : {918, 1540, 931, 1442, 1443, 1444, 1445, 1446, 416, 1848, 1653, 956, 959, 973, 1604})
        EXPECT_EQ(Flag(id, 3), 1) << id;
    // Only shooting animations carry 58; the strike every shot plays does.
    EXPECT_EQ(Flag(929, 58), 1);
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        const int id = AnimBank_GetAnimId(slot);
        if (Flag(id, 58)) {
            EXPECT_EQ(Flag(id, 62) | Flag(id, 57), 0) << id;
        }
    }
}

TEST_F(DefaultAnimSet, KicksAndReceivesMeetTheBall)
{
    LoadMatch();
    int kicks = 0;
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        int id = AnimBank_GetAnimId(slot);
        if (!Flag(id, 25) && !Flag(id, 13)) continue;
        kicks++;
        ASSERT_TRUE(AnimBallPos_HasSlot(slot)) << id;
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_TRUE(info.infoFlags & ANIMINFO_HAS_CONTACTS) << id;
        EXPECT_GT(info.contactFrame1, 0.0f) << id;
        EXPECT_LT(info.contactFrame1, (float)info.frameCount) << id;
        // The ball is met in front of the man, near the ground: the
        // contact, measured from the ground, is at the ball's height.
        EXPECT_GT(info.ballPosition1.x, 0.1f) << id;
        EXPECT_LT(info.ballPosition1.y, 0.5f) << id;
        EXPECT_GT(info.contact1.y, 0.05f) << id;
        EXPECT_LT(info.contact1.y, 0.3f) << id;
    }
    EXPECT_EQ(kicks, 91 + 37); // passes and receives are apart
}

// Every kick the game plays (each move of the kick table, the strike's
// moves, the restarts' kicks) strikes the ball: a ball track with the first
// contact and the kick contact in one frame, in front of the man and near
// the ground, so the kick leaves the foot and the keeper's shot watch
// takes it for a shot.
TEST_F(DefaultAnimSet, EveryKickMoveStrikesTheBall)
{
    LoadMatch();
    std::vector<int> moves;
    for (int i = 0; i < KICKEXEC_ROWS; i++) moves.push_back(KickExec_GetRow(i)->anim);
    for (int move : {KICKACTION_ANIM_STRIKE_SIDE_A, KICKACTION_ANIM_STRIKE_SIDE_B, KICKACTION_ANIM_STRIKE_SIDE_A_SPECIAL,
                     KICKACTION_ANIM_STRIKE_SIDE_B_SPECIAL, KICKACTION_ANIM_STRIKE_STRAIGHT,
                     KICKACTION_ANIM_STRIKE_STRAIGHT_CLASS1, KICKEXEC_ANIM_FALLBACK_KICK})
        moves.push_back(move);
    for (int move : {SETPIECEKICK_MOVE_SHORT_KICK, SETPIECEKICK_MOVE_SHORT_KICK_LEFT, SETPIECEKICK_MOVE_LOFTED_KICK,
                     SETPIECEKICK_MOVE_LOFTED_KICK_LEFT, SETPIECEKICK_MOVE_BENT_KICK, SETPIECEKICK_MOVE_BENT_KICK_LEFT,
                     SETPIECEKICK_MOVE_SPECIAL_CORNER, SETPIECEKICK_MOVE_SPECIAL_KICK})
        moves.push_back(move);
    for (int move : moves) {
        const int id = AnimProp_ResolveId(move);
        SCOPED_TRACE(testing::Message() << "move " << move << " animation " << id);
        const int slot = AnimBank_GetSlot(id);
        ASSERT_GE(slot, 0);
        EXPECT_TRUE(AnimBallPos_HasSlot(slot));
        EXPECT_EQ(Flag(id, ANIMPROP_BALL_CONTACT), 1) << "the kick contact";
        EXPECT_EQ(Flag(id, ANIMPROP_CLEARS_TOUCH), 1) << "the first contact";
        EXPECT_EQ(Flag(id, ANIMPROP_NOT_A_CONTACT), 0);
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_GT(info.contactFrame1, 0.0f);
        EXPECT_EQ(info.contactFrame1, info.contactFrame2) << "met and struck in one frame";
        EXPECT_LT(info.contactFrame2, (float)info.frameCount);
        EXPECT_GT(info.ballPosition1.x, 0.1f);
        EXPECT_LT(info.ballPosition1.y, 0.5f);
        // Struck where it lies: on the ground, not a metre up.
        EXPECT_GT(info.contact2.y, 0.05f);
        EXPECT_LT(info.contact2.y, 0.3f);
    }
}

// The contacts the game measures from the ground (the root, its rest
// height and the ball's track): every foot contact at the ball lying on
// the ground (kicks, traps, dribble touches, ball meetings), the header's
// at head height at the top of his jump. They place the ball at the kick
// and the trap.
TEST_F(DefaultAnimSet, ContactsAreAtTheBallsRealHeight)
{
    LoadMatch();
    struct Case {
        const char *what;
        std::vector<int> ids;
        float low, high; // contact height, metres
    };
    std::vector<int> touches;
    for (int id = 100; id <= 199; id++)
        if (AnimBank_GetSlot(id) >= 0 && Flag(id, ANIMPROP_CLEARS_TOUCH)) touches.push_back(id);
    std::vector<int> headers;
    for (int id = 500; id <= 508; id++)
        if (AnimBank_GetSlot(id) >= 0) headers.push_back(id);
    const Case cases[] = {
        {"the strike", {AnimProp_ResolveId(KICKACTION_ANIM_STRIKE_STRAIGHT)}, 0.05f, 0.3f},
        {"the kick-off", {AnimProp_ResolveId(SETPIECEKICK_MOVE_SHORT_KICK)}, 0.05f, 0.3f},
        {"the ball meetings", {AnimProp_ResolveId(584), AnimProp_ResolveId(574), AnimProp_ResolveId(ACTION_ANIM_MEET_STANDING)}, 0.05f, 0.3f},
        {"the touches", touches, 0.05f, 0.3f},
        {"the headers", headers, 1.7f, 2.1f},
    };
    for (const Case &c : cases) {
        ASSERT_FALSE(c.ids.empty()) << c.what;
        for (int id : c.ids) {
            SCOPED_TRACE(testing::Message() << c.what << " animation " << id);
            AnimInfo info;
            ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
            ASSERT_TRUE(info.infoFlags & ANIMINFO_HAS_CONTACTS);
            EXPECT_GT(info.contact1.y, c.low);
            EXPECT_LT(info.contact1.y, c.high);
        }
    }
}

// The ball-meeting runs (the plain run and the sprint a man sent to a ball
// plays) meet it at the foot early in the stride and keep it: the first
// contact traps it, no kick follows, and the second contact lies at the
// run's end, so the carry takes the ball along with him.
TEST_F(DefaultAnimSet, MeetingRunsTrapTheBallAndCarryIt)
{
    LoadMatch();
    for (int move : {584, 574}) {
        const int id = AnimProp_ResolveId(move);
        SCOPED_TRACE(testing::Message() << "move " << move << " animation " << id);
        const int slot = AnimBank_GetSlot(id);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(AnimBallPos_HasSlot(slot));
        EXPECT_EQ(AnimProp_Value2(id), MANANIM_MODE_QUEUE) << "still a run";
        EXPECT_EQ(Flag(id, ANIMPROP_CLEARS_TOUCH), 1);
        EXPECT_EQ(Flag(id, ANIMPROP_BALL_CONTACT), 0) << "he keeps it";
        EXPECT_EQ(Flag(id, ANIMPROP_NOT_A_CONTACT), 0);
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_GE(info.frameCount, 600u) << "a full stride";
        EXPECT_NEAR(info.contactFrame1, 100.0f, 40.0f);
        EXPECT_NEAR(info.contactFrame2, (float)info.frameCount, 1.0f) << "kept to the run's end";
        // At the foot, in front of him, on the ground, then carried on with him.
        EXPECT_GT(info.ballPosition1.x, 0.1f);
        EXPECT_LT(info.ballPosition1.x, 0.8f);
        EXPECT_LT(info.ballPosition1.y, 0.3f);
        EXPECT_GT(info.contact2.x - info.contact1.x, 2.0f);
        EXPECT_GT(info.ballPosition2.x, 0.1f);
        EXPECT_LT(info.ballPosition2.x, 0.8f);
        // The player AI's run measure reaches the ball at the contact, not
        // at the run's end.
        ActionChain chain;
        ActionChain_Clear(&chain);
        ASSERT_TRUE(ActionChain_AddAnimAtRate(&chain, move, 1.0f));
        ChainMeasure m = {};
        ActionChain_Measure(&m, &chain, 1.8f);
        EXPECT_LT(m.contactTime, 0.5f * m.totalTime);
        EXPECT_GT(m.contactDisplacement.x, 0.1f);
    }
}

// The standing ball meetings (a man waiting at the ball's path, either
// reception class) trap it at his feet where he stands and keep it: the
// first contact early, no kick, the second at the end, and he moves no
// more than a short step. The standing animation they played before never
// touched the ball.
TEST_F(DefaultAnimSet, StandingMeetingsTrapTheBallWhereHeStands)
{
    LoadMatch();
    for (int move : {ACTION_ANIM_MEET_STANDING, RECEIVE_ANIM_MEET_STANDING_SIDE}) {
        const int id = AnimProp_ResolveId(move);
        SCOPED_TRACE(testing::Message() << "move " << move << " animation " << id);
        const int slot = AnimBank_GetSlot(id);
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(AnimBallPos_HasSlot(slot));
        EXPECT_EQ(Flag(id, ANIMPROP_CLEARS_TOUCH), 1);
        EXPECT_EQ(Flag(id, ANIMPROP_BALL_CONTACT), 0) << "he keeps it";
        EXPECT_EQ(Flag(id, ANIMPROP_NOT_A_CONTACT), 0);
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_NEAR(info.contactFrame1, 100.0f, 40.0f);
        EXPECT_NEAR(info.contactFrame2, (float)info.frameCount, 1.0f) << "kept to the end";
        EXPECT_GT(info.ballPosition1.x, 0.1f);
        EXPECT_LT(info.ballPosition1.x, 0.8f);
        EXPECT_LT(info.ballPosition1.y, 0.3f);
        EXPECT_LT(std::fabs(info.contact2.x - info.contact1.x), 0.5f) << "where he stands";
        ActionChain chain;
        ActionChain_Clear(&chain);
        ASSERT_TRUE(ActionChain_AddAnimAtRate(&chain, move, 1.0f));
        ChainMeasure m = {};
        ActionChain_Measure(&m, &chain, 1.8f);
        EXPECT_LT(m.contactTime, 0.5f * m.totalTime);
        EXPECT_GT(m.contactDisplacement.x, 0.1f);
        EXPECT_LT(m.contactDisplacement.x, 0.8f);
    }
}

// An animation that traps the ball without a kick carries it from its
// first contact to its second: the two lie apart (a parry a few frames, a
// trap to its end), or the ball would stay where it was met while he
// moves off.
TEST_F(DefaultAnimSet, TrapsWithoutAKickCarryTheBall)
{
    LoadMatch();
    int traps = 0;
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        const int id = AnimBank_GetAnimId(slot);
        if (!AnimBallPos_HasSlot(slot) || !Flag(id, ANIMPROP_CLEARS_TOUCH) || Flag(id, ANIMPROP_BALL_CONTACT) ||
            Flag(id, ANIMPROP_NOT_A_CONTACT))
            continue;
        traps++;
        AnimInfo info;
        ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
        EXPECT_GT(info.contactFrame2, info.contactFrame1 + 20.0f) << id;
    }
    EXPECT_GE(traps, 2);
}

// The counts of the flag properties, and the sets stated exactly.
TEST_F(DefaultAnimSet, PropertyCounts)
{
    LoadMatch();
    struct Count {
        int property, count;
    } counts[] = {{4, 7}, {44, 0}, {63, 0}, {76, 989}, {85, 993}, {99, 953}, {3, 454}, {62, 130}, {26, 846},
                  {9, 91}, {11, 5}, {12, 7}, {15, 6}, {41, 34}, {21, 165}, {57, 63}, {78, 132}, {80, 10}};
    for (const Count &c : counts) {
        int n = 0;
        for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) n += Flag(AnimBank_GetAnimId(slot), c.property);
        EXPECT_EQ(n, c.count) << "property " << c.property;
    }
    for (int id : {416, 483, 908, 920, 921, 1541, 1653}) EXPECT_EQ(Flag(id, 4), 1) << id;
    // Rows agree with the slots, and the values keep to their ranges.
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        const AnimPropRow *r = AnimFlags_GetRow(slot);
        EXPECT_EQ(r->animId, AnimBank_GetAnimId(slot));
        EXPECT_TRUE(r->playMode == 1 || r->playMode == 4 || r->playMode == 5) << slot;
        EXPECT_GE(r->rate79, 0.8f);
        EXPECT_LE(r->rate79, 2.5f);
        EXPECT_TRUE(r->rate81 == 1.0f || r->rate81 == 1.2f || r->rate81 == 2.0f) << slot;
        EXPECT_TRUE(r->pair22 >= 0 && r->pair22 <= 2 && r->pair23 >= 0 && r->pair23 <= 2) << slot;
        EXPECT_TRUE(r->value84 >= 0 && r->value84 <= 4) << slot;
        EXPECT_TRUE(r->direction27 >= 0 && r->direction27 <= 16) << slot;
        EXPECT_EQ(r->flags[10] | r->flags[11], 0);
    }
    EXPECT_EQ(AnimFlags_GetRow(ANIMBANK_SLOTS)->animId, -1);
}

// The shielding duel's codes choose moves that play shielding animations:
// each bearing band its own animation, the positive bands mirrored, and
// each family with the properties the duel reads off it.
TEST_F(DefaultAnimSet, ShieldingDuelsPlayShieldingAnimations)
{
    LoadMatch();
    enum Kind { STANCE, CONTEST, HELD, HELD_END, ROUND, ROUND_END };
    struct Code {
        int code;
        Kind kind;
    } codes[] = {{ACTION_SHIELD_STANCE, STANCE},          {ACTION_SHIELD_CONTEST_LOST, CONTEST},
                 {ACTION_SHIELD_NO_CONTEST, CONTEST},     {ACTION_SHIELD_CONTEST_HELD, HELD},
                 {ACTION_SHIELD_CONTEST_HELD_END, HELD_END}, {ACTION_SHIELD_CONTEST_ROUND, ROUND},
                 {ACTION_SHIELD_CONTEST_ROUND_END, ROUND_END}};
    const float challengerBands[] = {-11.25f, 11.25f, -45.0f, 45.0f, -123.75f, 123.75f};
    const float stanceBands[] = {-175.0f, 175.0f, -145.0f, 145.0f, -60.0f, 60.0f};
    std::vector<int> held, round;
    for (const Code &c : codes) {
        std::vector<int> seen;
        for (int band = 0; band < 6; band++) {
            const float bearing = (c.kind == STANCE ? stanceBands : challengerBands)[band];
            const int move = Shield_AnimForBearing(c.code, bearing);
            ASSERT_NE(move, ACTION_NO_ANIM) << c.code << " " << bearing;
            const AnimMoveRow *m = AnimFlags_GetMoveRow(move);
            ASSERT_NE(m, nullptr) << move;
            const int id = m->animId;
            SCOPED_TRACE(testing::Message() << "code " << c.code << " move " << move << " animation " << id);
            ASSERT_GE(AnimBank_GetSlot(id), 0) << "the move plays an animation of the bank";
            EXPECT_NE(id, 908) << "not the standing animation";
            EXPECT_EQ(m->mirrored, bearing > 0.0f ? 1 : 0) << "the positive band plays its pair mirrored";
            if (m->mirrored) {
                EXPECT_EQ(Flag(id, 99), 1) << "the mirror takes effect";
            }
            if (band % 2 == 0) {
                seen.push_back(id);
            } else {
                EXPECT_EQ(id, seen.back()) << "a band pair plays one animation";
            }
            // The stance turns the ball man's back (45 or 31: the close duel
            // range and wide facing limit) and shields (40 or 14).
            const bool turned = Flag(id, 45) || Flag(id, 31), shielding = Flag(id, 40) || Flag(id, 14);
            EXPECT_EQ(turned, c.kind == STANCE);
            EXPECT_EQ(shielding, c.kind == STANCE);
            // The challenger's push carries the contest; held off and round
            // are followed up, their follow-ups not again.
            EXPECT_EQ(Flag(id, 36), c.kind == CONTEST ? 1 : 0);
            EXPECT_EQ(Flag(id, 53), c.kind == HELD ? 1 : 0);
            EXPECT_EQ(Flag(id, 54), c.kind == ROUND ? 1 : 0);
            if (c.kind == HELD) held.push_back(id);
            if (c.kind == ROUND) round.push_back(id);
        }
        if (c.kind == STANCE || c.kind == CONTEST || c.kind == HELD || c.kind == ROUND) {
            EXPECT_TRUE(seen[0] != seen[1] && seen[1] != seen[2] && seen[0] != seen[2]) << "three bands, three animations";
        }
    }
    // Only the held-off and round animations are followed up: a man
    // finishing any other animation is never sent into a duel's follow-up.
    for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) {
        const int id = AnimBank_GetAnimId(slot);
        if (Flag(id, 53)) {
            EXPECT_NE(std::find(held.begin(), held.end(), id), held.end()) << id;
        }
        if (Flag(id, 54)) {
            EXPECT_NE(std::find(round.begin(), round.end(), id), round.end()) << id;
        }
    }
    // The counts of the duel's properties stay as stated.
    const int counts[][2] = {{45, 2}, {31, 6}, {40, 167}, {14, 325}, {36, 4}, {53, 3}, {54, 3}};
    for (const auto &c : counts) {
        int n = 0;
        for (int slot = 0; slot < ANIMBANK_SLOTS; slot++) n += Flag(AnimBank_GetAnimId(slot), c[0]);
        EXPECT_EQ(n, c[1]) << "property " << c[0];
    }
}

// The slide chain the game measures at match start reaches the ball about
// 2.5 m ahead, in front of the man and on the ground.
TEST_F(DefaultAnimSet, SlideChainReachesAboutTwoAndAHalfMetres)
{
    LoadMatch();
    Slide_Init();
    const Vector4 *d = Slide_GetContactDisplacement();
    const float reach = sqrtf(d->x * d->x + d->z * d->z);
    EXPECT_GT(reach, 2.2f);
    EXPECT_LT(reach, 2.8f);
    EXPECT_GT(Slide_GetContactTime(), 0.0f);
}

// The recoveries play animations of their own: the turn after a slide
// turns by its class (the mirrored man's move the same way), and no
// recovery classes as one itself, so none starts another.
TEST_F(DefaultAnimSet, RecoveriesPlayRecoveryAnimations)
{
    LoadMatch();
    auto turnOf = [](int move) {
        ActionChain chain;
        ActionChain_Clear(&chain);
        EXPECT_TRUE(ActionChain_AddAnimAtRate(&chain, move, 1.0f)) << move;
        ChainMeasure m = {};
        ActionChain_MeasureTurn(&m, &chain);
        return m.totalTurn;
    };
    struct Turn {
        int turnClass, move, mirroredMove;
    } turns[] = {{0, 386, 385},  {2, 388, 399},  {4, 390, 397},   {6, 392, 395},
                 {8, 394, 393},  {-2, 400, 387}, {-4, 398, 389}, {-6, 396, 391}};
    for (const Turn &t : turns) {
        SCOPED_TRACE(testing::Message() << "class " << t.turnClass);
        const float a = turnOf(t.move), b = turnOf(t.mirroredMove);
        EXPECT_NEAR(fabsf(a), (float)abs(t.turnClass) * kPi / 8.0f, 0.05f);
        if (abs(t.turnClass) != 8) {
            EXPECT_NEAR(a, b, 0.05f) << "the mirrored man turns the same way";
        }
    }
    // The opposite classes turn the other way.
    for (const auto &pair : {std::pair{388, 400}, std::pair{390, 398}, std::pair{392, 396}}) {
        EXPECT_NEAR(turnOf(pair.first), -turnOf(pair.second), 0.05f) << pair.first;
        EXPECT_GT(fabsf(turnOf(pair.first)), 0.3f) << pair.first;
    }
    std::vector<int> ids;
    for (int move : {385, 386, 387, 388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 562,
                     1146, 1147}) {
        const AnimMoveRow *m = AnimFlags_GetMoveRow(move);
        ASSERT_NE(m, nullptr) << move;
        const int id = m->animId;
        SCOPED_TRACE(testing::Message() << "move " << move << " animation " << id);
        ASSERT_GE(AnimBank_GetSlot(id), 0);
        EXPECT_NE(id, 908) << "not the standing animation";
        EXPECT_EQ(Flag(id, 62), 0) << "not a keeper save";
        int kind = -1;
        ActionUpdate_ClassifyRecovery(nullptr, &kind, nullptr, id);
        EXPECT_EQ(kind, 0);
        if (m->mirrored) {
            EXPECT_EQ(Flag(id, 99), 1) << "the mirror takes effect";
        }
        ids.push_back(id);
    }
    // 1146 is 1147 mirrored; the other kinds each have their own.
    EXPECT_EQ(AnimFlags_GetMoveRow(1146)->animId, AnimFlags_GetMoveRow(1147)->animId);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()) - ids.begin(), 12);
}

// Men playing every animation in turn for a few thousand ticks stay
// finite, upright and on the pitch.
TEST_F(DefaultAnimSet, SoakOfMenPlayingEveryAnimation)
{
    LoadMatch();
    ManLoadParams p;
    Man_GetDefaultLoadParams(&p);
    p.defaultAnim = 908;
    p.homeStrip = p.awayStrip = 0;
    Man_Load(&p);
    Man_SetAnimStep(34);
    constexpr int kMen = 22;
    Man *men[kMen];
    int next[kMen];
    for (int i = 0; i < kMen; i++) {
        ManDesc d;
        Man_InitDesc(&d);
        d.height = 1.85f;
        men[i] = Man_Create(&d);
        ASSERT_NE(men[i], nullptr);
        Man_SetPosition(men[i], -40.0f + 4.0f * (float)i, 0.0f, (i % 2) ? 10.0f : -10.0f);
        Man_SetRotation(men[i], 0, 0.3f * (float)i, 0);
        next[i] = i * 49;
    }
    // Which way a facing sends him: the rush, played facing 0.5, goes off
    // at +0.5 or -0.5 in the world.
    Man_SetPosition(men[0], 0, 0, 0);
    Man_SetRotation(men[0], 0, 0.5f, 0);
    ASSERT_EQ(ManAnim_Play(men[0], 1, 1848, nullptr), 1);
    for (int t = 0; t < 10; t++) {
        Man_Update(men[0]);
        Man_ApplyVelocity(men[0]);
    }
    Vector4 probe;
    Man_GetPosition(men[0], &probe);
    ASSERT_GT(probe.x, 0.1f) << "the rush goes forward";
    const float sense = atan2f(probe.z, probe.x) > 0.0f ? 1.0f : -1.0f;
    Man_SetPosition(men[0], -40.0f, 0.0f, -10.0f);

    int played = 0;
    for (int tick = 0; tick < 4000; tick++) {
        for (int i = 0; i < kMen; i++) {
            if (!ManAnim_IsFinishing(men[i])) continue;
            int id = AnimBank_GetAnimId(next[i] % ANIMBANK_SLOTS);
            next[i]++;
            // Far out, he faces so that the next animation carries him inwards.
            Vector4 pos;
            Man_GetPosition(men[i], &pos);
            AnimInfo info;
            ASSERT_EQ(AnimBank_GetInfo(&info, id), 1);
            const Vector4 &d = info.displacement;
            if (sqrtf(pos.x * pos.x + pos.z * pos.z) > 10.0f && d.x * d.x + d.z * d.z > 0.0025f) {
                float h = atan2f(-pos.z, -pos.x) - atan2f(d.z, d.x);
                Man_SetRotation(men[i], 0, sense * h, 0);
            }
            ASSERT_EQ(ManAnim_Play(men[i], 1, id, nullptr), 1) << id;
            played++;
        }
        for (int i = 0; i < kMen; i++) {
            Man_Update(men[i]);
            Man_ApplyVelocity(men[i]);
            Vector4 pos;
            Man_GetPosition(men[i], &pos);
            ASSERT_TRUE(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z)) << tick;
            ASSERT_LT(fabsf(pos.x), 52.5f) << "man " << i << " tick " << tick;
            ASSERT_LT(fabsf(pos.z), 34.0f) << "man " << i << " tick " << tick;
            ASSERT_LT(fabsf(pos.y), 3.0f) << "man " << i << " tick " << tick;
        }
    }
    EXPECT_GT(played, ANIMBANK_SLOTS);
    for (Man *m : men) Man_Destroy(m);
    Man_UnLoad();
}

// The off-ball move of a man sent to a point is renewed only when his
// animation finishes or may be left at once (property 4): every locomotion
// cycle the move choice plays must do one or the other, or a man whose
// target lies behind him runs on without end.
TEST_F(DefaultAnimSet, LocomotionCyclesOfTheMoveChoiceComeToAnEnd)
{
    LoadMatch();
    ManLoadParams p;
    Man_GetDefaultLoadParams(&p);
    p.defaultAnim = 908;
    p.homeStrip = p.awayStrip = 0;
    Man_Load(&p);
    Man_SetAnimStep(34);
    ManDesc d;
    Man_InitDesc(&d);
    d.height = 1.85f;
    Man *man = Man_Create(&d);
    ASSERT_NE(man, nullptr);
    // The walks, jogs, runs, turn backs, support, overlap and offside-step
    // runs of the locomotion choice, and the plain receive run it plays
    // from standing with the run handler's contact variants.
    const int moves[] = {13,  35,  36,  73,  272, 278, 279, 284, 285, 297,  298,  299,  300,  369,  370,  371, 374,
                         378, 379, 380, 381, 383, 384, 1101, 1102, 1103, 1104, 1105, 1130, 1131, 1136, 1137, 1138};
    std::vector<int> cycles;
    for (int move : moves) cycles.push_back(AnimFlags_GetMoveRow(move)->animId);
    for (int id = 1222; id <= 1229; id++) cycles.push_back(id);
    int runs = 0;
    for (int id : cycles) {
        ASSERT_GE(AnimBank_GetSlot(id), 0) << id;
        if (AnimFlags_GetValue2(nullptr, id, ANIMPROP_PLAY_MODE) != MANANIM_MODE_QUEUE) continue;
        runs++;
        if (Flag(id, ANIMPROP_LEAVE_AT_ONCE)) continue;
        Man_SetPosition(man, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(ManAnim_Play(man, MANANIM_MODE_NOW, id, nullptr), 1) << id;
        Man_Update(man);
        // Played once with nothing behind it, it finishes within its length.
        const int ticks = (int)(AnimBank_GetLengthBySlot(AnimBank_GetSlot(id)) / 34.0f) + 2;
        int finishing = 0;
        for (int t = 0; t < ticks && !finishing; t++) {
            finishing = ManAnim_IsFinishing(man);
            Man_Update(man);
            Man_ApplyVelocity(man);
        }
        EXPECT_TRUE(finishing) << "cycle " << id << " never ends";
    }
    EXPECT_GE(runs, 9) << "the plain run and the receive run with its variants are cycles";
    Man_Destroy(man);
    Man_UnLoad();
}

// A second run of the generator writes the same bytes.
TEST(DefaultAnimSetBuild, GenerationIsDeterministic)
{
    const std::string gen = TestPaths_BuildFile("bin/animgen");
    TestTempDir out;
    ASSERT_EQ(std::system(("mkdir -p '" + out.path + "/actions'").c_str()), 0);
    ASSERT_EQ(std::system(("'" + gen + "' '" + out.path + "' > /dev/null").c_str()), 0);
    for (const char *f : kFiles) {
        std::string built = TestReadFile(DataDir() + "/actions/" + f);
        ASSERT_FALSE(built.empty()) << f;
        EXPECT_TRUE(built == TestReadFile(out.path + "/actions/" + f)) << f;
    }
    const std::string props = out.path + "/props.cpp";
    ASSERT_EQ(std::system(("'" + gen + "' --props '" + props + "'").c_str()), 0);
    std::string built = TestReadFile(TestPaths_BuildFile("generated/AnimFlagsData.cpp"));
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(built == TestReadFile(props));
}

} // namespace
