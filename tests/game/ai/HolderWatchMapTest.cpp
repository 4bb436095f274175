// The holder watch's debug overhead map: the pitch, the ball and the 22 men
// as screen rectangles from one buffer of the engine arena.
#include "tests/game/ai/BrainFixture.h"

#include "Core/graphics/Blitter2D.h"
#include "tests/support/TestEngine.h"

TEST_F(BrainTest, DebugMapPlacesThePitchTheBallAndEveryMan)
{
    EXPECT_EQ(HolderWatch_FillMap(), nullptr) << "nothing before the buffer is taken";
    TestEngine_Start();
    ASSERT_EQ(HolderWatch_CreateMap(), 0);
    Put(1, 7, 10.0f, -5.0f);
    PlaceBall(-20.0f, 4.0f);
    const Blitter2DRect *r = HolderWatch_FillMap();
    ASSERT_NE(r, nullptr);
    // The pitch, scaled by 2 round (350, 100).
    EXPECT_FLOAT_EQ(r[0].xLeft, 350.0f - 2.0f * 52.46f);
    EXPECT_FLOAT_EQ(r[0].xRight, 350.0f + 2.0f * 52.46f);
    EXPECT_FLOAT_EQ(r[0].yTop, 100.0f - 2.0f * 34.8025f);
    // The ball, then side 1's man 7 (after the 11 of side 0).
    EXPECT_FLOAT_EQ((r[1].xLeft + r[1].xRight) * 0.5f, 350.0f - 40.0f);
    EXPECT_FLOAT_EQ((r[1].yTop + r[1].yBottom) * 0.5f, 108.0f);
    const Blitter2DRect &m = r[2 + 11 + 7];
    EXPECT_FLOAT_EQ((m.xLeft + m.xRight) * 0.5f, 370.0f);
    EXPECT_FLOAT_EQ((m.yTop + m.yBottom) * 0.5f, 90.0f);
    EXPECT_NE(m.colour[0], r[2].colour[0]) << "team colours";
    EXPECT_EQ(m.colour[0] >> 24, 150u);
    HolderWatch_SetMapSolid(1);
    EXPECT_EQ(HolderWatch_FillMap()[5].colour[3] >> 24, 255u);
    HolderWatch_SetMapSolid(0);
    HolderWatch_FreeMap();
    EXPECT_EQ(HolderWatch_FillMap(), nullptr);
    TestEngine_Stop();
}
