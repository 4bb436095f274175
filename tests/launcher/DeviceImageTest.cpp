// The device picture renderer over scripted pads: the grid layout, the
// picture layout from a pad's picture description, and drawn pixels.
#include "launcher/DeviceImage.h"
#include "tests/Core/graphics/GraphicsFixture.h"
#include "tests/launcher/PadFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Loads scripted pads into a DeviceImage and checks the layout, the callout states and the pixels
// it draws. A pad without pictures is shown as a grid of text cells, one with a picture
// description as its own views with boxes, lines and overlays. Each test adds the pad to the
// scripted input, opens it and then loads the image from it. Changes that affect the layout only
// mark it dirty, and a later query brings it up to date. Callouts are addressed by object ids such
// as Button makes, and the last test draws into an engine texture.
uint32_t Button(uint32_t b) { return InputDevice_ObjectId(INPUT_OBJECT_BUTTON, b); }

// Reads one pixel as a native 32-bit ARGB word with premultiplied alpha, so opaque green is
// 0xFF00FF00. The position is not checked and must lie inside the surface.
uint32_t Pixel(cairo_surface_t *s, int x, int y)
{
    // Cairo may hold drawing back; the flush brings the memory up to date before it is read
    // directly.
    cairo_surface_flush(s);
    // The stride is in bytes and may exceed four times the width, so the row is found before the
    // cast to words.
    const uint8_t *row = cairo_image_surface_get_data(s) + (size_t)y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t *>(row)[x];
}

