// The gadget root: layout keywords, depth, justification, autoresize and
// anchors, flash and frame animation, copying.
#include "game/common/FeString.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "tests/game/ui/gadgets/GadgetTestSupport.h"

#include <climits>

// Pins down how a gadget's fields respond to script values, direct calls and time, mostly on
// PlainBox objects whose fields are read back directly. The first three tests send values through
// Key, which runs them as Lua and calls ReadKeyword, so they need the fixture's script host, and
// LoadSprites before sprite names can resolve. The other tests use no script, and only the last
// one starts the engine, by itself, for a heap gadget. Flash and frame time moves only by the
// steps handed to Update. Packed colours read alpha, red, green, blue from the top byte down.
TEST_F(GadgetTest, RootKeywordsSetTheirFieldsAndWrongTypesChangeNothing)
{
    LoadSprites();
    PlainBox g;
    Key(g, "pos", "{12.5, -4}");
    Key(g, "wh", "{100, 20}");
    // Channels arrive as red, green, blue, alpha fractions and are truncated, not rounded: 0.5 *
    // 255 = 127.5 gives 0x7F and 0.25 * 255 = 63.75 gives 0x3F.
    Key(g, "colour", "{1, 0.5, 0, 0.25}");
    Key(g, "layer", "3.9");
    Key(g, "shadow", "true");
    Key(g, "shadowamount", "7");
    Key(g, "shadowalpha", "0.25");
    Key(g, "autoresize", "true");
    Key(g, "resizefrombutton", "'Title'");
    Key(g, "anchortobutton", "'Frame'");
    Key(g, "anchoroffset", "{3, 4}");
    Key(g, "justifyanchor", "{'right', 'bottom'}");
    Key(g, "justifybox", "{'center', 'middle'}"); // the unknown word keeps the top
    Key(g, "sprites", "'Star'");                  // "spr" is all that is compared
    Key(g, "shadowsprite", "'White'");
    EXPECT_FLOAT_EQ(g.x, 12.5f);
    EXPECT_FLOAT_EQ(g.y, -4.0f);
    EXPECT_FLOAT_EQ(g.width, 100.0f);
    EXPECT_FLOAT_EQ(g.scriptHeight, 20.0f);
    EXPECT_EQ(g.colour, 0x3FFF7F00u);
    // The keyword also sets the normal colour, the one a flash returns to.
    EXPECT_EQ(g.normalColour, 0x3FFF7F00u);
    EXPECT_TRUE(g.IsColourSet());
    EXPECT_EQ(g.layer, 3);
    EXPECT_NE(g.flags & GADGET_FLAG_SHADOW, 0u);
    EXPECT_FLOAT_EQ(g.shadowAmount, 7.0f);
    EXPECT_FLOAT_EQ(g.shadowAlpha, 0.25f);
    EXPECT_TRUE(g.IsAutoResize());
    EXPECT_EQ(g.resizeFromId, (uint32_t)FeString_Hash("Title"));
    EXPECT_EQ(g.anchorToId, (uint32_t)FeString_Hash("Frame"));
    EXPECT_FLOAT_EQ(g.anchorOffsetY, 4.0f);
    EXPECT_EQ(g.anchorJustifyH, GADGET_JUSTIFY_RIGHT);
    EXPECT_EQ(g.anchorJustifyV, GADGET_JUSTIFY_BOTTOM);
    EXPECT_EQ(g.justifyH, GADGET_JUSTIFY_CENTRE);
    EXPECT_EQ(g.justifyV, GADGET_JUSTIFY_TOP);
    EXPECT_EQ(g.sprites[0], FeSprite_Find("Star"));
    EXPECT_EQ(g.shadowSprite, FeSprite_Find("White"));

    // Wrong types, short tables and unknown keys leave everything as it was.
    PlainBox before;
    before.CopyFrom(&g);
    // Sampled once after the good keywords, so a single flag flipped by any case below shows up at
    // that case.
    const uint32_t flags = g.flags;
    // Strings, numbers and tables all count as true in Lua, so a reader that only tested truth
    // would let 'yes' hide the gadget. The flag keywords must take real booleans only.
    struct Case {
        const char *key, *value;
    } wrong[] = {{"pos", "'x'"},           {"pos", "{1}"},          {"wh", "5"},
                 {"colour", "'red'"},      {"layer", "'top'"},      {"edgedstretch", "1"},
                 {"hidden", "'yes'"},      {"shadow", "{}"},        {"autoresize", "0"},
                 {"shadowamount", "{}"},   {"shadowalpha", "true"}, {"justifybox", "'left'"},
                 {"anchoroffset", "'no'"}, {"spriteset", "'Star'"}, {"unknownkey", "{1, 2}"},
                 {"pos", "{0/0, 1}"}};
    for (const Case &c : wrong) {
        Key(g, c.key, c.value);
        EXPECT_EQ(g.flags, flags) << c.key << " = " << c.value;
    }
    // The pair is taken whole or not at all: {1} does not move x to 1, and {0/0, 1} does not move
    // y to 1 beside its NaN.
    EXPECT_FLOAT_EQ(g.x, 12.5f); // a one-entry table keeps the missing y too
    EXPECT_FLOAT_EQ(g.y, -4.0f);
    EXPECT_FLOAT_EQ(g.width, 100.0f);
    EXPECT_EQ(g.colour, 0x3FFF7F00u);
    EXPECT_EQ(g.layer, 3);
    EXPECT_FLOAT_EQ(g.shadowAmount, 7.0f);
    EXPECT_EQ(g.anchorOffsetX, 3.0f);
    EXPECT_EQ(g.sprites[0], FeSprite_Find("Star"));
}

