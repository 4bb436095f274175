// The set-piece side of the keeper's penalty dive: where the predicted ball
// crosses a line, where the keeper's hands meet it for a dive, the dive's
// timing and chain, and the hold and release of a set-up.
#include "game/actions/ActionChain.h"
#include "game/characters/AnimInfo.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/rules/PenaltyDive.h"
#include "game/rules/SetPieceExec.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Starts the set-piece executor before the dive module and stops them in the opposite order,
// because a dive set-up also drives the executor's kick: setting up requests it and releasing
// cancels it. Releasing in TearDown also keeps a held set-up from reaching the next test, where it
// would block the new one.
class PenaltyDiveTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPieceExec_Init();
        PenaltyDive_Init();
    }
    void TearDown() override
    {
        PenaltyDive_Release();
        SetPieceExec_Shutdown();
    }
    ActionScene scene;
};

// A set-up for the keeper of team 1, team 0 kicking from the spot toward +x.
PenaltyDiveSetUp MakeSetUp(int anim, int zone, const Vector4 &crossing)
{
    // Value-initialised, so any field not set below starts at zero.
    PenaltyDiveSetUp s{};
    s.attackSign = 1;
    s.kickingTeam = 0;
    s.takerSlot = 9;
    s.diveAnim = anim;
    s.shotZone = zone;
    // 11 m short of the x = 52.46 line that the crossings below lie on.
    s.ballSpot = Vector4{41.46f, 0.11f, 0.0f, 1.0f};
    s.crossing = crossing;
    return s;
}

TEST_F(PenaltyDiveTest, CrossingsOfThePredictedPath)
{
    const int32_t ms = FrameTiming_GetMsPerFrame();
    // The third case starts 0.16 m before the line, so the crossing falls inside the very first
    // step of the path, where the timing has its own rule.
    const struct {
        const char *name;
        float startX, vx, line;
        int found;
    } cases[] = {
        {"toward +x, many frames out", 40.0f, 0.5f, 52.46f, 1},
        {"toward -x", -40.0f, -0.5f, -52.46f, 1},
        {"between points 0 and 1", 52.3f, 0.5f, 52.46f, 1},
        {"moving away never crosses", 40.0f, -0.5f, 52.46f, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ActionScene::LaunchBall(Vector4{c.startX, 1.0f, 0.5f, 1}, Vector4{c.vx, 0.0f, 0.0f, 0});
        // Values no path here could produce, so a miss that wrote to the point would show.
        Vector4 point{99, 99, 99, 99};
        int32_t time = -1;
        float speed = -1.0f;
        EXPECT_EQ(PenaltyDive_FindCrossing(c.line, &point, &time, &speed), c.found);
        if (!c.found) {
            // A miss still writes the other two outputs: one frame for the time and zero for the
            // speed. Callers must go by the return value, not by the time.
            EXPECT_EQ(time, ms);
            EXPECT_EQ(speed, 0.0f);
            EXPECT_EQ(point.x, 99.0f) << "the point is left alone";
            continue;
        }
        EXPECT_NEAR(point.x, c.line, 1e-3f);
        EXPECT_NEAR(point.z, 0.5f, 1e-3f);
        // The path points it lies between give the time and the speed.
        int i = 1;
        // Multiplying both sides by the direction lets one comparison serve both ways: toward -x,
        // a line at -52.46 becomes 52.46 < -x. The search stops at the first point strictly beyond
        // the line.
        const float d = c.vx > 0 ? 1.0f : -1.0f;
        while (!(d * c.line < d * BallPath_GetPoint(i)->position.x)) i++;
        const BallPathPoint *prev = BallPath_GetPoint(i - 1), *cur = BallPath_GetPoint(i);
        const float a = std::fabs(prev->position.x - c.line), b = std::fabs(cur->position.x - c.line);
        // The share of the step covered before the line: 0 at the earlier point, 1 at the later
        // one. With 0.16 m before the line and 0.34 m after it, f is 0.32.
        const float f = a / (a + b);
        // Point 0 counts as one frame, the same as point 1, so a crossing in the first step takes
        // ms plus the fraction and never less than one frame.
        const int32_t prevTime = (i - 1 == 0 ? 1 : i - 1) * ms;
        EXPECT_EQ(time, prevTime + (int32_t)((float)ms * f));
        // The w of a path point's velocity holds its speed, and it is blended by the same fraction
        // as the time.
        EXPECT_NEAR(speed, cur->velocity.w * f + prev->velocity.w * (1.0f - f), 1e-5f);
        if (c.startX == 52.3f) {
            EXPECT_EQ(i, 1);
            EXPECT_GT(time, ms) << "one frame plus the fraction";
            EXPECT_LT(time, 2 * ms);
        }
    }
}

TEST_F(PenaltyDiveTest, ContactPointFollowsTheKeepersFrame)
{
    const int anim = ActionScene::Anim(ACTIONBANK_KICK);
    AnimInfoCopy copy{};
    ASSERT_TRUE(AnimBank_CopyInfo(&copy, anim));
    Vector4 offset{};
    AnimInfo_GetContactOffset(&offset, &copy, 1.85f);
    const Vector4 crossing{52.46f, 1.0f, 2.0f, 1};
    // Both attack signs are tried because the local contact turns into pitch coordinates by
    // flipping x and z together.
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        MatchEntities_SetAttackSign(1, sign);
        Footballer *keeper = ActionScene::Man(1, 0);
        ActionScene::Place(keeper, 51.5f, 0.3f, 0.0f);
        for (int farSide : {0, 1}) {
            Vector4 contact{};
            PenaltyDive_ComputeContact(1, anim, 1.85f, farSide, &crossing, &contact);
            PenaltyDiveView v;
            PenaltyDive_GetView(&v);
            // In front of him by 0.4 m and the offset's reach, whichever
            // way he faces; the side and height from the crossing, clamped.
            EXPECT_NEAR(v.localContact.x, 0.4f + offset.x, 1e-5f);
            EXPECT_NEAR(contact.x, 51.5f + (float)sign * v.localContact.x, 1e-5f);
            EXPECT_NEAR(contact.z, 0.3f + (float)sign * v.localContact.z, 1e-5f);
            EXPECT_NEAR(contact.y, v.localContact.y, 1e-5f);
            // The clip is mirrored when the side it reaches to differs from the side wanted. With
            // offset.z above zero, the far side plays it as it is and the near side mirrors it, so
            // the offset's z ends up negative there.
            EXPECT_EQ(v.mirrored, (farSide != 0) != (offset.z > 0.0f) ? 1 : 0);
            EXPECT_NEAR(v.contactOffset.z, v.mirrored ? -offset.z : offset.z, 1e-6f);
        }
        // The side in his frame: the crossing's z relative to him, turned
        // with him.
        Vector4 contact{};
        PenaltyDive_ComputeContact(1, anim, 1.85f, 0, &crossing, &contact);
        PenaltyDiveView v;
        PenaltyDive_GetView(&v);
        // The crossing lies 1.7 m toward +z from him (2.0 - 0.3). Facing +x that is positive in
        // his frame, facing -x it is negative, and the clamp must not change the sign.
        EXPECT_EQ(v.localContact.z > 0.0f, sign > 0);
    }
}

