// The rules of the keeper's penalty dive: the goal mouth's cells and zones,
// the guess with and without an extra man, the save roll, the list picks
// and the mirroring by the zone's side; the hand-over of code 241; and the
// step machine from the award of a penalty to the end of the dive.
#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ManAction.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/PowerBar.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKState.h"
#include "game/match/ActionPlan.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/PenaltyDive.h"
#include "game/rules/SetPieceExec.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Sides share zones across two rows. With kicking sign -1, negative z gives zones 0 to 2 and
// positive z 3 to 5, the column being added to the side's first zone; the centre gives 6 to 8.
// Example: z 3.0 at height 1.2 is column 1 on the positive side, so 3 + 1 = 4. Sign 1 swaps the
// sides, giving 1.
TEST(GKPenaltyDiveTest, CrossingsFallIntoCellsAndZones)
{
    const struct {
        const char *name;
        // The post cases allow 3.72 and refuse 3.73, and the inner row edge 1.24 is a third of
        // 3.72. The height edge 0.8333 is likewise a third of 2.5.
        float z, height;
        // The sign of the x direction the kicking team attacks; it swaps the two side groups and
        // leaves the centre zones as they are.
        int kickingSign;
        int zone;
    } cases[] = {
        {"centre low", 0.3f, 0.2f, -1, 6},
        {"centre middle", -1.0f, 1.0f, -1, 7},
        {"centre high", 1.2f, 2.4f, -1, 8},
        {"negative side low", -2.0f, 0.5f, -1, 0},
        {"negative side high, by the post", -3.72f, 2.5f, -1, 2},
        {"positive side middle", 3.0f, 1.2f, -1, 4},
        {"positive side flipped for a team attacking +x", 3.0f, 1.2f, 1, 1},
        {"negative side flipped", -2.0f, 0.5f, 1, 3},
        {"wide of the post", 3.73f, 1.0f, -1, GKPENALTYZONE_NONE},
        {"over the bar", 0.5f, 2.51f, -1, GKPENALTYZONE_NONE},
        {"row edge 1.24 is row 1", 1.24f, 0.1f, -1, 3},
        {"column edge 0.8333 is column 1", -1.5f, 0.8333334f, -1, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GKPenaltyDive_ClassifyCrossing(c.z, c.height, c.kickingSign), c.zone) << c.name;
    // The arguments are side, row and column. Side 2 and row 3 each lie one past the last valid
    // value, and both must give no zone rather than a number that belongs to another cell.
    EXPECT_EQ(GKPenaltyDive_ZoneOf(2, 0, 0), GKPENALTYZONE_NONE);
    EXPECT_EQ(GKPenaltyDive_ZoneOf(0, 3, 0), GKPENALTYZONE_NONE);
}

// The way back loses the row: side zones cover rows 1 and 2, and the tested ones all return row 2.
// A shot in row 1 with zone 3 therefore does not get its own row back from the zone.
TEST(GKPenaltyDiveTest, ZonesGoBackToCells)
{
    const struct {
        int zone, row, column;
    } cases[] = {{0, 2, 0}, {2, 2, 2}, {4, 2, 1}, {5, 2, 2}, {6, 0, 0}, {8, 0, 2}};
    for (const auto &c : cases) {
        // Zero is a valid row and column, so starting from -1 shows up an output that was not
        // written.
        int row = -1, column = -1;
        GKPenaltyDive_ZoneToCell(c.zone, &row, &column);
        EXPECT_EQ(row, c.row) << c.zone;
        EXPECT_EQ(column, c.column) << c.zone;
    }
}

// The keeper's zone is passed in and out. A right guess moves it onto the shot's zone, so guess 1
// against shot 0 succeeds and leaves 0; a wrong guess leaves it untouched.
TEST(GKPenaltyDiveTest, GuessRules)
{
    const struct {
        const char *name;
        // With an extra man the side zones need an exact match, while centre low and centre middle
        // still cover each other, as the 7 against 6 case shows.
        int keeper, shot, extraMan;
        int right, keeperAfter;
    } cases[] = {
        {"same zone", 4, 4, 0, 1, 4},
        {"side guess covers its low shot", 1, 0, 0, 1, 0},
        {"side guess covers its low shot, other side", 5, 3, 0, 1, 3},
        {"with an extra man only the same zone", 1, 0, 1, 0, 1},
        {"other side", 3, 0, 0, 0, 3},
        {"low guess does not cover a high shot", 0, 2, 0, 0, 0},
        {"centre low and middle match", 7, 6, 1, 1, 6},
        {"centre middle and low match", 6, 7, 0, 1, 7},
        {"centre high needs its own zone", 7, 8, 0, 0, 7},
        {"no guess", GKPENALTYZONE_NONE, 4, 0, 0, GKPENALTYZONE_NONE},
    };
    for (const auto &c : cases) {
        // The call may overwrite the zone, so it gets a copy and the table entry stays constant.
        int keeper = c.keeper;
        EXPECT_EQ(GKPenaltyDive_IsGuessRight(&keeper, c.shot, c.extraMan), c.right) << c.name;
        EXPECT_EQ(keeper, c.keeperAfter) << c.name;
    }
}

// The ratings are set against the result on purpose: 0 still saves at power 0.19 and 100 still
// fails at 0.2. The limit itself counts as a miss, and no chance is involved.
TEST(GKPenaltyDiveTest, SaveRollInAShootOutGoesByPower)
{
    EXPECT_EQ(GKPenaltyDive_RollSave(1, 0.19f, 0.0f), 1);
    EXPECT_EQ(GKPenaltyDive_RollSave(1, 0.2f, 100.0f), 0);
}

TEST(GKPenaltyDiveTest, SaveRollChanceFallsWithPower)
{
    // Rating 80: 40 % at full power, 80 % at none.
    const struct {
        float power, chance;
    } cases[] = {{1.0f, 0.4f}, {0.0f, 0.8f}};
    // Both cases start from the same seed, so the counts repeat from run to run. With 4000 rolls
    // the standard error at 40 % is about 0.008, which leaves the 0.03 tolerance nearly four times
    // as wide.
    for (const auto &c : cases) {
        CRand_Seed(12345);
        int reached = 0;
        const int n = 4000;
        for (int i = 0; i < n; i++) reached += GKPenaltyDive_RollSave(0, c.power, 80.0f);
        EXPECT_NEAR((float)reached / n, c.chance, 0.03f) << c.power;
    }
    // Rating 100 with no power always reaches.
    for (int i = 0; i < 50; i++) EXPECT_EQ(GKPenaltyDive_RollSave(0, 0.0f, 100.0f), 1);
}

TEST(GKPenaltyDiveTest, RatingIsAttribute13OrTheSimpleAverage)
{
    ActionScene scene;
    // The tweak is global and outlives this test, so its value is kept here and put back below.
    const int saved = g_tweak.simpleGk;
    g_tweak.simpleGk = 0;
    EXPECT_FLOAT_EQ(GKPenaltyDive_GetRating(1), (float)MatchPlayer_GetAttribute(1, 0, 13));
    g_tweak.simpleGk = 1;
    // The simple rating is the plain mean of four attributes; 15 is not among them.
    const float avg = (float)(MatchPlayer_GetAttribute(1, 0, 13) + MatchPlayer_GetAttribute(1, 0, 14) +
                              MatchPlayer_GetAttribute(1, 0, 16) + MatchPlayer_GetAttribute(1, 0, 17)) /
                      4.0f;
    EXPECT_FLOAT_EQ(GKPenaltyDive_GetRating(1), avg);
    g_tweak.simpleGk = saved;
    // Team 2 does not exist; the rating falls back to zero instead of reading past the two teams.
    EXPECT_FLOAT_EQ(GKPenaltyDive_GetRating(2), 0.0f);
}

TEST(GKPenaltyDiveTest, ListPicksStayBeforeTheEndMark)
{
    ActionScene scene; // the heap the generators live on
    RandomParams p{};
    Random_GetDefaults(&p);
    Random_Init(&p);
    Random_Seed(0, 4242);
    // The end mark comes first, so the list counts as empty even though real animation numbers
    // follow it and the length passed is 3.
    const int32_t empty[] = {-1, 1805, 1802};
    EXPECT_EQ(GKPenaltyDive_PickFromList(empty, 3), GKPENALTYDIVE_EMPTY_LIST_ANIM);
    EXPECT_EQ(GKPenaltyDive_PickFromList(nullptr, 3), GKPENALTYDIVE_EMPTY_LIST_ANIM);
    const int32_t *missed2 = GKPenaltyDive_GetMissedList(2);
    // One flag for each animation of the list: staying inside the list is not enough, every entry
    // must also come up at least once in the 200 draws.
    bool seen[3] = {};
    for (int i = 0; i < 200; i++) {
        // The length is the list's capacity, not its number of entries; the pick has to stop at
        // the end mark by itself.
        const int a = GKPenaltyDive_PickFromList(missed2, GKPENALTYDIVE_MISSED_LIST);
        ASSERT_TRUE(a == 481 || a == 445 || a == 405) << a;
        seen[a == 481 ? 0 : a == 445 ? 1 : 2] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    for (int i = 0; i < 50; i++) {
        const int a = GKPenaltyDive_PickFromList(GKPenaltyDive_GetReachedList(0), GKPENALTYDIVE_REACHED_LIST);
        EXPECT_TRUE(a == 1805 || a == 1802) << a;
    }
    EXPECT_EQ(GKPenaltyDive_PickFromList(GKPenaltyDive_GetReachedList(8), GKPENALTYDIVE_REACHED_LIST), 1464);
    // Cells run from 0 to 8, so 9 has no list. The null result can go straight into the pick,
    // which answers it with the empty-list animation as checked above.
    EXPECT_EQ(GKPenaltyDive_GetReachedList(9), nullptr);
}

// Three cells make a row, and z moves by -0.5 per row: cell 5 is row 1, column 2, giving -0.5 and
// a height of 1.0. Cell 2 is also column 2 but has no height offset.
TEST(GKPenaltyDiveTest, CellOffsets)
{
    const struct {
        int cell;
        float z, h;
    } cases[] = {{0, 0, 0}, {2, 0, 0}, {3, -0.5f, 0}, {5, -0.5f, 1.0f}, {7, -1.0f, 0}, {8, -1.0f, 1.0f}, {9, 0, 0}};
    for (const auto &c : cases) {
        // Starting from 9 proves that the zeros are written, also for cell 9, which is out of
        // range.
        float z = 9, h = 9;
        GKPenaltyDive_GetCellOffset(c.cell, &z, &h);
        EXPECT_FLOAT_EQ(z, c.z) << c.cell;
        EXPECT_FLOAT_EQ(h, c.h) << c.cell;
    }
}

// Zones 0 to 2 fit an animation with contact side A and zones 3 to 5 one with side B; the opposite
// pairing needs the mirror. The centre zones are played as they are with either side.
TEST(GKPenaltyDiveTest, MirroringByTheZonesSide)
{
    const struct {
        int contactSide, zone, mirrored;
    } cases[] = {
        {GKPENALTYSIDE_B, 4, 0}, {GKPENALTYSIDE_A, 4, 1}, {GKPENALTYSIDE_A, 1, 0},
        {GKPENALTYSIDE_B, 0, 1}, {GKPENALTYSIDE_A, 7, 0}, {GKPENALTYSIDE_B, 8, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GKPenaltyDive_NeedsMirror(c.contactSide, c.zone), c.mirrored) << c.contactSide << " " << c.zone;
}

TEST(GKPenaltyDiveTest, TakeChainHandsOverAndClearsTheModeBit)
{
    ActionScene scene;
    ActionPlan plan{};
    // With all these bits set beforehand, the check can tell the cleared mode bit from one that
    // was not set in the first place.
    plan.flags = 0xffff;
    // A stale count that the keeper's own chain, empty here, has to replace.
    plan.chain.count = 3;
    GKPenaltyDive_TakeChain(&plan, ActionScene::Man(1, 0));
    EXPECT_EQ(plan.chain.count, 0);
    EXPECT_EQ(plan.flags & ACTIONPLAN_HAS_MODE, 0);
    EXPECT_EQ(plan.flags & ACTIONPLAN_KEEP_CHAIN, ACTIONPLAN_KEEP_CHAIN);
}


// ---- the step machine ---------------------------------------------------------------------

// A penalty for team 0 (attacking +x) against the computer keeper of team 1,
// in the default match data so the dives exist.
class GKPenaltyMachineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the machine does not
        // run without its animations.
        ASSERT_TRUE(scene.bank.loaded);
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceExec_Init();
        PenaltyDive_Init();
        GKState_Init();
        GKPenaltyDive_Init();
        SetPieceState_Reset();
        SetPieceState_SetRestartType(RESTART_PENALTY);
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(kTaker);
        // No man controls the keeper, which makes the machine draw a random zone for him.
        SetPieceState_SetAuxSlot(-1);
        SetPieceState_SetPenaltyStep(PENALTYSTEP_COUNTDOWN);
        // The spot is 11 m in front of the goal line used here: 52.46 - 41.46.
        const Vector4 spot{41.46f, 0.11f, 0.0f, 1};
        SetPieceState_SetBallSpot(&spot);
        ActionScene::LaunchBall(spot, Vector4{0, 0, 0, 0});
        ActionScene::Place(ActionScene::Man(0, kTaker), 40.5f, 0.0f, 0.0f);
        // Heading pi turns him toward -x, to face the ball.
        ActionScene::Place(Keeper(), 52.46f, 0.0f, 3.1415927f);
        // A penalty counts as being against a team only in this state, so the machine would not
        // leave idle without it.
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
    }
    void TearDown() override
    {
        // The machine and the set-piece state live outside the fixture, so they are cleared here
        // for the next test.
        GKPenaltyDive_ResetMachine();
        SetPieceExec_Shutdown();
        SetPieceState_Reset();
    }
    static Footballer *Keeper() { return ActionScene::Man(1, 0); }
    static int Step() { return GKPenaltyDive_GetStep(1); }
    // The taker's kick: toward the goal at +x, through z at the goal line,
    // leaving at `elevation`.
    static void Strike(float z, float elevation)
    {
        KickParams k{};
        k.power = 25.0f;
        k.elevation = elevation;
        // The angle from the spot to the wanted z on the goal line. For z = -2 it is atan2(-2,
        // 11), about -0.18 radians.
        k.direction = std::atan2(z, 52.46f - 41.46f);
        Footballer_SetKickParams(ActionScene::Man(0, kTaker), &k);
        // The machine leaves its wait for the shot on this step; the kick parameters must be in
        // place by then, because the choice that follows is based on them.
        SetPieceState_SetPenaltyStep(PENALTYSTEP_SHOT_TAKEN);
    }
    // The ball struck in the frame before.
    static void Touched()
    {
        MatchEntities_FrameStart();
        // The touch is latched between the frame's start and the publishing, so the next update of
        // the machine can see it.
        MatchEntities_LatchTouchEvent(2);
        MatchEntities_PublishTouchEvents();
    }
    static void Untouched()
    {
        // A frame without a latched touch, so that a strike published earlier no longer counts as
        // new.
        MatchEntities_FrameStart();
        MatchEntities_PublishTouchEvents();
    }
    static constexpr int kTaker = 9;
    ActionScene scene{true};
};

TEST_F(GKPenaltyMachineTest, NextStepMapping)
{
    // Step 10 wraps to idle, and values outside the range, 11 and -1, also end there. Steps 3 and
    // 6 have no row in this table.
    const int next[][2] = {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}, {9, 10}, {10, 0}, {11, 0}, {-1, 0}};
    for (const auto &n : next) EXPECT_EQ(GKPenaltyDive_NextStep(n[0]), n[1]) << n[0];
}

