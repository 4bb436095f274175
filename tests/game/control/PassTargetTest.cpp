// Pass targeting: the tuning table, the fans, the receiver choice for
// computer and human pad men, corridors and the gap search, the power from
// the kick table, the pass animation, and the pass executed through the
// action executor until the ball leaves.
#include "game/control/PassTarget.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickExec.h"
#include "game/actions/PassChoice.h"
#include "game/actions/ManAction.h"
#include "game/ai/CallForBall.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "tests/support/PassScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

TEST(PassTuningTest, DefaultsDerivedValuesAndIndices)
{
    PassTarget_Init();
    const float want[PASSTARGET_TUNING_VALUES] = {5,    30,   1,    20,    20,      40,   30,  7.5f, 17,   6,
                                                  3,    2,    1,    0,     0.19635f, 1.15f, 1.05f, 0.85f, 0.65f, 0,
                                                  0.1309f, 0.2618f, 0, 1, 0.785398f, 10, 1.1f, 6};
    for (int i = 0; i < PASSTARGET_TUNING_VALUES; i++) EXPECT_FLOAT_EQ(PassTarget_GetTuning(i), want[i]) << i;
    EXPECT_EQ(PassTarget_GetTuning(-1), 0.0f);
    EXPECT_EQ(PassTarget_GetTuning(28), 0.0f);
    // 5 metres per 22.5 degrees; distance weight 1; the squares.
    EXPECT_NEAR(PassTarget_GetAngleWeight(), 12.732f, 0.001f);
    EXPECT_EQ(PassTarget_GetDistanceWeight(), 1.0f);
    EXPECT_FLOAT_EQ(PassTarget_GetSquaredTuning(0), 56.25f);
    EXPECT_FLOAT_EQ(PassTarget_GetSquaredTuning(3), 9.0f);
    PassTarget_SetTuning(25, 15.0f);
    EXPECT_NEAR(PassTarget_GetAngleWeight(), 10.0f / (kPi / 8.0f), 0.001f);
    PassTarget_SetTuning(28, 99.0f);
    PassTarget_SetTuning(-3, 99.0f);
    EXPECT_EQ(PassTarget_GetTuning(27), 6.0f);
    EXPECT_FLOAT_EQ(PassTarget_GetTuning(25), 15.0f);
    EXPECT_FLOAT_EQ(PassTarget_GetDefaultLoft(), 0.0174533f);
    // The spread of a kind stays within its tuning; other kinds give 0.
    for (int i = 0; i < 50; i++) EXPECT_LE(std::fabs(PassTarget_RandomSpread(2)), 0.2618f);
    EXPECT_EQ(PassTarget_RandomSpread(0), 0.0f);
    EXPECT_EQ(PassTarget_RandomSpread(4), 0.0f);
    PassTarget_Init();
}

TEST(PassGapTest, NearestFreeAngleWithinTheDeviation)
{
    struct Case {
        const char *what;
        std::vector<std::pair<float, float>> blocked;
        float want; // relative to the line
    } cases[] = {
        {"nothing blocks", {}, 0.0f},
        {"lower side nearer", {{-0.2f, 0.3f}}, -0.2f},
        {"upper side nearer", {{-0.3f, 0.2f}}, 0.2f},
        {"a tie takes the upper side", {{-0.2f, 0.2f}}, 0.2f},
        {"overlapping men push the lower gap on", {{-0.2f, 0.25f}, {-0.5f, -0.1f}}, 0.25f},
        {"both gaps wider than 45 degrees", {{-0.9f, 0.8f}}, 0.0f},
        {"an interval off the line changes nothing", {{0.1f, 0.4f}}, 0.0f},
    };
    for (const Case &c : cases) {
        ObstacleList list{};
        for (const auto &b : c.blocked) {
            list.low[list.count] = b.first;
            list.high[list.count] = b.second;
            list.count++;
        }
        PassLine line{};
        line.direction = 1.0f;
        line.length = 20.0f;
        EXPECT_NEAR(PassTarget_FindGap(&list, &line, 0.785398f), 1.0f + c.want, 1e-5f) << c.what;
    }
}

// A pitch with only the men a case names; side 0 attacks +x and its holder
// is the man of its computer controller slot.
class PassTargetTest : public PassScene {
protected:
    static int Receiver() { return PassTarget_GetReceiver()->slot; }
};

