/*
 * Checks that one velocity step adds a man's motion to his ground position and facing, wrapping
 * the facing into the range above -pi up to pi.
 */
#include "game/characters/Man.h"

#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265f;

TEST(ManPlacementTest, VelocityMovesAndTurnWrapsAtPi)
{
    // 3.0 + 0.3 passes pi, so a full turn comes off, leaving about -2.983.
    struct Case {
        float facing, turn, expected;
    } cases[] = {
        {3.0f, 0.3f, 3.3f - 2.0f * kPi},
        {0.0f, -kPi, kPi},  // exactly -pi becomes pi
        {-3.0f, -0.3f, -3.3f + 2.0f * kPi},
        {kPi, 0.0f, kPi},   // pi itself stays
        {1.0f, 0.5f, 1.5f},
    };
    for (const Case &c : cases) {
        Man m{};
        Man_SetRotation(&m, 0.0f, c.facing, 0.0f);
        m.position = {1.0f, 0.5f, 2.0f, 1.0f};
        // The 9.0 would show in the height if it were added.
        m.motion[0] = {0.25f, 9.0f, -0.5f, 0.0f};
        m.motion[1] = {0.0f, c.turn, 0.0f, 0.0f};
        Man_ApplyVelocity(&m);
        Vector4 r, p;
        Man_GetRotation(&m, &r);
        Man_GetPosition(&m, &p);
        EXPECT_NEAR(r.y, c.expected, 1e-5f) << c.facing << " " << c.turn;
        EXPECT_FLOAT_EQ(p.x, 1.25f);
        EXPECT_FLOAT_EQ(p.y, 0.5f); // height is not moved by the velocity
        EXPECT_FLOAT_EQ(p.z, 1.5f);
    }
    // The null calls pass simply by returning.
    Man_ApplyVelocity(nullptr);
    Man_SetVisible(nullptr, 0);
    Man m{};
    Man_SetVisible(&m, 1);
    EXPECT_EQ(m.visible, 1);
}

} // namespace
