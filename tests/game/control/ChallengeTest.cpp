// Challenges and slides: the fixed choice by approach and its mirror, the
// table order, plan words and reach, slide directions by pitch region, the
// end animation and power by sector, the ball take and the reach tests.
#include "game/control/Challenge.h"

#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/common/Tweak.h"
#include "game/control/Slide.h"
#include "game/control/Tackle.h"
#include "game/control/TackleAnim.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeEval.h"
#include "tests/support/ActionScene.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;

void Route(int move, int slot)
{
    AnimMoveRow row = *AnimFlags_GetMoveRow(move);
    row.animId = slot < 0 ? 32000 : AnimBank_GetAnimId(slot);
    row.mirrored = 0;
    AnimFlags_SetMoveRow(move, &row);
}

class ChallengeTest : public ::testing::Test {
protected:
    ActionScene scene;
    Footballer *man = ActionScene::Man(0, 5);
    Footballer *holder = ActionScene::Man(1, 5);

    void SetUp() override
    {
        for (int m = 463; m <= 532; m++) Route(m, ACTIONBANK_KICK);
        TackleAnim_Init(TACKLEANIM_MAX_TABLES);
        Challenge_Init();
        Challenge_InitAnimData();
        Slide_Init();
        Possession_Init();
        GameRandom_ResetSequence();
    }
    void TearDown() override
    {
        Challenge_Reset();
        TackleAnim_Reset();
        Tweak_ResetValues();
    }
    // The ball launched straight up so that it is at the kick's contact
    // height at its contact (170 ms); the man placed with the ball `d` off
    // his contact, facing h.
    void Scene(float h, float dx, float dz)
    {
        AnimInfoCopy c{};
        AnimBank_CopyInfo(&c, ActionScene::Anim(ACTIONBANK_KICK));
        Vector4 off;
        AnimInfo_GetContactOffset(&off, &c, 1.85f);
        float best = 1e9f, vy = 0.0f;
        for (float v = 0.0f; v < 0.6f; v += 0.002f) {
            ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, v, 0, 0});
            Vector4 p;
            ActionChain_BallPositionAt(&p, 170.0f);
            if (fabsf(p.y - off.y) < best) best = fabsf(p.y - off.y), vy = v;
        }
        ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, vy, 0, 0});
        const Vector4 local = {off.x + dx, 0.0f, off.z + dz, 0.0f};
        Vector4 w;
        ActionChain_ToWorld(&w, &local, h);
        ActionScene::Place(man, -w.x, -w.z, h);
    }
};

TEST(ChallengeMirrorTest, FixedIdsMirrorInOrder)
{
    struct Case {
        int in, out;
    } cases[] = {{463, 477}, {470, 484}, {476, 490}, {462, 462}, {477, 477}, {501, 501}};
    for (const Case &c : cases) EXPECT_EQ(Challenge_MirrorAnim(c.in), c.out);
}

TEST(ChallengeFixedChoiceTest, HolderChoicesByApproachFacingSideAndDraw)
{
    // Sequence index 0 draws 0.3 (<= 0.5), index 1 draws 0.6.
    struct Case {
        int approach, facing, sideOk, turn, side, sideZone, draw, want, draws;
    } cases[] = {
        {1, 1, 1, 1, 1, 0, 0, 463, 1}, {1, 1, 1, 2, 1, 0, 0, 464, 1}, {1, 1, 1, 1, 1, 0, 1, 465, 1},
        {1, 1, 1, 2, 1, 0, 1, 466, 1}, {1, 1, 0, 2, 1, 0, 0, 466, 0}, {1, 0, 1, 1, 1, 0, 0, 469, 1},
        {1, 0, 0, 2, 1, 0, 1, 468, 1}, {2, 1, 1, 1, 1, 1, 0, 475, 0}, {2, 1, 1, 1, 2, 1, 0, 476, 0},
        {2, 1, 0, 1, 1, 0, 0, 473, 0}, {2, 1, 0, 1, 2, 0, 0, 474, 0},
    };
    for (const Case &c : cases) {
        ChallengeGeometry g{};
        g.approach = c.approach;
        g.facing = c.facing;
        g.holderSideOk = c.sideOk;
        g.turn = c.turn;
        g.side = c.side;
        g.sideZone = c.sideZone;
        GameRandom_SetSequenceIndex(c.draw);
        EXPECT_EQ(Challenge_ChooseHolderAnim(&g), c.want) << c.approach << c.facing << c.sideOk << c.turn << c.side;
        EXPECT_EQ(GameRandom_NextSequenceValue(), c.draws ? (c.draw ? 0 : 6) : (c.draw ? 6 : 3))
            << "draws " << c.draws;
    }
    GameRandom_SetSequenceIndex(0);
    ChallengeGeometry g{};
    EXPECT_EQ(Challenge_ChooseLooseAnim(&g), 465);
    EXPECT_EQ(Challenge_ChooseLooseAnim(&g), 466);
    GameRandom_ResetSequence();
}

