// The chase think and the ball race, the taker decisions, the receiver, the
// first-touch flow, the holder, the one-two runner and the small rules they
// share (contest odds, statistics, request-option match, assistance).
#include "game/actions/ManAction.h"
#include "game/actions/ActionChain.h"
#include "game/ai/PlayerAI.h"
#include "game/characters/Man.h"
#include "game/match/FrameTiming.h"
#include "game/ai/PitchZone.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "tests/game/ai/PlayerAIFixture.h"

#include <cmath>

namespace {

struct PlayerAIThinkTest : PlayerAIFixture {
    void SetUp() override
    {
        PlayerAIFixture::SetUp();
        // Sprint energy for the sprinting moves (kinds 12 to 15).
        Condition_Reset();
        PlayerAI_ClearBallRace();
        PlayerAI_StartFrame();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Quiet(Man(t, s));
    }
    static void Quiet(Footballer *f)
    {
        ManAction_FrameReset(f);
        ManAction_ClearPending(f);
        ManAction_PostAction(f, 0);
        ManAction_SetActionPending(f, 0);
    }
    // A reachable record with a move-to-target plan at the target.
    static PlayerAIRecord *Plan(Footballer *f, int kind, Vector4 target, float time, int index)
    {
        PlayerAIRecord *r = PlayerAI_GetRecord(f);
        r->reachable = 1;
        r->planKind = kind;
        r->moveTarget = target;
        r->reachPoint = target;
        r->timeToReach = time;
        r->reachIndex = index;
        r->ballHeading = 0.0f;
        return r;
    }
};

float Dist(const Vector4 &a, const Vector4 &b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(PlayerAIThinkTest, ContestOddsFollowTheStrengthTable)
{
    const struct {
        float x, p;
    } cases[] = {{0, 0.5f},   {3, 0.55f},  {5, 0.55f},   {7, 0.6f},     {20, 0.65f},   {40, 0.7f}, {50, 0.75f},
                 {60, 0.8f},  {80, 0.85f}, {100, 0.9f},  {100.5f, 0.95f}, {10000, 0.95f}, {20000, 0.5f}};
    for (const auto &c : cases) EXPECT_FLOAT_EQ(PlayerAI_ContestWinChance(c.x), c.p) << c.x;
}

// Targets within 0.25 m go to a contest; the loser is put beside the winner.
TEST_F(PlayerAIThinkTest, CloseTargetsAreSplitByTheContest)
{
    Footballer *a = Man(0, 6), *b = Man(1, 6);
    Footballer_SetBrainState(a, 256);
    Footballer_SetBrainState(b, 16);
    const Vector4 ta = {0.0f, 0.0f, 0.0f, 1.0f}, tb = {0.1f, 0.0f, 0.1f, 1.0f};
    int aWins = 0, bWins = 0;
    for (int i = 0; i < 40; i++) {
        PlayerAI_ClearBallRace();
        // a is far quicker: by time alone he would always win.
        PlayerAIRecord *ra = Plan(a, 2, ta, 100.0f, 10);
        PlayerAIRecord *rb = Plan(b, 2, tb, 900.0f, 30);
        PlayerAI_RunBallRace(a, ra);
        Footballer *w = PlayerAI_GetBallRaceWinner();
        ASSERT_TRUE(w == a || w == b);
        const PlayerAIRecord *loser = w == a ? rb : ra;
        const Vector4 &won = w == a ? ra->moveTarget : rb->moveTarget;
        EXPECT_NEAR(Dist(loser->moveTarget, won), std::sqrt(0.3f * 0.3f + 0.5f * 0.5f), 1e-3f);
        EXPECT_TRUE(PlayerAI_GetRaceSideCode() == 2 || PlayerAI_GetRaceSideCode() == 3);
        (w == a ? aWins : bWins)++;
    }
    EXPECT_GT(aWins, 0);
    EXPECT_GT(bWins, 0) << "the quicker man always won: no contest";
}

TEST_F(PlayerAIThinkTest, FarTargetsGoToTheQuickerManAndTiesToTheThinker)
{
    Footballer *a = Man(0, 6), *b = Man(1, 6);
    Footballer_SetBrainState(a, 256);
    Footballer_SetBrainState(b, 256);
    const struct {
        float ta, tb;
        bool aWins;
    } cases[] = {{300, 300, true}, {200, 300, true}, {400, 300, false}};
    for (const auto &c : cases) {
        PlayerAI_ClearBallRace();
        PlayerAIRecord *ra = Plan(a, 8, Vector4{0, 0, 0, 1}, c.ta, 10);
        PlayerAIRecord *rb = Plan(b, 8, Vector4{3, 0, 0, 1}, c.tb, 10);
        PlayerAI_RunBallRace(a, ra);
        EXPECT_EQ(PlayerAI_GetBallRaceWinner(), c.aWins ? a : b) << c.ta << " " << c.tb;
        // Not both moving: the loser's reach point goes 1 m beside the
        // winner's, side code 4.
        const PlayerAIRecord *loser = c.aWins ? rb : ra;
        const Vector4 won = c.aWins ? ra->reachPoint : rb->reachPoint;
        EXPECT_NEAR(Dist(loser->reachPoint, won), 1.0f, 1e-3f);
        EXPECT_EQ(PlayerAI_GetRaceSideCode(), 4);
    }
}

TEST_F(PlayerAIThinkTest, AStaleRaceIsUndecidedByTheNextChaser)
{
    Footballer *a = Man(0, 6), *b = Man(1, 6), *c = Man(1, 7);
    Footballer_SetBrainState(a, 256);
    Footballer_SetBrainState(b, 256);
    PlayerAIRecord *ra = Plan(a, 8, Vector4{0, 0, 0, 1}, 500.0f, 10);
    Plan(b, 8, Vector4{3, 0, 0, 1}, 200.0f, 10);
    PlayerAI_RunBallRace(a, ra);
    ASSERT_EQ(PlayerAI_GetBallRaceWinner(), b);
    // b drops out; c and a now race: the stale winner is not either of them.
    Footballer_SetBrainState(b, 0);
    Footballer_SetBrainState(c, 256);
    Plan(c, 8, Vector4{9, 0, 0, 1}, 900.0f, 10);
    PlayerAI_RunBallRace(a, ra);
    EXPECT_EQ(PlayerAI_GetBallRaceWinner(), a);
    // Unreachable opponent: nothing is decided.
    PlayerAI_ClearBallRace();
    PlayerAI_GetRecord(c)->reachable = 0;
    PlayerAI_RunBallRace(a, ra);
    EXPECT_EQ(PlayerAI_GetBallRaceWinner(), nullptr);
}

TEST_F(PlayerAIThinkTest, TheTakerIsLatchedForTheFrame)
{
    Footballer *a = Man(0, 6), *b = Man(1, 6);
    // No race: the man asking takes, and stays the taker this frame.
    EXPECT_TRUE(PlayerAI_DecideTaker(a, 0));
    EXPECT_EQ(PlayerAI_GetTaker(), a);
    EXPECT_FALSE(PlayerAI_DecideTaker(b, 0));
    // A new frame: the latch is gone.
    PlayerAI_StartFrame();
    EXPECT_EQ(PlayerAI_GetTaker(), nullptr);
    // A decided race with no option chasers: the winner takes.
    Footballer_SetBrainState(a, 256);
    Footballer_SetBrainState(b, 256);
    PlayerAIRecord *ra = Plan(a, 8, Vector4{0, 0, 0, 1}, 500.0f, 10);
    Plan(b, 8, Vector4{3, 0, 0, 1}, 200.0f, 10);
    PlayerAI_RunBallRace(a, ra);
    PlayerAI_CountOptionChasers();
    EXPECT_EQ(PlayerAI_GetOptionChaserCount(), 0);
    EXPECT_FALSE(PlayerAI_DecideTaker(a, 0));
    EXPECT_EQ(PlayerAI_GetTaker(), b);
    // The first-touch variant answers true without an opponent in 16.
    PlayerAI_StartFrame();
    EXPECT_TRUE(PlayerAI_DecideFirstTouchTaker(a));
}

TEST_F(PlayerAIThinkTest, PlannedAnimationsCountTheirBallEvents)
{
    const struct {
        int anim, event;
    } cases[] = {{586, 6}, {587, 6}, {632, 6}, {633, 6}, {588, 4}, {599, 4}, {634, 4}, {635, 4},
                 {600, 5}, {601, 5}, {636, 5}, {639, 5}, {584, 0}, {602, 0}, {640, 0}, {1452, 0}};
    for (const auto &c : cases) EXPECT_EQ(PlayerAI_BallEventOfAnim(c.anim), c.event) << c.anim;
}

TEST_F(PlayerAIThinkTest, RequestMatchesPlayOption)
{
    Footballer *f = Man(0, 6);
    const struct {
        int option, code; // code 0: no pending request
        bool receiver, other;
    } cases[] = {{2, 28, true, true},   {2, 39, true, false}, {2, 29, false, false}, {3, 29, true, true},
                 {4, 30, true, true},   {5, 31, true, true},  {6, 32, true, true},   {6, 31, false, false},
                 {12, 25, true, true},  {13, 26, true, true}, {14, 27, true, true},  {14, 25, false, false},
                 {2, 0, false, false},  {5, 0, false, false}, {13, 0, false, false}, {7, 0, true, true},
                 {0, 0, true, true},    {9, 77, true, true}};
    for (const auto &c : cases) {
        Footballer_ClearPlayState(f, 0);
        Footballer_StartPlay(f);
        Footballer_SetPlayOption(f, c.option);
        ASSERT_TRUE(Footballer_IsAboutToPlay(f));
        Quiet(f);
        if (c.code) ManAction_PostRequest(f, c.code);
        EXPECT_EQ(PlayerAI_RequestMatchesOption(f, 1), c.receiver) << c.option << " " << c.code;
        EXPECT_EQ(PlayerAI_RequestMatchesOption(f, 0), c.other) << c.option << " " << c.code;
    }
    // A man who is not about to play always matches.
    Footballer_ClearPlayState(f, 0);
    EXPECT_TRUE(PlayerAI_RequestMatchesOption(f, 0));
}

TEST_F(PlayerAIThinkTest, LooseBallAssistance)
{
    // Computer teams never; a human team without a man always.
    EXPECT_FALSE(PlayerAI_UseLooseBallAssist(nullptr, 0));
    Controllers(true);
    EXPECT_TRUE(PlayerAI_UseLooseBallAssist(nullptr, 0));
    EXPECT_FALSE(PlayerAI_UseLooseBallAssist(nullptr, 1));
    Footballer *f = Man(0, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    Ball(3.0f, 0.0f);
    EXPECT_FALSE(PlayerAI_UseLooseBallAssist(f, 0)) << "within the 5 m radius";
    Ball(8.0f, 0.0f);
    EXPECT_TRUE(PlayerAI_UseLooseBallAssist(f, 0));
    Ball(8.0f, 0.0f, 1.5f);
    EXPECT_FALSE(PlayerAI_UseLooseBallAssist(f, 0)) << "a ball above the future-point height";
}

TEST_F(PlayerAIThinkTest, OneTwoRunnerTurnsAcrossAt94PerCent)
{
    Footballer *f = Man(0, 6);
    const int sign = MatchEntities_GetAttackSign(0);
    const struct {
        float x;
        bool across;
    } cases[] = {{40.0f, false}, {49.0f, false}, {49.5f, true}, {51.0f, true}};
    for (const auto &c : cases) {
        Quiet(f);
        ActionScene::Place(f, (float)sign * c.x, 7.0f, 0.0f);
        PlayerAI_OneTwoThink(f, 0);
        const Vector4 *t = Footballer_GetTargetPosition(f);
        if (c.across) {
            EXPECT_FLOAT_EQ(t->x, (float)sign * c.x) << c.x;
            EXPECT_FLOAT_EQ(t->z, 0.0f) << c.x;
        } else {
            EXPECT_FLOAT_EQ(t->x, (float)sign * 104.92f) << c.x;
            EXPECT_FLOAT_EQ(t->z, 7.0f) << c.x;
        }
        EXPECT_EQ(ManAction_GetActionCode(f), 106) << "kind 14 runs";
    }
    Quiet(f);
    PlayerAI_OneTwoThink(f, 1);
    EXPECT_EQ(ManAction_GetActionCode(f), 108) << "kind 15 after a touch";
}

TEST_F(PlayerAIThinkTest, FirstTouchMoveKind)
{
    // The ball comes along +x.
    ActionScene::LaunchBall(Vector4{-10.0f, 0.11f, 0.0f, 1.0f}, Vector4{0.3f, 0.0f, 0.0f, 0.0f});
    const Vector4 from = {0.0f, 0.0f, 0.0f, 1.0f};
    const struct {
        Vector4 to;
        int kind;
    } cases[] = {{{3, 0, 0, 1}, 14}, {{0, 0, 3, 1}, 8}, {{3, 0, 1, 1}, 14}, {{3, 0, 2, 1}, 8}, {{0, 0, 7, 1}, 14}};
    for (const auto &c : cases) EXPECT_EQ(PlayerAI_FirstTouchMoveKind(&from, &c.to), c.kind) << c.to.x << c.to.z;
}

// Outside the attacking wide zone the first-touch target is where the
// falling ball comes down through one of the drawn heights, on its path.
TEST_F(PlayerAIThinkTest, FirstTouchTargetIsWhereTheBallFallsThroughADrawnHeight)
{
    Footballer *f = Man(0, 6);
    ActionScene::Place(f, 5.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{0.0f, 3.0f, 0.0f, 1.0f}, Vector4{0.15f, 0.0f, 0.0f, 0.0f});
    const Vector4 *ball = &ActionScene::Ball()->position;
    ASSERT_FALSE(PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, ball, MatchEntities_GetAttackSign(0)));
    for (int i = 0; i < 6; i++) {
        PlayerAI_PickFirstTouchTarget(f);
        Vector4 t;
        int frames;
        PlayerAI_GetFirstTouchTarget(f, &t, &frames);
        const bool drawn = std::fabs(t.y - 0.5f) < 1e-3f || std::fabs(t.y - 1.35f) < 1e-3f ||
                           std::fabs(t.y - 1.7f) < 1e-3f;
        EXPECT_TRUE(drawn) << t.y;
        ASSERT_GT(frames, 0);
        const Vector4 &a = BallPath_GetPoint(frames - 1)->position, &b = BallPath_GetPoint(frames)->position;
        EXPECT_GT(a.y, t.y);
        EXPECT_LE(b.y, t.y);
        EXPECT_GE(t.x, a.x - 1e-4f);
        EXPECT_LE(t.x, b.x + 1e-4f);
    }
}

// An after-touch man with no window he can meet follows the ball's path to
// its 128th point; he is given plan kind 8.
TEST_F(PlayerAIThinkTest, AnAfterTouchManWithoutAFitFollowsThePath)
{
    Footballer *f = Man(0, 6);
    ActionScene::Place(f, -20.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{0.0f, 0.11f, 0.0f, 1.0f}, Vector4{0.3f, 0.0f, 0.1f, 0.0f});
    Footballer_SetBrainState(f, 512);
    PlayerAI_AfterTouchThink(f);
    EXPECT_EQ(PlayerAI_GetPlanKind(f), 8);
    EXPECT_EQ(ManAction_GetActionCode(f), 100);
    const Vector4 &end = BallPath_GetPoint(127)->position;
    EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->x, end.x);
    EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->z, end.z);
    EXPECT_EQ(Footballer_GetBrainState(f), 512);
}

