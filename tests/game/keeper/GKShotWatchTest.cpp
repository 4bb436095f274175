// The shot watch: which shots it refuses, the kick point it records (and
// its clamp at the end of the ball path), the predicted flight, and how the
// watch expires.
#include "game/actions/ActionChain.h"
#include "game/characters/AnimInfo.h"
#include "game/control/Aftertouch.h"
#include "game/characters/Man.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchTick.h"
#include "game/match/Possession.h"
#include "game/rules/KickAim.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test here has a player of team 1 announce a shot through GKShotWatch_OnShot and reads what
// record 0, the opposing side's watch, makes of it. SetUp fixes the clock, the rolling ball and
// the kick; Chain then builds the animations leading to the contact, and Shoot hands the same plan
// to the watch, so Chain has to come first. GKShotWatch_Update adds the predicted flight and
// GKShotWatch_Expire moves the state on. The watch, clock, possession and frame timing are global,
// so a test that changes them sets them again before relying on them.
class GKShotWatchTest : public ::testing::Test {
protected:
    ActionScene scene;
    Footballer *shooter = nullptr;
    ActionPlan plan{};
    void SetUp() override
    {
        Possession_Init();
        GKShotWatch_Init();
        GKShotWatch_SetEnabled(1);
        // A known start tick lets the tests work out the kick tick as 1000 plus the frames until
        // contact.
        MatchTick_Set(1000);
        shooter = ActionScene::Man(1, 9);
        ActionScene::Place(shooter, -30.0f, 0.0f, 3.1415927f);
        // The ball lies half a metre ahead of the shooter, who faces -x, and rolls the same way.
        // Because it moves, kick points taken at different times have different x values.
        ActionScene::LaunchBall(Vector4{-30.5f, Ball_GetRadius(), 0.0f, 1.0f}, Vector4{-0.2f, 0.0f, 0.0f, 0.0f});
        Possession_GiveBallTo(shooter);
        plan = ActionPlan{};
        plan.kick = KickParams{25.0f, 0.1f, 3.1415927f, 0.0f, 0.0f, 1};
    }
    // One test ends with the watch switched off, and the switch outlives the fixture.
    void TearDown() override { GKShotWatch_SetEnabled(1); }
    // The plan's chain: lead-in entries of the stand at a rate, then the shot.
    void Chain(int kickSlot, int leadIns = 0, float rate = 1.0f)
    {
        // The plan is reused for several shots in one test, so old entries must go or they would
        // delay the contact.
        ActionChain_Clear(&plan.chain);
        for (int i = 0; i < leadIns; i++) ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_STAND), rate);
        ActionChain_AddAnim(&plan.chain, ActionScene::Move(kickSlot), 0);
    }
    void Shoot(int kickSlot) { GKShotWatch_OnShot(shooter, ActionScene::Move(kickSlot), &plan); }
};

TEST_F(GKShotWatchTest, RefusedShots)
{
    // The last row uses a kick that is accepted further down, so only the switch can be the cause
    // of its refusal.
    const struct {
        int slot;
        int enabled;
        const char *why;
    } cases[] = {{ACTIONBANK_KICK, 1, "two contact moments"},
                 {ACTIONBANK_STEP, 1, "no contact properties"},
                 {ACTIONBANK_KICK1, 0, "the watch switched off"}};
    for (const auto &c : cases) {
        GKShotWatch_ResetAll();
        GKShotWatch_SetEnabled(c.enabled);
        Chain(c.slot);
        Shoot(c.slot);
        EXPECT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_IDLE) << c.why;
        EXPECT_EQ(GKShotWatch_IsWatching(0), 0) << c.why;
    }
    GKShotWatch_SetEnabled(1);
    // A busy watch keeps the shot it has.
    Chain(ACTIONBANK_KICK1);
    Shoot(ACTIONBANK_KICK1);
    ASSERT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_ANNOUNCED);
    const Vector4 first = GKShotWatch_GetKickPoint(0);
    // Two stands put this contact later on the rolling ball's path, so a replaced record would
    // show a different x.
    Chain(ACTIONBANK_KICK1, 2);
    Shoot(ACTIONBANK_KICK1);
    EXPECT_EQ(GKShotWatch_GetKickPoint(0).x, first.x);
    EXPECT_EQ(GKShotWatch_GetState(1), GKSHOTWATCH_IDLE) << "only the shooter's opponents watch";
}