TEST_F(GKPenaltyMachineTest, APenaltyRunsFromTheAwardToTheEndOfTheDive)
{
    Untouched();
    // The first update only enters step 1. That step's work, switching the AI off, is done by the
    // next update.
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_AI_OFF);
    EXPECT_EQ(GKPenaltyDive_GetStep(0), GKPENALTYSTEP_IDLE) << "the kicking side's keeper stays out of it";
    EXPECT_EQ(GKPenaltyDive_IsPenaltyAgainst(1), 1);
    EXPECT_EQ(GKPenaltyDive_IsPenaltyAgainst(0), 0);
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(GKState_IsAIEnabled(1), 0) << "his AI is off from step 1";
    EXPECT_EQ(GKState_IsAIEnabled(0), 1);
    EXPECT_EQ(Step(), GKPENALTYSTEP_WAIT_SHOT);
    SetPieceState_SetPenaltyStep(PENALTYSTEP_AIM);
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_WAIT_SHOT) << "the taker may still aim";

    // From here the penalty no longer counts as waiting to be taken, yet a machine that is already
    // running must carry on.
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    Strike(-2.0f, 0.1f);
    // This update only notices the shot; the zones and the animation are settled in the next one.
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_CHOOSE);
    GKPenaltyDive_UpdateAll();
    GKPenaltyDiveView v;
    GKPenaltyDive_GetView(&v);
    EXPECT_EQ(Step(), GKPENALTYSTEP_ZONE_INPUT);
    EXPECT_EQ(v.noCell, 0);
    EXPECT_EQ(v.keeperZone, v.randomZone) << "no man controls him: a random zone";
    EXPECT_GE(v.randomZone, 0);
    EXPECT_LT(v.randomZone, 9);
    // Low, 2 m to -z, struck toward +x: row 1, column 0, the flipped side.
    EXPECT_EQ(v.shotRow, 1);
    EXPECT_EQ(v.shotColumn, 0);
    EXPECT_EQ(v.shotZone, GKPenaltyDive_ZoneOf(1, 1, 0));
    // The lists are indexed by cell, column + 3 * row, not by zone. Row 1 and column 0 give 3,
    // which here happens to equal the zone number.
    const int32_t *reached = GKPenaltyDive_GetReachedList(3), *missed = GKPenaltyDive_GetMissedList(3);
    // The save roll is random in normal play, so the animation may come from either list of the
    // shot's cell.
    const bool inReached = std::find(reached, reached + 3, v.chosenAnim) != reached + 3;
    const bool inMissed = std::find(missed, missed + 4, v.chosenAnim) != missed + 4;
    EXPECT_TRUE(inReached || inMissed) << v.chosenAnim;
    EXPECT_EQ(ManAction_GetActionCode(Keeper()), ACTION_WAIT_THEN_PLAY);
    PenaltyDiveView pv;
    PenaltyDive_GetView(&pv);
    EXPECT_EQ(pv.held, 1) << "the dive is handed to the set-piece side";
    EXPECT_EQ(pv.setUp.diveAnim, v.chosenAnim);
    // No wait value and no cover man: the wait is over at once.
    EXPECT_EQ(v.waitLength, 0);
    EXPECT_EQ(v.waitCount, 2);

    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_WAIT) << "no zone input counts as confirmed";
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_WAIT_TOUCH);
    // No touch has been published since the start, so the step must hold however often the machine
    // is updated.
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_WAIT_TOUCH) << "waits for the ball to be struck";
    EXPECT_EQ(GKPenaltyDive_IsReleasing(1), 0);

    // Struck: the ball on its way to the crossing.
    ActionScene::LaunchBall(Vector4{41.46f, 0.11f, 0.0f, 1}, Vector4{0.55f, 0.02f, -0.1f, 0});
    Touched();
    GKPenaltyDive_UpdateAll();
    GKPenaltyDive_GetView(&v);
    EXPECT_EQ(Step(), GKPENALTYSTEP_START_DIVE);
    EXPECT_EQ(v.released, 1);
    EXPECT_EQ(GKPenaltyDive_IsReleasing(1), 1);
    EXPECT_EQ(ManAction_GetActionCode(Keeper()), ACTION_KEEPER_DISTRIBUTION);
    const ActionChain *chain = GKPenaltyDive_GetChain(1);
    ASSERT_EQ(chain->count, 1);
    EXPECT_EQ(chain->entries[0].requestedId, GKPENALTYDIVE_REQUEST_DIVE);
    EXPECT_EQ(chain->entries[0].animId, v.diveAnim);
    // The keeper's zone was random, so the guess may be right or wrong, and both outcomes have to
    // be accepted.
    if (v.guessRight) {
        EXPECT_EQ(v.diveAnim, v.chosenAnim);
    } else {
        int row = 0, column = 0;
        // A side zone goes back to row 2, so zone 4 leads to list 1 + 3 * 2 = 7, while centre zone
        // 6 leads to list 0.
        GKPenaltyDive_ZoneToCell(v.keeperZone, &row, &column);
        const int32_t *own = GKPenaltyDive_GetMissedList(column + 3 * row);
        EXPECT_NE(std::find(own, own + 4, v.diveAnim), own + 4) << "a wrong guess dives for his own zone";
    }

    // The executor, later in the same frame, hands him the chain and he
    // dives.
    Untouched();
    // The executor must run before the animation step: it takes the prepared chain, and the
    // animation then starts from it. The machine moves on to diving in the update after that.
    ActionExec_Update(ActionScene::Ball(), Keeper());
    ActionScene::AnimStep(Keeper());
    EXPECT_EQ(GKPenaltyDive_GetChain(1)->count, 0) << "code 241 took the chain";
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(Keeper())), v.diveAnim);
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_DIVING);
    EXPECT_EQ(GKPenaltyDive_IsReleasing(1), 1);
    // The limit of 400 frames turns a dive that does not end into a failed check below instead of
    // an endless loop.
    for (int i = 0; i < 400 && Step() == GKPENALTYSTEP_DIVING; i++) {
        EXPECT_EQ(GKState_IsAIEnabled(1), 0);
        ActionScene::Frame(Keeper());
        GKPenaltyDive_UpdateAll();
    }
    EXPECT_EQ(Step(), GKPENALTYSTEP_IDLE) << "the dive ended, and the last step ran at once";
    EXPECT_EQ(GKState_IsAIEnabled(1), 1) << "his AI is on again";
    PenaltyDive_GetView(&pv);
    EXPECT_EQ(pv.held, 0) << "the set-up is released with the machine";
}