// A solid PNG picture.
void WritePng(const std::string &path, int w, int h, double r, double g, double b)
{
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

// Keeps one image and at most one open pad, and closes both after each test. The temporary folder
// and the scripted input come from PadFixture, whose own TearDown therefore runs last.
class DeviceImageTest : public PadFixture {
protected:
    DeviceImage image;
    InputPad *pad = nullptr;

    void TearDown() override
    {
        // The image goes before the pad it was loaded from, and the pad before the input device.
        // The image may never have been loaded, or may have been freed by the test already.
        DeviceImage_Free(&image);
        if (pad)
            InputDevice_PadClose(pad);
        InputDevice_Close();
        PadFixture::TearDown();
    }
    // The pad has to be in the script before this call. The handle is kept for TearDown, so a
    // second call in the same test would lose the first pad. EXPECT is used because ASSERT cannot
    // return from a function with a result.
    InputPad *Open(int slot)
    {
        EXPECT_EQ(InputDevice_Open(), INPUT_OK);
        pad = InputDevice_PadOpen(slot);
        return pad;
    }
    // The pad with pictures: two views of 100 x 80, button 0 with a callout
    // in both views and an overlay only in view 1, button 1 in view 0.
    int PicturePad()
    {
        // The numbers after the name begin with the buttons, the hats and the axes: four buttons,
        // no hat, two axes.
        int slot = InputScripted_AddSimplePad("Picture pad", 4, 0, 2, 0, 1);
        WritePng(tmp.File("view0.png"), 100, 80, 0, 0, 1);
        WritePng(tmp.File("view1.png"), 100, 80, 0, 1, 0);
        WritePng(tmp.File("overlay.png"), 20, 20, 1, 0, 0);
        // The entries start out zeroed, so whatever is not set below, such as the path of entry 2,
        // stays empty. Entries 0 and 1 are the views, 2 to 4 the overlays.
        std::vector<InputPadImageEntry> entries(5);
        for (int v = 0; v < 2; v++) {
            InputPadImageEntry &e = entries[(size_t)v];
            e.flags = INPUT_IMAGE_VIEW;
            e.viewId = v;
            std::snprintf(e.path, sizeof e.path, "%s", tmp.File(v ? "view1.png" : "view0.png").c_str());
        }
        InputPadImageEntry &b0 = entries[2];
        // Marked as an overlay but given no picture: this entry supplies only the callout box and
        // its line.
        b0.flags = INPUT_IMAGE_OVERLAY;
        b0.viewId = 0;
        b0.objectId = Button(0);
        b0.calloutRect = {50, 10, 90, 30};
        b0.lineCount = 2;
        // The line runs level from (20, 20) to (50, 20), where it meets the left edge of the
        // callout box.
        b0.line[0][0] = 20, b0.line[0][1] = 20, b0.line[1][0] = 50, b0.line[1][1] = 20;
        InputPadImageEntry &b0v1 = entries[3];
        // View 1 repeats the box and line of view 0 and adds the overlay picture, which makes it
        // the best view for button 0.
        b0v1 = b0;
        b0v1.viewId = 1;
        std::snprintf(b0v1.path, sizeof b0v1.path, "%s", tmp.File("overlay.png").c_str());
        b0v1.overlayRect = {10, 40, 30, 60};
        InputPadImageEntry &b1 = entries[4];
        b1.flags = INPUT_IMAGE_OVERLAY;
        b1.viewId = 0;
        b1.objectId = Button(1);
        b1.calloutRect = {50, 50, 90, 70};
        b1.textAlign = INPUT_IMAGE_ALIGN_RIGHT | INPUT_IMAGE_ALIGN_BOTTOM;
        InputPadImageHeader header = {2, 4, 2, 0, 0};
        InputScripted_SetPadImage(slot, &header, entries.data(), (int32_t)entries.size());
        return slot;
    }
};

TEST_F(DeviceImageTest, EveryOperationAnswersNotReadyBeforeLoading)
{
    uint32_t u = 0;
    int32_t i = 0;
    char text[8];
    DeviceImageRect rect;
    // The missing load has to be noticed before the arguments are looked at: the null texture in
    // the last entry must also answer not ready.
    const std::function<int32_t()> ops[] = {
        [&] { return DeviceImage_SetOutputSize(&image, 10, 10, 1); },
        [&] { return DeviceImage_SetView(&image, 0); },
        [&] { return DeviceImage_GetView(&image, &i, &i); },
        [&] { return DeviceImage_GetBestView(&image, 0, &i); },
        [&] { return DeviceImage_SetCalloutState(&image, 0, 0); },
        [&] { return DeviceImage_GetCalloutState(&image, 0, &u); },
        [&] { return DeviceImage_SetCalloutText(&image, 0, "x"); },
        [&] { return DeviceImage_GetCalloutText(&image, 0, text, 8); },
        [&] { return DeviceImage_SetCalloutColours(&image, 0, 0, 0); },
        [&] { return DeviceImage_GetCalloutColours(&image, 0, &u, &u); },
        [&] { return DeviceImage_SetColours(&image, 0, 0, 0); },
        [&] { return DeviceImage_GetCalloutRect(&image, 0, &rect); },
        [&] { return DeviceImage_HasCallout(&image, 0, &i); },
        [&] { return DeviceImage_HitTest(&image, 0, 0, &u); },
        [&] { return DeviceImage_DrawToTexture(&image, nullptr); },
    };
    for (size_t k = 0; k < std::size(ops); k++)
        EXPECT_EQ(ops[k](), DEVICEIMAGE_NOT_READY) << k;
    // Drawing to a cairo context needs a real one, so this operation is tried apart from the list.
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t *cr = cairo_create(s);
    EXPECT_EQ(DeviceImage_DrawToDC(&image, cr), DEVICEIMAGE_NOT_READY);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

TEST_F(DeviceImageTest, APadWithoutPicturesLoadsInTheGridLayout)
{
    int slot = InputScripted_AddSimplePad("Pad", 10, 1, 4, 0, 1);
    // The grid answer is a success of its own kind: the image is loaded, but the pad brought no
    // pictures.
    ASSERT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_GRID_LAYOUT);
    EXPECT_EQ(image.customLayout, 1);
    EXPECT_EQ(image.callouts.size(), 15u); // 4 axes, 10 buttons, 1 hat
    // Axes come first, then buttons, then hats, so button 0 has index 4 and the hat index 4 + 10 =
    // 14.
    EXPECT_EQ(image.callouts[0].id, InputDevice_ObjectId(INPUT_OBJECT_ABSOLUTE_AXIS, 0));
    EXPECT_STREQ(image.callouts[4].name, "Button 0");
    EXPECT_EQ(image.callouts[14].id, InputDevice_ObjectId(INPUT_OBJECT_HAT, 0));
    char text[300];
    ASSERT_EQ(DeviceImage_GetCalloutText(&image, Button(3), text, sizeof text), DEVICEIMAGE_OK);
    EXPECT_STREQ(text, "_ _ _");
    // Both start at 1, so the 0 read back was really written.
    uint32_t colour = 1, highlight = 1;
    DeviceImage_GetCalloutColours(&image, Button(3), &colour, &highlight);
    EXPECT_EQ(colour, 0u);
    // 150 is 0x96 in the low byte, and that byte is red: the pixel tests see this highlight as
    // 0xFF960000.
    EXPECT_EQ(highlight, 150u);
    EXPECT_EQ(DeviceImage_GetCalloutText(&image, Button(30), text, sizeof text), DEVICEIMAGE_NOT_FOUND);
    // A 300-character text keeps 256.
    std::string longText(300, 'x');
    // The cut is silent: the call still answers OK, and only reading the text back shows it.
    ASSERT_EQ(DeviceImage_SetCalloutText(&image, Button(3), longText.c_str()), DEVICEIMAGE_OK);
    DeviceImage_GetCalloutText(&image, Button(3), text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(256, 'x'));
    DeviceImage_Free(&image);
    EXPECT_EQ(image.loaded, 0);
    EXPECT_EQ(DeviceImage_Load(&image, nullptr), DEVICEIMAGE_INVALID_ARG);
}

TEST_F(DeviceImageTest, GridViewsCountOnlyFullPages)
{
    int slot = InputScripted_AddSimplePad("Pad", 40, 0, 0, 0, 1);
    ASSERT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_GRID_LAYOUT);
    // Text sizes depend on the installed fonts, so the test measures a cell and builds the output
    // size from it.
    DeviceImageRect first;
    ASSERT_EQ(DeviceImage_GetCalloutRect(&image, Button(0), &first), DEVICEIMAGE_OK);
    // The first cell starts at (20, 20); its box ends 20 short of the cell.
    EXPECT_EQ(first.top, 20);
    // The cell starts at 20 and its box ends 20 before the next cell, so the right edge of the
    // first box equals the cell width.
    int cell = first.right, line = first.bottom - first.top;
    ASSERT_GT(line, 0);
    // Room for 3 columns of 6 rows: 40 callouts make 2 full views.
    ASSERT_EQ(DeviceImage_SetOutputSize(&image, 20 + 3 * cell + cell / 2, 40 + 6 * (line + 10) + 5,
                                        DEVICEIMAGE_SIZE_EXACT),
              DEVICEIMAGE_OK);
    int32_t view = -1, count = 0;
    ASSERT_EQ(DeviceImage_GetView(&image, &view, &count), DEVICEIMAGE_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(DeviceImage_SetView(&image, 2), DEVICEIMAGE_INVALID_ARG);
    ASSERT_EQ(DeviceImage_SetView(&image, 1), DEVICEIMAGE_OK);
    DeviceImageRect r;
    DeviceImage_GetCalloutRect(&image, Button(18), &r); // first of view 1
    EXPECT_EQ(r.top, 20);
    DeviceImage_GetCalloutRect(&image, Button(24), &r); // second column of view 1
    // Cells fill a column downwards, so 18 + 6 = 24 begins the second one. Its box ends at 20 + 2
    // * cell - 20.
    EXPECT_EQ(r.right, 2 * cell);
    DeviceImage_GetCalloutRect(&image, Button(36), &r); // past the last full view: no box
    // Buttons 36 to 39 are left over and get an empty rectangle.
    EXPECT_EQ(r.right - r.left, 0);
    int32_t best = -1;
    ASSERT_EQ(DeviceImage_GetBestView(&image, Button(20), &best), DEVICEIMAGE_OK);
    // 20 / 18 = 1 in whole numbers.
    EXPECT_EQ(best, 1);
    // Hiding callouts lays the grid out again: 18 visible make one view.
    for (uint32_t b = 18; b < 40; b++)
        DeviceImage_SetCalloutState(&image, Button(b), DEVICEIMAGE_HIDDEN);
    // Hiding only marks the layout; the next query does the work, once for all 22 changes.
    EXPECT_EQ(image.layoutDirty, 1);
    DeviceImage_GetView(&image, &view, &count);
    EXPECT_EQ(count, 1);
    // View 1 was current and no longer exists, so the image falls back to view 0.
    EXPECT_EQ(view, 0);
}

TEST_F(DeviceImageTest, DirtyMarksAndHitTests)
{
    int slot = InputScripted_AddSimplePad("Pad", 6, 0, 2, 0, 1);
    ASSERT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_GRID_LAYOUT);
    DeviceImageRect r;
    DeviceImage_GetCalloutRect(&image, Button(2), &r);
    // Asking for a rectangle lays the image out and clears the mark, so each check below sees the
    // effect of one setter alone.
    EXPECT_EQ(image.layoutDirty, 0);
    DeviceImage_SetCalloutState(&image, Button(2), DEVICEIMAGE_HIGHLIGHTED);
    EXPECT_EQ(image.layoutDirty, 0) << "only the hidden bit changes the layout";
    DeviceImage_SetCalloutText(&image, Button(2), "Pass");
    EXPECT_EQ(image.layoutDirty, 1);
    // Called only to clear the mark before the next setter.
    DeviceImage_GetCalloutRect(&image, Button(2), &r);
    DeviceImage_SetOutputSize(&image, 600, 0, DEVICEIMAGE_SIZE_WIDTH);
    EXPECT_EQ(image.layoutDirty, 1);
    DeviceImage_GetCalloutRect(&image, Button(2), &r);
    uint32_t id = 0;
    // One pixel inside the corner, which avoids the question of whether an edge belongs to the
    // box.
    ASSERT_EQ(DeviceImage_HitTest(&image, r.left + 1, r.top + 1, &id), DEVICEIMAGE_OK);
    EXPECT_EQ(id, Button(2));
    // The first cell starts at (20, 20), so (1, 1) is in the margin. A point far outside the
    // picture gets the same answer and no error.
    EXPECT_EQ(DeviceImage_HitTest(&image, 1, 1, &id), DEVICEIMAGE_NOTHING_HIT);
    EXPECT_EQ(DeviceImage_HitTest(&image, 5000, 5000, &id), DEVICEIMAGE_NOTHING_HIT);
}

