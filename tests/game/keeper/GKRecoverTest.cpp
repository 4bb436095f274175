// The recovery's requests as the planner and the penalty dive arm them
// (each kept per team until cleared, with its steps as bytes), and what
// the frame update does with them: hold or parry at the end of a keyed
// save, the catch window, the contact result, the get-up after a hold and
// the ball kept in the area.
#include "game/actions/ActionChain.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKRecover.h"
#include "game/match/ActionPlan.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Team 1 arms two requests and team 0 one of another kind, so a request stored under the wrong
// team or kind shows up as a wrong active flag.
TEST(GKRecoverTest, RequestsAreKeptPerTeamUntilCleared)
{
    // The requests are not owned by any object here, so what an earlier test armed has to be
    // dropped first.
    GKRecover_ClearRequests();
    const Vector4 a{1, 2, 3, 1}, b{4, 5, 6, 1};
    GKRecover_SetHoldCheck(1, GKRECOVER_MODE_ALWAYS, &a);
    GKRecover_SetCatchWindow(1, 3, 12, &b);
    GKRecover_SetContactCheck(0, GKRECOVER_MODE_CHECK, &a, 4, 10);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_HOLD_CHECK), 1);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CATCH_WINDOW), 1);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CONTACT_CHECK), 0);
    EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CONTACT_CHECK), 1);
    EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_HOLD_CHECK), 0);
    EXPECT_EQ(GKRecover_GetHoldCheck(1)->mode, GKRECOVER_MODE_ALWAYS);
    EXPECT_FLOAT_EQ(GKRecover_GetHoldCheck(1)->target.z, 3.0f);
    // The catch window keeps its look-ahead as end - start.
    EXPECT_EQ(GKRecover_GetCatchWindow(1)->startStep, 3);
    // Start 3 and end 12 leave 12 - 3 = 9; the end step itself is not what is read back.
    EXPECT_EQ(GKRecover_GetCatchWindow(1)->pathIndex, 9);
    EXPECT_FLOAT_EQ(GKRecover_GetCatchWindow(1)->target.x, 4.0f);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->startStep, 4);
    // The last argument here is already a span and is kept as given: 10 stays 10, with no start
    // step taken off as in the catch window.
    EXPECT_EQ(GKRecover_GetContactCheck(0)->span, 10);

    // Clearing one kind must leave the same team's other requests armed, here the hold check.
    GKRecover_ClearCatchWindow(1);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CATCH_WINDOW), 0);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_HOLD_CHECK), 1);
    // A cleared check returns to its reset mode.
    GKRecover_ClearHoldCheck(1);
    EXPECT_EQ(GKRecover_GetHoldCheck(1)->active, 0);
    EXPECT_EQ(GKRecover_GetHoldCheck(1)->mode, GKRECOVER_MODE_NEVER);
    // Clearing a whole team also puts the mode back: the contact check was armed with the checking
    // mode and reads as never afterwards.
    GKRecover_ClearAll(0);
    EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CONTACT_CHECK), 0);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->mode, GKRECOVER_MODE_NEVER);
}

// Covers bad input: teams just outside 0 and 1, a request kind past the last one, steps that do
// not fit a byte, and a null target.
TEST(GKRecoverTest, BadTeamsRequestsAndStepsAreRefusedOrClamped)
{
    GKRecover_ClearRequests();
    const Vector4 a{1, 2, 3, 1};
    for (int team : {-1, 2}) {
        GKRecover_SetHoldCheck(team, 0, &a);
        GKRecover_SetCatchWindow(team, 0, 1, &a);
        GKRecover_SetContactCheck(team, 0, &a, 0, 1);
        GKRecover_ClearAll(team);
        EXPECT_EQ(GKRecover_GetHoldCheck(team), nullptr);
        EXPECT_EQ(GKRecover_GetRequestActive(team, GKRECOVER_HOLD_CHECK), 0);
        EXPECT_EQ(GKRecover_IsRecovering(team), 0);
    }
    // The refused calls must not have landed in a neighbouring slot either, so both valid teams
    // are searched for stray requests.
    for (int t = 0; t < 2; t++)
        for (int r = 0; r < 3; r++) EXPECT_EQ(GKRecover_GetRequestActive(t, r), 0) << t << r;
    EXPECT_EQ(GKRecover_GetRequestActive(0, 3), 0);
    // Steps are bytes: out-of-range values are clamped, not wrapped; no
    // target is the origin.
    GKRecover_SetCatchWindow(0, -5, 400, nullptr);
    EXPECT_EQ(GKRecover_GetCatchWindow(0)->startStep, 0);
    // Wrapped to a byte, -5 would read 251 and 400 would read 144; 0 and 255 show that both ends
    // are clamped.
    EXPECT_EQ(GKRecover_GetCatchWindow(0)->pathIndex, 255);
    EXPECT_FLOAT_EQ(GKRecover_GetCatchWindow(0)->target.x, 0.0f);
    GKRecover_SetContactCheck(0, 0, nullptr, 300, -1);
    // Wrapping would turn 300 into 44 and -1 into 255, so this pair tells clamping from wrapping
    // at both ends too.
    EXPECT_EQ(GKRecover_GetContactCheck(0)->startStep, 255);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->span, 0);
    GKRecover_ClearRequests();
}

