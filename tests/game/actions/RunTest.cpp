// Running: the pace model, the touch mapping, the dribble turn budget, the
// sprint-turn maps and the turn on the spot's angle table.
#include "game/actions/Run.h"

#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ActionExec.h"
#include "game/actions/KickAction.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/ManAnim.h"

#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Attributes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;

// Base for every test below: a fresh ActionScene is built with each fixture object, before SetUp
// runs. SetUp then puts each input of the pace model at a known value: conditions reset,
// attributes in use, both teams rated 50, and no controller slots on either team. A man therefore
// counts as a computer's off-ball man until a test assigns him, and the expected factors can be
// worked out by hand from the stats a test sets.
struct RunPaceTest : ::testing::Test {
    ActionScene scene;
    void SetUp() override
    {
        Condition_Reset();
        Attributes_SetDisabled(0);
        Tweak_SetTeamRating(0, 50.0f);
        Tweak_SetTeamRating(1, 50.0f);
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
    }
    // Men are picked by team but attributes are stored by side, so the team is converted first.
    // Without that, the stats could land on the other side's man. Attributes 9 and 12 get the same
    // value, so their blend is that value too and the expected numbers need no blend weights.
    static void SetPace(int team, int slot, int pace, int dribbling)
    {
        const int side = MatchEntities_TeamToSide(team);
        MatchPlayer_SetAttribute(side, slot, 0, pace);
        MatchPlayer_SetAttribute(side, slot, 9, dribbling);
        MatchPlayer_SetAttribute(side, slot, 12, dribbling); // dribbling is read blended with it
    }
};

// Sprinting with and without the ball: base + stat x 0.01 x effect, times
// the master tweak; a holder counts as dribbling even when not flagged.
TEST_F(RunPaceTest, SprintPaceByStatAndBall)
{
    Footballer *f = ActionScene::Man(0, 5);
    SetPace(0, 5, 80, 40);
    // Without the ball the pace stat counts alone: 80 gives (0.32 + 1) x 0.75 = 0.99. With it the
    // stat is the mean of pace and dribbling, (80 + 40) / 2 = 60, which gives (0.24 + 1) x 0.75 =
    // 0.93.
    EXPECT_NEAR(Run_GetPaceFactor(f, 1, 0), (0.8f * 0.4f + 1.0f) * 0.75f, 1e-5f);
    EXPECT_NEAR(Run_GetPaceFactor(f, 1, 1), (0.6f * 0.4f + 1.0f) * 0.75f, 1e-5f);
    // From here the man holds the ball, so the same call with the dribbling argument at 0 drops
    // from 0.99 to 0.93. The assert makes sure the ball really changed hands before that is read
    // as the holder rule.
    Possession_GiveBallTo(f);
    ASSERT_EQ(Possession_GetHolder(), f);
    EXPECT_NEAR(Run_GetPaceFactor(f, 1, 0), (0.6f * 0.4f + 1.0f) * 0.75f, 1e-5f);
    // Running with the ball: no stat effect by default.
    EXPECT_NEAR(Run_GetPaceFactor(f, 0, 0), 0.95f * 0.75f, 1e-5f);
}

TEST_F(RunPaceTest, InjuryMultipliesThePace)
{
    Footballer *f = ActionScene::Man(1, 3);
    SetPace(1, 3, 50, 50);
    // With both stats at 50 the stat is 50 with or without the ball, so m is 1.2 and the healthy
    // pace 0.9. Injury 1 brings it to 0.54 and injury 2 to 0.27. Injury 3 has no reduction of its
    // own and gives 0.9 again, as 0 does.
    const float m = 0.5f * 0.4f + 1.0f;
    struct Case {
        int injury;
        float factor;
    } cases[] = {{0, 1.0f}, {1, 0.6f}, {2, 0.3f}, {3, 1.0f}};
    for (const Case &c : cases) {
        Condition_SetInjury(1, 3, c.injury);
        EXPECT_FLOAT_EQ(Run_GetInjuryFactor(1, 3), c.factor) << c.injury;
        EXPECT_NEAR(Run_GetPaceFactor(f, 1, 0), m * c.factor * 0.75f, 1e-5f) << c.injury;
    }
}