TEST_F(GadgetTest, SpritesetFillsOnlyThePositionsThatHoldNames)
{
    LoadSprites();
    PlainBox g;
    FeSpriteRecord *tick = FeSprite_Find("Tick");
    // Every position starts with a known sprite, so one that was skipped can be told from one that
    // was cleared to null.
    for (FeSpriteRecord *&s : g.sprites) s = tick;
    // Lua positions 1 to 4 map to sprites[0] to sprites[3]. The nil and the positions past the end
    // of the table leave their sprites alone.
    Key(g, "spriteset", "{'Star', nil, 'NoSuchSprite', 'Cross'}");
    EXPECT_EQ(g.sprites[0], FeSprite_Find("Star"));
    EXPECT_EQ(g.sprites[1], tick);
    EXPECT_EQ(g.sprites[2], nullptr); // a missing name clears the state
    EXPECT_EQ(g.sprites[3], FeSprite_Find("Cross"));
    EXPECT_EQ(g.sprites[4], tick);
    // SetSprite keeps the old sprite for a missing name.
    EXPECT_EQ(g.SetSprite(4, "NoSuchSprite"), nullptr);
    EXPECT_EQ(g.sprites[4], tick);
    // Sprite sizes come from the uv rectangle while no texture is loaded.
    EXPECT_FLOAT_EQ(g.GetStateSpriteWidth(0), 8.0f);
    EXPECT_FLOAT_EQ(g.GetStateSpriteHeight(0), 8.0f);
    // State 2 was cleared above, so a null sprite has to measure 0.
    EXPECT_FLOAT_EQ(g.GetStateSpriteWidth(2), 0.0f);
    EXPECT_FLOAT_EQ(g.GetStateSpriteWidth(7), 0.0f);
}

TEST_F(GadgetTest, HugeAndOddNumbersFromScriptsAreHeld)
{
    PlainBox g;
    // Converting a float outside the int32_t range is undefined in C++, so the value must be
    // clamped before the cast. NaN compares false with every limit and needs its own answer, 0.
    Key(g, "layer", "1e30");
    EXPECT_EQ(g.layer, INT32_MAX);
    Key(g, "layer", "-1e30");
    EXPECT_EQ(g.layer, INT32_MIN);
    Key(g, "layer", "0/0");
    EXPECT_EQ(g.layer, 0);
    // Each channel is clamped to 0..1 before scaling: 300 and 1e40 become 0xFF, -2 becomes 0, and
    // NaN becomes 0 as well.
    Key(g, "colour", "{300, -2, 0/0, 1e40}");
    EXPECT_EQ(g.colour, 0xFFFF0000u);
    // The layer is still 0 from the NaN above, which gives the full 49/49.
    EXPECT_FLOAT_EQ(g.GetDepth(0, 0), 49.0f / 49.0f);
}

