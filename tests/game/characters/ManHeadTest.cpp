// Heads and eyes: the angles of a target seen from the head, the head turn
// moving toward what a man watches by at most one step outside the dead
// zone, the eye angles, the bend of the head and neck bones, and the eye
// positions in the head.
#include "game/characters/HeadTrack.h"
#include "game/characters/Man.h"

#include "Core/scene/Skeleton.h"
#include "Core/system/Heap.h"
#include "game/characters/ManSkeleton.h"
#include "game/characters/Shape.h"
#include "tests/game/characters/ManSceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks head and eye tracking at two levels. The plain tests feed hand-built axes and identity
// poses straight to HeadTrack_TargetAngles and Man_ApplyHeadTurn and compare with closed formulas.
// The fixture tests pose a man once, keep his head position and spine axes, and use them to work
// out the angles a target should give. They then set look targets on the man, run the tracking for
// one or more 20-unit steps and compare headTurn and eyeAngles with a step formula restated in the
// fixture. The fixture's stored axes hold only while the man stays where SetUp put him.
constexpr float kHalfPi = 1.5707964f;

// ---- target angles -----------------------------------------------------------------

TEST(HeadTrack, TargetAnglesFollowTheFormulaAndNeverGiveNaN)
{
    // The head sits at height 1.7 looking along +z, with +x as its side axis, so a target's x
    // offset drives the first angle and its y offset the second.
    const Vector4 head{0, 1.7f, 0, 1}, forward{0, 0, 1, 0}, up{0, 1, 0, 0}, side{1, 0, 0, 0};
    // The first angle is half the angle within the level plane: a target at 45 degrees has cosine
    // 0.7071, and 0.5 * acos(0.999 * 0.7071) is about 0.393. The second angle is not halved, and
    // it is negative for a target above the head, about -0.786 at 45 degrees up.
    const float level = 0.5f * std::acos(0.999f * 0.70710677f);
    struct Case {
        const char *what;
        Vector4 target;
        float a, b;
    } cases[] = {
        // 0.999 keeps acos off 1: straight ahead lies inside the 0.06 dead zone.
        {"straight ahead", {0, 1.7f, 5, 1}, 0.5f * std::acos(0.999f), std::acos(0.999f)},
        {"ahead to the right, level", {5, 1.7f, 5, 1}, level, std::acos(0.999f)},
        {"ahead to the left, level", {-5, 1.7f, 5, 1}, -level, std::acos(0.999f)},
        {"ahead and up", {0, 6.7f, 5, 1}, 0.5f * std::acos(0.999f), -std::acos(0.999f * 0.70710677f)},
        {"behind", {0, 1.7f, -5, 1}, 0.5f * std::acos(-0.999f), std::acos(0.999f)},
        {"straight above", {0, 9, 0, 1}, 0, 0},
        {"on the head", {0, 1.7f, 0, 1}, 0, 0},
    };
    // The last two cases have no level direction to measure: the target is straight above the head
    // or exactly on it. Both angles must then be 0 rather than the NaN that dividing by a zero
    // length would give.
    for (const Case &c : cases) {
        // Starting from -9, a value no case expects, shows that both outputs are written even for
        // the degenerate targets.
        float a = -9, b = -9;
        HeadTrack_TargetAngles(&a, &b, &c.target, &head, &forward, &up, &side);
        EXPECT_FALSE(std::isnan(a) || std::isnan(b)) << c.what;
        EXPECT_NEAR(a, c.a, 1e-5f) << c.what;
        EXPECT_NEAR(b, c.b, 1e-5f) << c.what;
    }
}

// ---- the bend of the pose -----------------------------------------------------------