// The forced value takes the place of each man's own stat: 30 gives (0.12 + 1) x 0.75 = 0.84 for
// both. Their own stats, 10 and 95, would give 0.78 and 1.035, so equal results show that neither
// is read.
TEST_F(RunPaceTest, ForcedStatsGiveEveryManTheSamePace)
{
    SetPace(0, 4, 10, 10);
    SetPace(0, 6, 95, 95);
    g_tweak.forcePlayerStats = 1;
    g_tweak.forcedStatValue21 = 30.0f;
    const float a = Run_GetPaceFactor(ActionScene::Man(0, 4), 1, 0);
    EXPECT_FLOAT_EQ(a, Run_GetPaceFactor(ActionScene::Man(0, 6), 1, 0));
    EXPECT_NEAR(a, (0.3f * 0.4f + 1.0f) * 0.75f, 1e-5f);
}

// A computer side's off-ball runners: the MIN value at the lowest rating,
// the MAX at the highest; the active man uses the CURRENT pair.
TEST_F(RunPaceTest, ComputerSideRunPaceFollowsTheRating)
{
    Footballer *drone = ActionScene::Man(1, 4);
    Tweak_SetTeamRating(1, 0.0f);
    EXPECT_NEAR(Run_GetPaceFactor(drone, 0, 0), 0.84f * 0.75f, 1e-5f);
    Tweak_SetTeamRating(1, 200.0f);
    EXPECT_NEAR(Run_GetPaceFactor(drone, 0, 0), 0.86f * 0.75f, 1e-5f);
    // The rating stays at 200, so the step from 0.86 to 1.06 comes from the man becoming active
    // and not from the rating. The slot has to exist before a man is assigned to it, and the
    // assert confirms that the side still counts as computer-run, without which another pace rule
    // could apply.
    ActiveMan_SetSlots(1, 1, 0);
    ActiveMan_Assign(1, 0, 4);
    ASSERT_EQ(Selection_SideHasRecord(1), 0);
    EXPECT_NEAR(Run_GetPaceFactor(drone, 0, 0), 1.06f * 0.75f, 1e-5f);
}

TEST_F(RunPaceTest, TouchPaceMappingBranches)
{
    Footballer *f = ActionScene::Man(0, 7);
    SetPace(0, 7, 50, 50);
    struct Case {
        float master; // sets x = 0.95 * master (no stat effect running with the ball)
        int sprint;
    } cases[] = {{0.5f, 0}, {1.5f, 0}, {0.5f, 1}, {1.5f, 1}};
    // The four cases reach both sides of x = 1 for each mapping. Running gives x = 0.475 and
    // 1.425, which map to about 0.643 and 1.117. Sprinting includes the stat effect, 1.2 x master,
    // so x = 0.6 and 1.8 map to about 0.534 and 1.863.
    for (const Case &c : cases) {
        g_tweak.masterPaceTweak = c.master;
        const float x = Run_GetPaceFactor(f, c.sprint, 1);
        float want;
        if (!c.sprint) want = x < 1 ? (0.64f * x + 0.41f) * 0.9f : ((x - 1) * 0.45f + 1.05f) * 0.9f;
        else want = x < 1 ? x * 0.95f * 1.04f * 0.9f : ((x - 1) * 1.3f + 0.95f) * 1.04f * 0.9f;
        EXPECT_NEAR(Run_GetTouchPaceFactor(f, c.sprint), want, 1e-5f) << c.master << " " << c.sprint;
    }
    // Above 2 the mapping stops: 1 without sprint, x itself with it.
    g_tweak.dribRunBaseSpeed = 1.5f;
    g_tweak.dribSprintBaseSpeed = 1.5f;
    // The loop's largest x was 1.8, so the bases have to rise as well to pass 2: running gives 1.5
    // x 1.5 = 2.25 and sprinting (1.5 + 0.2) x 1.5 = 2.55. Both results are then unmapped, without
    // the 0.9 and 1.04 factors.
    g_tweak.masterPaceTweak = 1.5f;
    EXPECT_FLOAT_EQ(Run_GetTouchPaceFactor(f, 0), 1.0f);
    EXPECT_NEAR(Run_GetTouchPaceFactor(f, 1), Run_GetPaceFactor(f, 1, 1), 1e-6f);
}