TEST_F(DeviceImageTest, GridOutputSizePerMode)
{
    int slot = InputScripted_AddSimplePad("Pad", 4, 0, 0, 0, 1);
    ASSERT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_GRID_LAYOUT);
    struct Case {
        int32_t w, h, mode, wantW, wantH;
    };
    // The grid is 400 by 300 by default. A width of 640 gives 640 * 300 / 400 = 480 and ignores
    // the height passed; a height of 300 gives 400 in the same way. The default mode and the
    // unknown mode 3 ignore both numbers.
    const Case cases[] = {
        {500, 200, DEVICEIMAGE_SIZE_EXACT, 500, 200},
        {640, 1, DEVICEIMAGE_SIZE_WIDTH, 640, 480},
        {1, 300, DEVICEIMAGE_SIZE_HEIGHT, 400, 300},
        {800, 600, DEVICEIMAGE_SIZE_DEFAULT, 400, 300},
        {800, 600, 3, 400, 300},
    };
    for (const Case &c : cases) {
        DeviceImage_SetOutputSize(&image, c.w, c.h, c.mode);
        int32_t w = 0, h = 0;
        ASSERT_EQ(DeviceImage_GetOutputSize(&image, &w, &h), DEVICEIMAGE_OK);
        EXPECT_EQ(w, c.wantW) << c.mode;
        EXPECT_EQ(h, c.wantH) << c.mode;
    }
}