TEST(HeadTrack, TheHeadTurnBendsHeadAndNeckAndScalesTheHead)
{
    // With identity matrices to start from, the bent pose equals the applied rotation itself, so
    // each element can be compared directly.
    Matrix pose[MAN_BONES];
    for (Matrix &m : pose) MathFunctions_MatrixIdentity(&m);
    float turn[4] = {0.3f, -0.2f, 0, 1};
    Man_ApplyHeadTurn(turn, 5, 4, pose, 2.0f);
    // The third angle is an output, derived from the first: 0.3 * -0.4 = -0.12. It rolls the head
    // about z as it turns.
    EXPECT_FLOAT_EQ(turn[2], 0.3f * -0.4f);
    Matrix z, x, y, zx, r;
    MathFunctions_MatrixRotationZ(&z, turn[2]);
    MathFunctions_MatrixRotationX(&x, 0.3f);
    MathFunctions_MatrixRotationY(&y, -0.2f);
    // The order matters because rotations do not commute: the head takes z, then x, then y. The
    // neck takes the x rotation alone.
    Camera_MatrixMultiply(&zx, &z, &x);
    Camera_MatrixMultiply(&r, &zx, &y);
    for (int i = 0; i < 16; ++i) {
        // Scale 2 reaches only the x, y and z elements of the first three rows. The translation
        // row and the fourth column stay as they were, and the neck is not scaled at all.
        const float want = (i % 4 < 3 && i < 12) ? r.m[i] * 2.0f : r.m[i];
        EXPECT_NEAR(pose[5].m[i], want, 1e-6f) << i;
        EXPECT_NEAR(pose[4].m[i], x.m[i], 1e-6f) << i;
    }
    // Bones outside the pose bend nothing.
    struct Case {
        int head, neck;
    } outside[] = {{-1, -1}, {44, 44}, {-1, 1000}};
    // Indices below 0 or past the last bone must leave the whole pose array untouched, including
    // when head and neck are both out of range in different directions. The byte compare covers
    // all the bones, not just two.
    for (const Case &c : outside) {
        Matrix before[MAN_BONES], after[MAN_BONES];
        for (int i = 0; i < MAN_BONES; ++i) MathFunctions_MatrixIdentity(&before[i]), after[i] = before[i];
        float t[4] = {0.3f, 0.1f, 0, 1};
        Man_ApplyHeadTurn(t, c.head, c.neck, after, 2.0f);
        EXPECT_EQ(memcmp(before, after, sizeof before), 0) << c.head << " " << c.neck;
    }
}

// ---- tracking on a man -----------------------------------------------------------------

class HeadTracking : public ManSceneFixture {
protected:
    Man *man = nullptr;
    // The head's world position and the spine's world axes, taken once at the end of SetUp and
    // reused by Wanted and Ahead.
    Vector4 head{}, forward{}, up{}, side{};

    // The order counts: the spine's pose and the man's position are set first, ManSkeleton_Update
    // then works them into the bone matrices, and only after that are the head position and spine
    // axes read. The asserted indices matter later too, since tests read pose[4] as the neck.
    void SetUp() override
    {
        ManSceneFixture::SetUp();
        man = Make(true);
        ASSERT_NE(man, nullptr);
        ASSERT_EQ(man->boneIndex[0], 5);
        ASSERT_EQ(man->boneIndex[1], 4);
        // The spine's first row points up, as a standing man's does.
        MathFunctions_MatrixRotationZ(&man->pose[3], kHalfPi);
        Man_SetPosition(man, 2, 0, 3);
        ManSkeleton_Update(man);
        Man_GetHeadPosition(man, &head);
        Matrix spine;
        Camera_MatrixMultiply(&spine, Skeleton_GetBoneMatrix((const Bone *)man->bones[2]),
                              Smodel_GetMatrix((SmodelRecord *)man->bodies[0]));
        // Only the forward axis is brought to unit length. The up and side axes keep the body's
        // centimetre-to-metre scale, about 0.01 long.
        const float l = std::sqrt(spine.m[8] * spine.m[8] + spine.m[9] * spine.m[9] + spine.m[10] * spine.m[10]);
        forward = {spine.m[8] / l, spine.m[9] / l, spine.m[10] / l, 0};
        up = {spine.m[0], spine.m[1], spine.m[2], 0};
        side = {spine.m[4], spine.m[5], spine.m[6], 0};
    }
    // Gives a world point relative to the head: right along +x, rise along +y and along in +z,
    // where a negative value puts the target behind him.
    Vector4 Ahead(float right, float along, float rise = 0)
    {
        return {head.x + right, head.y + rise, head.z + along, 1};
    }
    // Gets the expected angles from the same function the first test checks against its formula,
    // so the fixture tests are about what the tracking does with those angles.
    void Wanted(const Vector4 &target, float *a, float *b)
    {
        HeadTrack_TargetAngles(a, b, &target, &head, &forward, &up, &side);
    }
    // A null pointer switches that target off through its flag and leaves the old coordinates in
    // place, so the flag alone decides whether a target counts.
    void LookAt(const Vector4 *a, const Vector4 *b)
    {
        man->lookAt[0] = 0;
        man->lookAt[1] = a != nullptr;
        man->lookAt[2] = b != nullptr;
        if (a) man->lookTargets[0] = *a;
        if (b) man->lookTargets[1] = *b;
    }
    // The largest turn in one 20-unit update. The speed is distance * 16.67, capped at 8, and the
    // other factors multiply to 0.005. A distance of 0.3 gives 5 * 0.005 = 0.025, one twelfth of
    // the way; from 0.48 upward the step stays at 0.04.
    static float Step(float distance) { return 20.0f * std::fmin(distance * 16.666668f, 8.0f) * 0.25f / 50.0f * 0.05f; }
};

