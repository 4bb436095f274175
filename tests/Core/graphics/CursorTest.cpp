/*
 * Covers the choice between hardware, software and system cursors, and how the wish to be visible
 * survives selection and device resets. A cursor is made from a texture, whose format decides
 * hardware or software, and acts only once selected. Cursor_Show records the wish and works on the
 * system pointer's display count, while Cursor_Draw puts a software cursor on screen through the
 * 2D blitter.
 */
#include "TextureFixture.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"

namespace {

class CursorTest : public TextureFixture {
protected:
    void SetUp() override
    {
        TextureFixture::SetUp();
        CursorParams p;
        Cursor_GetDefaults(&p);
        p.count = 4;
        ASSERT_EQ(Cursor_Init(&p), 0);
        // Cursor_Draw needs the blitter running. A new start per test also makes its first sprite
        // begin at vertex 0 and index 0, as the draw test expects.
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
    }
    void SetWindowed(int windowed)
    {
        GraphicsParams p;
        // Reads the current parameters first, so that writing them back changes the windowed
        // setting alone.
        Graphics_GetParams(&p);
        p.windowed = windowed;
        Graphics_SetParams(&p);
    }
};

TEST_F(CursorTest, ShowWithoutACursorDoesNothing)
{
    int32_t pointer = Cursor_GetPointerDisplayCount();
    EXPECT_EQ(Cursor_Show(1), 0);
    EXPECT_EQ(Cursor_GetPointerDisplayCount(), pointer);
    EXPECT_EQ(Cursor_GetCurrent(), nullptr);
    EXPECT_EQ(Cursor_UseSystemCursor(), 1);
    // Starts at 5 so that the zeros below prove two things: the getter writes its outputs, and the
    // position set without a cursor was not stored.
    int32_t x = 5, y = 5;
    Cursor_SetPosition(10, 20);
    Cursor_GetPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(CursorTest, SystemCursorByFormatAndMode)
{
    TextureRecord *argb = Texture_Create("argb", 32, 32, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *soft = Texture_Create("soft", 32, 32, GPU_FMT_A4R4G4B4, 1, 0);
    CursorRecord *hard = Cursor_Create(argb, 9, 3);
    CursorRecord *sw = Cursor_Create(soft, 0, 0);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->hardware, 1);
    EXPECT_EQ(sw->hardware, 0);
    struct Case { int windowed; CursorRecord *cursor; int system; };
    // The system cursor is used when none is selected, in either mode, and for a software cursor
    // in a window. A hardware cursor replaces it in both modes.
    const Case cases[] = {{1, hard, 0}, {1, sw, 1}, {0, hard, 0}, {0, sw, 0}, {1, nullptr, 1}, {0, nullptr, 1}};
    for (const Case &c : cases) {
        SetWindowed(c.windowed);
        Cursor_Select(c.cursor);
        EXPECT_EQ(Cursor_UseSystemCursor(), c.system) << c.windowed << " " << (c.cursor == hard);
    }
}

TEST_F(CursorTest, HidingASoftwareCursorHidesThePointerHoweverOftenShown)
{
    TextureRecord *soft = Texture_Create("soft", 32, 32, GPU_FMT_A4R4G4B4, 1, 0);
    CursorRecord *sw = Cursor_Create(soft, 0, 0);
    SetWindowed(1);
    Cursor_Select(sw);
    for (int i = 0; i < 3; ++i) Cursor_Show(1);
    EXPECT_GE(Cursor_GetPointerDisplayCount(), 0);
    EXPECT_EQ(Cursor_IsVisible(), 1);
    // The return value is the previous visibility. One hide must bring the count below zero even
    // after three shows; lowering it by one per call would not be enough if shows had piled up.
    EXPECT_EQ(Cursor_Show(0), 1);
    EXPECT_LT(Cursor_GetPointerDisplayCount(), 0);
    EXPECT_EQ(Cursor_IsVisible(), 0);
}

TEST_F(CursorTest, HardwareCursorTakesTheWishWhenSelectedAndAfterAReset)
{
    TextureRecord *argb = Texture_Create("argb", 32, 32, GPU_FMT_A8R8G8B8, 1, 0);
    CursorRecord *hard = Cursor_Create(argb, 9, 3);
    Cursor_Show(1); // no cursor yet: only the wish is kept
    Cursor_Select(hard);
    EXPECT_EQ(Cursor_IsVisible(), 1);
    EXPECT_NE(hard->surface, nullptr);
    Cursor_SetPosition(100, 50);
    System_RunDeviceLostHooks();
    // The surface belongs to the device and must be dropped before a reset. Selection, visibility,
    // position and hot spot live outside it and carry over.
    EXPECT_EQ(hard->surface, nullptr);
    System_RunDeviceResetHooks();
    EXPECT_NE(hard->surface, nullptr);
    EXPECT_EQ(Cursor_IsVisible(), 1);
    int32_t x = 0, y = 0;
    Cursor_GetPosition(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(hard->hotX, 9);
}

TEST_F(CursorTest, SoftwareCursorDrawsAThirtyTwoPixelSprite)
{
    TextureRecord *soft = Texture_Create("soft", 32, 32, GPU_FMT_A4R4G4B4, 1, 0);
    CursorRecord *sw = Cursor_Create(soft, 0, 0);
    Cursor_Select(sw);
    GpuNull_ClearLog(gpu);
    Cursor_Draw(); // hidden: nothing
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
    Cursor_Show(1);
    Cursor_Draw();
    // One sprite: four vertices and a strip of two triangles. The hidden draw before it consumed
    // no buffer space.
    EXPECT_EQ(Count("DrawIndexedPrimitive 5 0 0 4 0 2"), 1);
    EXPECT_EQ(Count("SetTexture 0"), 1);
}

TEST_F(CursorTest, PoolRunsOutWithAResult)
{
    TextureRecord *t = Texture_Create("t", 32, 32, GPU_FMT_A8R8G8B8, 1, 0);
    for (int i = 0; i < 4; ++i) ASSERT_NE(Cursor_Create(t, 0, 0), nullptr);
    // SetUp gave the pool four places. Cursors may share a texture, so the pool size is the limit
    // here, and running out returns null.
    EXPECT_EQ(Cursor_Create(t, 0, 0), nullptr);
    EXPECT_EQ(Cursor_Create(nullptr, 0, 0), nullptr);
}

} // namespace
