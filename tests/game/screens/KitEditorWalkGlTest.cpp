// The kit editor through the game's own start on the offscreen GL device,
// by the keyboard: opened on the first custom team, its preview footballer
// drawn beside the settings; a right press on the focused first shirt colour
// turns the footballer's shirt to the new colour in the frame itself.
#include "game/data/CustomSquad.h"
#include "game/data/WorldDb.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/KitEditor.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

int Channel(uint32_t c, int shift) { return (int)((c >> shift) & 0xFF); }

// Strongly green: the green channel well above red and blue.
bool Greenish(uint32_t c)
{
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return g > 60 && g > r + 40 && g > b + 40;
}

// Green pixels outside the settings panel (the 640 x 512 layout's box at
// 40..320 x 90..436, scaled to the back buffer): the preview's side.
int GreenOutsidePanel(const std::vector<uint32_t> &px)
{
    const uint32_t w = GlFixture_Width(), h = GlFixture_Height();
    if (px.size() != (size_t)w * h) return -1;
    const float sx = (float)w / 640.0f, sy = (float)h / 512.0f;
    int n = 0;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            const bool inPanel = x >= 40 * sx && x < 320 * sx && y >= 90 * sy && y < 436 * sy;
            if (!inPanel && Greenish(px[(size_t)y * w + x])) n++;
        }
    return n;
}

// The first kit colour that is strongly green after one that is not.
int GreenItem()
{
    for (int i = 1; i < KITEDITOR_COLOURS; i++)
        if (Greenish(WorldDb_GetKitColour(i)) && !Greenish(WorldDb_GetKitColour(i - 1))) return i;
    return -1;
}

} // namespace

TEST(KitEditorWalkGl, SteppingTheFirstShirtColourRecoloursThePreviewShirt)
{
    const int green = GreenItem();
    ASSERT_GT(green, 0) << "a green kit colour after one that is not";
    int waited = 0, before = -1, after = -1;
    auto settle = [&waited](int frames) {
        return [&waited, frames](Screen *) { return ++waited >= frames; };
    };
    const std::vector<KeyWalkStep> steps = {
        {"menu", [](Screen *) { return !std::strcmp(KeyWalk_CurrentScreen(), "TestScreen"); }, 0, 0,
         [&](Screen *) {
             CustomTeam_SetSelectedIndex(CUSTOMSQUAD_FIRST_TEAM_ID);
             KitEditor_SetMode(KITEDITOR_MODE_TEAM);
             ScreenStack_Push("KitEditor");
         },
         0},
        {"kit editor", [](Screen *s) { return KeyWalk_FocusIs(s, "ShirtCol1"); }, 0, 0,
         [&](Screen *) {
             // Plain style 5 with a colour before the green one; nothing else green.
             KitEditor_GetSetting(KITSET_SHIRT_STYLE)->SetSelectedItem(4);
             KitEditor_GetSetting(KITSET_SHIRT_COLOUR1)->SetSelectedItem(green - 1);
             for (int c : {KITSET_SHIRT_COLOUR2, KITSET_SHORTS_COLOUR1, KITSET_SHORTS_COLOUR2, KITSET_SOCK_COLOUR1,
                           KITSET_SOCK_COLOUR2})
                 KitEditor_GetSetting(c)->SetSelectedItem(green - 1);
             waited = 0;
         },
         0},
        {"settled", settle(40), 0, 0,
         [&](Screen *) {
             before = GreenOutsidePanel(GlFixture_ReadBackBuffer());
             KeyWalk_SaveGrab("kit-before.bmp");
             waited = 0;
         },
         KEY_RIGHT},
        {"stepped", settle(10), 0, 0,
         [&](Screen *) {
             EXPECT_EQ(KitEditor_GetSetting(KITSET_SHIRT_COLOUR1)->GetSelectedItem(), green);
             after = GreenOutsidePanel(GlFixture_ReadBackBuffer());
             KeyWalk_SaveGrab("kit-after.bmp");
         },
         0},
    };
    const KeyWalkResult r = KeyWalk_Run(steps, 3000);
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
    ASSERT_EQ(r.run.engineStarted, 1) << r.error;
    ASSERT_EQ(r.reached, steps.size()) << "the walk ended early at "
                                       << (r.reached < steps.size() ? steps[r.reached].what : "");
    EXPECT_GE(before, 0);
    EXPECT_GT(after, before + 200) << "the shirt shows the green colour";
}