// Mean attribute 50 starts a budget of 4; turns of 0.35 rad or less never
// spend it; the turn that takes it to 0 or below exhausts it.
TEST_F(RunPaceTest, DribbleTurnBudget)
{
    g_tweak.turfoLoseBallTurns = 1;
    Run_ResetTurnBudget();
    Footballer *f = ActionScene::Man(0, 5);
    SetPace(0, 5, 40, 60);
    // The first call after a reset only opens the budget: stats 40 and 60 average 50, so it
    // answers 4, and the 3.0 turn is not charged. Charging it would leave 1.
    EXPECT_FLOAT_EQ(Run_SpendTurnBudget(f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(Run_SpendTurnBudget(f, 0.35f), 4.0f);
    EXPECT_FLOAT_EQ(Run_SpendTurnBudget(f, -0.35f), 4.0f);
    // A turn is charged by its size, whatever its direction: 4 - 1.5 = 2.5.
    EXPECT_NEAR(Run_SpendTurnBudget(f, -1.5f), 2.5f, 1e-5f);
    // This turn takes exactly what is left, 2.5 - 2.5 = 0, and the budget is stored as -1 instead
    // of 0. The two must stay apart, because 0 is the reset state, from which the next turn would
    // open a new budget.
    EXPECT_FLOAT_EQ(Run_SpendTurnBudget(f, 2.5f), -1.0f);
    EXPECT_FLOAT_EQ(Run_GetTurnBudget(), -1.0f);
    Run_ResetTurnBudget();
    EXPECT_FLOAT_EQ(Run_GetTurnBudget(), 0.0f);
}

TEST_F(RunPaceTest, SprintTurnMap)
{
    struct Case {
        int chosen, mapped;
    } cases[] = {{0, 0},       {117, 1190}, {157, 1195}, {144, 1205}, {782, 1184}, {160, 1196}, {161, 1206},
                 {758, 1185},  {165, 1215}, {783, 1215}, {193, 1193}, {187, 1203}, {724, 1188}, {196, 1194},
                 {190, 1204},  {732, 1189}, {729, 1213}, {371, 1183}, {1, 1183}};
    Footballer *f = ActionScene::Man(0, 9);
    for (const Case &c : cases) {
        // Starting at -1 shows that the map writes the flag in both outcomes, 1 for a changed id
        // and 0 for an unchanged one. Only id 0 in this table maps to itself.
        int changed = -1;
        EXPECT_EQ(Run_MapSprintTurnAnim(f, c.chosen, &changed), c.mapped) << c.chosen;
        EXPECT_EQ(changed, c.chosen != c.mapped ? 1 : 0) << c.chosen;
    }
    // The range includes both ends, so the ids just outside it, 1182 and 1219, must answer 0.
    EXPECT_EQ(Run_IsSprintTurnAnim(1183), 1);
    EXPECT_EQ(Run_IsSprintTurnAnim(1218), 1);
    EXPECT_EQ(Run_IsSprintTurnAnim(1182), 0);
    EXPECT_EQ(Run_IsSprintTurnAnim(1219), 0);
}

// The sprint-turn maps were once switches; the tables must give the same
// for every id.
int SprintTurnBySwitch(int anim)
{
    // An id with no case of its own, negative ones included, becomes 1183. Id 0 needs its own
    // case, or it would become a sprint turn as well.
    switch (anim) {
    case 0: return 0;
    case 117: case 118: return 1190;
    case 142: case 157: return 1195;
    case 144: case 158: return 1205;
    case 146: case 147: case 159: case 762: case 767: case 772: case 777: case 782: return 1184;
    case 149: case 160: return 1196;
    case 151: case 161: return 1206;
    case 153: case 154: case 162: case 738: case 743: case 748: case 753: case 758: return 1185;
    case 155: case 156: case 163: case 164: case 165: case 166: case 211: case 212: case 739: case 744: case 749:
    case 754: case 759: case 763: case 768: case 773: case 778: case 783: return 1215;
    case 186: case 193: return 1193;
    case 187: case 194: return 1203;
    case 188: case 195: case 704: case 708: case 720: case 724: return 1188;
    case 189: case 196: return 1194;
    case 190: case 197: return 1204;
    case 191: case 198: case 712: case 716: case 728: case 732: return 1189;
    case 192: case 199: case 705: case 709: case 713: case 717: case 721: case 729: return 1213;
    default: return 1183;
    }
}

// The choice is made on the first map's result, but the fallback is the id chosen before that map.
// So 146, mapped to 1184, becomes 1205, while 117, mapped to 1190, goes back to 117. Returning
// mapped in the default case would keep the first map's turn where it should be undone.
int HumanSprintTurnBySwitch(int chosen, int mapped)
{
    switch (mapped) {
    case 1184: case 1195: return 1205;
    case 1185: case 1196: return 1206;
    case 1188: case 1193: return 1203;
    case 1189: case 1194: return 1204;
    // These four are the second map's own targets and pass through unchanged: 144 is mapped to
    // 1205 and stays 1205 instead of falling back to 144.
    case 1203: case 1204: case 1205: case 1206: return mapped;
    default: return chosen;
    }
}

TEST_F(RunPaceTest, SprintTurnTablesMatchTheSwitchesForEveryId)
{
    // The loop starts at -1 to cover a negative id. The man and the changed flag are passed as
    // null, so the first map has to work from the id alone and accept a caller who doesn't want
    // the flag.
    for (int anim = -1; anim <= 2117; anim++) {
        const int mapped = Run_MapSprintTurnAnim(nullptr, anim, nullptr);
        EXPECT_EQ(mapped, SprintTurnBySwitch(anim)) << anim;
        EXPECT_EQ(Run_MapSprintTurnAnimHuman(anim, mapped), HumanSprintTurnBySwitch(anim, mapped)) << anim;
        // Every sprint turn, mapped or not, as the second map's input.
        EXPECT_EQ(Run_MapSprintTurnAnimHuman(7, anim), HumanSprintTurnBySwitch(7, anim)) << anim;
    }
}

TEST_F(RunPaceTest, SprintTurnSecondMapForControlModeOne)
{
    struct Case {
        int chosen, mapped;
    } cases[] = {{146, 1205}, {157, 1205}, {153, 1206}, {160, 1206}, {188, 1203}, {193, 1203},
                 {191, 1204}, {196, 1204}, {144, 1205}, {151, 1206}, {117, 117},  {371, 371}};
    // The second map is given the first one's output, as in play order: 153 becomes 1185 and then
    // 1206. Literal results are listed here so that this check doesn't depend on the switch
    // functions above.
    for (const Case &c : cases) EXPECT_EQ(Run_MapSprintTurnAnimHuman(c.chosen, Run_MapSprintTurnAnim(nullptr, c.chosen, nullptr)), c.mapped) << c.chosen;
}

// Each animation covers a band around a multiple of 45 degrees, with edges at odd multiples of pi
// / 8. The sign is ignored, so -pi / 2 and pi / 2 both give 928, and the angle wraps first, so 2
// pi + 0.1 counts as 0.1 and gives 924. Cases near an edge sit 0.01 off it, since rounding could
// put an exact edge on either side.
TEST_F(RunPaceTest, TurnOnTheSpotAngleTable)
{
    struct Case {
        float angle;
        int anim;
    } cases[] = {{0.0f, 924},         {kPi / 8 - 0.01f, 924}, {kPi / 8 + 0.01f, 927}, {-kPi / 4, 927},
                 {kPi / 2, 928},      {-kPi / 2, 928},        {3 * kPi / 4, 925},     {7 * kPi / 8 + 0.01f, 926},
                 {-kPi + 0.01f, 926}, {2 * kPi + 0.1f, 924}};
    for (const Case &c : cases) EXPECT_EQ(Run_TurnAnimForAngle(c.angle), c.anim) << c.angle;
}

TEST_F(RunPaceTest, DribbleHeadingRequestFlags)
{
    Run_ClearDribbleTurnFlag();
    Run_ClearDribbleTurnTarget();
    Run_SetDribbleTurnTarget(1.25f);
    EXPECT_FLOAT_EQ(Run_GetDribbleTurnTarget(), 1.25f);
    EXPECT_EQ(Run_HasDribbleTurnTarget(), 1);
    EXPECT_EQ(Run_IsDribbleTurnRequested(), 1);
    // Setting a target raises two separate marks. Clearing the flag drops only the one read by
    // Run_HasDribbleTurnTarget; the request stays up until the target itself is cleared. Code that
    // needs both gone has to make both calls.
    Run_ClearDribbleTurnFlag();
    EXPECT_EQ(Run_HasDribbleTurnTarget(), 0);
    EXPECT_EQ(Run_IsDribbleTurnRequested(), 1);
    Run_ClearDribbleTurnTarget();
    EXPECT_EQ(Run_IsDribbleTurnRequested(), 0);
}

// Routes a move to a bank slot's animation.
void RouteMove(int move, int slot)
{
    // The row is copied, changed and written back whole, so its other columns keep their values.
    // Mirroring is switched off along with the id change, so the move stands for the bank
    // animation as it is.
    AnimMoveRow row = *AnimFlags_GetMoveRow(move);
    row.animId = ActionScene::Anim(slot);
    row.mirrored = 0;
    AnimFlags_SetMoveRow(move, &row);
}

void PlayNow(Footballer *f, int slot)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run. The step after it moves the man on once before a test reads his current
    // animation.
    ASSERT_EQ(ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(slot), nullptr), 1);
    ActionScene::AnimStep(f);
}