TEST_F(HeadTracking, TheHeadTurnsTowardOneTargetByAtMostAStepAndStopsInTheDeadZone)
{
    ASSERT_NEAR(up.y, 0.01f, 1e-6f); // the spine's up axis, scaled with the body
    const Vector4 target = Ahead(3, 5);
    float a0, b0;
    Wanted(target, &a0, &b0);
    ASSERT_GT(a0, 0.2f);
    ASSERT_LT(a0, 0.5f);
    LookAt(&target, nullptr);
    float previous = man->headTurn[0];
    // Each update closes at most a twelfth of the gap, so about 18 of them bring 0.27 under the
    // 0.06 dead zone. The remaining rounds check that the head then rests without creeping on or
    // swinging back.
    for (int i = 0; i < 60; ++i) {
        Man_UpdateHeadTracking(man, 20.0f);
        const float t = man->headTurn[0];
        EXPECT_GE(t, previous) << i;
        EXPECT_LE(t - previous, Step(a0 - previous) + 1e-6f) << i;
        EXPECT_LE(t, a0 + 1e-6f) << "never past the wanted angle";
        previous = t;
    }
    EXPECT_NEAR(man->headTurn[0], a0, 0.06f);
    EXPECT_EQ(man->headTurn[1], 0.0f) << "the level target's second angle lies in the dead zone";
    // The eyes make up what the head has not turned yet.
    EXPECT_FLOAT_EQ(man->eyeAngles[0], -std::fmax(-0.4f, std::fmin(0.4f, 2.0f * (a0 - man->headTurn[0]))));
}

TEST_F(HeadTracking, AHeadAlreadyTurnedAWayMovesOnTowardTheTargetNotBackToAhead)
{
    const Vector4 target = Ahead(3, 5);
    float a0, b0;
    Wanted(target, &a0, &b0);
    LookAt(&target, nullptr);
    struct Case {
        float start, wanted;
    } cases[] = {{0.1f, a0}, {-0.2f, a0}};
    // From 0.1 the gap is about 0.17 and the step 0.014; from -0.2 the gap is about 0.47 and the
    // step 0.039. Starting on the far side of straight ahead must not change the rule.
    for (const Case &c : cases) {
        man->headTurn[0] = c.start;
        Man_UpdateHeadTracking(man, 20.0f);
        EXPECT_NEAR(man->headTurn[0], c.start + Step(c.wanted - c.start), 1e-6f) << c.start;
    }
    // The other way: a target to the left and a head turned right of it.
    const Vector4 left = Ahead(-3, 5);
    float aL, bL;
    Wanted(left, &aL, &bL);
    LookAt(&left, nullptr);
    man->headTurn[0] = -0.05f;
    Man_UpdateHeadTracking(man, 20.0f);
    EXPECT_NEAR(man->headTurn[0], -0.05f - Step(std::fabs(aL + 0.05f)), 1e-6f);
}