TEST_F(PassTargetTest, FansBySectorAndDistance)
{
    struct Case {
        const char *what;
        float x, z;
        int primary, secondary;
    } cases[] = {
        {"29 m straight ahead", 29.0f, 0.0f, 1, 0},
        {"31 m straight ahead", 31.0f, 0.0f, 0, 0},
        {"20 m in the next sector", 20.0f * std::cos(0.785f), 20.0f * std::sin(0.785f), 0, 1},
        {"20 m two sectors round", 0.0f, 20.0f, 0, 0},
        {"behind", -20.0f, 0.0f, 0, 0},
        {"ahead but off the pitch", 20.0f, 36.0f, 0, 0},
    };
    for (const Case &c : cases) {
        Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
        Put(0, 7, c.x, c.z);
        MatchEntities_BuildActiveList();
        KickMateGeometry t;
        KickExec_MateGeometry(&t, f, Footballer_GetPosition(f), 0.0f);
        PassFan fan;
        PassTarget_BuildFans(&fan, &t, 4, f, 0, 0.0f);
        EXPECT_EQ(fan.primary[7], c.primary) << c.what;
        EXPECT_EQ(fan.secondary[7], c.secondary) << c.what;
        EXPECT_EQ(fan.lastPrimary, c.primary ? 7 : -1) << c.what;
        EXPECT_EQ(fan.primary[9] + fan.secondary[9], 0) << "the passer is never a candidate";
        MatchEntities_SetManActive(ManRef{0, 7}, 0);
    }
}

TEST_F(PassTargetTest, ComputerReceiverFromTheFansTheKeeperAndEmptyFans)
{
    struct Case {
        const char *what;
        int mate;
        float x, z;
        float heading;
        int want;
    } cases[] = {
        {"one man ahead", 7, 15.0f, 0.0f, 0.0f, 7},
        {"the keeper alone ahead", 0, 15.0f, 0.0f, 0.0f, -1},
        {"the keeper alone in the next sector", 0, 12.0f, 12.0f, 0.0f, 0},
        // Nobody in the fans: facing the goal he attacks gives nobody,
        // facing away the man nearest the ball.
        {"empty fans facing the goal", 7, -15.0f, 0.0f, 0.0f, -1},
        {"empty fans facing away", 7, 0.0f, -15.0f, kPi / 2.0f, 7},
    };
    for (const Case &c : cases) {
        Footballer *f = Holder(9, 0.0f, 0.0f, c.heading);
        Footballer *m = Put(0, c.mate, c.x, c.z);
        Footballer_SetBallDistance(m, 10.0f);
        MatchEntities_BuildActiveList();
        ActionScene::Place(f, 0.0f, 0.0f, c.heading);
        // The pass goes along +x whatever his facing.
        PassTarget_EvaluateHeading(f, 0.0f);
        EXPECT_EQ(Receiver(), c.want) << c.what;
        EXPECT_EQ(PassTarget_HasReceiver(), c.want >= 0 ? 1 : 0) << c.what;
        if (c.want < 0) {
            EXPECT_EQ(PassTarget_GetResult()->distance, 20) << c.what;
            EXPECT_NEAR(PassTarget_GetAimDirection(), 0.0f, 1e-6f) << c.what;
        }
        MatchEntities_SetManActive(ManRef{0, c.mate}, 0);
    }
}

TEST_F(PassTargetTest, NearTieGoesToTheManNearerHisOwnGoal)
{
    // Scores (12.732 x angle off the sector + distance): slot 5 scores 20;
    // slot 6 scores 21 or 23 and stands nearer his own goal.
    struct Case {
        float angle6, score6;
        int want;
    } cases[] = {{0.1f, 21.0f, 6}, {0.3f, 23.0f, 5}};
    for (const Case &c : cases) {
        Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
        Put(0, 5, 20.0f, 0.0f);
        const float d6 = c.score6 - PassTarget_GetAngleWeight() * c.angle6;
        Put(0, 6, d6 * std::cos(c.angle6), d6 * std::sin(c.angle6));
        MatchEntities_BuildActiveList();
        PassTarget_EvaluateHeading(f, 0.0f);
        EXPECT_EQ(Receiver(), c.want) << c.score6;
    }
    // Side 1 attacks -x: the man at the larger x is the one behind.
    {
        for (int i = 0; i < 11; i++) MatchEntities_SetManActive(ManRef{0, i}, 0);
        MatchEntities_SetAttackSign(0, -1);
        Footballer *f = Holder(9, 0.0f, 0.0f, kPi);
        Put(0, 5, -20.0f, 0.0f);
        const float d6 = 21.0f - PassTarget_GetAngleWeight() * 0.1f;
        Put(0, 6, -d6 * std::cos(0.1f), d6 * std::sin(0.1f));
        MatchEntities_BuildActiveList();
        PassTarget_EvaluateHeading(f, kPi);
        EXPECT_EQ(Receiver(), 6);
    }
}

