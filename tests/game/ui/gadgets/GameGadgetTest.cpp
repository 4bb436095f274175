// Team boxes, progress bars and star rows.
#include "game/ui/frontend/Panel.h"
#include "game/ui/gadgets/GameGadget.h"
#include "tests/Core/graphics/GraphicsFixture.h"
#include "tests/game/ui/gadgets/GadgetTestSupport.h"

#include "Core/graphics/Blitter2D.h"

#include <string>

// Checks three gadgets that draw or steer smaller parts: a team box with a star and number, a
// progress bar with an inner bar, and a row of stars. The keyword test runs on the Lua fixture and
// the default sprite table. The drawing tests use StarsDraw instead, which builds one sprite by
// hand on a recording graphics device. They clear the device log, call Draw and count the recorded
// draws, so anything drawn between the clearing and the count would spoil the result.
TEST_F(GadgetTest, GameGadgetKeywords)
{
    LoadSprites();
    TeamBox team;
    EXPECT_TRUE(team.HasMaxWidth());
    Key(team, "wh", "{200, 20}");
    Key(team, "starsprite", "'Star'");
    EXPECT_EQ(team.starSprite, FeSprite_Find("Star"));
    // Star width 8 and two number widths of 15 come off the box width: 200 - 38 = 162.
    EXPECT_FLOAT_EQ(team.maxTextWidth, 200 - (8 + 2 * 15)); // the name leaves room for star and number
    Key(team, "up", "'Other'");
    EXPECT_NE(team.upId, 0u);

    ProgressBar bar;
    EXPECT_EQ(bar.justifyV, GADGET_JUSTIFY_CENTRE);
    Key(bar, "pos", "{10, 20}");
    Key(bar, "wh", "{200, 12}");
    Key(bar, "colour", "{0, 1, 0, 1}");
    Key(bar, "layer", "4");
    EXPECT_FLOAT_EQ(bar.bar.x, 10.0f);
    EXPECT_FLOAT_EQ(bar.width, 200.0f);
    // Unlike the root's wh, the bar's leaves the script size at 0.
    EXPECT_EQ(bar.scriptWidth, 0.0f);
    // The colour goes to the inner bar, while the surrounding box stays opaque black.
    EXPECT_EQ(bar.bar.colour, 0xFF00FF00u);
    EXPECT_EQ(bar.colour, 0xFF000000u);
    // The inner bar sits one layer in front of its box, or the box could cover it.
    EXPECT_EQ(bar.bar.layer, 5);
    Key(bar, "hidden", "true");
    EXPECT_TRUE(bar.IsHidden());

    StarsBox stars;
    EXPECT_FLOAT_EQ(stars.GetValue(), 5.5f);
    // One global is a number and the other a string, which cannot serve as a width.
    Global("SplitListStarColumn = 321 SplitListBGwidth = 'wide'");
    Key(stars, "starsprite", "'Star'");
    Key(stars, "starset", "true");
    Key(stars, "reverse", "'no'");
    Key(stars, "justifytext", "{'right', 'top'}");
    EXPECT_EQ(stars.starSprite, FeSprite_Find("Star"));
    EXPECT_FLOAT_EQ(stars.starBox.width, 8.0f);
    EXPECT_EQ(stars.starSet, 1);
    EXPECT_EQ(stars.reverse, 0);
    EXPECT_EQ(stars.justifyStars, GADGET_JUSTIFY_RIGHT);
    EXPECT_FLOAT_EQ(StarsBox_GetSplitListStarColumn(), 321.0f);
    const float width = StarsBox_GetSplitListBGwidth();
    Global("SplitListBGwidth = 99");
    // Even an unknown keyword makes the stars box read the globals again; setting the global alone
    // is not what this relies on.
    Key(stars, "unknown", "1");
    EXPECT_FLOAT_EQ(StarsBox_GetSplitListBGwidth(), 99.0f);
    EXPECT_NE(width, 99.0f);
}