TEST_F(DeviceImageTest, GridPixelsShowTheBackgroundAndTheTexts)
{
    int slot = InputScripted_AddSimplePad("Pad", 4, 0, 0, 0, 1);
    ASSERT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_GRID_LAYOUT);
    DeviceImage_SetCalloutText(&image, Button(0), "Pass");
    DeviceImage_SetCalloutState(&image, Button(1), DEVICEIMAGE_HIGHLIGHTED);
    // The same size as the grid's default output, so boxes and pixels share their coordinates.
    cairo_surface_t *out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300);
    cairo_t *cr = cairo_create(out);
    ASSERT_EQ(DeviceImage_DrawToDC(&image, cr), DEVICEIMAGE_OK);
    cairo_destroy(cr);
    EXPECT_EQ(Pixel(out, 0, 0), DEVICEIMAGE_BACKGROUND);
    // Black text inside the first callout box, dark red in the highlighted one.
    auto count = [&](uint32_t id, uint32_t want) {
        DeviceImageRect r;
        DeviceImage_GetCalloutRect(&image, id, &r);
        int n = 0;
        // The right and bottom edges lie outside the box.
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                n += Pixel(out, x, y) == want ? 1 : 0;
        return n;
    };
    // Smoothed letter edges have mixed colours, so only pixels of the exact colour count and a low
    // threshold is enough.
    EXPECT_GT(count(Button(0), 0xFF000000u), 5);
    EXPECT_GT(count(Button(1), 0xFF960000u), 5);
    // The highlight colour replaces the normal text colour and is not drawn on top of it.
    EXPECT_EQ(count(Button(1), 0xFF000000u), 0);
    cairo_surface_destroy(out);
}

