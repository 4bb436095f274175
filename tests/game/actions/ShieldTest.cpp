// Shielding duels: the animation tables at their edges, the pair and the
// roles, the stance, the contest and its draws, and "Disable AutoShielding".
#include "game/actions/Shield.h"

#include "Core/system/CRand.h"
#include "game/actions/ManAction.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/match/ActionPlan.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

// Bearings are in degrees over the half-open range from -180 up to but not including 180: -180
// picks stance animation 1260 and 179.9 picks 1261, while 180 itself has no animation. The sector
// limits are tested on the exact value because that is where a wrong comparison shows: for a lost
// contest -0.1 still gives 1230 and 0 already gives 1231. The last row passes a code from outside
// the shielding family, which must give no animation even at bearing 0.
TEST(ShieldTableTest, FamiliesAtTheirEdges)
{
    struct Case {
        int code;
        float bearing;
        int anim;
    } cases[] = {
        {ACTION_SHIELD_CONTEST_LOST, 0.0f, 1231},      {ACTION_SHIELD_NO_CONTEST, 0.0f, 1231},
        {ACTION_SHIELD_CONTEST_HELD, 0.0f, 1237},      {ACTION_SHIELD_CONTEST_HELD_END, 0.0f, 1243},
        {ACTION_SHIELD_CONTEST_ROUND, 0.0f, 1249},     {ACTION_SHIELD_CONTEST_ROUND_END, 0.0f, 1255},
        {ACTION_SHIELD_STANCE, 0.0f, 1265},            {ACTION_SHIELD_STANCE, 180.0f, ACTION_NO_ANIM},
        {ACTION_SHIELD_CONTEST_LOST, 180.0f, ACTION_NO_ANIM}, {ACTION_SHIELD_STANCE, -180.0f, 1260},
        {ACTION_SHIELD_STANCE, 179.9f, 1261},          {ACTION_SHIELD_STANCE, -167.5f, 1262},
        {ACTION_SHIELD_STANCE, 167.5f, 1261},          {ACTION_SHIELD_STANCE, 122.5f, 1263},
        {ACTION_SHIELD_STANCE, -122.5f, 1264},         {ACTION_SHIELD_CONTEST_LOST, -22.5f, 1230},
        {ACTION_SHIELD_CONTEST_LOST, -0.1f, 1230},     {ACTION_SHIELD_CONTEST_LOST, 22.5f, 1233},
        {ACTION_SHIELD_CONTEST_LOST, -180.0f, 1234},   {ACTION_SHIELD_CONTEST_LOST, 67.5f, 1235},
        {ACTION_SHIELD_CONTEST_ROUND_END, -67.5f, 1256}, {ACTION_TACKLE_ANIM, 0.0f, ACTION_NO_ANIM},
    };
    for (const Case &c : cases) EXPECT_EQ(Shield_AnimForBearing(c.code, c.bearing), c.anim) << c.code << " " << c.bearing;
}

// The fixture sets up one duel that the tests then bend: a ball man of team 0 and two opponents
// behind him, all heading along +x. Members initialise in declaration order, so the scene exists
// before the three men are looked up.
class ShieldTest : public ::testing::Test {
protected:
    ActionScene scene;
    Footballer *ballMan = ActionScene::Man(0, 5);
    Footballer *near = ActionScene::Man(1, 5);
    Footballer *far = ActionScene::Man(1, 6);