TEST_F(PenaltyDiveTest, ASecondSetUpIsIgnoredAndReleaseCancelsTheKick)
{
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    ActionScene::Place(ActionScene::Man(1, 0), 52.46f, 0.0f, 3.1415927f);
    const Vector4 crossing{52.46f, 0.5f, -2.0f, 1};
    PenaltyDiveSetUp first = MakeSetUp(ActionScene::Anim(ACTIONBANK_KICK), 0, crossing);
    PenaltyDive_SetUp(&first);
    PenaltyDiveView v;
    PenaltyDive_GetView(&v);
    EXPECT_EQ(v.held, 1);
    EXPECT_EQ(v.kickRequested, 1);
    EXPECT_EQ(v.farSide, 0);
    EXPECT_NEAR(v.keeperHeight, 1.85f, 1e-5f);
    EXPECT_NEAR(v.contactX, v.contact.x, 1e-6f);
    SetPieceExecView exec;
    SetPieceExec_GetView(&exec);
    // Setting up the dive has already given the executor its kick; the test never asks for one
    // itself.
    EXPECT_EQ(exec.kind, SETPIECEEXEC_FIXED_LOFT);

    // Animation, zone and crossing all differ from the first set-up, so any part of it that got
    // through would show in the checks below.
    PenaltyDiveSetUp second = MakeSetUp(ActionScene::Anim(ACTIONBANK_KICK1), 4, Vector4{52.46f, 2.0f, 3.0f, 1});
    PenaltyDive_SetUp(&second);
    PenaltyDiveView after;
    PenaltyDive_GetView(&after);
    EXPECT_EQ(after.setUp.diveAnim, first.diveAnim);
    EXPECT_EQ(after.setUp.shotZone, 0);
    EXPECT_EQ(after.farSide, 0);
    EXPECT_NEAR(after.contact.z, v.contact.z, 1e-6f);

    PenaltyDive_Release();
    PenaltyDive_GetView(&after);
    EXPECT_EQ(after.held, 0);
    EXPECT_EQ(after.kickRequested, 0);
    SetPieceExec_GetView(&exec);
    EXPECT_EQ(exec.kind, SETPIECEEXEC_IDLE);
    // Starting from -1 proves that both outputs are written, even with no set-up held.
    int32_t input = -1, stays = -1;
    PenaltyDive_GetZoneInput(&input, &stays);
    EXPECT_EQ(input, 0);
    EXPECT_EQ(stays, 0);

    // Released, the next set-up is taken (zone 4 is on the far side).
    PenaltyDive_SetUp(&second);
    PenaltyDive_GetView(&after);
    EXPECT_EQ(after.held, 1);
    EXPECT_EQ(after.setUp.diveAnim, second.diveAnim);
    EXPECT_EQ(after.farSide, 1);
}