// Each case takes its own plan, so no chain entry, flag or start mode of the case before can
// satisfy its checks.
ActionPlan FreshPlan()
{
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    return plan;
}

TEST_F(RunPaceTest, StepAnimStartsAtOnce)
{
    RouteMove(1056, ACTIONBANK_STEP);
    ActionPlan plan = FreshPlan();
    // The answer is the move's number, 1056, while the chain holds the animation that RouteMove
    // gave that move.
    EXPECT_EQ(Run_PlayStepAnim(&plan, ActionScene::Man(0, 5)), 1056);
    EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1);
    ASSERT_EQ(plan.chain.count, 1);
    EXPECT_EQ(plan.chain.entries[0].animId, ActionScene::Anim(ACTIONBANK_STEP));
}

// The footed settle keeps the chain, starts at once and adds the second
// step only after a property-41 animation.
TEST_F(RunPaceTest, FootedAnimClearsTheChainAndFollowsProperty41)
{
    RouteMove(1120, ACTIONBANK_STEP);
    RouteMove(11, ACTIONBANK_TURN);
    Footballer *f = ActionScene::Man(0, 5);
    for (int p41 = 0; p41 < 2; p41++) {
        ActionBank::SetProperty(ACTIONBANK_STAND, 41, p41 != 0);
        PlayNow(f, ACTIONBANK_STAND);
        ActionPlan plan = FreshPlan();
        // Two entries go in beforehand to show that they are dropped: the count ends at 1 without
        // property 41 and 2 with it, where appending would give 3 or 4. The keep-chain flag is
        // still expected on the plan afterwards.
        ActionChain_AddAnimPlain(&plan.chain, 1120);
        ActionChain_AddAnimPlain(&plan.chain, 1120);
        Run_PlayFootedAnim(&plan, f);
        EXPECT_NE(plan.flags & ACTIONPLAN_KEEP_CHAIN, 0);
        EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1);
        ASSERT_EQ(plan.chain.count, 1 + p41);
        EXPECT_EQ(plan.chain.entries[0].animId, ActionScene::Anim(ACTIONBANK_STEP));
        if (p41) {
            EXPECT_EQ(plan.chain.entries[1].animId, ActionScene::Anim(ACTIONBANK_TURN));
        }
    }
}