// Without a reach plan the chase goes to the path's end; in a goal mouth the
// point is held 1 m inside the goal line.
TEST_F(PlayerAIThinkTest, IdleRunsToThePathEndClampedOutOfTheGoalMouth)
{
    Footballer *f = Man(0, 6);
    ActionScene::Place(f, 30.0f, 1.0f, 0.0f);
    const struct {
        float z;
        float x;
    } cases[] = {{1.0f, 51.46f}, {6.0f, -1.0f}};
    for (const auto &c : cases) {
        Quiet(f);
        ActionScene::LaunchBall(Vector4{40.0f, 0.11f, c.z, 1.0f}, Vector4{0.8f, 0.0f, 0.0f, 0.0f});
        PlayerAI_UpdatePathFacts();
        PlayerAIRecord *r = PlayerAI_GetRecord(f);
        r->reachable = 0;
        PlayerAI_Idle(f, r);
        ASSERT_EQ(ManAction_GetActionCode(f), 106);
        const Vector4 *t = Footballer_GetTargetPosition(f);
        if (c.x > 0) EXPECT_FLOAT_EQ(t->x, c.x);
        else EXPECT_GT(t->x, 52.46f - 1.0f) << "outside the mouth the point stays";
    }
}

// A 1024 man behind an earlier team-mate neither moves nor takes the ball,
// even with it at his feet.
TEST_F(PlayerAIThinkTest, A1024ManNeverMovesOrTakes)
{
    Footballer *f = Man(0, 6), *mate = Man(0, 7);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    Ball(0.3f, 0.0f);
    Footballer_SetBrainState(f, 1024);
    Footballer_SetBrainState(mate, 2);
    Plan(f, 8, Vector4{0.3f, 0, 0, 1}, 300.0f, 10);
    Plan(mate, 8, Vector4{0.3f, 0, 0, 1}, 100.0f, 3);
    for (int i = 0; i < 3; i++) {
        PlayerAI_StartFrame();
        Quiet(f);
        PlayerAI_ChaseThink(f);
        EXPECT_EQ(Footballer_GetBrainState(f), 1024);
        EXPECT_FALSE(ManAction_IsActionPending(f));
        EXPECT_FALSE(Possession_HasContactMan());
    }
    // Once he is his team's earliest chaser he is promoted.
    Footballer_SetBrainState(mate, 0);
    PlayerAI_GetRecord(mate)->reachable = 0;
    PlayerAI_StartFrame();
    PlayerAI_ChaseThink(f);
    EXPECT_NE(Footballer_GetBrainState(f), 1024);
}