TEST_F(PenaltyDiveTest, TimingStretchesTheDiveToTheBallAndBuildsItsChain)
{
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    ActionScene::Place(ActionScene::Man(1, 0), 52.46f, 0.0f, 3.1415927f);
    const int32_t ms = FrameTiming_GetMsPerFrame();
    const struct {
        const char *name;
        int slot;
    } cases[] = {{"a dive with a contact", ACTIONBANK_KICK}, {"a dive without one keeps its length", ACTIONBANK_STAND}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A held set-up ignores later ones, so without this the second case would go on testing
        // the first one's animation.
        PenaltyDive_Release();
        const int anim = ActionScene::Anim(c.slot);
        PenaltyDiveSetUp setUp = MakeSetUp(anim, 1, Vector4{52.46f, 0.6f, -1.5f, 1});
        // The order matters: the set-up fixes the contact point, the launch gives the path, and
        // only then can the timing find when the ball gets there. Over 11 m in x this launch
        // direction drifts about 1.47 m toward -z, close to the crossing at -1.5.
        PenaltyDive_SetUp(&setUp);
        // The struck ball on its way from the spot.
        ActionScene::LaunchBall(Vector4{41.46f, 0.11f, 0.0f, 1}, Vector4{0.6f, 0.0f, -0.08f, 0});
        PenaltyDive_PrepareTiming();
        PenaltyDiveView v;
        PenaltyDive_GetView(&v);
        AnimInfoCopy copy{};
        ASSERT_TRUE(AnimBank_CopyInfo(&copy, anim));
        EXPECT_EQ(v.totalFrames, (int32_t)copy.info.frameCount);
        int32_t t = 0;
        float speed = 0.0f;
        // The time is taken at the keeper's contact point, not at the goal line; the crossing
        // point itself is not needed, so null is passed.
        ASSERT_EQ(PenaltyDive_FindCrossing(v.contactX, nullptr, &t, &speed), 1);
        EXPECT_NEAR(v.ballSpeed, speed, 1e-6f);
        const float contactFrames = AnimInfo_GetContactFrame(&copy);
        // Without a contact frame there is nothing to line up with the ball, and the formula below
        // would divide by zero.
        if (contactFrames > 0.0f) {
            // The dive's length grows in proportion to the ball's time: a ball taking twice as
            // long gives twice the frames, apart from truncation. The contact frame is cut to a
            // whole number before the division and the result once more at the end, so the test
            // repeats both casts to match exactly.
            EXPECT_EQ(v.frameCount, (int32_t)((float)t /
                                              ((float)ms * FrameTiming_GetFramesPerMs() * (float)(int)contactFrames) *
                                              (float)v.totalFrames));
        } else {
            EXPECT_EQ(v.frameCount, v.totalFrames);
        }
        EXPECT_GT(v.frameCount, 0);
        EXPECT_EQ(v.startDelay, 0);

        ActionChain chain{};
        EXPECT_EQ(PenaltyDive_BuildChain(0, &chain), 0) << "not before any time has passed";
        EXPECT_EQ(PenaltyDive_BuildChain(ms, &chain), 1);
        ASSERT_EQ(chain.count, 1);
        const ActionChainEntry *e = ActionChain_GetEntry(&chain, 0);
        EXPECT_EQ(e->requestedId, PENALTYDIVE_REQUEST_DIVE);
        EXPECT_EQ(AnimInfo_IsMirrored(&e->anim), v.mirrored);
        // The chain entry carries the stretched length, not the clip's own frame count.
        EXPECT_EQ((int32_t)e->anim.info.frameCount, v.frameCount);
        Vector4 contact{};
        float ballSpeed = 0.0f;
        PenaltyDive_GetContact(&contact, &ballSpeed);
        EXPECT_NEAR(contact.x, v.contact.x, 1e-6f);
        EXPECT_NEAR(ballSpeed, v.ballSpeed, 1e-6f);
    }
}

} // namespace