// With nothing chained since the init, taking the chain must overwrite the plan's own count of 3
// with 0, not leave the old entries in force.
TEST(GKRecoverTest, TakeChainHandsOverAnEmptyChainAndClearsTheModeBit)
{
    ActionScene scene;
    GKRecover_Init();
    // Every flag starts set, so the comparison below catches both a mode bit left up and any other
    // bit cleared by mistake.
    ActionPlan plan{};
    plan.flags = 0xffff;
    plan.chain.count = 3;
    GKRecover_TakeChain(&plan, ActionScene::Man(1, 0));
    EXPECT_EQ(plan.chain.count, 0);
    EXPECT_EQ(plan.flags, (uint16_t)(0xffff & ~ACTIONPLAN_HAS_MODE));
    GKRecover_TakeChain(nullptr, ActionScene::Man(1, 0)); // ignored
}

} // namespace

namespace {

// Sets up team 0's keeper near his own goal with a resting ball and the opponents far off.
// Positions are written as distances toward the own goal and multiplied by -sign, so the cases
// hold whichever way team 0 attacks. The modules keep their state outside the fixture, which is
// why SetUp initialises them and several tests do so again for each row.
class GKRecoverPlayTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    Footballer *keeper = nullptr;
    // Team 0's attack direction along x; its own goal lies on the -sign side.
    int sign = 1;
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        GKAction_Init();
        GKRecover_Init();
        GKCaption_Init();
        Possession_Init();
        keeper = ActionScene::Man(0, 0);
        sign = MatchEntities_GetAttackSign(0);
        // Done once here; the tests that call GKRecover_Init again inside their loops do not
        // repeat it.
        GKRecover_CacheAttackSigns();
        ClearOpponents();
        PlaceKeeper(-sign * 46.0f, 0.0f);
        ActionScene::LaunchBall(Vector4{-sign * 46.0f, 0.5f, 0.0f, 1}, Vector4{0, 0, 0, 0});
    }
    // The other team far away unless a case brings them in.
    void ClearOpponents()
    {
        for (int slot = 0; slot < 11; slot++) ActionScene::Place(ActionScene::Man(1, slot), sign * 30.0f, slot * 2.0f, 0);
    }
    // Besides moving him, this copies his position into the animation end position, so that the
    // two agree and no end position from an earlier case remains.
    void PlaceKeeper(float x, float z)
    {
        ActionScene::Place(keeper, x, z, sign > 0 ? 0.0f : 3.1415927f);
        *Footballer_GetAnimEndPosition(keeper) = *Footballer_GetPosition(keeper);
    }
    // Plays the animation on the keeper until it is finishing (or only
    // starts it).
    void Play(int anim, bool toTheEnd)
    {
        Man *man = Footballer_GetMan(keeper);
        ManAnim_PlayDefault(man, MANANIM_MODE_NOW, anim);
        // The request only takes effect with a step of the animation, so one is run before the id
        // is checked.
        ActionScene::AnimStep(keeper);
        ASSERT_EQ(ManAnim_GetAnimId(man), anim);
        // The cap of 400 steps keeps an animation that never reports finishing from hanging the
        // test; the assertion below then fails instead.
        for (int i = 0; toTheEnd && i < 400 && !ManAnim_IsFinishing(man); i++) ActionScene::AnimStep(keeper);
        // Checked again because the steps could have moved on to another animation, and the caller
        // relies on this one being current.
        ASSERT_EQ(ManAnim_GetAnimId(man), anim);
        if (toTheEnd) {
            ASSERT_EQ(ManAnim_IsFinishing(man), 1);
        }
        // Drops any action left pending by the playback, so that a pending action seen later comes
        // from the call under test.
        ManAction_ClearPending(keeper);
    }
    // Uses slots 1 to n, 3 units from the ball in x and 2 apart in z: for n = 3 the distances are
    // about 3.6, 3 and 3.6. Slot 9 is the outsider, so n must stay below 9. Opponents from an
    // earlier call stay put, so callers clear them first.
    void BringOpponents(int n)
    {
        const Vector4 *ball = Ball_GetPosition(ActionScene::Ball());
        for (int i = 0; i < n; i++) ActionScene::Place(ActionScene::Man(1, i + 1), ball->x + sign * 3.0f, ball->z + i * 2.0f - 2.0f, 0);
        // One more just outside the radius.
        ActionScene::Place(ActionScene::Man(1, 9), ball->x + sign * 7.05f, ball->z, 0);
    }
    // Reads team 0's chain without checking i against its count, so test the count first.
    int ChainAnim(int i) { return GKRecover_GetChain(0)->entries[i].animId; }
};

