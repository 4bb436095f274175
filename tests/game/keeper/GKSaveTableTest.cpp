// The keeper move table on the generated animation set: states and paths,
// the direction sectors and their widening, the variants, and the chain
// data that stretches a move toward the keeper's aim.
#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/keeper/GKSaveTable.h"
#include "game/match/Angle.h"
#include "tests/support/ActionScene.h"

#include "Core/system/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDeg = 0.017453292f;

class GKSaveTableTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    SaveSelection sel{};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        RandomParams p{};
        Random_GetDefaults(&p);
        Random_Init(&p);
        AnimProp_Init();
        ActionAnimData_Init();
        GKSaveTable_InitTuning();
        sel = SaveSelection{};
        sel.tuning = GKSaveTable_GetTuning();
        sel.keeper = ActionScene::Man(0, 0);
        sel.inPlay = 1;
        sel.localAim = Vector4{0, 0, 0, 1};
        sel.aimVector = Vector4{1, 0, 0, 1};
    }
    int Resolve(int anim, int mirrored, int code, float angle)
    {
        sel.currentAnim = anim;
        sel.currentMirrored = mirrored;
        sel.moveCode = code;
        sel.aimAngle = sel.selectionAngle = angle;
        return GKSaveTable_Resolve(&sel);
    }
};

TEST_F(GKSaveTableTest, RequestedStatesByMoveCode)
{
    const int expected[13] = {4, 4, 5, 7, 8, 18, 18, 18, 18, 12, 0, 1, 1};
    for (int code = 0; code < 13; code++) EXPECT_EQ(GKSaveTable_RequestedState(code), expected[code]) << code;
}

TEST_F(GKSaveTableTest, CurrentStateFromEntryLooseTableOrStanding)
{
    EXPECT_EQ(GKSaveTable_CurrentState(1444, 0), 0);   // entry 48
    EXPECT_EQ(GKSaveTable_CurrentState(1443, 1), 10);  // entry 47, mirrored side
    EXPECT_EQ(GKSaveTable_CurrentState(1443, 0), 11);  // entry 53
    EXPECT_EQ(GKSaveTable_CurrentState(1498, 0), 17);  // loose
    EXPECT_EQ(GKSaveTable_CurrentState(1859, 0), 1);   // smother, loose
    EXPECT_EQ(GKSaveTable_CurrentState(908, 0), 0);    // neither
    EXPECT_EQ(GKSaveTable_IsKeyedWithSide(1444, 0), 1);
    EXPECT_EQ(GKSaveTable_IsKeyedWithSide(1447, 0), 0);
    EXPECT_EQ(GKSaveTable_IsKeyedWithSide(908, 0), 0);
}

TEST_F(GKSaveTableTest, StandingLoopBecomesTheHold)
{
    // Move code 10 asks for state 0, which the keeper is in: its loop entry
    // 48 is a direction entry and there is no direction, so 416 stands in.
    EXPECT_EQ(Resolve(1444, 0, 10, 0.0f), GKSAVETABLE_E_HOLD);
    int anim = 0;
    SaveChainData d{};
    GKSaveTable_Choose(&sel, &anim, &d);
    EXPECT_EQ(anim, 416);
}

TEST_F(GKSaveTableTest, DirectionsInTheirSectors)
{
    const struct {
        int anim, mirrored;
        float deg;
        int entry;
    } cases[] = {
        {1444, 0, 90.0f, 48},   {1444, 0, -90.0f, 52}, {1442, 0, 170.0f, 50}, {1442, 0, -170.0f, 50},
        {1442, 0, 0.0f, 46},    {1442, 0, -120.0f, 49},
        // From state 0 the way into state 11 comes first.
        {1444, 0, 170.0f, 1},
    };
    for (const auto &c : cases) EXPECT_EQ(Resolve(c.anim, c.mirrored, 8, c.deg * kDeg), c.entry) << c.deg;
}

TEST_F(GKSaveTableTest, SectorOfTheCurrentDirectionIsWidened)
{
    // Entry 47 playing: sector 1 reaches from 2.5 to 87.5 degrees.
    const struct {
        int current;
        float deg;
        int entry;
    } cases[] = {
        {47, 3.0f, 47}, {47, 2.0f, 46}, {47, 87.0f, 47}, {47, 88.0f, 48}, {-1, 20.0f, 46}, {-1, 70.0f, 48},
        {-1, 24.0f, 47},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GKSaveTable_DirectionEntry(c.deg * kDeg, c.current), c.entry) << c.current << " " << c.deg;
}

