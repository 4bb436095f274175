// Where a video is drawn: letter-boxed to the layout width in the 512-high
// and 480-high layouts, centred unscaled, and moved keeping its size.
#include "game/shell/Video.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoTest, FitLetterBoxesToTheLayoutWidth)
{
    struct Case {
        int32_t w, h;
        int tall;
        VideoQuad quad;
    };
    // Quads list left, right, top, bottom. 320x240 widens to 640x480, and (512 - 480) / 2 = 16
    // gives 16 to 496. 400x400 would become 640 high, so it is cut to 512, or to 480 when tall is
    // 0, still centred on 256. A 0x0 video takes the whole 640x512 layout.
    const Case cases[] = {
        {640, 480, 1, {0, 640, 16, 496}},   {640, 480, 0, {0, 640, 16, 496}}, {320, 240, 1, {0, 640, 16, 496}},
        {320, 240, 0, {0, 640, 16, 496}},   {640, 360, 1, {0, 640, 76, 436}}, {640, 360, 0, {0, 640, 76, 436}},
        {400, 400, 1, {0, 640, 0, 512}},    {400, 400, 0, {0, 640, 16, 496}}, {640, 512, 1, {0, 640, 0, 512}},
        {1280, 720, 1, {0, 640, 76, 436}}, {0, 0, 1, {0, 640, 0, 512}},
    };
    for (const Case &c : cases) {
        VideoQuad q{};
        Video_FitQuad(c.w, c.h, c.tall, &q);
        EXPECT_FLOAT_EQ(q.left, c.quad.left) << c.w << "x" << c.h << " tall " << c.tall;
        EXPECT_FLOAT_EQ(q.right, c.quad.right) << c.w << "x" << c.h << " tall " << c.tall;
        EXPECT_FLOAT_EQ(q.top, c.quad.top) << c.w << "x" << c.h << " tall " << c.tall;
        EXPECT_FLOAT_EQ(q.bottom, c.quad.bottom) << c.w << "x" << c.h << " tall " << c.tall;
    }
}

TEST(VideoTest, CentredRectAndMovesKeepTheSize)
{
    VideoQuad q{};
    // Centred at its own size in 640x512: (640 - 320) / 2 = 160 and (512 - 240) / 2 = 136.
    Video_CentredRect(320, 240, &q);
    EXPECT_FLOAT_EQ(q.left, 160.0f);
    EXPECT_FLOAT_EQ(q.top, 136.0f);
    EXPECT_FLOAT_EQ(q.right, 480.0f);
    EXPECT_FLOAT_EQ(q.bottom, 376.0f);
    // The move works on the stored rectangle, so it has to be set first. Its 320x240 size then
    // carries over: 10 + 320 = 330 and 20 + 240 = 260.
    Video_SetRect(&q);
    Video_SetPositionUnchecked(10.0f, 20.0f);
    float x = 0, y = 0;
    Video_GetPositionUnchecked(&x, &y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 20.0f);
    EXPECT_FLOAT_EQ(Video_GetQuad()->right, 330.0f);
    EXPECT_FLOAT_EQ(Video_GetQuad()->bottom, 260.0f);
}

TEST(VideoTest, MinFloatPicksTheSmaller)
{
    struct Case {
        float a, b, min;
    };
    // Both argument orders, a negative value and a tie.
    const Case cases[] = {{1.0f, 2.0f, 1.0f}, {2.0f, 1.0f, 1.0f}, {-3.5f, 3.5f, -3.5f}, {4.0f, 4.0f, 4.0f}};
    for (const Case &c : cases) EXPECT_FLOAT_EQ(Video_MinFloat(c.a, c.b), c.min) << c.a << " " << c.b;
}

} // namespace