TEST_F(RunPaceTest, FaceAndIdleFacesTheBall)
{
    RouteMove(0, ACTIONBANK_STAND);
    Footballer *f = ActionScene::Man(1, 6);
    ActionScene::Place(f, 2.0f, 3.0f, 0.0f);
    // The man stands at x 2, z 3, so the ball is straight ahead along +z, 2 away. The facing
    // expected for +z is -pi / 2, which pins the sign of the angle as well as its size.
    const Vector4 ball = {2.0f, 0.0f, 5.0f, 1.0f};
    ActionPlan plan = FreshPlan();
    Run_FaceAndIdle(&plan.chain, &ball, f);
    ASSERT_EQ(plan.chain.count, 1);
    EXPECT_NEAR(AnimInfo_GetFacingOverride(&plan.chain.entries[0].anim), -kPi / 2, 1e-5f);
}

// The settle step by the current animation's property; the stop choice
// takes 225 after a property-9 animation before the settle table.
TEST_F(RunPaceTest, SettleAndStopByCurrentProperty)
{
    RouteMove(295, ACTIONBANK_STEP);
    RouteMove(223, ACTIONBANK_TURN);
    RouteMove(225, ACTIONBANK_KICK);
    RouteMove(0, ACTIONBANK_STAND);
    Footballer *f = ActionScene::Man(0, 5);
    struct Case {
        int property;
        int stop;
        int move;
        int slot;
    } cases[] = {{16, 0, 295, ACTIONBANK_STEP}, {10, 0, 223, ACTIONBANK_TURN}, {9, 1, 225, ACTIONBANK_KICK},
                 {20, 0, 0, ACTIONBANK_STAND}};
    for (const Case &c : cases) {
        // One slot serves all the cases, so the property is set before the man plays it and taken
        // off at the end of the pass. Left on, property 16 would still be there in the last case,
        // where 20 matches no settle step and move 0 is expected.
        ActionBank::SetProperty(ACTIONBANK_FLAG3, c.property);
        PlayNow(f, ACTIONBANK_FLAG3);
        ActionPlan plan = FreshPlan();
        // The handler answers the move; its parameters are the move's animation.
        const int move = c.stop ? Run_ChooseStopAnim(&plan, f) : Run_ChooseSettleAnim(&plan, nullptr, f, 0);
        EXPECT_EQ(move, c.move) << c.property;
        AnimInfoCopy bank;
        ASSERT_EQ(AnimBank_CopyInfo(&bank, ActionScene::Anim(c.slot)), 1);
        // The result goes into the plan's parameters, not its chain, and the frame count tells
        // which bank animation was copied there. The params flag checked below marks them as
        // filled.
        EXPECT_EQ(plan.params.anim.info.frameCount, bank.info.frameCount) << c.property;
        EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1) << c.property;
        EXPECT_NE(plan.flags & ACTIONPLAN_PARAMS, 0) << c.property;
        ActionBank::SetProperty(ACTIONBANK_FLAG3, c.property, false);
    }
}