TEST_F(ChallengeTest, LooseBallTriesTheLooseTableFirst)
{
    Scene(0.0f, 0.0f, 0.0f);
    ActionPlan plan{};
    EXPECT_EQ(Challenge_Setup(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OK);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 501);
    // The challenge's plan words.
    EXPECT_EQ(plan.params.animId, CHALLENGE_PARAM_ANIM);
    EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1);
    EXPECT_EQ(std::bit_cast<float>(plan.params.eventB), ChallengeEval_GetParam(1));
    const float distance = std::bit_cast<float>(plan.params.requestedId);
    EXPECT_TRUE(std::isfinite(distance) && distance >= 0.0f) << "the contact distance's bits, not a conversion";
    const int words[5] = {1, -1, -1, CHALLENGE_HANDLER_KIND, 0};
    for (int i = 0; i < 5; i++) EXPECT_EQ(plan.handlerWords[i], words[i]) << i;
    EXPECT_EQ(plan.kickClass, TACKLE_KICK_CLASS);
}

TEST_F(ChallengeTest, WithAHolderTheHolderTableThenTheFixedChoice)
{
    Scene(0.0f, 0.0f, 0.0f);
    ActionScene::Place(holder, 0.5f, 0.0f, kPi);
    Possession_GiveBallTo(holder);
    ActionPlan plan{};
    Challenge_Setup(&plan, ActionScene::Ball(), man);
    EXPECT_EQ(plan.chain.entries[0].requestedId, 477);
    EXPECT_EQ(plan.handlerWords[1], 1);
    EXPECT_EQ(plan.handlerWords[2], 5);
    // No table row plays: the fixed choice, mirrored because the man's
    // animation has none of properties 9..11.
    for (int m = 477; m <= 508; m++) Route(m, -1);
    ChallengeGeometry g;
    Challenge_Measure(&g, ActionScene::Ball(), man);
    GameRandom_ResetSequence();
    const int id = Challenge_ChooseAnim(&plan, &g);
    EXPECT_EQ(g.fixedChoice, 1);
    GameRandom_ResetSequence();
    EXPECT_EQ(id, Challenge_MirrorAnim(Challenge_ChooseHolderAnim(&g)));
    EXPECT_GE(id, 477);
    EXPECT_LE(id, 490);
}