// A chaser whose reach index runs out ends his job.
TEST_F(PlayerAIThinkTest, AChaseEndsWhenTheReachIndexRunsOut)
{
    Footballer *f = Man(0, 6);
    Footballer_SetBrainState(f, 2);
    PlayerAIRecord *r = Plan(f, 8, Vector4{-20, 0, 0, 1}, 10.0f, 0);
    r->actionFrames = 30;
    PlayerAI_ChaseThink(f);
    EXPECT_EQ(Footballer_GetBrainState(f), 0);
}

TEST_F(PlayerAIThinkTest, AReceiverWithoutAPlanOfKind17StandsStill)
{
    Footballer *f = Man(0, 6);
    Footballer_SetBrainState(f, 1);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    r->reachable = 0;
    r->fresh = 0;
    r->planKind = PLAYERAI_KIND_UNREACHABLE;
    for (int i = 0; i < 3; i++) {
        PlayerAI_StartFrame();
        Quiet(f);
        ManAction_PostRequest(f, 28);
        PlayerAI_ReceiverThink(f);
        EXPECT_FALSE(ManAction_IsActionPending(f));
        EXPECT_FALSE(ManAction_IsRequestPending(f)) << "his pending request is dropped";
        EXPECT_EQ(Footballer_GetBrainState(f), 1);
        EXPECT_EQ(Footballer_GetBrainSubState(f), 1);
    }
}