    void SetUp() override
    {
        // The duel's pair outlives a single test, so it is cleared both here and in TearDown.
        Shield_Reset();
        Possession_Init();
        MatchEntities_BuildActiveList();
        ActionScene::Place(ballMan, 0.0f, 0.0f, 0.0f);
        ActionScene::Place(near, -0.6f, 0.0f, 0.0f); // close behind him, same heading
        // He is about 1.58 m from the ball man, so he is also within the 2 m limit. Only the
        // nearest-man rule keeps him out of the pair.
        ActionScene::Place(far, -1.5f, 0.5f, 0.0f);
        Possession_GiveBallTo(ballMan);
        for (Footballer *f : {ballMan, near, far}) {
            // All three men play the same stand animation, so a property that a test sets on
            // ACTIONBANK_STAND applies to each of them at once.
            ASSERT_EQ(ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
            Man_Update(Footballer_GetMan(f));
        }
    }
    void TearDown() override
    {
        // Undoes the change to the global g_tweak even when an assertion ends a test early.
        Tweak_ResetValues();
        Shield_Reset();
    }
};

TEST_F(ShieldTest, PairRolesFollowTheBallAndTheNearestOpponent)
{
    Shield_Update();
    EXPECT_EQ(Shield_GetBallMan(), ballMan);
    EXPECT_EQ(Shield_GetChallenger(), near);
    EXPECT_EQ(Footballer_GetDuelRole(ballMan), SHIELD_ROLE_BALL_MAN);
    EXPECT_EQ(Footballer_GetDuelRole(near), SHIELD_ROLE_CHALLENGER);
    // Nobody within 2 m: no challenger, the old one back to role 2.
    ActionScene::Place(near, -5.0f, 0.0f, 0.0f);
    ActionScene::Place(far, -5.0f, 3.0f, 0.0f);
    Shield_Update();
    EXPECT_EQ(Shield_GetChallenger(), nullptr);
    EXPECT_EQ(Footballer_GetDuelRole(near), SHIELD_ROLE_NONE);
    EXPECT_EQ(Shield_IsInRange(), 0);
    // The ball changes hands: the pair follows it.
    Possession_GiveBallTo(far);
    // The ball is now with team 1, so the challenger must come from team 0. This puts the former
    // ball man 0.5 m behind the new one.
    ActionScene::Place(ballMan, -5.5f, 3.0f, 0.0f);
    Shield_Update();
    EXPECT_EQ(Shield_GetBallMan(), far);
    EXPECT_EQ(Shield_GetChallenger(), ballMan);
    EXPECT_EQ(Footballer_GetDuelRole(ballMan), SHIELD_ROLE_CHALLENGER);
}

TEST_F(ShieldTest, BearingFacingAndRange)
{
    Shield_Update();
    // The first man's direction is measured from the second man's position and heading. Exactly
    // behind must come out as -180, since +180 would find no animation in the table.
    EXPECT_NEAR(Shield_BearingOf(near, ballMan), -180.0f, 1e-3f) << "behind him";
    EXPECT_NEAR(Shield_BearingOf(ballMan, near), 0.0f, 1e-3f) << "ahead of the challenger";
    EXPECT_EQ(Shield_Faces(ballMan, near), 0);
    EXPECT_EQ(Shield_Faces(near, ballMan), 1);
    EXPECT_EQ(Shield_IsInRange(), 1) << "0.6 m, behind the ball man";
    // Turning the ball man to face the challenger takes him out of the duel.
    Footballer_SetHeading(ballMan, 3.1415927f);
    // Nobody has moved, so the distance is still 0.6 m. The turn alone ends the duel.
    EXPECT_EQ(Shield_PairFaces(), 1);
    EXPECT_EQ(Shield_IsInRange(), 0);
    // The challenge animation choice uses the other man's bearing.
    Footballer_SetHeading(ballMan, 0.0f);
    EXPECT_EQ(Shield_ChooseAnim(near, ACTION_SHIELD_CONTEST_HELD), 1237);
    EXPECT_EQ(Shield_ChooseAnim(ballMan, ACTION_SHIELD_STANCE), 1260) << "exactly behind wraps to -180";
    EXPECT_EQ(Shield_ChooseAnim(far, ACTION_SHIELD_STANCE), 1265) << "not in the pair: bearing 0";
}

TEST_F(ShieldTest, StanceIsPostedUnlessAutoShieldingIsDisabled)
{
    // The men stand in the stand animation; give it property 45.
    ActionBank::SetProperty(ACTIONBANK_STAND, 45);
    // Action code 0 with property 45 leads to the stance. The contest test keeps the property but
    // sets ACTION_RUN, and so reaches the contest instead.
    Footballer_SetActionCode(ballMan, 0);
    // The disabled pass runs first, because a stance left pending by an enabled pass would spoil
    // the check that nothing was posted.
    g_tweak.disableAutoShielding = 1;
    Shield_Update();
    EXPECT_EQ(Footballer_GetDuelRole(near), SHIELD_ROLE_CHALLENGER) << "roles are still given";
    EXPECT_EQ(ManAction_IsActionPending(ballMan), 0);
    g_tweak.disableAutoShielding = 0;
    Shield_Update();
    // The stance is only posted at this point; the man is still playing the stand animation.
    ASSERT_EQ(FootballerAnim_GetAnimId(ballMan), ActionScene::Anim(ACTIONBANK_STAND));
    EXPECT_EQ(ManAction_IsActionPending(ballMan), 1);
    EXPECT_EQ(ManAction_GetActionCode(ballMan), ACTION_SHIELD_STANCE);
}

TEST_F(ShieldTest, ContestResultDrawsAndAnEmptySumIsAnEvenChance)
{
    Shield_Update();
    EXPECT_EQ(Shield_ContestResult(ballMan, near), SHIELD_CONTEST_NONE) << "no property 36: no contest";
    ActionBank::SetProperty(ACTIONBANK_STAND, 36);
    // Attributes are stored by side and men are looked up by team, so the team numbers are
    // converted first.
    const int sb = MatchEntities_TeamToSide(0), sc = MatchEntities_TeamToSide(1);
    for (int a : {1, 11, 12}) {
        MatchPlayer_SetAttribute(sb, 5, a, 0);
        MatchPlayer_SetAttribute(sc, 5, a, 0);
    }
    for (uint32_t seed = 1; seed < 30; seed++) {
        CRand_Seed(seed);
        const int got = Shield_ContestResult(ballMan, near);
        // Seeding again replays the same random numbers, so the expected result is worked out from
        // the very draws the contest used.
        CRand_Seed(seed);
        const float r1 = (float)CRand_Next() / 32767.0f;
        int want = SHIELD_CONTEST_LOST;
        // The second draw is taken only if the first succeeds. Draws of 0.3 and 0.7 give HELD, 0.3
        // and 0.2 give ROUND, and a first draw of 0.6 gives LOST at once.
        if (0.5f > r1) want = 0.5f > (float)CRand_Next() / 32767.0f ? SHIELD_CONTEST_ROUND : SHIELD_CONTEST_HELD;
        EXPECT_EQ(got, want) << seed;
    }
    // A strong challenger against a weak ball man nearly always gets past.
    MatchPlayer_SetAttribute(sc, 5, 1, 100);
    MatchPlayer_SetAttribute(sb, 5, 1, 1);
    MatchPlayer_SetAttribute(sc, 5, 11, 100);
    MatchPlayer_SetAttribute(sb, 5, 12, 1);
    int round = 0;
    for (uint32_t seed = 1; seed < 30; seed++) {
        CRand_Seed(seed);
        round += Shield_ContestResult(ballMan, near) == SHIELD_CONTEST_ROUND;
    }
    // The loop runs 29 fixed seeds, so up to four may end otherwise, and the count is the same on
    // every run.
    EXPECT_GE(round, 25);
}

TEST_F(ShieldTest, ContestPostsTheChallengersAnimationOrTurnsHisRun)
{
    // The ball man turned (property 45, not idle), the challenger close
    // behind him running the same way with property 36: the contest result
    // decides what he plays.
    ActionBank::SetProperty(ACTIONBANK_STAND, 45);
    ActionBank::SetProperty(ACTIONBANK_STAND, 36);
    Footballer_SetActionCode(ballMan, ACTION_RUN);
    Footballer_SetActionCode(near, ACTION_RUN);
    CRand_Seed(5);
    Shield_Update();
    // The direct call repeats the draw made inside Shield_Update, which relies on the update
    // drawing nothing before its contest.
    CRand_Seed(5);
    const int e = Shield_ContestResult(ballMan, near);
    // Indexed by the contest result, so the order must follow the values of the SHIELD_CONTEST
    // constants.
    const int posted[4] = {ACTION_SHIELD_CONTEST_LOST, ACTION_SHIELD_NO_CONTEST, ACTION_SHIELD_CONTEST_HELD,
                           ACTION_SHIELD_CONTEST_ROUND};
    EXPECT_EQ(ManAction_GetActionCode(near), posted[e]);
    // A challenger playing something else is left alone.
    ManAction_ClearPending(near);
    ManAction_PostAction(near, 0);
    ManAction_ClearPending(near);
    // Positions and properties are unchanged, so his action code alone keeps him out of the
    // contest.
    Footballer_SetActionCode(near, ACTION_SHIELD_STANCE);
    Shield_Update();
    EXPECT_EQ(ManAction_IsActionPending(near), 0);
    // While the ball man shields (property 40) the challenger's sprint is
    // turned into a run.
    ActionBank::SetProperty(ACTIONBANK_STAND, 40);
    Footballer_SetActionCode(near, ACTION_SPRINT);
    Shield_Update();
    EXPECT_EQ(ManAction_GetActionCode(near), ACTION_RUN);
}

TEST_F(ShieldTest, BallManWithoutHolderByBrainState)
{
    // Drops the holder given in SetUp, so the search has to fall back on brain states.
    Possession_Init();
    Footballer *r = ActionScene::Man(1, 9);
    Footballer_SetBrainState(r, BRAIN_RECEIVER);
    EXPECT_EQ(Shield_FindBallMan(), r);
    // The receiver state is taken away again, since it would win before the intercept steps are
    // compared.
    Footballer_SetBrainState(r, BRAIN_NONE);
    // Nobody in a ball state: the smallest intercept step of all.
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it))
        Footballer_SetInterceptIndex(f, 50);
    Footballer_SetInterceptIndex(far, 7);
    EXPECT_EQ(Shield_FindBallMan(), far);
}

} // namespace
