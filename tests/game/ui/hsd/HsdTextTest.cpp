// HSD text elements: creation by key, the dynamic strings, the word wrap at
// the maximum width, refused texts, and the shadow and outline prints.
#include "HsdFixture.h"

#include "Core/text/Font.h"
#include "game/ui/TextResource.h"
#include "game/ui/layout/LayoutData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HsdTextTest = HsdFixture;

float Width(const char *text)
{
    FontRecord *f = TextResource_GetFont(0);
    Font_SetStyle(f, 0, 1.0f, 1.0f, 1.0f);
    Font_SetLetterSpacing(f, 0);
    return Font_GetStringWidth(f, text, nullptr);
}

TEST_F(HsdTextTest, TextsAreCreatedByKeyWithTheirDefinitions)
{
    const uint16_t t = HsdText_CreateWithText(KEY_WRAPPED, "HELLO");
    ASSERT_NE(t, HSD_NO_TEXT);
    EXPECT_EQ(HsdText_FindByKey(KEY_WRAPPED), t);
    EXPECT_STREQ(HsdText_GetShownText(t), "HELLO");
    EXPECT_EQ(HsdText_GetColour(t), (LAYOUT_UNLOADED_COLOUR & 0x00FFFFFFu) | 180u << 24);
    EXPECT_EQ(HsdText_GetColourNumber(t), 3);
    EXPECT_FLOAT_EQ(HsdText_GetTextWidth(t), Width("HELLO"));
    HsdText_MoveBy(t, 2.0f, 3.0f);
    float x, y;
    HsdText_GetCurrentPosition(t, &x, &y);
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(y, 13.0f);
    HsdText_GetPosition(t, &x, &y); // design position
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(HsdText_CreateWithText(999, "X"), HSD_NO_TEXT);
    EXPECT_EQ(HsdText_GetTextWidth(HSD_TEXTS), (float)HSD_NO_TEXT);
    EXPECT_EQ(HsdText_GetDefinitionAlpha(KEY_TITLE), 180);
    EXPECT_EQ(HsdText_GetDefinitionAlpha(999), 0);
    // The table holds 200.
    int made = 2 + 1; // the scene's and the group's texts, and this one
    while (HsdText_Create(KEY_WRAPPED) != HSD_NO_TEXT) made++;
    EXPECT_EQ(made, HSD_TEXTS);
}

TEST_F(HsdTextTest, DynamicStrings)
{
    const std::string longest(63, 'a'), tooLong(64, 'a');
    const int n = HsdText_AddString(longest.c_str());
    EXPECT_EQ(n, HSD_FIRST_DYNAMIC_STRING);
    EXPECT_EQ(HsdText_AddString(tooLong.c_str()), -1);
    EXPECT_STREQ(HsdText_GetString(n), longest.c_str());
    HsdText_FreeString(n);
    EXPECT_EQ(HsdText_GetString(n), nullptr);
    HsdText_FreeString(100); // not a dynamic number: ignored
    int count = 0;
    while (HsdText_AddString("x") >= 0) count++;
    EXPECT_EQ(count, HSD_STRING_SLOTS);
    HsdUi_LoadScene(1); // a scene load empties every slot
    EXPECT_EQ(HsdText_GetString(HSD_LAST_DYNAMIC_STRING), nullptr);
}

TEST_F(HsdTextTest, ATextOf64CharactersIsRefusedAndTheOldOneStays)
{
    const uint16_t t = HsdText_CreateWithText(KEY_WRAPPED, "KEEP");
    HsdText_SetText(t, std::string(64, 'Z').c_str());
    EXPECT_STREQ(HsdText_GetShownText(t), "KEEP");
    HsdText_SetText(t, std::string(63, 'Z').c_str());
    EXPECT_EQ(std::string(HsdText_GetShownText(t)), std::string(63, 'Z'));
    // The old string's slot was given back when the new one was set.
    int used = 0;
    for (int n = HSD_FIRST_DYNAMIC_STRING; n <= HSD_LAST_DYNAMIC_STRING; n++) used += HsdText_GetString(n) != nullptr;
    EXPECT_EQ(used, 1);
}

TEST_F(HsdTextTest, WrapsAtExactlyTheWidth)
{
    struct Case {
        const char *text;
        const char *widthOf; // the maximum width is this text's width
        const char *shown;
    };
    const Case cases[] = {
        {"AB CD", "AB CD", "AB CD"},         // exactly the width: one line still
        {"AB CD EF", "AB CD", "AB CD\nEF"},  // the first two words fit
        {"AB CD EF", "AB C", "AB\nCD\nEF"},  // one word a line
        {"ABCDEFGH IJ", "ABC", "ABCDEFGH IJ"}, // nothing to break at before the width
        {"AB", "", "AB"},                   // no maximum width
    };
    for (const Case &c : cases) {
        Use(FixtureFile((int)Width(c.widthOf)));
        const uint16_t t = HsdText_CreateWithText(KEY_WRAPPED, c.text);
        ASSERT_NE(t, HSD_NO_TEXT);
        EXPECT_STREQ(HsdText_GetShownText(t), c.shown) << c.text << " in " << c.widthOf;
    }
    // The wrapped copy replaces the set string: its first slot is free again.
    Use(FixtureFile((int)Width("AB CD")));
    HsdText_CreateWithText(KEY_WRAPPED, "AB CD");
    EXPECT_EQ(HsdText_GetString(HSD_FIRST_DYNAMIC_STRING), nullptr);
    EXPECT_STREQ(HsdText_GetString(HSD_FIRST_DYNAMIC_STRING + 1), "AB CD");
}

TEST_F(HsdTextTest, ShadowAndOutlineArePrintedBeneath)
{
    const uint16_t t = HsdText_CreateWithText(KEY_WRAPPED, "A");
    const uint16_t title = HsdText_FindByKey(KEY_TITLE);
    HsdText_Hide(title); // no text set: it would draw nothing anyway
    struct Case {
        int shadow, outline, prints;
    };
    const Case cases[] = {{0, 0, 1}, {2, 0, 2}, {0, 1, 5}, {3, 1, 6}, {4, 0, 1}};
    for (const Case &c : cases) {
        HsdText_SetShadow(t, 0);
        HsdText_SetShadow(t, c.shadow); // 4 is refused
        HsdText_SetOutline(t, c.outline);
        GpuNull_ClearLog(gpu);
        HsdUi_Render();
        // The scene's two plain rectangles, then one draw a print.
        EXPECT_EQ(Count("DrawIndexedPrimitive"), 2 + c.prints) << c.shadow << " " << c.outline;
    }
    // Hidden, or on a hidden layer, or a freed string: nothing is printed.
    HsdText_Hide(t);
    GpuNull_ClearLog(gpu);
    HsdUi_Render();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 2);
    HsdText_Show(t);
    HsdUi_HideLayer(0);
    GpuNull_ClearLog(gpu);
    HsdUi_Render();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 0);
}

} // namespace