TEST_F(GKPenaltyMachineTest, AShotWithoutACellSkipsTheGuess)
{
    // Two updates reach the wait for the shot; the third finds no shot and stays there.
    for (int i = 0; i < 3; i++) GKPenaltyDive_UpdateAll();
    ASSERT_EQ(Step(), GKPENALTYSTEP_WAIT_SHOT);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    Strike(0.5f, 0.5f); // far over the bar
    GKPenaltyDive_UpdateAll();
    // With no cell to guess, the choice goes straight to the wait for the touch and passes over
    // the zone input and the timed wait.
    GKPenaltyDive_UpdateAll();
    GKPenaltyDiveView v;
    GKPenaltyDive_GetView(&v);
    EXPECT_EQ(v.noCell, 1);
    EXPECT_EQ(v.guessRight, 0);
    EXPECT_EQ(Step(), GKPENALTYSTEP_WAIT_TOUCH);
    Touched();
    GKPenaltyDive_UpdateAll();
    EXPECT_EQ(Step(), GKPENALTYSTEP_START_DIVE) << "he dives for his own zone all the same";
}

TEST_F(GKPenaltyMachineTest, PlayStoppingGivesTheKeeperHisAIBackInThatFrame)
{
    for (int stopAt : {GKPENALTYSTEP_WAIT_SHOT, GKPENALTYSTEP_WAIT_TOUCH, GKPENALTYSTEP_START_DIVE}) {
        SCOPED_TRACE(stopAt);
        // The three runs share one fixture, so the machine, the AI switch and the match state must
        // be put back before each.
        GKPenaltyDive_ResetMachine();
        GKState_Init();
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
        SetPieceState_SetPenaltyStep(PENALTYSTEP_COUNTDOWN);
        Untouched();
        // The farthest stop needs seven updates when the shot has a cell, so twelve is enough, and
        // a stuck machine fails the assertion below.
        for (int i = 0; i < 12 && Step() != stopAt; i++) {
            // The shot is given only when the run has to go past this step; otherwise the machine
            // would leave the very step it is to be stopped in.
            if (Step() == GKPENALTYSTEP_WAIT_SHOT && stopAt != GKPENALTYSTEP_WAIT_SHOT) {
                MatchPhase_SetState(MATCHSTATE_IN_PLAY);
                Strike(1.5f, 0.08f);
            }
            if (Step() == GKPENALTYSTEP_WAIT_TOUCH && stopAt != GKPENALTYSTEP_WAIT_TOUCH) Touched();
            GKPenaltyDive_UpdateAll();
            // Ends the touch after the one update that should see it.
            Untouched();
        }
        ASSERT_EQ(Step(), stopAt);
        EXPECT_EQ(GKState_IsAIEnabled(1), 0);
        MatchPhase_SetState(MATCHSTATE_STOPPAGE);
        // A single update must do both, return the AI and go idle; a delay of one frame would fail
        // here.
        GKPenaltyDive_UpdateAll();
        EXPECT_EQ(GKState_IsAIEnabled(1), 1);
        EXPECT_EQ(Step(), GKPENALTYSTEP_IDLE);
        GKPenaltyDive_UpdateAll();
        EXPECT_EQ(Step(), GKPENALTYSTEP_IDLE) << "the machine waits for the next penalty";
    }
}