// A fresh receiver only runs (announcing himself) and stays fresh no more.
TEST_F(PlayerAIThinkTest, AFreshReceiverRunsFirst)
{
    Footballer *f = Man(0, 6);
    Footballer_SetBrainState(f, 1);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    r->fresh = 1;
    PlayerAI_ReceiverThink(f);
    EXPECT_EQ(Footballer_GetBrainSubState(f), 2);
    EXPECT_EQ(r->fresh, 0);
    EXPECT_EQ(ManAction_GetActionCode(f), 225);
}

// A receiver whose action is due with the ball there takes it: control
// granted and brain action 263 posted, his job over. The real animation set
// gives the run its ball contact.
struct RealDataThinkTest : ::testing::Test {
    ActionScene scene{true};
    void SetUp() override
    {
        Tweak_ResetValues();
        SetPieceState_Reset();
        Possession_Init();
        PlayerAIFixture::Controllers(false);
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer_SetBrainState(ActionScene::Man(t, s), 0);
                ActionScene::Place(ActionScene::Man(t, s), t ? 30.0f : -30.0f, (float)s * 3.0f - 15.0f, 0.0f);
            }
        PlayerAI_InitAll();
        PlayerAI_ClearBallRace();
    }
    void TearDown() override
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_SetBrainState(ActionScene::Man(t, s), 0);
        PlayerAI_InitAll();
        MatchPhase_Reset();
    }
};

