// The ball inside a playing Man: the kick of the action bank carries a ball
// track (10, 11, 70 cm from the root at 170 ms, 10, 11, 72 at 272 ms).
#include "game/characters/AnimBallPos.h"

#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ManBallTest : public ::testing::Test {
protected:
    ActionBank bank;
    Man *man = nullptr;
    void SetUp() override
    {
        Man_SetAnimStep(34);
        ManDesc d;
        Man_InitDesc(&d);
        d.height = 1.85f;
        man = Man_Create(&d);
        ASSERT_NE(man, nullptr);
    }
    // The kick played to 170 ms with the Man at (3, -2) facing `facing`.
    void PlayKickTo170(float facing, int mirrored)
    {
        Man_SetPosition(man, 3.0f, 0.0f, -2.0f);
        Man_SetRotation(man, 0.0f, facing, 0.0f);
        AnimInfoCopy copy;
        ASSERT_EQ(AnimBank_CopyInfo(&copy, ActionBank::Anim(ACTIONBANK_KICK)), 1);
        AnimInfo_SetMirrored(&copy, mirrored);
        ASSERT_EQ(ManAnim_Play(man, 1, ActionBank::Anim(ACTIONBANK_KICK), &copy), 1);
        for (int i = 0; i < 5; i++) Man_Update(man);
        ASSERT_FLOAT_EQ(ManAnim_GetFrame(man), 170.0f);
    }
};

TEST_F(ManBallTest, RootMatrixTurnsByTheFacingInMetresAtThePosition)
{
    Man_SetPosition(man, 3.0f, 0.0f, -2.0f);
    struct Case {
        float facing;
    } cases[] = {{0.0f}, {1.5707964f}, {-2.0f}};
    for (const Case &c : cases) {
        Man_SetRotation(man, 0.0f, c.facing, 0.0f);
        man->pose[0].m[12] = 100.0f;
        man->pose[0].m[13] = 90.0f;
        man->pose[0].m[14] = 0.0f;
        Matrix r;
        AnimBallPos_ManRootMatrix(&r, man);
        // One metre from the position, at 0.9 m, and turned with the facing.
        EXPECT_NEAR(std::hypot(r.m[12] - 3.0f, r.m[14] + 2.0f), 1.0f, 1e-5f) << c.facing;
        EXPECT_NEAR(r.m[13], 0.9f, 1e-6f);
        EXPECT_NEAR(std::atan2(r.m[8], r.m[10]), c.facing, 1e-5f);
    }
}

TEST_F(ManBallTest, BallFollowsTheTrackAroundTheRootAndTheFacing)
{
    AnimBallSample none;
    EXPECT_EQ(AnimBallPos_EvalForMan(&none, man, nullptr), ANIMBALLPOS_NO_TRACK); // nothing plays
    float angle[2];
    for (int i = 0; i < 2; i++) {
        const float facing = i ? 1.0f : 0.2f;
        PlayKickTo170(facing, 0);
        AnimBallSample s;
        EXPECT_EQ(AnimBallPos_EvalForMan(&s, man, nullptr), ANIMBALLPOS_BETWEEN);
        EXPECT_EQ(s.man, man);
        EXPECT_FLOAT_EQ(s.time, 170.0f);
        Matrix root;
        AnimBallPos_ManRootMatrix(&root, man);
        const float dx = s.ball.m[12] - root.m[12], dz = s.ball.m[14] - root.m[14];
        // The key's horizontal offset (10, 70) cm, turned by the facing.
        EXPECT_NEAR(std::hypot(dx, dz), std::hypot(0.10f, 0.70f), 1e-4f);
        EXPECT_NEAR(s.ball.m[13] - root.m[13], 0.11f, 1e-4f);
        angle[i] = std::atan2(dx, dz);
    }
    float turned = angle[1] - angle[0];
    if (turned > 3.14159f) turned -= 6.2831853f;
    if (turned < -3.14159f) turned += 6.2831853f;
    EXPECT_NEAR(std::fabs(turned), 0.8f, 1e-4f);
    // Mirrored, the offset is turned through the mirror before the facing.
    PlayKickTo170(0.0f, 0);
    AnimBallSample plain, mirrored;
    AnimBallPos_EvalForMan(&plain, man, nullptr);
    Matrix root;
    AnimBallPos_ManRootMatrix(&root, man);
    PlayKickTo170(0.0f, 1);
    AnimBallPos_EvalForMan(&mirrored, man, nullptr);
    EXPECT_NEAR(plain.ball.m[12] - root.m[12], mirrored.ball.m[12] - root.m[12], 1e-4f);
    EXPECT_NEAR(plain.ball.m[14] - root.m[14], -(mirrored.ball.m[14] - root.m[14]), 1e-4f);
}

TEST_F(ManBallTest, BoneTransformIsPlacedLikeTheBall)
{
    PlayKickTo170(0.6f, 0);
    AnimBallSample s;
    ASSERT_EQ(AnimBallPos_EvalForMan(&s, man, nullptr), ANIMBALLPOS_BETWEEN);
    // The bone at the ball's key offset lands where the ball does.
    Matrix bone;
    MathFunctions_MatrixIdentity(&bone);
    bone.m[12] = 10.0f;
    bone.m[13] = 11.0f;
    bone.m[14] = 70.0f;
    Matrix rotation;
    Vector4 at[2];
    AnimBallPos_TransformForMan(&rotation, at, man, nullptr, &bone);
    EXPECT_NEAR(at[0].x, s.ball.m[12], 1e-4f);
    EXPECT_NEAR(at[0].z, s.ball.m[14], 1e-4f);
    EXPECT_FLOAT_EQ(at[1].w, 1.0f);
    EXPECT_FLOAT_EQ(at[1].x, 0.0f);
}

} // namespace