TEST_F(GKSaveTableTest, PathFallbacks)
{
    // State 17 has no way to state 4: the way toward state 1 is taken.
    EXPECT_EQ(GKSaveTable_FindPath(17, 4), -1);
    EXPECT_EQ(GKSaveTable_Step(17, 4), 20);
    // A two-step path: state 0 to state 8 goes through state 1 first.
    EXPECT_EQ(GKSaveTable_FindPath(0, 8), 5);
    // No way at all: entry 0.
    EXPECT_EQ(GKSaveTable_Step(2, 4), 0);
    // Same state: the loop entry.
    EXPECT_EQ(GKSaveTable_FindPath(4, 4), 60);
}

TEST_F(GKSaveTableTest, DiveIntoStateEightOnlyFromBehind)
{
    // Keeper in state 4 (973), state 8 requested.
    const struct {
        float deg;
        int entry;
    } cases[] = {{157.4f, 11}, {157.6f, 9}, {-170.0f, 9}, {0.0f, 11}};
    for (const auto &c : cases) EXPECT_EQ(Resolve(973, 0, 4, c.deg * kDeg), c.entry) << c.deg;
}

TEST_F(GKSaveTableTest, UpgradesByAngleAndRoom)
{
    // Entry 60 (keeper in state 4, state 4 requested).
    const struct {
        float deg;
        int fit[4];
        int entry;
    } cases[] = {
        {20.0f, {1, 1, 1, 1}, 60},  {30.0f, {1, 1, 1, 1}, 64}, {30.0f, {0, 1, 1, 1}, 60},
        {100.0f, {1, 1, 0, 1}, 63}, {120.0f, {1, 1, 1, 0}, 62}, {170.0f, {1, 1, 1, 1}, 61},
        {170.0f, {1, 0, 0, 0}, 64},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 4; i++) sel.fit[i] = c.fit[i];
        EXPECT_EQ(Resolve(973, 0, 0, c.deg * kDeg), c.entry) << c.deg;
    }
}

TEST_F(GKSaveTableTest, QuadrantVariantsOfTheGetUps)
{
    const struct {
        int entry;
        float deg;
        int mirrored;
        int out;
    } cases[] = {
        {20, 10.0f, 0, 20}, {20, 90.0f, 0, 27}, {20, -90.0f, 0, 27}, {20, 180.0f - 0.01f, 0, 28},
        {21, 90.0f, 0, 29}, {21, 90.0f, 1, 30}, {21, -170.0f, 0, 31},  {21, -90.0f, 0, 30},
        {21, -90.0f, 1, 29}, {21, 0.0f, 0, 21},
    };
    for (const auto &c : cases) {
        sel.selectionAngle = c.deg * kDeg;
        sel.currentMirrored = c.mirrored;
        EXPECT_EQ(GKSaveTable_Variant(c.entry, &sel), c.out) << c.entry << " " << c.deg;
    }
    // In front of the keeper the side stances take their second animation.
    sel.localAim = Vector4{0.5f, 0, 0, 1};
    sel.selectionAngle = 0;
    for (int e = 0; e < 4; e++) EXPECT_EQ(GKSaveTable_Variant(e, &sel), 23 + e);
}

TEST_F(GKSaveTableTest, RandomGetUpVariantsOnlyWhilePlayIsStopped)
{
    sel.selectionAngle = 0;
    sel.inPlay = 1;
    for (int i = 0; i < 20; i++) EXPECT_EQ(GKSaveTable_Variant(21, &sel), 21);
    sel.inPlay = 0;
    sel.penaltyRestart = 0;
    sel.currentAnim = 908;
    bool seen21 = false, seen32 = false, seen56 = false;
    for (int i = 0; i < 400; i++) {
        const int e = GKSaveTable_Variant(21, &sel);
        EXPECT_TRUE(e == 21 || e == 32 || e == 56) << e;
        seen21 |= e == 21;
        seen32 |= e == 32;
        seen56 |= e == 56;
    }
    EXPECT_TRUE(seen21 && seen32 && seen56);
    // Already in the down loop: it is never chosen again.
    sel.currentAnim = GKSAVETABLE_ANIM_DOWN_LOOP;
    for (int i = 0; i < 200; i++) EXPECT_NE(GKSaveTable_Variant(21, &sel), 56);
    sel.penaltyRestart = 1;
    sel.currentAnim = 908;
    for (int i = 0; i < 50; i++) EXPECT_EQ(GKSaveTable_Variant(21, &sel), 21);
}