TEST_F(GKShotWatchTest, KickPointAtTheContact)
{
    // A game speed whose tick does not divide the contact time: the kick
    // point lies between two path steps.
    const float tuning = FrameTiming_GetTuning();
    FrameTiming_SetTuning(32.0f);
    // The tuning value is followed by a recompute before the shot, so that the watch and the
    // expected time below use the same frame length.
    FrameTiming_Recompute();
    Chain(ACTIONBANK_KICK1, 1);
    Shoot(ACTIONBANK_KICK1);
    const GKShotWatchRecord *w = GKShotWatch_GetRecord(0);
    ASSERT_EQ(w->state, GKSHOTWATCH_ANNOUNCED);
    EXPECT_EQ(GKShotWatch_AnyAnnounced(), 1);
    // Stand 340 ms, then the kick's contact at 170 ms.
    const float t = 510.0f / FrameTiming_GetFrameMs();
    const int n = (int)t;
    const float f = t - (float)n;
    // With a fraction near zero, a kick point merely snapped to step n would pass the checks
    // below.
    EXPECT_GT(f, 0.05f);
    EXPECT_NEAR(w->contactFraction, f, 1e-4f);
    const Vector4 &a = BallPath_GetPoint(n)->position, &b = BallPath_GetPoint(n + 1)->position;
    EXPECT_NEAR(w->kickPoint.x, a.x + (b.x - a.x) * f, 1e-4f);
    EXPECT_NEAR(w->kickPoint.z, a.z + (b.z - a.z) * f, 1e-4f);
    AnimInfoCopy info{};
    ASSERT_EQ(AnimBank_CopyInfo(&info, ActionScene::Anim(ACTIONBANK_KICK1)), 1);
    Vector4 contact;
    AnimInfo_GetSecondContactOffset(&contact, &info, Man_GetHeight(Footballer_GetMan(shooter)));
    // The height comes from the animation's contact offset for this man's height, not from the
    // ball path as x and z do.
    EXPECT_EQ(w->kickPoint.y, contact.y);
    // The kick tick is rounded up to the first whole frame at or after contact. With 20 ms frames,
    // t would be 25.5, giving step 25, fraction 0.5 and tick 1026.
    EXPECT_EQ(w->kickTick, 1000u + (uint64_t)std::ceil(t));
    EXPECT_EQ(w->kick.power, 25.0f);
    EXPECT_EQ(w->kick.ground, 0);
    EXPECT_EQ(w->shooter.team, 1);
    EXPECT_EQ(w->shooter.slot, 9);
    FrameTiming_SetTuning(tuning);
    FrameTiming_Recompute();
}

TEST_F(GKShotWatchTest, AContactBeyondThePathTakesItsLastStep)
{
    // At a tenth of the normal rate, four 340 ms stands take 13.6 seconds, which puts the contact
    // past the last stored path point.
    Chain(ACTIONBANK_KICK1, 4, 0.1f);
    Shoot(ACTIONBANK_KICK1);
    const GKShotWatchRecord *w = GKShotWatch_GetRecord(0);
    ASSERT_EQ(w->state, GKSHOTWATCH_ANNOUNCED);
    const Vector4 &last = BallPath_GetPoint(BALLPATH_POINTS - 1)->position;
    EXPECT_NEAR(w->kickPoint.x, last.x, 1e-4f);
    EXPECT_NEAR(w->kickPoint.z, last.z, 1e-4f);
}

TEST_F(GKShotWatchTest, PredictedFlightFromTheKickPoint)
{
    Chain(ACTIONBANK_KICK1, 1);
    Shoot(ACTIONBANK_KICK1);
    EXPECT_EQ(GKShotWatch_IsPathValid(), 0);
    const Vector4 pathStart = BallPath_GetPoint(0)->position;
    EXPECT_EQ(GKShotWatch_GetPathPoint(0).x, pathStart.x) << "the ball path until the flight is predicted";
    GKShotWatch_Update();
    ASSERT_EQ(GKShotWatch_IsPathValid(), 1);
    const GKShotWatchRecord *w = GKShotWatch_GetRecord(0);
    BallState ball;
    // The contact falls partway through a frame, so the ball flies only the rest of it before the
    // first predicted point: a fraction of 0.25 leaves 0.75 of a step.
    KickAim_BallAfterKick(&w->kick, &w->kickPoint, 1.0f - w->contactFraction, &ball);
    EXPECT_EQ(GKShotWatch_GetPathPoint(0).x, ball.position.x);
    EXPECT_EQ(GKShotWatch_GetPathPoint(0).z, ball.position.z);
    // Struck toward -x at 25 m/s: the flight runs away from the kick point.
    EXPECT_LT(GKShotWatch_GetPathPoint(35).x, w->kickPoint.x - 10.0f);
    EXPECT_GT(GKShotWatch_GetPathSpeed(1), 0.5f);
    // An index past the end is allowed and repeats the last predicted point.
    EXPECT_EQ(GKShotWatch_GetPathPoint(99).x, GKShotWatch_GetPathPoint(35).x) << "steps past the flight clamp";
    GKShotWatch_SetEnabled(0);
    EXPECT_EQ(GKShotWatch_GetPathPoint(0).x, pathStart.x) << "switched off: the ball path";
}