TEST_F(RunPaceTest, StartModeByCodeAndProperties)
{
    const int cur = ActionScene::Anim(ACTIONBANK_FLAG3);
    const int next = ActionScene::Anim(ACTIONBANK_STEP);
    struct Case {
        int code, curProperty, nextProperty25, mode;
    } cases[] = {{75, 0, 0, 5}, {77, 0, 0, 1}, {97, 0, 0, 1}, {124, 0, 0, 1}, {132, 0, 0, 1}, {126, 0, 0, 5},
                 {75, 4, 0, 1}, {75, 9, 0, 1},  {75, 11, 0, 1}, {75, 36, 0, 1},  {75, 20, 0, 5},
                 {75, 0, 1, 1}, {75, 25, 1, 5}};
    // Mode 5 is the fallback and mode 1 the immediate start. Codes 77, 97, 124 and 132 give 1 on
    // their own. With code 75 it takes property 4, 9, 11 or 36 on the current animation, or
    // property 25 on the next one, and the last case shows that 25 on both cancels that and gives
    // 5.
    for (const Case &c : cases) {
        // A 0 in the table means no property, so it is skipped and not set as property number 0.
        if (c.curProperty) ActionBank::SetProperty(ACTIONBANK_FLAG3, c.curProperty);
        ActionBank::SetProperty(ACTIONBANK_STEP, 25, c.nextProperty25 != 0);
        ActionPlan plan = FreshPlan();
        Run_SetStartMode(&plan, c.code, cur, next);
        EXPECT_EQ(ActionPlan_GetStartMode(&plan), c.mode) << c.code << " " << c.curProperty << " " << c.nextProperty25;
        if (c.curProperty) ActionBank::SetProperty(ACTIONBANK_FLAG3, c.curProperty, false);
    }
}

TEST_F(RunPaceTest, LengthScaledByPaceStaysPositive)
{
    // The length is divided by the pace: 340 at 2 gives 170. A pace of 0 or less leaves it as it
    // is, and a result below one frame, such as 1 / 3, is raised to 1. Dividing by 1e-30 goes far
    // past 32 bits, where converting the float would be undefined, so it stops at 0xffffff00, the
    // largest float below 2^32.
    struct Case {
        uint32_t frames;
        float pace;
        uint32_t out;
    } cases[] = {{340, 1.0f, 340}, {340, 2.0f, 170}, {340, 0.5f, 680}, {340, 0.0f, 340},
                 {340, -1.0f, 340}, {1, 3.0f, 1},    {0, 2.0f, 1},      {340, 1e-30f, 0xffffff00u}};
    for (const Case &c : cases) EXPECT_EQ(Run_ScaleLength(c.frames, c.pace), c.out) << c.frames << " " << c.pace;
}

} // namespace