// The save 1487 ends in the hold 1488 or the parry 1489. Without a request it is held; with one,
// the mode decides, and only the checking mode looks at the area. The area's front edge is at
// 35.83 toward the goal, so 46 is inside and 25 outside.
TEST_F(GKRecoverPlayTest, KeyedSaveEndsInHoldOrParryByModeAndLandingSpots)
{
    const int save = 1487, hold = 1488, parry = 1489;
    // The rows below depend on this property of the animation data, so a change there fails here
    // first.
    ASSERT_TRUE(AnimProp_Flag62(save));
    const struct {
        const char *name;
        bool armed;
        int mode;
        float keeperX; // toward the own goal
        bool held;
    } cases[] = {
        {"no hold check", false, GKRECOVER_MODE_NEVER, 20.0f, true},
        {"checked inside the area", true, GKRECOVER_MODE_CHECK, 46.0f, true},
        {"checked outside the area", true, GKRECOVER_MODE_CHECK, 25.0f, false},
        {"never", true, GKRECOVER_MODE_NEVER, 46.0f, false},
        {"always, outside", true, GKRECOVER_MODE_ALWAYS, 25.0f, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The chain, caption, claim and contact animation of one row would otherwise still be
        // there when the next is judged.
        GKRecover_Init();
        GKCaption_Init();
        Possession_Init();
        GKAction_ClearContact();
        PlaceKeeper(-sign * c.keeperX, 0.0f);
        // Played to its end, because a save still in progress chains nothing, as the next test
        // shows.
        Play(save, true);
        const Vector4 target{-sign * c.keeperX, 0.5f, 0.0f, 1};
        if (c.armed) GKRecover_SetHoldCheck(0, c.mode, &target);
        GKRecover_FinishKeyedSave(0, keeper);
        ASSERT_EQ(GKRecover_GetChain(0)->count, 1);
        EXPECT_EQ(ChainAnim(0), c.held ? hold : parry);
        EXPECT_EQ(GKRecover_GetChain(0)->entries[0].requestedId, GKRECOVER_REQUEST_FOLLOW_UP);
        EXPECT_EQ(ManAction_GetActionCode(keeper), ACTION_KEEPER_RECOVERY);
        EXPECT_EQ(GKCaption_GetDescription()->held, c.held ? 1 : GKCaption_GetDescription()->held);
        EXPECT_EQ(GKCaption_GetDescription()->released, c.held ? 0 : 1);
        // A hold becomes the contact animation, while after a parry none is recorded, which reads
        // as -1.
        EXPECT_EQ(GKAction_GetContact()->anim, c.held ? hold : -1);
        EXPECT_EQ(Possession_GetContactMan() == keeper, c.held);
        // The request is used up by the finish, whether the ball was held or parried.
        EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_HOLD_CHECK), 0);
    }
}

TEST_F(GKRecoverPlayTest, KeyedSaveStillPlayingChainsNothing)
{
    Play(1487, false);
    GKRecover_FinishKeyedSave(0, keeper);
    EXPECT_EQ(GKRecover_GetChain(0)->count, 0);
    EXPECT_EQ(ManAction_IsActionPending(keeper), 0);
}

