// The pages' drawn pictures: each bitmap has its page's size, is drawn the
// same every time, and shows the page colour with its markings over it.
#include "launcher/LauncherBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

uint32_t Pixel(cairo_surface_t *s, int x, int y)
{
    const unsigned char *row = cairo_image_surface_get_data(s) + (size_t)y * (size_t)cairo_image_surface_get_stride(s);
    uint32_t p;
    std::memcpy(&p, row + (size_t)x * 4, 4);
    return p;
}

int Red(uint32_t p) { return (int)((p >> 16) & 0xFF); }
int Green(uint32_t p) { return (int)((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return (int)(p & 0xFF); }

TEST(LauncherBitmapTest, EachPageBitmapHasItsSizeAndIsDrawnTheSameEachTime)
{
    struct Case {
        int id, width, height;
    };
    const Case cases[] = {
        {LAUNCHERBITMAP_KEYBOARD_PAGE, 483, 440},
        {LAUNCHERBITMAP_JOYSTICK_PAGE, 453, 361},
        {LAUNCHERBITMAP_GRAPHICS_PAGE, 428, 244},
        {LAUNCHERBITMAP_CONTROLLERS_PAGE, 471, 267},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        int w = 0, h = 0;
        ASSERT_EQ(LauncherBitmap_GetSize(c.id, &w, &h), 1);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        cairo_surface_t *a = LauncherBitmap_Create(c.id);
        cairo_surface_t *b = LauncherBitmap_Create(c.id);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(cairo_image_surface_get_format(a), CAIRO_FORMAT_ARGB32);
        ASSERT_EQ(cairo_image_surface_get_width(a), c.width);
        ASSERT_EQ(cairo_image_surface_get_height(a), c.height);
        size_t bytes = (size_t)cairo_image_surface_get_stride(a) * (size_t)c.height;
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), bytes), 0);

        // Opaque; the page colour at the top, a deeper blue at the bottom.
        uint32_t top = Pixel(a, c.width / 4, 2), bottom = Pixel(a, c.width / 4, c.height - 2);
        EXPECT_EQ(top >> 24, 0xFFu);
        EXPECT_EQ(bottom >> 24, 0xFFu);
        EXPECT_NEAR(Red(top), 111, 2);
        EXPECT_NEAR(Green(top), 163, 2);
        EXPECT_NEAR(Blue(top), 210, 2);
        EXPECT_LT(Green(bottom), Green(top) - 40);
        // The halfway line is lighter than the ground beside it.
        int y = c.height / 4;
        EXPECT_GT(Red(Pixel(a, c.width / 2, y)), Red(Pixel(a, c.width / 2 - 20, y)) + 20);
        cairo_surface_destroy(a);
        cairo_surface_destroy(b);
    }
}

TEST(LauncherBitmapTest, AnUnknownBitmapIsNone)
{
    int w = 7, h = 9;
    for (int id : {0, 151, 170, 174, -1}) {
        EXPECT_EQ(LauncherBitmap_GetSize(id, &w, &h), 0) << id;
        EXPECT_EQ(LauncherBitmap_Create(id), nullptr) << id;
    }
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
}

} // namespace