TEST_F(PassTargetTest, BlockedCorridorsGiveWayToOpenOnes)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 5, 20.0f, 0.0f); // the better score
    Put(0, 6, 18.0f, 7.0f);
    Put(1, 4, 10.0f, 0.0f); // on the line to slot 5
    MatchEntities_BuildActiveList();
    PassTarget_EvaluateHeading(f, 0.0f);
    EXPECT_EQ(Receiver(), 6);
    // With both corridors blocked the scores decide again.
    Put(1, 3, 11.0f, 4.2f);
    MatchEntities_BuildActiveList();
    PassTarget_EvaluateHeading(f, 0.0f);
    EXPECT_EQ(Receiver(), 5);
}

TEST_F(PassTargetTest, ObstaclesAcrossTheLine)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    struct Case {
        const char *what;
        int team;
        float x, z;
        int blocks;
    } cases[] = {
        {"opponent on the line", 1, 10.0f, 0.0f, 1},
        {"opponent beside the wedge", 1, 10.0f, 6.0f, 0},
        {"opponent behind the passer", 1, -5.0f, 0.0f, 0},
        {"opponent beyond the end", 1, 25.0f, 0.0f, 0},
        {"team-mate on the line", 0, 10.0f, 0.0f, 0},
    };
    PassAim aim{0.0f, 400.0f, 1};
    PassLine line;
    PassTarget_MakePassLine(&line, &aim, Footballer_GetPosition(f));
    EXPECT_FLOAT_EQ(line.length, 20.0f);
    EXPECT_NEAR(line.end.x, 20.0f, 1e-5f);
    for (const Case &c : cases) {
        Put(c.team, 4, c.x, c.z);
        MatchEntities_BuildActiveList();
        ObstacleList list;
        EXPECT_EQ(PassTarget_CollectObstacles(&list, f, 1.0f, kPi / 16.0f, &line), c.blocks) << c.what;
        if (c.blocks) {
            // The two ends of his segment across the line, low first.
            EXPECT_NEAR(list.low[0], -std::atan2(1.0f, 10.0f), 1e-4f) << c.what;
            EXPECT_NEAR(list.high[0], std::atan2(1.0f, 10.0f), 1e-4f) << c.what;
        }
        MatchEntities_SetManActive(ManRef{c.team, 4}, 0);
    }
}

TEST_F(PassTargetTest, GapSearchTurnsThePassAroundABlocker)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 20.0f, 0.0f);
    Footballer *o = Put(1, 4, 10.0f, 0.3f);
    MatchEntities_BuildActiveList();
    // Off: straight at the receiver.
    PassTarget_EvaluateHeading(f, 0.0f);
    EXPECT_EQ(PassTarget_WasDiverted(), 0);
    EXPECT_NEAR(PassTarget_GetAimDirection(), 0.0f, 1e-6f);
    PassTarget_SetObstructionSwitch(1);
    PassTarget_EvaluateHeading(f, 0.0f);
    EXPECT_EQ(Receiver(), 7);
    EXPECT_EQ(PassTarget_WasDiverted(), 1);
    EXPECT_EQ(PassTarget_GetResult()->directionChanged, 1);
    // A man so near that both gaps are wider than 45 degrees: straight at him.
    ActionScene::Place(o, 0.8f, 0.0f, 0.0f);
    PassTarget_EvaluateHeading(f, 0.0f);
    EXPECT_EQ(PassTarget_WasDiverted(), 0);
}