TEST_F(HeadTracking, WithinTheDeadZoneTheHeadKeepsItsAngles)
{
    // The rise of 2 gives the second angle a real value too, so both angles are tested near a
    // target that is neither ahead nor level.
    const Vector4 target = Ahead(3, 5, 2);
    float a0, b0;
    Wanted(target, &a0, &b0);
    LookAt(&target, nullptr);
    // Offsets of 0.05 and 0.055 lie just inside the 0.06 limit, one on each side of the wanted
    // angle, so neither angle may move.
    man->headTurn[0] = a0 - 0.05f;
    man->headTurn[1] = b0 + 0.055f;
    Man_UpdateHeadTracking(man, 20.0f);
    EXPECT_FLOAT_EQ(man->headTurn[0], a0 - 0.05f);
    EXPECT_FLOAT_EQ(man->headTurn[1], b0 + 0.055f);
}

TEST_F(HeadTracking, ATargetOutsideTheOuterLimitOrNoneSendsTheHeadBackAhead)
{
    const Vector4 behind = Ahead(0.5f, -5);
    float a0, b0;
    Wanted(behind, &a0, &b0);
    ASSERT_GT(std::fabs(a0), 0.9f);
    const Vector4 *targets[] = {&behind, nullptr};
    // A target too far round and no target at all must behave alike: the wanted angles become 0.
    // The first angle goes from 0.3 to 0.275, and the second moves by the same 0.025, from -0.2 to
    // -0.175.
    for (const Vector4 *t : targets) {
        LookAt(t, nullptr);
        man->headTurn[0] = 0.3f;
        man->headTurn[1] = -0.2f;
        Man_UpdateHeadTracking(man, 20.0f);
        EXPECT_NEAR(man->headTurn[0], 0.3f - Step(0.3f), 1e-6f);
        EXPECT_NEAR(man->headTurn[1], -0.2f + Step(0.3f), 1e-6f) << "one step for both, from the first's distance";
        for (int i = 0; i < 100; ++i) Man_UpdateHeadTracking(man, 20.0f);
        EXPECT_LE(std::fabs(man->headTurn[0]), 0.06f);
        EXPECT_LE(std::fabs(man->headTurn[1]), 0.06f);
        EXPECT_FLOAT_EQ(man->eyeAngles[0], -std::fmax(-0.4f, std::fmin(0.4f, -2.0f * man->headTurn[0])));
    }
}

TEST_F(HeadTracking, WithTwoTargetsTheEyesReachAtMostTheirLimitBeyondTheHead)
{
    const Vector4 a = Ahead(1.2f, 5), b = Ahead(8, 1);
    float a0, b0, a1, b1;
    Wanted(a, &a0, &b0);
    Wanted(b, &a1, &b1);
    ASSERT_GT(a1 - a0, 0.4f); // the eyes' target lies beyond their reach from the head's
    // The first target steers the head and the second the eyes.
    LookAt(&a, &b);
    man->headTurn[0] = a0 + 0.25f;
    Man_UpdateHeadTracking(man, 20.0f);
    const float t = man->headTurn[0];
    EXPECT_NEAR(t, a0 + 0.25f - Step(0.25f), 1e-6f);
    // The eyes' angle is held to within 0.4 of the head's wanted angle, not of its present one.
    // Here a0 is about 0.12 and a1 about 0.72, so held is 0.52. The head stands at 0.349 after its
    // step, and doubling the remaining 0.171 gives 0.342, inside the limit. Without the hold the
    // result would be clamped at 0.4.
    const float held = std::fmin(a1, std::fmin(a0, 0.5f) + 0.4f);
    EXPECT_NEAR(man->eyeAngles[0], -std::fmax(-0.4f, std::fmin(0.4f, 2.0f * (held - t))), 1e-6f);
    EXPECT_GT(man->eyeAngles[0], -0.4f) << "held to 0.4 beyond the head, the eyes need less than their limit";
    // The second angle follows the same pattern with a reach of 0.1, but the eye's value is
    // neither doubled nor negated.
    const float b1Held = std::fmax(std::fmin(b1, std::fmin(b0, 0.8f) + 0.1f), std::fmin(b0, 0.8f) - 0.1f);
    EXPECT_NEAR(man->eyeAngles[1], std::fmax(-0.1f, std::fmin(0.1f, b1Held - man->headTurn[1])), 1e-6f);
}