TEST(GadgetRoot, DepthByPanelLayerGadgetLayerAndExtra)
{
    // The results follow (49 - 7 * panelLayer - layer - extra) / 49, where smaller is nearer the
    // front. For {2, 3, 0} that is 49 - 14 - 3 = 32. Only the front is limited: layer -7 gives
    // 56/49, above 1. INT32_MAX with an extra of 1 must not wrap round to a negative sum.
    struct Case {
        int32_t panelLayer, layer, extra;
        float depth;
    } cases[] = {
        {0, 1, 0, 48.0f / 49},  {0, 1, 1, 47.0f / 49},  {2, 3, 0, 32.0f / 49}, {6, 1, 0, 6.0f / 49},
        {9, 1, 0, 6.0f / 49},   // above the limit counts as 6
        {-1, 1, 0, 6.0f / 49},  // negative is a huge unsigned layer
        {6, 7, 0, 0.0f},        {6, 8, 0, 0.0f}, // past the front: held at the front
        {0, INT32_MAX, 1, 0.0f}, {0, -7, 0, 56.0f / 49},
    };
    for (const Case &c : cases) {
        PlainBox g;
        g.layer = c.layer;
        EXPECT_FLOAT_EQ(g.GetDepth(c.panelLayer, c.extra), c.depth) << c.panelLayer << " " << c.layer << " " << c.extra;
    }
}

TEST(GadgetRoot, AnchoredPositionByJustification)
{
    // The offset is added first, then the box is shifted by its size: x is 100 + 10 = 110 for
    // left, 110 - 100 / 2 = 60 for centre and 110 - 100 = 10 for right.
    struct Case {
        uint8_t h, v;
        float left, top;
    } cases[] = {
        {GADGET_JUSTIFY_LEFT, GADGET_JUSTIFY_TOP, 110, 220},    {GADGET_JUSTIFY_CENTRE, GADGET_JUSTIFY_CENTRE, 60, 210},
        {GADGET_JUSTIFY_RIGHT, GADGET_JUSTIFY_BOTTOM, 10, 200}, {9, 9, -1, -1}, // unknown: outputs untouched
    };
    for (const Case &c : cases) {
        PlainBox g;
        g.SetPosition(100, 200);
        g.SetSize(100, 20);
        g.justifyH = c.h, g.justifyV = c.v;
        // The -1 values are markers: they survive only if the call writes nothing for an unknown
        // justification.
        float l = -1, t = -1;
        g.GetAnchoredPosition(10, 20, &l, &t);
        EXPECT_FLOAT_EQ(l, c.left) << (int)c.h;
        EXPECT_FLOAT_EQ(t, c.top) << (int)c.v;
    }
}