TEST_F(ChallengeTest, FrontApproachIsNeverCorrected)
{
    // The man 2 m from the holder's ball, turned 60 degrees off it: facing,
    // in the front zone, a holder present.
    for (int m = 477; m <= 508; m++) Route(m, -1);
    ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
    ActionScene::Place(holder, 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(holder);
    ActionScene::Place(man, -2.0f, 0.0f, 60.0f * kPi / 180.0f);
    ChallengeGeometry g;
    Challenge_Measure(&g, ActionScene::Ball(), man);
    ASSERT_EQ(g.approach, CHALLENGE_APPROACH_FRONT);
    ActionPlan plan{};
    EXPECT_EQ(Challenge_Setup(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OUT_OF_REACH);
    // Moving the man onto the ball does not help: it is never corrected.
    ActionScene::Place(man, -1.0f, 0.0f, 60.0f * kPi / 180.0f);
    EXPECT_EQ(Challenge_Setup(&plan, ActionScene::Ball(), man), TACKLE_RESULT_OUT_OF_REACH);
}

TEST(SlideTableTest, EndAnimationAndPowerBySector)
{
    struct Case {
        int sector, side, anim;
        float power;
    } cases[] = {{0, 1, 526, 7}, {0, 2, 525, 7}, {2, 1, 528, 6}, {4, 1, 530, 5}, {6, 1, 532, 4}, {8, 1, 525, 4},
                 {10, 2, 531, 4}, {12, 1, 529, 5}, {14, 1, 527, 6}, {3, 1, 1452, 4}, {15, 2, 1452, 4}};
    for (const Case &c : cases) {
        EXPECT_EQ(Slide_EndAnim(c.sector, c.side), c.anim) << c.sector;
        EXPECT_FLOAT_EQ(Slide_PowerForSector(c.sector), c.power) << c.sector;
    }
}

TEST(SlideDirectionTest, CandidatesByPitchRegion)
{
    struct Case {
        const char *what;
        int opp, own, sign;
        Vector4 target, end, edge;
        float h;
        float c1, c2;
    } cases[] = {
        // Attacked half: at the goal mouth 0.3 m inside the near post.
        {"attacked", 1, 0, 1, {40, 0, 5, 1}, {40, 0, 5, 1}, {40, 0, 5, 1}, 0.2f,
         atan2f(3.42f - 5.0f, 52.46f - 40.0f), 0.2f},
        // Own half, target inside the posts: 0.4 m outside the near post,
        // the second candidate out at 112.5 degrees (mirrored for sign -1).
        {"own", 0, 1, 1, {-40, 0, 1, 1}, {-41, 0, 1, 1}, {-40, 0, 1, 1}, 0.0f,
         atan2f(4.12f - 1.0f, -52.46f + 41.0f), 1.9634955f},
        {"own mirrored", 0, 1, -1, {40, 0, -1, 1}, {41, 0, -1, 1}, {40, 0, -1, 1}, 0.0f,
         atan2f(-4.12f + 1.0f, 52.46f - 41.0f), kPi - (-1.9634955f) - 2 * kPi},
        // Own half beyond the post: along the pitch away from the centre.
        {"own beyond post", 0, 1, 1, {-40, 0, 5, 1}, {-41, 0, 5, 1}, {-40, 0, 5, 1}, 0.0f, kPi, 1.9634955f},
        // Ball going over the attacked goal line.
        {"over attacked line", 0, 0, 1, {50, 0, -5, 1}, {50, 0, -5, 1}, {53, 0, -5, 1}, 0.0f, 1.9634955f,
         -2.7488937f},
        {"over attacked line, z >= 0", 0, 0, 1, {50, 0, 5, 1}, {50, 0, 5, 1}, {53, 0, 5, 1}, 0.0f, -1.9634955f,
         2.7488937f},
        // Midfield on the own side of the centre: straight on and across.
        {"midfield own side", 0, 0, 1, {-5, 0, -5, 1}, {-5, 0, -5, 1}, {-5, 0, -5, 1}, 0.0f, 0.0f, kPi / 2},
    };
    for (const Case &c : cases) {
        SlideGeometry g{};
        g.opponentHalf = c.opp;
        g.ownHalf = c.own;
        g.target = c.target;
        g.end = c.end;
        g.edge = c.edge;
        g.h = c.h;
        g.dM = c.c1;
        Slide_ChooseDirections(&g, c.sign);
        EXPECT_NEAR(Angle_Wrap(g.c1 - c.c1), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(Angle_Wrap(g.c2 - c.c2), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(g.direction, g.c1, 1e-6f) << c.what << ": the first candidate lies on the target line";
    }
}

TEST(SlideDirectionTest, NeitherCandidateWithin135DegreesSlidesAlongTheHeading)
{
    // Own half inside the posts: candidates toward 0.4 m outside the near
    // post (about 165 degrees) and 112.5 degrees.
    SlideGeometry g{};
    g.ownHalf = 1;
    g.target = Vector4{-40, 0, 1, 1};
    g.end = Vector4{-41, 0, 1, 1};
    g.edge = g.target;
    g.h = 0.3f;
    g.dM = -0.5f; // the target ahead-right: both candidates more than 135 degrees off
    Slide_ChooseDirections(&g, 1);
    EXPECT_GT(fabsf(Angle_Wrap(g.c1 - g.dM)), 3 * kPi / 4);
    EXPECT_GT(fabsf(Angle_Wrap(g.c2 - g.dM)), 3 * kPi / 4);
    EXPECT_FLOAT_EQ(g.direction, 0.3f);
    EXPECT_EQ(g.side, 1);
    // The second candidate when only it lies within 135 degrees.
    g.dM = 0.0f;
    Slide_ChooseDirections(&g, 1);
    EXPECT_FLOAT_EQ(g.direction, 1.9634955f);
    EXPECT_EQ(g.side, 1);
}

TEST_F(ChallengeTest, ASlideCloseAndFacingTakesTheBallOnlyWithAftertouch)
{
    ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
    ActionScene::Place(man, -2.0f, 0.0f, 0.0f);
    g_tweak.enableAftertouch = 0;
    ActionPlan plan{};
    Slide_Setup(&plan, ActionScene::Ball(), man);
    EXPECT_EQ(plan.actionKind, 0);
    EXPECT_EQ(plan.handlerWords[3], SLIDE_HANDLER_KIND);
    EXPECT_EQ(plan.handlerWords[1], -1);
    EXPECT_EQ(plan.chain.count, 3);
    EXPECT_EQ(plan.chain.entries[0].requestedId == 521 || plan.chain.entries[0].requestedId == 522, true);

    g_tweak.enableAftertouch = 1;
    plan = ActionPlan{};
    Slide_Setup(&plan, ActionScene::Ball(), man);
    EXPECT_EQ(plan.actionKind, KICKKIND_REBOUND);
    EXPECT_EQ(Footballer_GetTouchKind(man), TOUCHKIND_CHALLENGE);
    EXPECT_EQ(plan.kick.ground, 1);
    EXPECT_EQ(plan.kick.elevation, 0.0f);
    EXPECT_EQ(plan.kick.power, std::bit_cast<float>(plan.params.eventB));
    EXPECT_EQ(plan.kick.direction, std::bit_cast<float>(plan.params.eventA));
    EXPECT_GE(plan.kick.power, 4.0f);
    EXPECT_LE(plan.kick.power, 7.0f);

    // Beyond 5 m nothing is taken.
    ActionScene::Place(man, -6.0f, 0.0f, 0.0f);
    plan = ActionPlan{};
    Slide_Setup(&plan, ActionScene::Ball(), man);
    EXPECT_EQ(plan.actionKind, 0);
}

// The executor hands a slide or a challenge to the man with its challenge:
// the kind, and the man it is made on (none for a slide, which names nobody).
TEST_F(ChallengeTest, TheExecutorGivesTheManTheChallengeOfHisPlan)
{
    struct Case {
        const char *what;
        int code;
        bool holder;
        int kind, otherTeam, otherSlot;
    } cases[] = {
        {"slide", ACTION_SLIDE_TACKLE, false, CHALLENGE_MAN_KIND_SLIDE_A, -1, -1},
        {"challenge on the holder", ACTION_CHALLENGE, true, CHALLENGE_MAN_KIND_SLIDE_B, 1, 5},
    };
    for (const Case &c : cases) {
        Possession_Init();
        if (c.holder) {
            Scene(0.0f, 0.0f, 0.0f);
            ActionScene::Place(holder, 0.5f, 0.0f, kPi);
            Possession_GiveBallTo(holder);
        } else {
            ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
            ActionScene::Place(man, -2.0f, 0.0f, 0.0f);
        }
        Footballer_ClearChallenge(man);
        ManAction_PostRequest(man, c.code);
        ActionExec_RunPending(ActionScene::Ball(), man);
        ASSERT_GT(Footballer_GetChain(man)->count, 0) << c.what << ": the plan was not started";
        EXPECT_EQ(Footballer_GetChallengeKind(man), c.kind) << c.what;
        EXPECT_EQ(Footballer_GetChallengeValue(man), 0) << c.what;
        EXPECT_EQ(Footballer_GetChallengerId(man).team, c.otherTeam) << c.what;
        EXPECT_EQ(Footballer_GetChallengerId(man).slot, c.otherSlot) << c.what;
    }
}

TEST_F(ChallengeTest, SlideReachAndPitchEndTests)
{
    ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
    ActionScene::Place(man, 0.2f, 0.2f, 0.0f);
    EXPECT_EQ(Slide_IsBallOutOfReach(man), 0);
    ActionScene::Place(man, 0.4f, 0.3f, 0.0f);
    EXPECT_EQ(Slide_IsBallOutOfReach(man), 1);
    // A slide toward a ball near the touchline ends off the pitch.
    ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 34.5f, 1}, Vector4{0, 0, 0, 0});
    ActionScene::Place(man, 0.0f, 33.5f, kPi / 2);
    EXPECT_EQ(Slide_EndsOffPitch(man), 1);
    ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
    ActionScene::Place(man, -1.0f, 0.0f, 0.0f);
    EXPECT_EQ(Slide_EndsOffPitch(man), 0);
}

TEST_F(ChallengeTest, EdgeTestAndHalves)
{
    ActionScene::LaunchBall(Vector4{52.0f, Ball_GetRadius(), 0, 1}, Vector4{0.5f, 0, 0, 0});
    EXPECT_EQ(Challenge_PassesEdgeTest(man), 1);
    ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0.1f, 0, 0, 0});
    EXPECT_EQ(Challenge_PassesEdgeTest(man), 0);
    const int sign = MatchEntities_GetAttackSign(0);
    ActionScene::Place(man, 10.0f * (float)sign, 0.0f, 0.0f);
    EXPECT_EQ(Challenge_IsInOpponentHalf(man), 1);
    EXPECT_EQ(Challenge_IsInOwnHalf(man), 0);
    ActionScene::Place(man, -10.0f * (float)sign, 0.0f, 0.0f);
    EXPECT_EQ(Challenge_IsInOwnHalf(man), 1);
}

} // namespace