TEST_F(PassTargetTest, GapDirectionIsTheNearerEndOfTheBlocker)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 20.0f, 0.0f);
    Put(1, 4, 10.0f, 0.3f);
    MatchEntities_BuildActiveList();
    PassTarget_SetObstructionSwitch(1);
    KickMateGeometry t;
    PassResult r;
    PassTarget_ComputePass(4, f, &t, 0, 0, &r);
    // His segment spans z -0.7..1.3 at x 10: the lower end is nearer.
    EXPECT_NEAR(r.kick.direction, std::atan2(-0.7f, 10.0f), 1e-4f);
    EXPECT_EQ(r.diverted, 1);
    // Skip obstruction: straight.
    PassTarget_ComputePass(4, f, &t, 1, 0, &r);
    EXPECT_NEAR(r.kick.direction, 0.0f, 1e-6f);
    EXPECT_EQ(r.diverted, 0);
}

TEST_F(PassTargetTest, CallerTakesTheComputersPassWithAClearCorridorOnly)
{
    struct Case {
        const char *what;
        bool human;
        bool blocker;
        int want;
    } cases[] = {
        {"computer, clear", false, false, 3},
        {"computer, blocked", false, true, 7},
        // A human's pass follows his selection record; with none behind his
        // slot there is no receiver, caller or not.
        {"human", true, false, -1},
    };
    for (const Case &c : cases) {
        Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f, c.human);
        Put(0, 7, 15.0f, 0.0f);
        Put(0, 3, 0.0f, 25.0f);
        if (c.blocker) Put(1, 2, 0.0f, 12.0f);
        MatchEntities_BuildActiveList();
        CallForBall_SetCaller(0, 3);
        ASSERT_EQ(CallForBall_GetCaller(0), 3) << c.what;
        PassTarget_UpdateForHolder(f);
        EXPECT_EQ(Receiver(), c.want) << c.what;
        MatchEntities_SetManActive(ManRef{1, 2}, 0);
        CallForBall_ClearCaller(0);
    }
}

TEST_F(PassTargetTest, PowerFromTheKickTableTheTurnFactorAndTheCap)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 15.0f, 0.0f);
    MatchEntities_BuildActiveList();
    // Autopass on: no jitter, no direction error; the first draw is the
    // table variant.
    for (int turn = 0; turn < 4; turn++) {
        CRand_Seed(77);
        const int variant = Mechanics_RandomVariant(1);
        KickParams entry;
        Mechanics_GetKickByDistance(&entry, 15, 0, 0, variant);
        ASSERT_GT(entry.power, 0.0f);
        const float factor[] = {1.15f, 1.05f, 0.85f, 0.65f};
        float want = entry.power * factor[turn];
        if (want > 40.0f) want = 40.0f;
        KickMateGeometry t;
        KickExec_MateGeometry(&t, f, Footballer_GetPosition(f), 0.0f);
        PassTarget_UpdateForHolder(f); // the module result, distance 15
        CRand_Seed(77);
        PassTarget_ComputePower(&t, f, 7, turn);
        EXPECT_NEAR(PassTarget_GetPassPower(), want * 0.9f, 1e-3f) << turn;
        EXPECT_FLOAT_EQ(PassTarget_GetResult()->kick.elevation, PassTarget_GetDefaultLoft());
        EXPECT_EQ(PassTarget_GetResult()->distance, 15);
    }
    // Fixed power: 14 x the multiplier whatever the distance.
    PassTarget_SetFixedPower(1);
    PassTarget_UpdateForHolder(f);
    EXPECT_NEAR(PassTarget_GetPassPower(), 14.0f * 0.9f, 1e-5f);
    PassTarget_SetFixedPower(0);
    // The holder's own entry: turn class 0 in the result.
    PassTarget_UpdateForHolder(f);
    EXPECT_EQ(PassTarget_GetTurnClass(), 0);
    EXPECT_EQ(PassTarget_GetPassKind(), 0);
    EXPECT_NE(PassTarget_GetFoot(), 4);
}

TEST_F(PassTargetTest, NoReceiverKicksTheTwentyMetreEntryAlongTheStick)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, kPi / 2.0f);
    MatchEntities_BuildActiveList();
    // The stick points along +z (sector 0).
    Vector4 d = {0.0f, 0.0f, 1.0f, 0.0f};
    ManAction_SetDirection(f, &d);
    ManAction_SetActionPending(f, 1);
    CRand_Seed(5);
    const int variant = Mechanics_RandomVariant(1);
    KickParams entry;
    Mechanics_GetKickByDistance(&entry, 20, 0, 0, variant);
    CRand_Seed(5);
    PassTarget_UpdateForHolder(f);
    EXPECT_EQ(Receiver(), -1);
    EXPECT_EQ(PassTarget_GetResult()->distance, 20);
    EXPECT_NEAR(PassTarget_GetAimDirection(), kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(PassTarget_GetPassPower(), std::fmin(entry.power * 1.15f, 40.0f) * 0.9f, 1e-3f);
}