TEST_F(RealDataThinkTest, AReceiverWhoseActionIsDueTakesTheBall)
{
    Footballer *f = ActionScene::Man(0, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    // The standing receiver meets the ball with the plain run: the ball lies
    // where that run first touches it.
    ActionChain run{};
    ActionChain_Clear(&run);
    ASSERT_TRUE(ActionChain_AddAnim(&run, 584, 0));
    ChainMeasure m{};
    ActionChain_Measure(&m, &run, Man_GetHeight(Footballer_GetMan(f)));
    const Vector4 at = {m.contactDisplacement.x, 0.11f, m.contactDisplacement.z, 1.0f};
    ActionScene::LaunchBall(at, Vector4{0, 0, 0, 0});
    Footballer_SetBrainState(f, 1);
    const int due = m.contactFrames;
    PlayerAIRecord *r = PlayerAIThinkTest::Plan(f, 6, at, (float)(due + 2) * FrameTiming_GetFrameMs(), due + 2);
    r->moveTarget = *Footballer_GetPosition(f);
    r->fresh = 0;
    // One frame early he keeps waiting for the ball.
    PlayerAI_ReceiverThink(f);
    EXPECT_EQ(Footballer_GetBrainState(f), 1);
    EXPECT_FALSE(Possession_HasContactMan());
    EXPECT_EQ(r->actionFrames, due);
    // Due: he takes it.
    PlayerAIThinkTest::Quiet(f);
    PlayerAI_ReceiverThink(f);
    EXPECT_EQ(Footballer_GetBrainState(f), 0);
    EXPECT_EQ(ManAction_GetActionCode(f), 263);
    // Control is his: he is the contact man until his touch makes him the
    // holder.
    EXPECT_EQ(Possession_GetContactMan(), f);
    EXPECT_EQ(r->planKind, 0) << "the taken clear";
}

// A receiver set to run to meet the ball whose run target lies next to him
// (here a step behind him, the ball coming at him from in front) meets it
// where he stands: he faces the ball and waits rather than run there, which
// would turn his back on it. A target farther off he still runs to.
TEST_F(RealDataThinkTest, AReceiverStandingWhereHeMeetsTheBallWaitsFacingIt)
{
    Footballer *f = ActionScene::Man(0, 6);
    ActionChain run{};
    ActionChain_Clear(&run);
    ASSERT_TRUE(ActionChain_AddAnim(&run, 584, 0));
    ChainMeasure m{};
    ActionChain_Measure(&m, &run, Man_GetHeight(Footballer_GetMan(f)));
    const int index = m.contactFrames + 12;
    struct Case {
        float targetX;
        int code;
    } cases[] = {{-0.26f, 225}, {0.6f, 225}, {3.0f, 100}, {-3.0f, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.targetX);
        ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
        ActionScene::LaunchBall(Vector4{8.0f, 0.11f, 0.0f, 1.0f}, Vector4{-0.2f, 0, 0, 0});
        Footballer_SetBrainState(f, 1);
        const Vector4 at = {c.targetX, 0.11f, 0.0f, 1.0f};
        PlayerAIRecord *r =
            PlayerAIThinkTest::Plan(f, PLAYERAI_KIND_RUN, at, (float)index * FrameTiming_GetFrameMs(), index);
        r->fresh = 0;
        r->plan.chain.count = 0;
        PlayerAIThinkTest::Quiet(f);
        PlayerAI_ReceiverThink(f);
        ASSERT_GT(r->plan.chain.count, 0) << "his meeting action was stored";
        EXPECT_EQ(ManAction_GetActionCode(f), c.code);
        EXPECT_EQ(Footballer_GetBrainState(f), 1) << "he is still the receiver";
    }
}

// A chaser with no reach plan and the ball on the ground at his feet goes
// for it at once: his chase ends in the take (a fitted take, code 262, when
// his planned action's contact comes within the five frames the at-feet
// plan gives it; the generated set's plain run touches the ball later, so
// its fit fails and he only finishes).
TEST_F(RealDataThinkTest, AManWithTheBallAtHisFeetTakesItWithoutAPlan)
{
    Footballer *f = ActionScene::Man(0, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{0.35f, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Footballer_SetBrainState(f, 2);
    Footballer_SetTouchedBall(f, 0);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    r->reachable = 0;
    PlayerAI_StartFrame();
    PlayerAI_ChaseThink(f);
    EXPECT_EQ(Footballer_GetBrainState(f), 0);
    EXPECT_EQ(r->planKind, PLAYERAI_KIND_FINISHED);
    EXPECT_NE(ManAction_GetActionCode(f), 106) << "he does not run to the path's end";
    if (ManAction_GetActionCode(f) == 262) {
        EXPECT_EQ(Possession_GetContactMan(), f);
    }
    // A ball 2 m away is no take: his chase goes on.
    Possession_Init();
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{2.0f, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    Footballer_SetBrainState(f, 2);
    r->reachable = 0;
    PlayerAI_StartFrame();
    PlayerAI_ChaseThink(f);
    EXPECT_NE(ManAction_GetActionCode(f), 262);
    EXPECT_FALSE(Possession_HasContactMan());
    EXPECT_EQ(Footballer_GetBrainState(f), 2);
}

// A chaser runs to his reach point until his action is due; a race loser
// whose action is due only keeps running.
TEST_F(RealDataThinkTest, AChaserRunsUntilHisActionIsDueAndARaceLoserOnlyRuns)
{
    Footballer *f = ActionScene::Man(0, 6), *rival = ActionScene::Man(1, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    ActionScene::Place(rival, 0.0f, 8.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{6.0f, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    const Vector4 at = {6.0f, 0.11f, 0.0f, 1.0f};
    Footballer_SetBrainState(f, 2);
    Footballer_SetTouchedBall(f, 0);
    PlayerAIRecord *r = PlayerAIThinkTest::Plan(f, 8, at, 1000.0f, 40);
    PlayerAI_StartFrame();
    PlayerAI_ChaseThink(f);
    EXPECT_EQ(ManAction_GetActionCode(f), 100) << "a kind-8 run";
    EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->x, 6.0f);
    EXPECT_EQ(Footballer_GetBrainState(f), 2);
    EXPECT_EQ(r->reachIndex, 39) << "counted down";
    EXPECT_EQ(r->plannedAnim, 584) << "the plain run planned for the reach point";
    EXPECT_GT(r->actionFrames, 0);

    // Due now, but the rival (quicker, in 256) won the race: he only runs.
    Footballer_SetBrainState(rival, 256);
    PlayerAIThinkTest::Plan(rival, 8, at, 10.0f, 1);
    r->reachIndex = 1;
    r->timeToReach = 300.0f;
    PlayerAI_StartFrame();
    PlayerAIThinkTest::Quiet(f);
    PlayerAI_ChaseThink(f);
    ASSERT_EQ(PlayerAI_GetBallRaceWinner(), rival);
    EXPECT_EQ(ManAction_GetActionCode(f), 100);
    EXPECT_FALSE(Possession_HasContactMan());
}

TEST_F(PlayerAIThinkTest, AFirstTouchManWhoseBallFallsLowEndsAtOnce)
{
    Footballer *f = Man(0, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    Ball(5.0f, 0.0f, 0.3f);
    Footballer_SetBrainState(f, 16);
    Footballer_SetBrainSubState(f, 5);
    PlayerAI_GetRecord(f)->reachable = 0;
    const Vector4 t = {0.0f, 0.3f, 0.0f, 1.0f};
    PlayerAI_SetFirstTouchTarget(f, &t, 20);
    PlayerAI_ChaseThink(f);
    EXPECT_EQ(Footballer_GetBrainState(f), 0);
    EXPECT_EQ(Footballer_GetBrainSubState(f), 0);
    // A ball above 0.4 m keeps him setting up.
    Footballer_SetBrainState(f, 16);
    Footballer_SetBrainSubState(f, 5);
    Ball(5.0f, 0.0f, 1.2f);
    PlayerAI_ChaseThink(f);
    EXPECT_EQ(Footballer_GetBrainState(f), 16);
}

TEST_F(PlayerAIThinkTest, TheHolderReStoresHisPlanEveryFrame)
{
    Footballer *f = Man(0, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    Ball(0.4f, 0.0f);
    Footballer_SetBrainState(f, 32);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    PlayerAI_ResetForHolder(f);
    for (int i = 0; i < 3; i++) {
        r->planKind = 0;
        r->reachIndex = -5;
        PlayerAI_HolderThink(f);
        if (Footballer_GetBrainState(f) == 0) break; // took the ball
        EXPECT_EQ(r->planKind, 16) << i;
        EXPECT_TRUE(r->reachable);
        EXPECT_EQ(r->reachIndex, r->actionFrames);
    }
}
} // namespace