TEST_F(DeviceImageTest, PictureViewsScaleAndShowTheHighlightedOverlay)
{
    int slot = PicturePad();
    ASSERT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_OK);
    EXPECT_EQ(image.customLayout, 0);
    // Only objects named in the description get a callout, and the two entries of button 0 share
    // one; the other buttons and the axes have none.
    EXPECT_EQ(image.callouts.size(), 2u);
    int32_t view = -1, count = 0;
    DeviceImage_GetView(&image, &view, &count);
    EXPECT_EQ(count, 2);
    int32_t best = -1;
    DeviceImage_GetBestView(&image, Button(0), &best);
    EXPECT_EQ(best, 1) << "the view of its overlay";
    DeviceImage_GetBestView(&image, Button(1), &best);
    EXPECT_EQ(best, 0) << "without an overlay, the view of its callout box";

    // Twice the size: boxes and overlays scale with it.
    DeviceImage_SetOutputSize(&image, 200, 0, DEVICEIMAGE_SIZE_WIDTH);
    ASSERT_EQ(DeviceImage_SetView(&image, 1), DEVICEIMAGE_OK);
    DeviceImageRect r;
    DeviceImage_GetCalloutRect(&image, Button(0), &r);
    // The view is 100 wide and shown at 200, so the left edge 50 becomes 100 and the bottom 30
    // becomes 60. The height follows as 80 * 2 = 160.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 60);
    int32_t w = 0, h = 0;
    DeviceImage_GetOutputSize(&image, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 160);
    uint32_t id = 0;
    // At the original size this point is (75, 20), inside the box from (50, 10) to (90, 30).
    EXPECT_EQ(DeviceImage_HitTest(&image, 150, 40, &id), DEVICEIMAGE_OK);
    EXPECT_EQ(id, Button(0));

    int32_t result = -1;
    // Each rendered surface belongs to the caller; all four are destroyed at the end.
    cairo_surface_t *plain = DeviceImage_Render(&image, &result);
    ASSERT_EQ(result, DEVICEIMAGE_OK);
    // This point lies where the overlay would be, but an overlay shows only while its callout is
    // highlighted.
    EXPECT_EQ(Pixel(plain, 40, 100), 0xFF00FF00u); // the green view
    DeviceImage_SetCalloutState(&image, Button(0), DEVICEIMAGE_HIGHLIGHTED);
    cairo_surface_t *lit = DeviceImage_Render(&image, &result);
    EXPECT_EQ(Pixel(lit, 40, 100), 0xFFFF0000u); // the red overlay at (20..60, 80..120)
    // Outside the overlay the view stays green.
    EXPECT_EQ(Pixel(lit, 100, 140), 0xFF00FF00u);
    // The callout line runs from (40, 40) to (100, 40): drawn in dark red.
    EXPECT_EQ(Pixel(lit, 70, 40), 0xFF960000u);
    // The view's own picture is untouched by drawing.
    cairo_surface_t *again = DeviceImage_Render(&image, &result);
    DeviceImage_SetCalloutState(&image, Button(0), 0);
    cairo_surface_t *after = DeviceImage_Render(&image, &result);
    EXPECT_EQ(Pixel(after, 40, 100), 0xFF00FF00u);
    for (cairo_surface_t *s : {plain, lit, again, after})
        cairo_surface_destroy(s);
}