TEST_F(PassTargetTest, LeadLevelIsZeroWithoutAMovingAnimation)
{
    // The small bank has no animation 929: no level, and no division by 0.
    for (int kind = 0; kind < 4; kind++) EXPECT_EQ(PassTarget_LeadLevel(kind), 0) << kind;
    PassTarget_SetTuning(13, 2.0f);
    EXPECT_EQ(PassTarget_LeadLevel(0), 0);
}

TEST_F(PassTargetTest, IsBehindBySideAndTheAimsFirstTimeRule)
{
    EXPECT_EQ(PassTarget_IsBehind(0, 4.0f, 5.0f), 1);
    EXPECT_EQ(PassTarget_IsBehind(0, 6.0f, 5.0f), 0);
    EXPECT_EQ(PassTarget_IsBehind(1, 6.0f, 5.0f), 1);
    EXPECT_EQ(PassTarget_IsBehind(1, 4.0f, 5.0f), 0);
    EXPECT_EQ(PassTarget_ClassifyReceiver(nullptr, 3), 0);
}

TEST_F(PassTargetTest, PassAnimationBySectorFootAndSkill)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Attributes_SetTeamValue(0, 50); // no skill
    struct Case {
        float angle; // off his facing
        int first, second;
    } cases[] = {
        {0.0f, 919, 933},          {kPi / 4.0f, 921, 941},   {kPi / 2.0f, 922, 940},
        {-kPi / 4.0f, 931, 935},   {-kPi / 2.0f, 929, 936},  {-3.0f * kPi / 4.0f, 928, 928},
        {kPi - 0.01f, 923, 937},   {3.0f * kPi / 4.0f, 938, 938},
    };
    // The sector off the facing: e = (sector of the angle + 12) mod 16, so
    // +pi/2 (sector 0) is e 12 and -pi/2 (sector 8) is e 4.
    for (const Case &c : cases) {
        const int e = (KickExec_AngleToSector(c.angle) + 12) % 16;
        for (int foot = 0; foot < 5; foot++) {
            const int want = (foot == 0 || foot == 2) ? c.first : c.second;
            EXPECT_EQ(PassTarget_ChoosePassAnim(nullptr, f, c.angle, foot, 0), want) << "e " << e << " foot " << foot;
        }
    }
    // Skilled men play the two flicks now and then: with attribute 100 about
    // half the time, at 69 never.
    int flicks = 0;
    Attributes_SetTeamValue(0, 100);
    for (int i = 0; i < 400; i++) flicks += PassTarget_ChoosePassAnim(nullptr, f, -3.0f * kPi / 4.0f, 0, 0) == 930;
    EXPECT_GT(flicks, 120);
    EXPECT_LT(flicks, 280);
    Attributes_SetTeamValue(0, 69);
    for (int i = 0; i < 100; i++) EXPECT_EQ(PassTarget_ChoosePassAnim(nullptr, f, 3.0f * kPi / 4.0f, 1, 0), 938);
}