TEST_F(GKPenaltyMachineTest, QueriesOfThePenalty)
{
    EXPECT_EQ(GKPenaltyDive_IsPenaltyStepEarly(), 1);
    SetPieceState_SetPenaltyStep(PENALTYSTEP_AIM);
    EXPECT_EQ(GKPenaltyDive_IsPenaltyStepEarly(), 1);
    SetPieceState_SetPenaltyStep(PENALTYSTEP_SHOT_TAKEN);
    EXPECT_EQ(GKPenaltyDive_IsPenaltyStepEarly(), 0);
    EXPECT_EQ(GKPenaltyDive_IsKeeperPenaltyTaker(0), 0);
    // Slot 0 is the keeper's slot. The query compares the team as well, so team 1 still gets no.
    SetPieceState_SetTaker(0);
    EXPECT_EQ(GKPenaltyDive_IsKeeperPenaltyTaker(0), 1);
    EXPECT_EQ(GKPenaltyDive_IsKeeperPenaltyTaker(1), 0);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    EXPECT_EQ(GKPenaltyDive_IsPenaltyAgainst(1), 0) << "only while it waits to be taken";
    EXPECT_EQ(GKPenaltyDive_HasZone(), 0);
}

// A right guess claims the ball only when the save roll succeeded; a dive
// that the roll lets miss counts no touch, like a wrong guess.
TEST_F(GKPenaltyMachineTest, OnlyAReachedRightGuessClaimsTheBall)
{
    // In a shoot-out the roll goes by the shot's power alone.
    const struct {
        const char *name;
        // The powers lie on either side of the shoot-out limit of 0.2, which makes the roll's
        // result certain.
        float power;
        int reached;
    } cases[] = {{"a soft shot is reached", 0.1f, 1}, {"a hard one is not", 0.9f, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GKPenaltyDive_ResetMachine();
        GKState_Init();
        // The contact and the recovery requests of the first case would otherwise still be there
        // when the second checks that none was claimed.
        GKAction_ClearContact();
        GKRecover_ClearAll(1);
        MatchPhase_SetPeriod(MATCHPERIOD_SHOOTOUT);
        PowerBar_SetPower(0, c.power);
        // A man picks the keeper's zone: the shot's own.
        SetPieceState_SetAuxSlot(5);
        // The strike below crosses at row 1, column 0 on side 1, zone 3. Choosing the same zone
        // makes the guess right in both cases, so only the roll differs.
        SetPieceState_SetZone(GKPenaltyDive_ZoneOf(1, 1, 0));
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
        SetPieceState_SetPenaltyStep(PENALTYSTEP_COUNTDOWN);
        Untouched();
        // No touch is published in this loop, so the machine stops at the wait for it and the
        // release can be checked on its own.
        for (int i = 0; i < 12 && Step() != GKPENALTYSTEP_WAIT_TOUCH; i++) {
            if (Step() == GKPENALTYSTEP_WAIT_SHOT) {
                MatchPhase_SetState(MATCHSTATE_IN_PLAY);
                Strike(-2.0f, 0.1f);
            }
            GKPenaltyDive_UpdateAll();
        }
        ASSERT_EQ(Step(), GKPENALTYSTEP_WAIT_TOUCH);
        ActionScene::LaunchBall(Vector4{41.46f, 0.11f, 0.0f, 1}, Vector4{0.55f, 0.02f, -0.1f, 0});
        Touched();
        GKPenaltyDive_UpdateAll();
        GKPenaltyDiveView v;
        GKPenaltyDive_GetView(&v);
        ASSERT_EQ(v.released, 1);
        EXPECT_EQ(v.guessRight, 1);
        EXPECT_EQ(v.reached, c.reached);
        const int32_t *reachedList = GKPenaltyDive_GetReachedList(3);
        // Both cases guess right in the same cell, 0 + 3 * 1 = 3; the roll alone decides whether
        // the dive comes from the reached list.
        EXPECT_EQ(std::find(reachedList, reachedList + 3, v.diveAnim) != reachedList + 3, c.reached != 0);
        EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_HOLD_CHECK), c.reached);
        // The two requests exclude each other: a reached ball arms the hold check, a missed one
        // the contact check in the mode that counts no touch.
        EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CONTACT_CHECK), 1 - c.reached);
        if (c.reached) {
            EXPECT_EQ(GKRecover_GetHoldCheck(1)->mode, GKRECOVER_MODE_ALWAYS);
            EXPECT_EQ(GKAction_GetContact()->anim, v.diveAnim);
        } else {
            EXPECT_EQ(GKRecover_GetContactCheck(1)->mode, GKRECOVER_MODE_NEVER);
            EXPECT_EQ(GKAction_GetContact()->anim, -1);
        }
    }
    // The period and the power are global and TearDown does not restore them, so later tests would
    // otherwise still see a shoot-out.
    MatchPhase_SetPeriod(MATCHPERIOD_FIRST_HALF);
    PowerBar_SetPower(0, 0.0f);
}

} // namespace
