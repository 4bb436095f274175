// The gadgets on the OpenGL device, headless, with the default data set:
// gadgets made by family from a script table run through the script host,
// drawn, and their pixels read back where their layout puts them. Also the
// data the gadget code names, found through the game's loaders.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/System.h"
#include "Core/system/Timer.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/data/GameSettings.h"
#include "game/shell/GameHooks.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const uint32_t kWidth = 640, kHeight = 512; // one pixel a layout unit
const uint32_t kBack = 0x202020u;

// The gadgets of the test, as a panel script would give them.
const char kScript[] = R"(
GadgetGl = {
  Box = { family = "PlainBox", pos = { 20, 20 }, wh = { 60, 30 }, colour = { 1, 0, 0, 1 } },
  Clear = { family = "PlainBox", pos = { 100, 20 }, wh = { 60, 30 }, colour = { 0, 0, 0, 0 } },
  Stretch = { family = "PlainBox", pos = { 200, 20 }, wh = { 80, 40 }, sprite = "TT_Left_Hi",
              colour = { 0, 1, 0, 1 } },
  Wrapped = { family = "TextBox", pos = { 20, 80 }, wh = { 120, 80 }, font = "SwissLi_13", textformat = "wrap",
              justifytext = { "left", "top" }, colour = { 0, 0, 0.5, 1 } },
  Cut = { family = "TextBox", pos = { 200, 80 }, wh = { 200, 20 }, font = "SwissLi_13", maxtextwidth = 60,
          justifytext = { "left", "center" }, colour = { 0, 0, 0, 1 } },
  Button = { family = "SelectableButton", pos = { 20, 200 }, wh = { 150, 24 }, font = "SwissLi_13",
             colour = { 0.2, 0.2, 0.6, 1 } },
  Setting = { family = "SettingButton", pos = { 200, 200 }, wh = { 200, 24 }, font = "SwissLi_13",
              items = { "ON", "OFF" }, colour = { 0.3, 0.3, 0.3, 1 } },
  Team = { family = "TeamBox", pos = { 20, 260 }, wh = { 150, 24 }, font = "SwissLi_13", starsprite = "Star",
           colour = { 0.1, 0.3, 0.1, 1 } },
  Stars = { family = "StarsBox", pos = { 200, 260 }, wh = { 100, 24 }, starsprite = "Star", starset = true },
  Progress = { family = "ProgressBar", pos = { 20, 320 }, wh = { 200, 16 }, colour = { 0, 1, 0, 1 } },
  Edit = { family = "EditableBox", pos = { 300, 320 }, wh = { 150, 24 }, font = "SwissLi_13",
           colour = { 0, 0, 0.6, 1 }, justifytext = { "left", "center" } },
}
)";