TEST_F(HeadTracking, TheManUpdateTurnsAndBendsTheHeadOfALookingMan)
{
    const Vector4 target = Ahead(3, 5);
    LookAt(&target, nullptr);
    Man_Update(man);
    EXPECT_GT(man->headTurn[0], 0.0f);
    EXPECT_FLOAT_EQ(man->headTurn[2], man->headTurn[0] * -0.4f);
    // The neck's pose carries the first angle about x.
    EXPECT_NEAR(std::atan2(man->pose[4].m[6], man->pose[4].m[5]), man->headTurn[0], 1e-5f);
    // Switched off, the head keeps its angle but the pose is still bent.
    Man_SetHeadTrackingSwitch(0);
    // The switch stops the angle from being updated, not from being applied: the next Man_Update
    // must still bend the neck by the kept angle. The switch takes no man, so it is turned on
    // again at the end for whatever runs afterwards.
    const float kept = man->headTurn[0];
    Man_Update(man);
    EXPECT_EQ(man->headTurn[0], kept);
    EXPECT_NEAR(std::atan2(man->pose[4].m[6], man->pose[4].m[5]), kept, 1e-5f);
    Man_SetHeadTrackingSwitch(1);
}

// ---- eyes and the head's place ------------------------------------------------------------

TEST_F(HeadTracking, EyesSitAtTheirHeadPointsInTheHeadBonesSpace)
{
    const Bone *bone = (const Bone *)man->bones[0];
    // The eyes are read from points 123 and 133. A shape of 140 points holds both, one of 130 only
    // the first, and one of 100 neither.
    std::vector<CharPoint> points(140, CharPoint{0, 0, 0, 0});
    points[123] = {16, 160, 8, 0};
    points[133] = {24, 160, 8, 0};
    struct Case {
        size_t count;
        bool a, b;
    } cases[] = {{140, true, true}, {130, true, false}, {100, false, false}};
    for (const Case &c : cases) {
        std::vector<CharPoint> some(points.begin(), points.begin() + (long)c.count);
        const std::vector<uint8_t> file = CharWriter_PointShape(some);
        void *shape = Shape_LoadCopy(file.data(), (uint32_t)file.size());
        ASSERT_NE(shape, nullptr);
        // An eye whose point the shape lacks must keep its caller's value, so the outputs start at
        // 9 and are compared byte for byte.
        const Vector4 unset{9, 9, 9, 9};
        Vector4 a = unset, b = unset;
        Man_PlaceEyes(shape, bone, &a, &b);
        for (int i = 0; i < 2; ++i) {
            const Vector4 &got = i ? b : a;
            const bool placed = i ? c.b : c.a;
            if (!placed) {
                EXPECT_EQ(memcmp(&got, &unset, sizeof got), 0) << c.count;
                continue;
            }
            const CharPoint &p = points[i ? 133 : 123];
            Vector4 model{p.x, p.y, p.z, 1}, want;
            // The points are stored in model space; the bone's inverse bind matrix brings them
            // into the head bone's own space, with w set to 1.
            Camera_TransformPoint(&want, &model, Skeleton_GetBoneInverseBind(bone));
            EXPECT_NEAR(got.x, want.x, 1e-4f) << c.count;
            EXPECT_NEAR(got.y, want.y, 1e-4f) << c.count;
            EXPECT_NEAR(got.z, want.z, 1e-4f) << c.count;
            EXPECT_EQ(got.w, 1.0f);
        }
        Heap_Free(shape);
    }
}

TEST_F(HeadTracking, TheHeadPositionIsTheHeadBoneInTheWorld)
{
    Vector4 p;
    Man_GetHeadPosition(man, &p);
    const Vector4 bone = BoneInWorld(man, 5);
    EXPECT_FLOAT_EQ(p.x, bone.x);
    EXPECT_FLOAT_EQ(p.y, bone.y);
    EXPECT_FLOAT_EQ(p.z, bone.z);
    // A man made without a body still reports a head: his position raised by 1.85, so (1, 0, 2)
    // gives (1, 1.85, 2).
    Man *bare = Make(false);
    Man_SetPosition(bare, 1, 0, 2);
    Man_GetHeadPosition(bare, &p);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 1.85f);
    EXPECT_FLOAT_EQ(p.z, 2);
}

} // namespace