TEST_F(DeviceImageTest, ADescriptionNamingAViewPastTheCountFailsTheLoad)
{
    int slot = PicturePad();
    InputPadImageEntry e = {};
    e.flags = INPUT_IMAGE_OVERLAY;
    // Views count from 0, so with two of them 2 is the first invalid number.
    e.viewId = 2;
    e.objectId = Button(2);
    InputPadImageHeader header = {2, 4, 2, 0, 0};
    // Replaces the description that PicturePad made for the same slot, and has to come before the
    // load reads it.
    InputScripted_SetPadImage(slot, &header, &e, 1);
    EXPECT_EQ(DeviceImage_Load(&image, Open(slot)), DEVICEIMAGE_FAIL);
    EXPECT_EQ(image.loaded, 0);
}

// ---- into an engine texture ------------------------------------------------------

class DeviceImageTextureTest : public GraphicsFixture {};

TEST_F(DeviceImageTextureTest, DrawsIntoLevelZeroOfAnArgbTexture)
{
    Start();
    // This fixture knows nothing of pads, so the test selects and clears the scripted input itself
    // and resets it at the end.
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    int slot = InputScripted_AddSimplePad("Pad", 4, 0, 0, 0, 1);
    ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    InputPad *pad = InputDevice_PadOpen(slot);
    DeviceImage image;
    ASSERT_EQ(DeviceImage_Load(&image, pad), DEVICEIMAGE_GRID_LAYOUT);
    TextureRecord *texture = Texture_Create("pad", 512, 512, GPU_FMT_A8R8G8B8, 1, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(DeviceImage_DrawToTexture(&image, texture), DEVICEIMAGE_OK);
    GpuLockedBox box{};
    ASSERT_EQ(gpu->LockTexture(texture->deviceTexture, 0, 0, nullptr, &box, 0), GPU_OK);
    // The row pitch is in bytes, so the row is found before the cast. The pointer holds only until
    // the unlock below.
    auto at = [&](int x, int y) { return ((const uint32_t *)((const uint8_t *)box.bits + y * box.rowPitch))[x]; };
    EXPECT_EQ(at(0, 0), DEVICEIMAGE_BACKGROUND);
    // The last pixel of the 400 by 300 grid picture, so the opposite corner was written as well.
    EXPECT_EQ(at(399, 299), DEVICEIMAGE_BACKGROUND);
    gpu->UnlockTexture(texture->deviceTexture, 0, 0);
    // Another format is refused.
    TextureRecord *other = Texture_Create("other", 64, 64, GPU_FMT_R5G6B5, 1, 0);
    // The texture may not be created in this format; the check is then skipped.
    if (other) {
        EXPECT_EQ(DeviceImage_DrawToTexture(&image, other), DEVICEIMAGE_INVALID_ARG);
        Texture_Destroy(other);
    }
    Texture_Destroy(texture);
    // The image is freed before its pad is closed, in the same order as in the other fixture.
    DeviceImage_Free(&image);
    InputDevice_PadClose(pad);
    InputDevice_Close();
    InputScripted_Reset();
}

} // namespace