void StartFiles()
{
    const std::string data = TestPaths_BuildFile("bin/data");
    ASSERT_FALSE(TestReadFile(data + "/frontend/textures.big").empty()) << "the build makes the sprite textures";
    File_SetDataFolder(data.c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
}

uint32_t R(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t G(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t B(uint32_t c) { return c & 0xFF; }

class GadgetGl : public ::testing::Test {
protected:
    std::vector<uint32_t> frame;
    std::map<std::string, Gadget *> gadgets;

    void SetUp() override
    {
        TestEngine_Start(48u << 20);
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        Blitter2D_SetPixelOffset(-0.5f, -0.5f);
        Viewport_Select(nullptr);
        ASSERT_EQ(Font_Init(nullptr), 0);
        if (!Timer_IsInitialised()) {
            // As many timers as the game asks for: pulse, arrows and cursor blink each hold one.
            TimerParams timers;
            Timer_GetDefaults(&timers);
            timers.timerCount = 16;
            Timer_Init(&timers);
        }
        StartFiles();
        ASSERT_EQ(Language_Init(nullptr), 0);
        GameHooks_Install();
        TextResource_Init();
        TextResource_SetLanguage(0);
        ScriptHost_Open();
        ASSERT_EQ(FeSprite_LoadAll(), 0);
        Tooltip_Init(); // the key icons from "ToolTipSprites"
        Gadget_SetFactoryHook(GameGadget_Create); // as the front end's start does
    }
    void TearDown() override
    {
        for (auto &g : gadgets) Gadget_Destroy(g.second);
        gadgets.clear();
        SettingButton_IsArrowTimerRunning(0); // a lit arrow's timer goes with these timers
        Gadget_SetFactoryHook(nullptr);
        if (ScriptHost_IsOpen()) ScriptHost_Close();
        FeSprite_FreeAll();
        TextResource_DeInit();
        GameSettings_SetLanguage(0);
        File_SetDataFolder(nullptr);
        TestEngine_Stop();
    }

    // Every entry of the script's table becomes a gadget of its family, its
    // other keys read as keywords.
    void Build()
    {
        ASSERT_TRUE(DoScript(kScript, -1, "GadgetGl"));
        lua_State *L = ScriptHost_GetState();
        lua_getglobal(L, "GadgetGl");
        ASSERT_TRUE(lua_istable(L, -1));
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            const std::string name = lua_tostring(L, -2);
            lua_getfield(L, -1, "family");
            Gadget *g = Gadget_Create(lua_tostring(L, -1));
            lua_pop(L, 1);
            ASSERT_NE(g, nullptr) << name;
            g->SetName(name.c_str());
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                const char *key = lua_tostring(L, -2);
                if (std::strcmp(key, "family") != 0) g->ReadKeyword(key);
                lua_pop(L, 1);
            }
            gadgets[name] = g;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        for (auto &g : gadgets) g.second->Prepare();
    }
    template <class T> T *Get(const char *name)
    {
        T *g = dynamic_cast<T *>(gadgets[name]);
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
    void Begin()
    {
        Viewport_ClearAll(0xFF000000u | kBack);
        Graphics_BeginScene();
    }
    void End()
    {
        Graphics_EndScene();
        frame = GlFixture_ReadBackBuffer();
    }
    uint32_t At(int x, int y) const { return frame[(size_t)y * kWidth + (size_t)x] & 0xFFFFFFu; }
    // Pixels in [x0, x1) x [y0, y1) for which the test holds.
    template <class F> int Count(int x0, int y0, int x1, int y1, F test) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += test(At(x, y)) ? 1 : 0;
        return n;
    }
    int Ink(int x0, int y0, int x1, int y1, uint32_t background) const
    {
        return Count(x0, y0, x1, y1, [&](uint32_t c) { return c != background; });
    }
    // Right-most column in the range holding a pixel other than the background.
    int LastInkColumn(int x0, int y0, int x1, int y1, uint32_t background) const
    {
        int last = -1;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (At(x, y) != background && x > last) last = x;
        return last;
    }
};

TEST_F(GadgetGl, BoxesSpritesAndTextWhereTheirLayoutPutsThem)
{
    Build();
    TextBox *wrapped = Get<TextBox>("Wrapped");
    TextBox *cut = Get<TextBox>("Cut");
    wrapped->SetText("Kick off the second half with both teams");
    cut->SetText("Fulchester United Reserves");
    ASSERT_NE(wrapped->font, nullptr);
    EXPECT_STREQ(cut->GetDisplayText() + std::strlen(cut->GetDisplayText()) - 3, "...");

    Begin();
    for (const char *name : {"Box", "Clear", "Stretch", "Wrapped", "Cut"})
        gadgets[name]->Draw(-1, 0, 0, 0, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
    End();
    GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/gadgets/boxes.bmp"));

    // A coloured box fills its rectangle exactly; a transparent one draws nothing.
    EXPECT_EQ(At(20, 20), 0xFF0000u);
    EXPECT_EQ(At(79, 49), 0xFF0000u);
    EXPECT_EQ(At(80, 35), kBack);
    EXPECT_EQ(At(50, 50), kBack);
    EXPECT_EQ(Count(100, 20, 160, 50, [](uint32_t c) { return c != kBack; }), 0);

    // The edged stretch keeps the sprite's 2-pixel corner (transparent at the
    // very corner) while the middle stretches: 3 pixels in is already inside.
    EXPECT_EQ(At(200, 20), kBack);
    EXPECT_EQ(G(At(201, 21)), 0xFFu);
    EXPECT_EQ(G(At(203, 20)), 0xFFu);
    EXPECT_EQ(G(At(240, 40)), 0xFFu);
    EXPECT_EQ(At(200, 59), kBack);
    EXPECT_EQ(G(At(279, 59)), 0xFFu);

    // Wrapped text spans several lines inside the box; none reaches past it.
    const uint32_t box = At(21, 81);
    EXPECT_EQ(box, 0x00007Fu);
    float lineHeight = 0;
    Font_GetStringWidth(wrapped->GetFontRecord(), "A", &lineHeight);
    int rows = 0;
    for (int y = 80; y < 160; y++) rows += Count(20, y, 140, y + 1, [&](uint32_t c) { return c != box; }) > 0;
    EXPECT_GT(rows, (int)lineHeight + 2);
    auto bright = [](uint32_t c) { return R(c) > 0x80 && G(c) > 0x80; };
    int lastText = -1;
    for (int y = 80; y < 160; y++)
        for (int x = 20; x < 200; x++)
            if (bright(At(x, y)) && x > lastText) lastText = x;
    EXPECT_GT(lastText, 60);
    EXPECT_LT(lastText, 140);
    EXPECT_GT(Ink(20, 80, 140, 80 + (int)lineHeight + 1, box), 0);

    // The cut text ends within its maximum width from the box's left margin.
    EXPECT_EQ(At(399, 99), 0x000000u);
    const int last = LastInkColumn(200, 80, 400, 100, 0x000000u);
    EXPECT_GT(last, 204 + 20);
    EXPECT_LE(last, 204 + 60);
}

TEST_F(GadgetGl, ButtonsHighlightsArrowsTeamStarsProgressAndEdit)
{
    Build();
    SelectableButton *button = Get<SelectableButton>("Button");
    SettingButton *setting = Get<SettingButton>("Setting");
    TeamBox *team = Get<TeamBox>("Team");
    StarsBox *stars = Get<StarsBox>("Stars");
    ProgressBar *progress = Get<ProgressBar>("Progress");
    EditableBox *edit = Get<EditableBox>("Edit");
    button->SetText("Play");
    team->SetText("Rovers");
    team->SetNumber(7);
    stars->SetValue(10.0f);
    progress->SetValue(0.5f);
    setting->arrowLightTime = 60000; // lit for the whole test, however slow the machine
    setting->StepRight();            // lights the right arrow
    EXPECT_EQ(setting->GetSelectedItem(), 1);
    edit->SetText("");
    edit->LoadEditText();
    edit->Press();
    FrontEnd_PushChar('a');
    FrontEnd_PushChar('b');
    edit->UpdateFocused();
    edit->UpdateFocused();
    EXPECT_STREQ(edit->buffer.GetText(), "Ab ");
    FePulse_Get()->value = 200;

    Begin();
    button->Draw(GADGET_STATE_FOCUSED, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    EXPECT_TRUE(button->DrawHighlight(0, 1.0f, 1.0f, 0, 0, FeSprite_Find("White")));
    setting->Draw(GADGET_STATE_FOCUSED, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    team->Draw(0, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    stars->Draw(0, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    progress->Draw(0, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    edit->Draw(GADGET_STATE_FOCUSED, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    End();
    GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/gadgets/buttons.bmp"));

    // The focused button: its box lit by the pulsing highlight, text on it.
    const uint32_t lit = At(30, 212);
    EXPECT_GT(R(lit) + G(lit), 2u * 0x33u + 40u) << std::hex << lit;
    EXPECT_GT(Count(20, 200, 170, 224, [](uint32_t c) { return R(c) > 0xE0 && G(c) > 0xE0 && B(c) > 0xE0; }), 0);

    // The stepped setting: its right arrow shows the yellow highlight, the left one does not.
    auto yellow = [](uint32_t c) { return R(c) > 0xC0 && G(c) > 0xA0 && B(c) < 0x60; };
    float l = 0, t = 0;
    setting->itemBox.GetAnchoredPosition(0, 0, &l, &t);
    const int cx = (int)(l + setting->itemBox.width / 2), cy = (int)(t + setting->itemBox.height / 2);
    const int half = (int)(setting->itemBox.width / 2);
    EXPECT_GT(Count(cx + half - 12, cy - 6, cx + half - 2, cy + 6, yellow), 0);
    EXPECT_EQ(Count(cx - half + 2, cy - 6, cx - half + 12, cy + 6, yellow), 0);
    EXPECT_GT(Count(cx - half + 2, cy - 6, cx - half + 12, cy + 6, [](uint32_t c) { return R(c) > 0xE0 && G(c) > 0xE0; }), 0);

    // The team box: the star at its right end (hotspot at the top corner).
    EXPECT_GT(Count(20 + 150 - 14, 260 - 6, 20 + 150, 260 + 6, yellow), 0);

    // Five stars coloured purple, red, orange, yellow and plain, right to left.
    auto column = [&](auto test) {
        for (int x = 300; x >= 200; x--)
            if (Count(x, 262, x + 1, 282, test) > 0) return x;
        return -1;
    };
    const int purple = column([](uint32_t c) { return R(c) > 0x80 && B(c) > 0xA0 && G(c) < 0x60; });
    const int red = column([](uint32_t c) { return R(c) > 0xC0 && G(c) < 0x60 && B(c) < 0x60; });
    const int orange = column([](uint32_t c) { return R(c) > 0xE0 && G(c) > 0x70 && G(c) < 0xA0 && B(c) < 0x40; });
    ASSERT_GT(purple, 0);
    ASSERT_GT(red, 0);
    ASSERT_GT(orange, 0);
    EXPECT_GT(purple, red);
    EXPECT_GT(red, orange);
    EXPECT_EQ(Count(200, 260, 300, 284, [](uint32_t c) { return R(c) > 0x80 && B(c) > 0xA0 && G(c) < 0x60; }) > 0, true);

    // The progress bar: green to the middle, then its black box.
    EXPECT_EQ(At(70, 320), 0x00FF00u);
    EXPECT_EQ(At(170, 320), 0x000000u);
    EXPECT_EQ(At(20, 305), kBack);

    // The edit box takes typed characters: ink on its blue box.
    const uint32_t blue = At(302, 322);
    EXPECT_EQ(blue, 0x000099u);
    EXPECT_GT(Ink(300, 320, 340, 344, blue), 10);
    EXPECT_EQ(At(449, 343), 0x000099u);
    EXPECT_EQ(At(450, 343), kBack);

    // The cursor (a space shown as "_" after "Ab") blinks: shown in the first
    // half of each 500 ms, left out in the second, the text keeping its place.
    TimerRecord *blink = EditBuffer_GetBlinkTimer();
    ASSERT_NE(blink, nullptr);
    Timer_Stop(blink);
    const int ab = (int)Font_GetStringWidth(edit->GetFontRecord(), "Ab", nullptr);
    int inkAt[2], textInk[2];
    const uint64_t times[2] = {100, 300};
    for (int i = 0; i < 2; i++) {
        Timer_SetElapsed(blink, TIMER_MILLISECONDS, times[i]);
        Begin();
        edit->Draw(GADGET_STATE_FOCUSED, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
        End();
        textInk[i] = Ink(304, 320, 304 + ab, 344, blue);
        inkAt[i] = Ink(304 + ab, 320, 304 + ab + 12, 344, blue);
    }
    EXPECT_GT(inkAt[0], 3);
    EXPECT_EQ(inkAt[1], 0);
    EXPECT_EQ(textInk[0], textInk[1]);
    Timer_Start(blink);
}

// What a gadget draws: nothing when hidden or without colour or sprite, its
// own colour once set, else the panel's default colour, its state's sprite
// (a disabled gadget keeps its own state), and button texts dimmed by state.
TEST_F(GadgetGl, TheDrawChoiceAndButtonTextAlphas)
{
    FeSpriteRecord *tick = FeSprite_Find("Tick"), *cross = FeSprite_Find("Cross");
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(cross, nullptr);
    struct Case {
        const char *what;
        bool hidden, ownColour, sprites, disabled;
        int32_t state;
        uint32_t defaultColour;
        const char *expect; // "back", "own", "default", "tick", "cross"
    } cases[] = {
        {"hidden", true, true, false, false, 0, 0xFF0000FFu, "back"},
        {"own colour", false, true, false, false, 0, 0xFF0000FFu, "own"},
        {"default colour", false, false, false, false, 0, 0xFF0000FFu, "default"},
        {"nothing", false, false, false, false, 0, 0x00000000u, "back"},
        {"state sprite", false, true, true, false, 0, 0xFF0000FFu, "tick"},
        {"focused sprite", false, true, true, false, GADGET_STATE_FOCUSED, 0xFF0000FFu, "cross"},
        {"disabled keeps its state", false, true, true, true, GADGET_STATE_FOCUSED, 0xFF0000FFu, "tick"},
        {"no sprite for the state", false, true, true, false, GADGET_STATE_SELECTED, 0xFF0000FFu, "own"},
    };
    for (const Case &c : cases) {
        PlainBox g;
        g.SetPosition(100, 100);
        g.SetSize(64, 64);
        g.SetEdgedStretch(false);
        if (c.ownColour) g.SetColour(255, 255, 255, 255);
        if (c.sprites) {
            g.sprites[0] = tick, g.sprites[3] = tick, g.sprites[4] = cross;
            Texture_SetFilter(tick->texture, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);
        }
        if (c.disabled) g.SetState(GADGET_STATE_DISABLED);
        g.SetHidden(c.hidden);
        Begin();
        g.Draw(c.state, 0, 0, 0, 1, 1, 1, c.defaultColour);
        End();
        const std::string e = c.expect;
        // Texel (4, 4) is green in the tick and red in the cross; 8 pixels a texel.
        const uint32_t centre = At(100 + 8 * 4 + 4, 100 + 8 * 4 + 4), corner = At(101, 101);
        if (e == "back") {
            EXPECT_EQ(corner, kBack) << c.what;
        } else if (e == "own") {
            EXPECT_EQ(corner, 0xFFFFFFu) << c.what;
        } else if (e == "default") {
            EXPECT_EQ(corner, 0x0000FFu) << c.what;
        } else if (e == "tick") {
            EXPECT_GT(G(centre), 0xA0u) << c.what << std::hex << centre;
            EXPECT_LT(R(centre), 0x60u) << c.what;
        } else {
            EXPECT_GT(R(centre), 0xA0u) << c.what;
            EXPECT_LT(G(centre), 0x60u) << c.what;
        }
    }

    // Button text: full alpha focused, 0.6 otherwise, 0.3 disabled (also focused).
    struct Alpha {
        int32_t state;
        bool disabled;
        uint32_t brightest;
    } alphas[] = {{GADGET_STATE_FOCUSED, false, 0xFF}, {0, false, 0x99}, {GADGET_STATE_FOCUSED, true, 0x4C}};
    for (const Alpha &a : alphas) {
        SelectableButton b;
        b.SetPosition(100, 300);
        b.SetSize(200, 30);
        b.SetColour(0, 0, 0, 255);
        b.SetFont("SwissLi_13");
        ASSERT_NE(b.font, nullptr);
        b.SetText("IIIIIIII");
        if (a.disabled) b.SetState(GADGET_STATE_DISABLED);
        Begin();
        b.Draw(a.state, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
        End();
        uint32_t brightest = 0;
        for (int y = 300; y < 330; y++)
            for (int x = 100; x < 300; x++) brightest = std::max(brightest, G(At(x, y)));
        EXPECT_NEAR((int)brightest, (int)a.brightest, 6) << a.state << " " << a.disabled;
    }
}

TEST_F(GadgetGl, TooltipLineWithKeyIcons)
{
    Panel panel;
    panel.Clear();
    panel.SetName("Tooltip");
    std::vector<Gadget *> made;
    for (int i = 0; i < TOOLTIPKEY_COUNT; i++) {
        char name[32];
        Gadget *icon = Gadget_Create("PlainBox");
        TextBox *text = static_cast<TextBox *>(Gadget_Create("TextBox"));
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(text, nullptr);
        std::snprintf(name, sizeof name, i ? "Icon_%02d_00" : "Icon", i);
        icon->SetName(name);
        std::snprintf(name, sizeof name, i ? "Text_%02d_00" : "Text", i);
        text->SetName(name);
        icon->y = 480, text->y = 480;
        icon->SetColourRaw(0xFFFFFFFFu);
        text->SetFont("SwissLi_13");
        text->SetColourRaw(0); // the line draws no box behind its texts
        text->height = 8;
        text->textJustifyH = GADGET_JUSTIFY_LEFT;
        panel.AddGadget(icon);
        panel.AddGadget(text);
        gadgets[std::string("i") + name] = icon;
        gadgets[std::string("t") + name] = text;
    }
    const char **current = Tooltip_GetCurrent();
    Tooltip_ClearLine(current);
    current[TOOLTIPKEY_BACK] = Language_GetString("TT_CANCELEDIT", LANGUAGE_FRONTEND);
    current[TOOLTIPKEY_SELECT] = Language_GetString("OK", LANGUAGE_FRONTEND);
    Tooltip_LayoutFull(&panel);
    Gadget *back = Tooltip_GetIconGadget(&panel, TOOLTIPKEY_BACK);
    Gadget *select = Tooltip_GetIconGadget(&panel, TOOLTIPKEY_SELECT);
    ASSERT_FALSE(back->IsHidden());
    ASSERT_FALSE(select->IsHidden());
    Begin();
    for (int i = 0; i < panel.gadgetCount; i++) panel.gadgets[i]->Draw(-1, 0, 0, 0, 1, 1, 1, 0xFFFFFFFFu);
    End();
    GlFixture_SaveBitmap(TestPaths_BuildFile("test-output/gadgets/tooltip.bmp"));
    auto red = [](uint32_t c) { return R(c) > 0xC0 && G(c) < 0x60; };
    auto green = [](uint32_t c) { return G(c) > 0xA0 && R(c) < 0x60; };
    EXPECT_GT(Count((int)back->x, 480, (int)back->x + 8, 488, red), 4);
    EXPECT_GT(Count((int)select->x, 480, (int)select->x + 8, 488, green), 4);
    // The texts follow their icons.
    Gadget *backText = Tooltip_GetTextGadget(&panel, TOOLTIPKEY_BACK);
    EXPECT_FLOAT_EQ(backText->x, back->x + 8);
    EXPECT_GT(Ink((int)backText->x, 476, (int)backText->x + 60, 496, kBack), 10);
}

// Every sprite, string key and font the gadget code and its data name is
// found through the game's own loaders.
TEST_F(GadgetGl, TheDataTheGadgetsNameIsThere)
{
    for (const char *name :
         {"LeftArrow", "RightArrow", "LeftArrowHighlight", "RightArrowHighlight", "OptionButton_Normal",
          "OptionButton_Selected", "OptionButton_Pressed", "OptionButton_Disabled", "Button_Overlay",
          "Button_Overlay_Bright", "HeadingBG_Overlay", "TT_Mid", "TT_Mid_Hi", "TT_Left", "TT_Left_Hi", "TT_Right",
          "TT_Right_Hi", "Star", "Purple_Star", "Red_Star", "Orange_Star", "Yellow_Star", "Key_Back", "Key_Select",
          "Key_F1", "Key_F2"}) {
        FeSpriteRecord *s = FeSprite_Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_NE(s->texture, nullptr) << name;
        EXPECT_GT(Gadget_SpriteWidth(s), 0.0f) << name;
    }
    EXPECT_NE(Tooltip_GetKeySprite(TOOLTIPKEY_BACK), nullptr);
    EXPECT_NE(Tooltip_GetKeySprite(TOOLTIPKEY_SELECT), nullptr);
    EXPECT_NE(Tooltip_GetKeySprite(TOOLTIPKEY_F2), nullptr);
    float v = 0;
    EXPECT_TRUE(ScriptHost_GetNumber("SplitListStarColumn", 1, &v));
    EXPECT_TRUE(ScriptHost_GetNumber("SplitListBGwidth", 1, &v));
    EXPECT_NE(FeFont_Find("SwissLi_13"), nullptr);
    for (int language : {1, 2, 3, 4, 0}) {
        TextResource_SetLanguage(language);
        for (const char *key : {"ON", "OFF", "OK", "TT_DELETE", "TT_CANCELEDIT", "EDIT_NAME_TT"})
            EXPECT_STRNE(Language_GetString(key, LANGUAGE_FRONTEND), "!!String Not Found!!") << key << " " << language;
    }
}

} // namespace