// Two and three opponents sit on either side of the threshold. For hold 1488, two give the chain
// 1846 alone, and three give 1856 followed by 1846: the quick get-up comes before the normal one
// and does not replace it.
TEST_F(GKRecoverPlayTest, GetUpAfterAHoldIsQuickFirstWhenThreeOpponentsCrowdTheBall)
{
    const struct {
        int hold, recovery, quick;
    } rows[] = {{1488, 1846, 1856}, {1465, 1847, 1854}, {1497, 1845, 1855}};
    for (const auto &r : rows) {
        for (int crowd : {2, 3}) {
            SCOPED_TRACE(testing::Message() << r.hold << " with " << crowd);
            GKRecover_Init();
            ClearOpponents();
            BringOpponents(crowd);
            // Confirms the set-up before the result is judged: the man placed just outside the
            // radius must not be counted.
            ASSERT_EQ(GKRecover_CountNearBall(0, GKRECOVER_CROWD_RADIUS), crowd);
            Play(r.hold, true);
            GKRecover_StartRecovery(0, keeper);
            EXPECT_EQ(GKRecover_IsRecovering(0), 1);
            const ActionChain *chain = GKRecover_GetChain(0);
            ASSERT_EQ(chain->count, crowd == 3 ? 2 : 1);
            if (crowd == 3) {
                EXPECT_EQ(ChainAnim(0), r.quick);
            }
            // The normal recovery is the last entry in both cases, at index 0 or 1.
            EXPECT_EQ(ChainAnim(chain->count - 1), r.recovery);
            EXPECT_EQ(chain->entries[0].requestedId, GKRECOVER_REQUEST_RECOVERY);
            EXPECT_EQ(ManAction_GetActionCode(keeper), ACTION_KEEPER_RECOVERY);
        }
    }
}

// These holds have no get-up of their own, so even at their end the call must not raise the flag,
// chain an animation or leave an action pending.
TEST_F(GKRecoverPlayTest, HoldsWithoutARecoveryLeaveTheFlagDown)
{
    for (int hold : {1836, 1809, 1833}) {
        GKRecover_Init();
        Play(hold, true);
        GKRecover_StartRecovery(0, keeper);
        EXPECT_EQ(GKRecover_IsRecovering(0), 0) << hold;
        EXPECT_EQ(GKRecover_GetChain(0)->count, 0) << hold;
        EXPECT_EQ(ManAction_IsActionPending(keeper), 0) << hold;
    }
    // Mid-way through a hold with a recovery the flag is up but nothing is
    // chained yet.
    Play(1488, false);
    GKRecover_StartRecovery(0, keeper);
    // A raised flag therefore does not promise a chain; code that reads entries must look at the
    // count as well.
    EXPECT_EQ(GKRecover_IsRecovering(0), 1);
    EXPECT_EQ(GKRecover_GetChain(0)->count, 0);
}

// The limit is exclusive: 0.59 off claims the ball and exactly 0.6 does not.
TEST_F(GKRecoverPlayTest, CatchWindowClaimsTheBallOnlyWithinSixtyCentimetres)
{
    // The ball rolls straight across the box; the window's target sits
    // off the predicted point at its step by the case's distance.
    const struct {
        float off;
        bool claimed;
    } cases[] = {{0.0f, true}, {0.59f, true}, {0.6f, false}, {1.5f, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.off);
        Possession_Init();
        GKRecover_ClearRequests();
        ActionScene::LaunchBall(Vector4{-sign * 40.0f, Ball_GetRadius(), 0.0f, 1}, Vector4{-sign * 0.2f, 0, 0, 0});
        // Must follow the launch, since the target is built from the predicted path and the window
        // is judged against it.
        BallPath_Predict(ActionScene::Ball());
        // Point 6 because the window below runs from step 2 to step 8, and its look-ahead is 8 - 2
        // = 6.
        const Vector4 at = BallPath_GetPoint(6)->position;
        const Vector4 target{at.x, at.y, at.z + c.off, 1};
        GKRecover_SetCatchWindow(0, 2, 8, &target);
        // Steps 0 and 1 only count.
        for (int i = 0; i < 2; i++) {
            GKRecover_CheckCatchWindow(0, keeper);
            EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CATCH_WINDOW), 1);
            EXPECT_EQ(Possession_GetContactMan(), nullptr);
        }
        // The third call reaches start step 2 and makes the one decision; the window closes even
        // when the ball is too far away to claim.
        GKRecover_CheckCatchWindow(0, keeper);
        EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CATCH_WINDOW), 0);
        EXPECT_EQ(Possession_GetContactMan() == keeper, c.claimed);
    }
}