TEST_F(GKSaveTableTest, MirroringRules)
{
    // Rule 3: by the side condition.
    EXPECT_EQ(GKSaveTable_Mirroring(47, -1, &sel), 1);
    EXPECT_EQ(GKSaveTable_Mirroring(46, -1, &sel), 0);
    // Rule 4: as the keeper plays now.
    sel.currentMirrored = 1;
    EXPECT_EQ(GKSaveTable_Mirroring(21, -1, &sel), 1);
    sel.currentMirrored = 0;
    EXPECT_EQ(GKSaveTable_Mirroring(21, -1, &sel), 0);
    // Rule 1: unmirrored when the aim lies on the side the animation travels.
    AnimInfo info{};
    AnimBank_GetInfo(&info, 1539);
    sel.localAim = Vector4{1, 0, info.displacement.z >= 0 ? 1.0f : -1.0f, 1};
    if (info.displacement.z != 0) {
        EXPECT_EQ(GKSaveTable_Mirroring(16, -1, &sel), 0);
        sel.localAim.z = -sel.localAim.z;
        EXPECT_EQ(GKSaveTable_Mirroring(16, -1, &sel), 1);
    }
}

TEST_F(GKSaveTableTest, CapShortensAStaticMoveAlongTheAim)
{
    sel.localAim = Vector4{0, 0, 3.0f, 1};
    sel.aimVector = sel.localAim;
    SaveChainData d{};
    GKSaveTable_ChainStatic(48, 0, &sel, &d);
    EXPECT_NEAR(std::sqrt(d.displacement.x * d.displacement.x + d.displacement.z * d.displacement.z), 2.3f, 1e-4f);
    EXPECT_NEAR(d.displacement.x, 0.0f, 1e-5f);
    EXPECT_GT(d.displacement.z, 0.0f);
    // Within the cap the aim itself.
    sel.localAim = Vector4{1.0f, 0, 1.0f, 1};
    GKSaveTable_ChainStatic(48, 0, &sel, &d);
    EXPECT_NEAR(d.displacement.x, 1.0f, 1e-5f);
    EXPECT_NEAR(d.displacement.z, 1.0f, 1e-5f);
    const Vector4 v{3, 4, 0, 1};
    const Vector4 l = GKSaveTable_LimitLength(&v, 2.5f);
    EXPECT_NEAR(l.x, 1.5f, 1e-5f);
    EXPECT_NEAR(l.y, 2.0f, 1e-5f);
}

TEST_F(GKSaveTableTest, AStanceMoveCarriesTheKeeperAsFarAsItsOwnTravel)
{
    // Stance moves have no reach box (no record, or one whose corners meet):
    // each carries the keeper toward his aim as far as its own root travel,
    // never nowhere.
    const int stances[] = {939, 977, 965, 998, 997, 931, 959, 973, 1604};
    for (int anim : stances) {
        const int e = GKSaveTable_FindEntry(anim, 0);
        ASSERT_GE(e, 0) << anim;
        ASSERT_EQ(GKSaveTable_GetEntry(e)->cap, 0.0f) << anim;
        ASSERT_EQ(GKSaveTable_HasReachBox(anim), 0) << anim << " has a reach box";
        const float travel = GKSaveTable_OwnTravel(anim);
        ASSERT_GT(travel, 0.05f) << anim;
        SaveChainData d{};
        // An aim well beyond the travel: the travel, along the aim.
        sel.localAim = Vector4{3.0f, 0, 4.0f, 1};
        sel.aimVector = sel.localAim;
        GKSaveTable_ChainStatic(e, 0, &sel, &d);
        EXPECT_NEAR(std::hypot(d.displacement.x, d.displacement.z), travel, 1e-4f) << anim;
        EXPECT_NEAR(d.displacement.x * 4.0f - d.displacement.z * 3.0f, 0.0f, 1e-4f) << anim;
        EXPECT_GT(d.displacement.x, 0.0f) << anim;
        // An aim within the travel: the aim itself.
        sel.localAim = Vector4{0.03f, 0, -0.04f, 1};
        GKSaveTable_ChainStatic(e, 0, &sel, &d);
        EXPECT_NEAR(d.displacement.x, 0.03f, 1e-5f) << anim;
        EXPECT_NEAR(d.displacement.z, -0.04f, 1e-5f) << anim;
    }
}