TEST(GadgetRoot, AutoresizeFollowsGrowthAndAnchorsPlaceByTheOtherBox)
{
    PlainBox from, g, anchor;
    from.SetScriptSize(100, 20);
    from.SetSize(150, 26);
    g.SetScriptSize(40, 10);
    // The current size is deliberately unlike the script size, to show which of the two the resize
    // starts from.
    g.SetSize(1, 1);
    g.ApplyResizeAndAnchor(&from, nullptr);
    EXPECT_EQ(g.width, 1.0f); // autoresize off
    g.SetAutoResize(true);
    g.ApplyResizeAndAnchor(&from, nullptr);
    // The other box's growth over its script size is added to this box's script size: 40 + (150 -
    // 100) = 90 and 10 + (26 - 20) = 16. The old width of 1 plays no part, so repeated calls do
    // not pile up.
    EXPECT_FLOAT_EQ(g.width, 90.0f);
    EXPECT_FLOAT_EQ(g.height, 16.0f);
    anchor.SetPosition(300, 100);
    anchor.SetSize(80, 40);
    // The anchor box spreads evenly about its position here, so its left edge is 300 - 80 / 2 =
    // 260 and the offset makes 265; the right edge gives 340 + 5 = 345. An unknown vertical value,
    // 9, lands at the bottom, unlike GetAnchoredPosition, which leaves its output untouched.
    struct Case {
        uint8_t h, v;
        float x, y;
    } cases[] = {{0, 3, 265, 85}, {1, 1, 305, 105}, {2, 4, 345, 125}, {2, 9, 345, 125}};
    for (const Case &c : cases) {
        g.SetAnchorTo("A");
        g.SetAnchorOffset(5, 5);
        g.anchorJustifyH = c.h, g.anchorJustifyV = c.v;
        g.ApplyResizeAndAnchor(nullptr, &anchor);
        EXPECT_FLOAT_EQ(g.x, c.x) << (int)c.h;
        EXPECT_FLOAT_EQ(g.y, c.y) << (int)c.v;
    }
    // An anchor id of 0 means not anchored.
    g.anchorToId = 0;
    g.SetPosition(1, 2);
    g.ApplyResizeAndAnchor(nullptr, &anchor);
    EXPECT_FLOAT_EQ(g.x, 1.0f);
}

TEST(GadgetRoot, FlashOnceShowsTheFlashColourForOnePeriodThenStops)
{
    PlainBox g;
    g.SetColour(0, 0, 255, 255);
    g.Flash(true, 2.0f, false, 0xFFFF0000u); // 0.2 s
    g.Update(0.1f);
    EXPECT_EQ(g.colour, 0xFFFF0000u);
    // The total is now 0.25 s, past the 0.2 s period, so the normal colour returns and the flash
    // switches itself off.
    g.Update(0.15f);
    EXPECT_EQ(g.colour, 0xFF0000FFu);
    EXPECT_EQ(g.flashOn, 0);
    g.Update(0.1f);
    EXPECT_EQ(g.colour, 0xFF0000FFu);
    // Repeating alternates: flash, normal, flash again after two periods.
    g.Flash(true, 2.0f, true, 0xFFFF0000u);
    // The timer returns to 0 on reaching two periods, still in the normal colour.
    const uint32_t expected[] = {0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u};
    // The expected list is traced from zero in steps of 0.125, which a float holds exactly: 0.125
    // flashes, 0.25 and 0.375 are normal, 0.5 passes 0.4 and resets, then 0.125 flashes again.
    g.flashTimer = 0.0f;
    for (uint32_t e : expected) {
        g.Update(0.125f);
        EXPECT_EQ(g.colour, e);
    }
    EXPECT_EQ(g.flashOn, 1);
}

TEST(GadgetRoot, FrameAnimationPlaysItsCyclesThenStays)
{
    PlainBox g;
    g.StartFrames(2, 5, 2, 10.0f); // four frames, 0.4 s a cycle, two cycles
    EXPECT_EQ(g.currentFrame, 2);
    EXPECT_TRUE(g.IsFramesRunning());
    // One frame passes per 0.1 s step. The eighth step ends the second cycle back on the first
    // frame, 2, not on the last, and later updates leave it there.
    const int16_t frames[] = {3, 4, 5, 2, 3, 4, 5, 2, 2, 2};
    for (int16_t f : frames) {
        g.Update(0.1f);
        EXPECT_EQ(g.currentFrame, f);
    }
    EXPECT_FALSE(g.IsFramesRunning());
    // A count of 0 cycles for ever.
    g.StartFrames(0, 1, 0, 10.0f);
    // Fifty steps over two frames make 25 full cycles without stopping.
    for (int i = 0; i < 50; i++) g.Update(0.1f);
    EXPECT_TRUE(g.IsFramesRunning());
}