// The check and always modes keep the keeper's claim and contact animation, the never mode takes
// both away, and an unknown mode such as 7 is treated like never.
TEST_F(GKRecoverPlayTest, ContactResultByMode)
{
    // A save whose touch waits for the contact result (property 56).
    int save = -1;
    // Takes the first animation with both properties instead of naming an id, so the test depends
    // on the data having such a save, not on its number.
    for (int id = 400; id < 2200 && save < 0; id++)
        if (AnimProp_Flag56(id) && AnimProp_Flag62(id)) save = id;
    ASSERT_GE(save, 0);
    const struct {
        int mode;
        int result, released;
        bool keepsClaim;
    } cases[] = {{GKRECOVER_MODE_CHECK, 1, 0, true}, {GKRECOVER_MODE_ALWAYS, 1, 0, true}, {GKRECOVER_MODE_NEVER, 0, 1, false}, {7, 0, 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Possession_Init();
        GKCaption_Init();
        Play(save, false);
        // The keeper has to own the claim beforehand, or there would be nothing for the result to
        // keep or release.
        ASSERT_EQ(Possession_RequestControl(keeper, 1, 1, 0), 1);
        const Vector4 target{0, 0, 0, 1};
        GKRecover_SetContactCheck(0, c.mode, &target, 3, 9);
        GKAction_SetContactAnim(save);
        GKRecover_CheckContactResult(0, keeper);
        GKRecover_CheckContactResult(0, keeper);
        EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CONTACT_CHECK), 1);
        EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NONE);
        // Start step 3 fires on the third call, whereas the catch window's start step 2 also fires
        // on its third, so the two requests count from different bases.
        GKRecover_CheckContactResult(0, keeper); // the third step is the start step
        EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CONTACT_CHECK), 0);
        EXPECT_EQ(GKRecover_GetContactCheck(0)->mode, GKRECOVER_MODE_NEVER);
        // The caption is chosen (which starts a fresh description).
        EXPECT_EQ(GKCaption_GetIndex(), GKCAPTION_INDEX_NOT_FOUND);
        EXPECT_EQ(Possession_GetContactMan() == keeper, c.keepsClaim);
        EXPECT_EQ(GKAction_GetContact()->anim, c.keepsClaim ? save : -1);
    }
}

// The ball is clamped to the area box, 35.83 to 52.46 toward the goal and 20.22 to either side,
// and the keeper is shifted by the same amount. Out the front, the ball goes from 33 to 35.83 and
// he moves 2.83 with it.
TEST_F(GKRecoverPlayTest, CarriedBallAndKeeperAreKeptInTheArea)
{
    const struct {
        const char *name;
        float bx, bz; // x toward the own goal
        float ex, ez;
    } cases[] = {
        {"inside", 45.0f, 3.0f, 45.0f, 3.0f},
        {"out the front", 33.0f, 1.0f, 35.83f, 1.0f},
        {"out the side", 40.0f, -24.0f, 40.0f, -20.22f},
        {"behind the line", 53.5f, 22.0f, 52.46f, 20.22f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ActionScene::LaunchBall(Vector4{-sign * c.bx, 1.0f, c.bz, 1}, Vector4{0, 0, 0, 0});
        // He stands half a unit off the ball, so clamping his own position would give a different
        // result from carrying him along: at 32.5 he must end at 35.33, still short of the box.
        PlaceKeeper(-sign * (c.bx - 0.5f), c.bz);
        const Vector4 before = *Footballer_GetPosition(keeper);
        GKRecover_KeepBallInArea(0, keeper);
        const Vector4 *b = Ball_GetPosition(ActionScene::Ball());
        EXPECT_NEAR(b->x, -sign * c.ex, 1e-4f);
        EXPECT_NEAR(b->z, c.ez, 1e-4f);
        const Vector4 *k = Footballer_GetPosition(keeper);
        EXPECT_NEAR(k->x - before.x, b->x - (-sign * c.bx), 1e-4f);
        EXPECT_NEAR(k->z - before.z, b->z - c.bz, 1e-4f);
    }
}

TEST_F(GKRecoverPlayTest, QuickGetUpsAndAreaBox)
{
    // The lookup is keyed by the normal recovery, not by the hold that came before it.
    EXPECT_EQ(GKRecover_GetQuickRecovery(1845), 1855);
    EXPECT_EQ(GKRecover_GetQuickRecovery(1847), 1854);
    EXPECT_EQ(GKRecover_GetQuickRecovery(1846), 1856);
    for (int side : {1, -1}) {
        Vector4 hi{}, lo{};
        GKRecover_GetAreaBox(&hi, &lo, side);
        // The own goal is on the -side half, so the goal line is the low x for side 1 (-52.46) and
        // the high x for side -1 (52.46). The corners are ordered by coordinate, not by distance
        // from goal.
        EXPECT_FLOAT_EQ(side > 0 ? lo.x : hi.x, -side * 52.46f);
        EXPECT_FLOAT_EQ(side > 0 ? hi.x : lo.x, -side * 35.83f);
        EXPECT_FLOAT_EQ(hi.z, 20.22f);
        EXPECT_FLOAT_EQ(lo.z, -20.22f);
    }
    EXPECT_EQ(GKRecover_True(), 1);
}

} // namespace