TEST_F(GKSaveTableTest, TheReadyStanceCarriesTheKeeperNowhere)
{
    // The ready stance (entry 57) stands still: no reach box to stretch into
    // and no travel of its own, so however far off his aim lies (his spot
    // after a block, across his line) it never moves him.
    const int e = GKSaveTable_FindEntry(1653, 1);
    ASSERT_GE(e, 0);
    ASSERT_EQ(GKSaveTable_GetEntry(e)->cap, 0.0f);
    EXPECT_EQ(GKSaveTable_HasReachBox(1653), 0) << "the ready stance has a reach box";
    EXPECT_EQ(GKSaveTable_OwnTravel(1653), 0.0f);
    for (const Vector4 aim : {Vector4{0.98f, 0, -0.13f, 1}, Vector4{0.13f, 0, -4.37f, 1}, Vector4{-2.0f, 0, 1.5f, 1}}) {
        for (int mirrored : {0, 1}) {
            SaveChainData d{};
            sel.localAim = sel.aimVector = aim;
            GKSaveTable_ChainStatic(e, mirrored, &sel, &d);
            EXPECT_EQ(d.displacement.x, 0.0f) << aim.x << " " << aim.z;
            EXPECT_EQ(d.displacement.z, 0.0f) << aim.x << " " << aim.z;
        }
    }
}

TEST_F(GKSaveTableTest, TheLongWayBackLoopIsAJog)
{
    // 973 takes the keeper back to a spot 1.35 to 20 m off: about 1.6 m each
    // 0.8 s loop, not a creep.
    const float lengthMs = AnimBank_GetLength(973);
    ASSERT_GT(lengthMs, 0.0f);
    const float perSecond = GKSaveTable_OwnTravel(973) * 1000.0f / lengthMs;
    EXPECT_GT(perSecond, 1.6f);
    EXPECT_LT(perSecond, 2.6f);
    // And a move toward a spot 10 m ahead covers that travel in one loop.
    sel.localAim = Vector4{10.0f, 0, 0, 1};
    sel.aimVector = sel.localAim;
    SaveChainData d{};
    GKSaveTable_ChainStatic(GKSaveTable_FindEntry(973, 0), 0, &sel, &d);
    EXPECT_GT(d.displacement.x, 1.2f);
}

TEST_F(GKSaveTableTest, TurnStaysWithinTheSpreadOverTheFrames)
{
    // Entry 11 spreads 0.12 degrees per frame: an aim straight behind turns
    // the keeper no further than frames x spread from the animation's own turn.
    sel.localAim = Vector4{0, 0, 0, 1};
    sel.aimVector = Vector4{-5.0f, 0, 0.1f, 1};
    SaveChainData d{};
    GKSaveTable_ChainStatic(11, 0, &sel, &d);
    ASSERT_GT(d.frameCount, 0);
    EXPECT_EQ(d.frameCount, GKSaveTable_ShortestLength(939));
    AnimInfoCopy info{};
    AnimBank_CopyInfo(&info, 939);
    const float own = AnimInfo_GetTurn(&info);
    const float limit = 0.002094395f * GKSaveTable_ShortestFrames(939) + 1e-4f;
    EXPECT_LE(std::fabs(Angle_Wrap(d.turn - own)), limit);
    // An aim along the animation's own turn is kept.
    sel.aimVector = Vector4{1.0f, 0, 0, 1};
    GKSaveTable_ChainStatic(11, 0, &sel, &d);
    EXPECT_LE(std::fabs(Angle_Wrap(d.turn - own)), limit);
}

TEST_F(GKSaveTableTest, MovingChainFollowsTheVelocityUpToTheAim)
{
    sel.moving = 1;
    sel.localAim = Vector4{0, 0, 10.0f, 1};
    sel.aimVector = sel.localAim;
    sel.velocity = Vector4{0, 0, 0.05f, 0};
    SaveChainData d{};
    GKSaveTable_ChainMoving(48, 0, &sel, &d);
    EXPECT_NEAR(d.displacement.z, 0.05f * GKSaveTable_ShortestFrames(1444), 1e-4f);
    // The velocity would carry him past the aim: he stops at it.
    sel.velocity = Vector4{0, 0, 5.0f, 0};
    GKSaveTable_ChainMoving(48, 0, &sel, &d);
    EXPECT_NEAR(d.displacement.z, 10.0f, 1e-4f);
}

} // namespace