TEST(GadgetRoot, CopyTakesTheLookButNotTheIdentity)
{
    PlainBox a, b;
    a.SetName("A");
    a.SetPosition(1, 2);
    a.SetSize(3, 4);
    a.layer = 5;
    a.SetColour(1, 2, 3, 4);
    a.SetShadow(true);
    // A new gadget has this flag set, so clearing it here shows that the copy also carries a
    // cleared flag over.
    a.SetEdgedStretch(false);
    a.SetHidden(true);
    a.SetAutoResize(true);
    a.SetState(GADGET_STATE_DISABLED);
    a.justifyH = 2, a.justifyV = 4;
    a.shadowAlpha = 0.1f, a.shadowAmount = 2;
    a.SetAnchorTo("X");
    a.SetScriptSize(9, 9);
    a.StartFrames(1, 2, 0, 5);
    a.Flash(true, 1, true, 7);
    b.CopyFrom(&a);
    EXPECT_EQ(b.id, 0u);
    EXPECT_FLOAT_EQ(b.x + b.y + b.width + b.height, 10.0f);
    EXPECT_EQ(b.layer, 5);
    EXPECT_EQ(b.colour, a.colour);
    // Only the shown colour is copied; the normal colour keeps its starting 0.
    EXPECT_EQ(b.normalColour, 0u);
    EXPECT_EQ(b.flags, GADGET_FLAG_SHADOW | GADGET_FLAG_COLOUR_SET); // no state, hidden, autoresize, frames
    EXPECT_EQ(b.justifyH, 2);
    EXPECT_FLOAT_EQ(b.shadowAlpha, 0.1f);
    EXPECT_EQ(b.anchorToId, 0u);
    EXPECT_EQ(b.scriptWidth, 0.0f);
    EXPECT_EQ(b.flashOn, 0);
}

TEST(GadgetRoot, StateIsASignedFiveBitNumberAndColoursSetTheirFlag)
{
    PlainBox g;
    EXPECT_EQ(g.flags, GADGET_FLAG_EDGED_STRETCH);
    g.SetState(-1);
    // The state shares the flags word, so -1 is stored as five set bits and must be sign-extended
    // when read, or it would come back as 31.
    EXPECT_EQ(g.GetState(), -1);
    g.SetState(GADGET_STATE_DISABLED);
    EXPECT_TRUE(g.IsDisabled());
    EXPECT_EQ(g.flags & ~GADGET_FLAG_STATE_MASK, GADGET_FLAG_EDGED_STRETCH);
    // Each channel keeps only its low byte, so 0x102 becomes 0x02 and cannot spill into its
    // neighbour.
    g.SetColour(0x1FF, 0x102, 0x103, 0x104);
    EXPECT_EQ(g.colour, 0x04FF0203u);
    g.SetAlpha(0x80);
    EXPECT_EQ(g.colour, 0x80FF0203u);
    // SetAlpha changes the shown colour only, while SetColour changed both.
    EXPECT_EQ(g.normalColour, 0x04FF0203u);
    PlainBox h;
    h.SetColourRaw(0);
    EXPECT_TRUE(h.IsColourSet());
    EXPECT_EQ(Gadget_ScaleColour(0x80FF4020u, 0.5f, 0.5f), 0x407F2010u);
    // The first factor scales alpha and the second the other channels: 0x80 * 4 is held at 0xFF,
    // while 0x40 * 2 = 0x80 and 0x20 * 2 = 0x40.
    EXPECT_EQ(Gadget_ScaleColour(0x80FF4020u, 4.0f, 2.0f), 0xFFFF8040u);
}

TEST(GadgetRoot, DestroyReleasesAndFreesHeapGadgets)
{
    TestEngine_Start();
    Gadget *g = Gadget_Create("TextBox");
    ASSERT_NE(g, nullptr);
    // Gives the gadget a text of its own, so destroying it has more to release than the object.
    static_cast<TextBox *>(g)->AllocateText(40);
    Gadget_Destroy(g);
    Gadget_Destroy(nullptr);
    TestEngine_Stop();
}
