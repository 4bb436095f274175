#include "platform/gpu/gl/GpuGl.h"

#include <gtest/gtest.h>

// The back buffer is shown whole, its shape kept, centred in the window.
TEST(GpuGlPresent, TheBackBufferFitsTheWindowWithItsShapeKept)
{
    struct Case {
        int bw, bh, dw, dh;
        int x0, y0, x1, y1;
    } cases[] = {
        {640, 480, 640, 480, 0, 0, 640, 480},     // the same size
        {640, 480, 1280, 800, 107, 0, 1173, 800}, // wider window: bands left and right
        {640, 480, 1280, 960, 0, 0, 1280, 960},   // twice the size
        {640, 480, 640, 800, 0, 160, 640, 640},   // taller window: bands above and below
        {640, 480, 0, 0, 0, 0, 0, 0},             // no window size: nothing to fit
        {0, 0, 800, 600, 0, 0, 800, 600},         // no back buffer: the whole window
    };
    for (const Case &c : cases) {
        int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
        GpuGl_FitPresent(c.bw, c.bh, c.dw, c.dh, &x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, c.x0) << c.dw << "x" << c.dh;
        EXPECT_EQ(y0, c.y0) << c.dw << "x" << c.dh;
        EXPECT_EQ(x1, c.x1) << c.dw << "x" << c.dh;
        EXPECT_EQ(y1, c.y1) << c.dw << "x" << c.dh;
    }
}
