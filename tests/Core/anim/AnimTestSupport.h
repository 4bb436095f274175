// The animation modules started as the engine starts them (defaults), on the
// test engine with the math library; stopped through the shutdown stack.
#pragma once
#include "Core/anim/Anim.h"
#include "Core/anim/AnimControl.h"
#include "Core/anim/AnimKeyframe.h"
#include "Core/anim/AnimMocap.h"
#include "Core/system/Heap.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MathTest_Start();
        ASSERT_EQ(Anim_Init(nullptr), 0);
        ASSERT_EQ(AnimControl_Init(nullptr), 0);
        ASSERT_EQ(AnimMocap_Init(nullptr), 0);
        ASSERT_EQ(AnimKeyframe_Init(nullptr), 0);
    }
    void TearDown() override
    {
        // Nothing written past its block.
        EXPECT_EQ(Heap_Check(), HEAP_CHECK_OK);
        TestEngine_Stop();
    }
};

inline void ExpectQuatNear(const Quat &q, float x, float y, float z, float w, float tol = 1e-5f)
{
    EXPECT_NEAR(q.x, x, tol);
    EXPECT_NEAR(q.y, y, tol);
    EXPECT_NEAR(q.z, z, tol);
    EXPECT_NEAR(q.w, w, tol);
}

inline void ExpectVecNear(const Vector4 &v, float x, float y, float z, float w, float tol = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
    EXPECT_NEAR(v.w, w, tol);
}

// A caller's pose of 64 entries, filled with a marker value.
struct TestPose {
    Quat rotations[64];
    Vector4 translations[64];
    BonePose pose{rotations, translations};
    explicit TestPose(float mark = 9.0f)
    {
        for (int i = 0; i < 64; ++i) {
            rotations[i] = Quat{mark, mark, mark, mark};
            translations[i] = Vector4{mark, mark, mark, mark};
        }
    }
};

// Rotation about y by angle.
inline Quat AnimTest_YRotation(float angle)
{
    Vector4 axis{0, 1, 0, 0};
    Quat q;
    Quaternion_FromAxisAngle(&q, &axis, angle);
    return q;
}