// The pass as the executor plays it: code 2 for the man on the ball, his
// pass animation (the kick of the small bank), the ball kicked at the second
// contact with the pass result's kick, and the pass recorded to the receiver.
TEST_F(PassTargetTest, ExecutedPassLeavesWithThePassResultAndRecordsThePass)
{
    BallContact_Init(MatchEntities_GetKickRecord(0));
    ActionBank::RouteKicks(ACTIONBANK_KICK);
    struct Case {
        const char *what;
        int code;
        bool receiver;
    } cases[] = {{"code 2 to a mate", 2, true}, {"code 1 to a mate", 1, true}, {"code 2, nobody", 2, false}};
    for (const Case &c : cases) {
        Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
        if (c.receiver) Put(0, 7, 15.0f, 2.0f);
        MatchEntities_BuildActiveList();
        PassTarget_UpdateForHolder(f);
        const PassResult want = *PassTarget_GetResult();
        ASSERT_EQ(want.receiver.slot, c.receiver ? 7 : -1) << c.what;
        bool kicked = false;
        for (int i = 0; i < 40 && !kicked; i++) {
            // The code is a one-shot: posted after the frame's reset.
            FootballerAnim_ResetFrame(f);
            ManAction_FrameReset(f);
            if (i == 0) ManAction_PostRequest(f, c.code);
            ActionExec_Update(ActionScene::Ball(), f);
            ActionScene::AnimStep(f);
            const Vector4 *b = &ActionScene::Ball()->position, *p = Footballer_GetPosition(f);
            Footballer_SetBallDistance(f, std::hypot(b->x - p->x, b->z - p->z));
            BallContact_Update(MatchEntities_GetKickRecord(0), ActionScene::Ball());
            const int phase = BallContact_GetLastContext()->phase;
            kicked = phase == BALLCONTACT_KICK || phase == BALLCONTACT_TRAP_THEN_KICK;
            if (i == 0) {
                EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), ActionScene::Anim(ACTIONBANK_KICK)) << c.what;
                EXPECT_EQ(Possession_IsPassInFlight(), c.receiver ? 1 : 0) << c.what;
                if (c.receiver) {
                    EXPECT_EQ(Possession_GetPassTargetSlot(), 7) << c.what;
                    EXPECT_EQ(Possession_GetPasserRef().slot, 9) << c.what;
                }
            }
        }
        ASSERT_TRUE(kicked) << c.what;
        const BallState *ball = ActionScene::Ball();
        const float h = std::hypot(ball->velocity.x, ball->velocity.z);
        EXPECT_NEAR(std::atan2(ball->velocity.z, ball->velocity.x), want.kick.direction, 0.02f) << c.what;
        EXPECT_NEAR(std::hypot(h, ball->velocity.y), want.kick.power * FrameTiming_GetDt(), 0.05f) << c.what;
        Possession_ClearHolder();
        Possession_ClearContact();
        for (int i = 0; i < 20; i++) ActionScene::Frame(f);
        MatchEntities_SetManActive(ManRef{0, 7}, 0);
    }
}

// A computer holder's pass codes through the same executor: code 3 to the
// pass target (remembering the one-two), 4 and 6 the primary candidate, 5
// and 7 the secondary; the pass is recorded to the primary receiver and the
// kick kind at contact is the action's.
TEST_F(PassTargetTest, ComputerPassCodesThroughTheExecutor)
{
    BallContact_Init(MatchEntities_GetKickRecord(0));
    ActionBank::RouteKicks(ACTIONBANK_KICK);
    struct Case {
        int code, kind;
    } cases[] = {{2, 1}, {3, 1}, {4, 2}, {6, 2}, {5, 3}, {7, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        MatchEntities_SetTouchMode(0);
        PassChoice_Init();
        Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
        Put(0, 7, 12.0f, 2.0f);
        MatchEntities_BuildActiveList();
        bool kicked = false;
        int inFlight = -1;
        for (int i = 0; i < 40 && !kicked; i++) {
            FootballerAnim_ResetFrame(f);
            ManAction_FrameReset(f);
            if (i == 0) {
                // The logic step's work for the man on the ball.
                PassTarget_UpdateForHolder(f);
                PassChoice_UpdateCandidates(f);
                ManAction_PostRequest(f, c.code);
            }
            ActionExec_Update(ActionScene::Ball(), f);
            ActionScene::AnimStep(f);
            const Vector4 *b = &ActionScene::Ball()->position, *p = Footballer_GetPosition(f);
            Footballer_SetBallDistance(f, std::hypot(b->x - p->x, b->z - p->z));
            BallContact_Update(MatchEntities_GetKickRecord(0), ActionScene::Ball());
            const int phase = BallContact_GetLastContext()->phase;
            kicked = phase == BALLCONTACT_KICK || phase == BALLCONTACT_TRAP_THEN_KICK;
            if (Possession_IsPassInFlight()) inFlight = Possession_GetPassTargetSlot();
        }
        ASSERT_TRUE(kicked);
        EXPECT_EQ(inFlight, 7);
        EXPECT_EQ(MatchEntities_GetKickRecord(0)->lastKickKind, c.kind);
        const BallState *ball = ActionScene::Ball();
        ASSERT_GT(std::hypot(ball->velocity.x, ball->velocity.z), 0.0f);
        // Toward the receiver's run, give or take the kick's error.
        EXPECT_LT(std::fabs(Angle_Wrap(std::atan2(ball->velocity.z, ball->velocity.x) - std::atan2(2.0f, 12.0f))),
                  0.5f);
        if (c.code == 3) {
            EXPECT_EQ(MatchEntities_GetTouchMode(), 1);
            EXPECT_EQ(PassChoice_GetOneTwoPasser().slot, 9);
            EXPECT_EQ(PassChoice_GetOneTwoReceiver().slot, 7);
        }
        Possession_ClearHolder();
        Possession_ClearContact();
        for (int i = 0; i < 20; i++) ActionScene::Frame(f);
    }
    MatchEntities_SetTouchMode(0);
}

// The computer's through-pass heading is 0 along the team's own attack
// direction: a side attacking -x passes toward -x, never back at its goal.
TEST_F(PassTargetTest, AIHeadingFollowsTheAttackDirection)
{
    struct Case {
        int sign;
        float mateX;
    } cases[] = {{1, 15.0f}, {-1, -15.0f}};
    for (const Case &c : cases) {
        MatchEntities_SetAttackSign(0, c.sign);
        Footballer *f = Holder(9, 0.0f, 0.0f, c.sign > 0 ? 0.0f : kPi);
        Put(0, 7, c.mateX, 0.0f);
        Put(0, 6, -c.mateX, 0.0f);
        MatchEntities_BuildActiveList();
        PassTarget_UpdateForAI(f);
        EXPECT_EQ(Receiver(), 7) << c.sign;
        EXPECT_EQ(PassTarget_GetTurnClass(), 0);
    }
}

// The frame step's retarget acts only while the receiver's loose-turn flag
// is set, and nothing sets it yet: the holder's result stands.
TEST_F(PassTargetTest, FrameStepLeavesTheResultWhileNoLooseTurn)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 15.0f, 0.0f);
    MatchEntities_BuildActiveList();
    PassTarget_UpdateForHolder(f);
    const PassResult before = *PassTarget_GetResult();
    ActionScene::Place(f, 0.0f, 0.0f, kPi);
    PassTarget_UpdateForFrameStep(f);
    EXPECT_EQ(PassTarget_GetResult()->receiver.slot, before.receiver.slot);
    EXPECT_EQ(PassTarget_GetResult()->kick.direction, before.kick.direction);
}