TEST_F(GKShotWatchTest, ControlGainedDropsThePredictedPathButNotTheWatch)
{
    Chain(ACTIONBANK_KICK1, 1);
    Shoot(ACTIONBANK_KICK1);
    GKShotWatch_Update();
    ASSERT_EQ(GKShotWatch_IsPathValid(), 1);
    // Only the prediction is dropped: the path getter falls back to the ball path while the state
    // stays announced.
    GKPlan_ResetSituations();
    EXPECT_EQ(GKShotWatch_IsPathValid(), 0);
    EXPECT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_ANNOUNCED);
    const Vector4 pathStart = BallPath_GetPoint(0)->position;
    EXPECT_EQ(GKShotWatch_GetPathPoint(0).x, pathStart.x) << "the keepers read the ball path again";
}

TEST_F(GKShotWatchTest, ExpiryAtTheKickTickOrWhenTheShooterLosesTheBall)
{
    for (int loseBall = 0; loseBall < 2; loseBall++) {
        GKShotWatch_ResetAll();
        Possession_GiveBallTo(shooter);
        // The previous pass moved the clock to its kick tick, so it is set back before the next
        // shot is timed.
        MatchTick_Set(1000);
        Chain(ACTIONBANK_KICK1, 1);
        Shoot(ACTIONBANK_KICK1);
        GKShotWatch_Update();
        // The first expiry only turns announced into waiting; the team still counts as watching,
        // though no shot is announced any more.
        GKShotWatch_Expire();
        EXPECT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_WAITING);
        EXPECT_EQ(GKShotWatch_AnyAnnounced(), 0);
        EXPECT_EQ(GKShotWatch_IsWatching(0), 1);
        const uint64_t kickTick = GKShotWatch_GetRecord(0)->kickTick;
        // One tick early the watch must hold, which pins the expiry to the kick tick itself.
        MatchTick_Set(kickTick - 1);
        GKShotWatch_Expire();
        EXPECT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_WAITING);
        // In the losing pass the clock stays one tick short, so only the lost possession can end
        // the watch.
        if (loseBall) Possession_ClearHolder();
        else MatchTick_Set(kickTick);
        GKShotWatch_Expire();
        EXPECT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_IDLE) << loseBall;
        EXPECT_EQ(GKShotWatch_IsPathValid(), 0);
    }
    // The aftertouch ends one team's watch.
    Possession_GiveBallTo(shooter);
    Chain(ACTIONBANK_KICK1);
    Shoot(ACTIONBANK_KICK1);
    GKShotWatch_Update();
    // Resetting the one team also invalidates the predicted path, which is read without a team
    // index.
    GKShotWatch_ResetTeam(0);
    EXPECT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_IDLE);
    EXPECT_EQ(GKShotWatch_IsPathValid(), 0);
}

} // namespace

// A steered flight is not the one the keeper judged: the aftertouch's end
// sends the watch back to idle when it resets the keepers, and only then.
TEST_F(GKShotWatchTest, TheAftertouchEndResetsTheWatchWithTheKeepers)
{
    for (const int resetKeepers : {0, 1}) {
        // The pass without a keeper reset leaves the watch announced, and a busy watch would
        // ignore the next shot.
        GKShotWatch_ResetAll();
        Chain(ACTIONBANK_KICK1);
        Shoot(ACTIONBANK_KICK1);
        ASSERT_EQ(GKShotWatch_GetState(0), GKSHOTWATCH_ANNOUNCED);
        Aftertouch_End(resetKeepers);
        EXPECT_EQ(GKShotWatch_GetState(0), resetKeepers ? GKSHOTWATCH_IDLE : GKSHOTWATCH_ANNOUNCED) << resetKeepers;
    }
}