TEST(ProgressBarTest, BarWidthMaximumAndThePopupTick)
{
    ProgressBar bar;
    bar.SetSize(200, 10);
    bar.SetPosition(5, 50);
    // The width is 200 * value / maximum, with the maximum still 1. A value outside the range,
    // even a negative one, shows a full bar, and only 0 gives an empty one.
    struct Case {
        float value, width;
    } cases[] = {{0.25f, 50}, {1.0f, 200}, {1.5f, 200}, {-0.1f, 200}, {0.0f, 0}};
    for (const Case &c : cases) {
        bar.SetValue(c.value);
        bar.Draw(-1, 0, 0, 0, 1, 1, 1, 0);
        EXPECT_FLOAT_EQ(bar.bar.width, c.width) << c.value;
        // The box is centred vertically on its position: 50 - 10 / 2 = 45.
        EXPECT_FLOAT_EQ(bar.bar.y, 45.0f); // the box's justified top
    }
    bar.SetMaximum(4);
    // Zero and negative maximums are refused and the 4 stays, which keeps the division by the
    // maximum meaningful.
    bar.SetMaximum(0);
    bar.SetMaximum(-2);
    EXPECT_FLOAT_EQ(bar.GetMaximum(), 4.0f);
    EXPECT_FLOAT_EQ(bar.GetStep(), 0.25f);

    Panel panel;
    panel.Clear();
    bar.SetName("ProgressBar");
    panel.AddGadget(&bar);
    bar.SetValue(0);
    ProgressBar_UpdatePopup(&panel, 1);
    ProgressBar_UpdatePopup(&panel, 0); // inactive: no tick
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.25f);
    // One tick has already run, so 15 more of 0.25 reach 4.0 and the remaining 15 must change
    // nothing.
    for (int i = 0; i < 30; i++) ProgressBar_UpdatePopup(&panel, 1);
    EXPECT_FLOAT_EQ(bar.GetValue(), 4.0f); // ticks while below the maximum
    // Stacked: the save flow's kinds read its progress, others are left.
    panel.stackedPopup = 1;
    panel.resultKind = 12;
    ProgressBar_UpdatePopup(&panel, 1);
    EXPECT_FLOAT_EQ(bar.GetValue(), 4.0f);
    panel.resultKind = PROGRESS_KIND_FIRST + 1;
    ProgressBar_UpdatePopup(&panel, 1);
    // The value is replaced by the save progress, not added to, so a full bar can drop back to 0.
    EXPECT_FLOAT_EQ(bar.GetValue(), 0.0f);
    ProgressBar_UpdatePopup(nullptr, 1);
}

// Star rows counted by the draws the recording device receives: one a star.
class StarsDraw : public GraphicsFixture {
protected:
    FeSpriteRecord star{};
    void SetUp() override
    {
        // The base fixture and its device must be up before the blitter starts and the texture is
        // created.
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        FeSprite_Reset(&star);
        std::snprintf(star.name, sizeof star.name, "Star");
        star.texture = Texture_Create("star", 8, 8, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
        ASSERT_NE(star.texture, nullptr);
        // Comes after the texture is set, so that the sprite's size is taken from its 8 x 8
        // pixels.
        FeSprite_UpdateSize(&star);
    }
    int Draws()
    {
        int n = 0;
        // Matches only at the start of the log line, and the trailing space keeps out longer call
        // names.
        for (const std::string &l : GpuNull_GetLog(gpu))
            if (l.rfind("DrawIndexedPrimitive ", 0) == 0) n++;
        return n;
    }
};

TEST_F(StarsDraw, HalfStarsFullStarsAndTheirPlaces)
{
    // The value counts half stars and its fraction is dropped: 5.5 gives five halves, drawn as two
    // full stars and one half, so 3 draws. Huge values stop at 100 stars and negative ones draw
    // none.
    struct Case {
        float value;
        int draws;
    } cases[] = {{0.9f, 0}, {1.0f, 1}, {2.0f, 1}, {5.5f, 3}, {10.0f, 5}, {1e9f, 100}, {-3.0f, 0}};
    for (const Case &c : cases) {
        StarsBox s;
        // No colour is set, so the box adds no draw of its own and the count is stars alone, as
        // the 0 for 0.9 shows.
        s.SetSize(100, 20);
        s.SetStarSprite(&star);
        s.Prepare();
        s.SetValue(c.value);
        GpuNull_ClearLog(gpu);
        s.Draw(0, 0, 0, 0, 1, 1, 1, 0);
        EXPECT_EQ(Draws(), c.draws) << c.value;
        EXPECT_EQ(s.starSprite, &star) << c.value; // the base star is back
    }
    // A lone half star sits at the row start, a quarter of the box lower,
    // centred: 50 - (4.5 + 12) / 2 + (4.5 - 4).
    StarsBox s;
    s.SetSize(100, 20);
    s.SetStarSprite(&star);
    s.Prepare();
    s.SetValue(1.0f);
    s.Draw(0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_NEAR(s.starBox.x, 42.25f, 1e-4f);
    EXPECT_FLOAT_EQ(s.starBox.y, 10.0f + 5.0f);
    // Without a base star only the box is drawn.
    StarsBox bare;
    bare.SetSize(100, 20);
    // With a colour set the box does draw, which accounts for the single call.
    bare.SetColourRaw(0xFF00FF00u);
    GpuNull_ClearLog(gpu);
    bare.Draw(0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(Draws(), 1);
}

TEST_F(StarsDraw, ATeamBoxWithoutAStarDrawsOnlyItsButton)
{
    TeamBox t;
    t.SetSize(100, 20);
    t.SetColourRaw(0xFF0000FFu);
    t.SetNumber(7);
    GpuNull_ClearLog(gpu);
    t.Draw(0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(Draws(), 1);
    t.SetStarSprite(&star);
    GpuNull_ClearLog(gpu);
    t.Draw(0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(Draws(), 2); // the star; no font, so no number
    // The star ends at the right edge of the 100 wide box, so its left side is 8 short of it, at
    // 92.
    EXPECT_FLOAT_EQ(star.draw.xLeft, 100.0f - 8.0f);
}