// Without "Turfo Autopass" the passer's attribute rolls stray the direction
// by at most 8 degrees and only ever take power off a pass beyond 7.5 m
// (by at most 15 % at 15 m); with it the pass is exact.
TEST_F(PassTargetTest, AutopassOffStraysDirectionAndPowerWithinTheirCaps)
{
    Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
    Put(0, 7, 15.0f, 0.0f);
    MatchEntities_BuildActiveList();
    Attributes_SetDisabled(0);
    float lowest = 1e9f, highest = 0.0f;
    for (int v = 0; v < 3; v++) {
        KickParams e;
        Mechanics_GetKickByDistance(&e, 15, 0, 0, v);
        lowest = std::fmin(lowest, e.power);
        highest = std::fmax(highest, e.power);
    }
    for (int autopass = 1; autopass >= 0; autopass--) {
        g_tweak.turfoAutopass = autopass;
        int strayed = 0, weaker = 0;
        for (int seed = 1; seed <= 60; seed++) {
            // Spread seeds: the first draws of nearby small seeds lie close together.
            CRand_Seed((uint32_t)seed * 2654435761u);
            KickMateGeometry t;
            PassResult r;
            PassTarget_ComputePass(4, f, &t, 0, 0, &r);
            const float off = std::fabs(Angle_Wrap(r.kick.direction - r.aimDirection));
            EXPECT_LE(off, 0.139627f);
            if (autopass) {
                EXPECT_EQ(off, 0.0f);
            }
            strayed += off > 0.0f;
            PassTarget_UpdateForHolder(f);
            const float power = PassTarget_GetPassPower() / 0.9f;
            EXPECT_LE(power, highest * 1.15f + 1e-3f);
            EXPECT_GE(power, lowest * 1.15f * 0.85f - 1e-3f);
            weaker += power < lowest * 1.15f - 1e-3f;
        }
        if (!autopass) {
            EXPECT_GT(strayed, 0);
            EXPECT_GT(weaker, 0);
        } else {
            EXPECT_EQ(weaker, 0);
        }
    }
}

} // namespace
