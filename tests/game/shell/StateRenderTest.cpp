// The render state on the headless OpenGL device: requests and their entry
// steps, the frames each state presents, and the loading picture's pixels.
#include "game/shell/StateRender.h"

#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/text/Font.h"
#include "game/common/RenderState.h"
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "tests/Core/text/PcfBuilder.h"
#include "Core/file/File.h"
#include "tests/support/TestCutscene.h"
#include "tests/support/FrontEndFixture.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"

#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the render state by requests and judges it by the state read back, by counters and a call
// order filled through hooks, and by back buffer pixels. SetUp starts a small device, then a
// scripted front end, then the render state with the counting hooks. A request number is not
// always the state it ends in: 1 settles in state 4, and 10 in state 5. The counters are globals
// shared by the tests, so SetUp clears them after its own start-up work, and tests clear them
// again before the step they measure.
constexpr uint32_t kWidth = 320, kHeight = 256; // two layout units a pixel
// The colour InkBox takes for text. It differs from the white of the backdrop texture, so a drawn
// background is not counted as ink.
constexpr uint32_t kInk = 0xF0F0F0u;

int g_scenes, g_presents, g_matches;
// Screen names and "present" in the order they happen; a frame showing the start screen reads
// StartScrn, present.
std::vector<std::string> g_order;

void BeginScene()
{
    g_scenes++;
    Graphics_BeginScene();
}
// Counts the present but keeps the frame in the back buffer for reading.
void EndScene()
{
    g_presents++;
    g_order.push_back("present");
    Graphics_EndScene();
}
// Stands in for drawing the match, so these tests need no match to be set up.
void RenderMatch() { g_matches++; }
// Installed as each screen's preDraw, so the name is noted before the present of the same frame.
void NoteScreen(Screen *screen) { g_order.push_back(screen->name); }

// The render state treats the first three names specially in some tests; "Other" is a screen
// without such a rule.
std::vector<std::pair<std::string, std::string>> Screens()
{
    std::vector<std::pair<std::string, std::string>> v;
    for (const char *n : {"StartScrn", "PreMatchV", "MatchScore", "Other"})
        v.push_back({n, FrontEndFixture::ScreenScript(n)});
    return v;
}

std::vector<std::pair<std::string, std::string>> Panels()
{
    std::vector<std::pair<std::string, std::string>> v;
    for (const char *n : {"Popup_YN", "Popup_YNsm", "Popup_OK", "Popup_OKsm", "Popup_OYN", "Popup_MYN", "Popup_LOK",
                          "Popup_LYN", "Popup_LSP", "Popup_LS", "Tooltip"})
        v.push_back({n, std::string(n) + " = { wh = {200, 100}, resultmap = {\"SELECT\", \"1\", \"BACK\", \"0\"} }"});
    return v;
}

class StateRenderTest : public ::testing::Test {
protected:
    FrontEndFixture *fixture = nullptr;
    TextureRecord *picture = nullptr;
    // Screens get a pointer to this record from ShowScreen, so it has to outlive them; TearDown
    // shuts the front end down while it still exists.
    FeSpriteRecord backdrop{};

    void SetUp() override
    {
        TestEngine_Start();
        TestRecord_Start();
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        ASSERT_EQ(Font_Init(nullptr), 0);
        // The scripts must be in place before FrontEnd_Init, and TearDown deletes them only after
        // FrontEnd_Shutdown.
        fixture = new FrontEndFixture(Screens(), Panels(), "MENUCOLOUR_FRIENDLY = {1, 0, 0, 1}");
        FrontEnd_Init();
        ASSERT_EQ(FrontEnd_IsRunning(), 1);
        // Reaches only screens that exist now, so this has to follow FrontEnd_Init; a screen made
        // later would be missing from g_order.
        for (int i = 0; i < Screen_GetCount(); i++) Screen_GetByIndex(i)->preDraw = NoteScreen;
        StateRenderHooks hooks{BeginScene, EndScene, RenderMatch};
        StateRender_SetHooks(&hooks);
        StateRender_Init();
        g_scenes = g_presents = g_matches = 0;
        g_order.clear();
        g_tweak.slowMotion = 0.0f;
        GameSettings_SetLanguage(0);
        TestScreen_SetMenuMode(0);
        // Kind 8 is the one for which the post-match step pushes no score screen.
        Competition_SetKind(8);
        const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        std::vector<uint8_t> dds = DdsWriter_Write(21, 2, 2, white, 1, 1);
        picture = Texture_Load(dds.data(), (uint32_t)dds.size(), "backdrop", 0, 0, 0);
        ASSERT_NE(picture, nullptr);
    }
    void TearDown() override
    {
        StateRender_DeInit();
        StateRender_SetHooks(nullptr);
        g_tweak.slowMotion = 0.0f;
        FrontEnd_Shutdown();
        delete fixture;
        TestRecord_Stop();
        TestEngine_Stop();
    }

    // A front-end font "Swiss_20" in "frontend\\fonts.big" whose every
    // character of the loading texts is a solid block of 4 x 8 texels, drawn
    // at twice that size.
    void MakeLoadingFont()
    {
        std::vector<uint32_t> px(16 * 8, 0xFFFFFFFFu);
        std::vector<uint8_t> dds = DdsWriter_Write(21, 16, 8, px.data(), 1, 1);
        PcfDesc d;
        d.space = 4;
        d.letterSpacing = 2;
        // The string repeats letters, and the loop adds a glyph only the first time a character
        // turns up. A new loading text needs its letters added here; the space has no glyph and
        // takes its width from d.space.
        for (const char *c = "LoadingChrmtCusIvIngdL.aeroncuy"; *c; c++) {
            bool seen = false;
            for (const PcfGlyph &g : d.glyphs) seen = seen || g.character == (uint8_t)*c;
            // Every glyph uses the same 4 x 8 block at the texture's corner, so characters differ
            // in code but not in shape or width.
            if (!seen) d.glyphs.push_back({(uint8_t)*c, 0, 0, 4, 8, {}});
        }
        std::vector<uint8_t> pcf = PcfBuild(d);
        std::vector<BigWriterEntry> entries = {{"Swiss_20.dds", std::string(dds.begin(), dds.end())},
                                               {"Swiss_20.pcf", std::string(pcf.begin(), pcf.end())}};
        std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(fixture->dir.File("frontend/fonts.big"), image.data(), image.size()));
        // Drops the fonts loaded so far, so that the lookup below finds the one from the archive
        // just written.
        FeFont_FreeAll();
        ASSERT_EQ(FeFont_LoadAll(), 0);
        ASSERT_NE(LoadingFont(), nullptr);
        // At twice its size a glyph covers 8 x 16 layout units, which is 4 x 8 pixels on this
        // device, so one texel falls on one pixel.
        Font_SetStyle(LoadingFont(), 0, 1, 2, 2);
    }
    // Looked up anew on each call, because FeFont_FreeAll and FeFont_LoadAll replace the records;
    // null when the font is not loaded.
    static FontRecord *LoadingFont() { return FeFont_Find("Swiss_20") ? FeFont_Find("Swiss_20")->font : nullptr; }

    // Makes the named screen current with its background picture ready
    // (or named but still loading).
    Screen *ShowScreen(const char *name, bool backgroundLoaded)
    {
        Screen *screen = ScreenStack_Push(name);
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        // All shown screens share the one sprite record, so this also changes the background of
        // screens shown earlier in the test.
        backdrop.texture = backgroundLoaded ? picture : nullptr;
        screen->backgroundName = "backdrop";
        screen->backgroundSprite = &backdrop;
        return screen;
    }

    // A red frame, then one loading frame drawn over it.
    void DrawLoadingFrameOverRed()
    {
        // Calls the graphics functions directly and not the hooks, so the red frame is not counted
        // in g_presents. Red left in the picture means the loading frame did not clear there.
        Graphics_BeginScene();
        Viewport_Select(nullptr);
        Viewport_ClearAll(0xFFFF0000u);
        Graphics_EndScene();
        g_order.clear();
        StateRender_DrawLoadingFrame();
    }

    struct Ink {
        int count = 0;
        // Starts as an empty box with the ends crossed. Without ink the width x1 + 1 - x0 is
        // hugely negative, so a width check fails instead of passing by chance.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    static Ink InkBox()
    {
        Ink ink;
        std::vector<uint32_t> frame = GlFixture_ReadBackBuffer();
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++) {
                // Compares the colour without the top byte and only exactly, so a blended pixel is
                // not ink.
                if ((frame[y * kWidth + x] & 0xFFFFFFu) != kInk) continue;
                ink.count++;
                ink.x0 = std::min(ink.x0, (int)x), ink.x1 = std::max(ink.x1, (int)x);
                ink.y0 = std::min(ink.y0, (int)y), ink.y1 = std::max(ink.y1, (int)y);
            }
        return ink;
    }
};

int State()
{
    // Remains -1 if StateRender_GetState writes nothing, which matches no state expected here.
    int state = -1;
    StateRender_GetState(&state);
    return state;
}

TEST_F(StateRenderTest, RequestsBeforeInitAndAfterDeInitChangeNothing)
{
    StateRender_DeInit();
    // 77 is no state, so finding it unchanged shows that the refused request did not write the old
    // state either.
    int out = 77;
    StateRender_SetState(1, &out);
    EXPECT_EQ(out, 77);
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(g_presents, 0);
    StateRender_Init();
    // The out value is the state being left, 5, while the state read back is the new one, 13.
    StateRender_SetState(13, &out);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(State(), 13);
}

// The front end, the match loop and the developer tools ask through the
// common hooks, which the start installs and the stop leaves in place.
TEST_F(StateRenderTest, LowerFloorsReachTheStateThroughTheHooksFromTheStartOn)
{
    // Cuts the link, so the common calls reach nothing: the out value stays 77 and the state stays
    // 5.
    RenderState_SetHooks(nullptr);
    int out = 77;
    RenderState_Set(13, &out);
    RenderState_Get(&out);
    EXPECT_EQ(out, 77);
    EXPECT_EQ(State(), 5);

    StateRender_DeInit();
    StateRender_Init();
    RenderState_Set(13, &out);
    EXPECT_EQ(out, 5);
    RenderState_Get(&out);
    EXPECT_EQ(out, 13);

    // The hooks stay installed after the stop. A request through them is ignored and leaves 77,
    // but a query still answers with the last state, 13.
    StateRender_DeInit();
    out = 77;
    RenderState_Set(5, &out);
    EXPECT_EQ(out, 77);
    RenderState_Get(&out);
    EXPECT_EQ(out, 13);
    // Started again so that the DeInit in TearDown meets a running module.
    StateRender_Init();
}

TEST_F(StateRenderTest, RequestingTheCurrentStateRunsNoEntryStep)
{
    int out = -1;
    StateRender_SetState(5, &out);
    EXPECT_EQ(out, 5);
    // Request 1 settles in state 4, which makes 4 the current state for the request below.
    StateRender_SetState(1, nullptr);
    ASSERT_EQ(State(), 4);
    const int presents = g_presents;
    StateRender_SetState(4, &out);
    EXPECT_EQ(out, 4);
    EXPECT_EQ(g_presents, presents); // nothing drawn
}

TEST_F(StateRenderTest, LoadingFromTheMenusPresentsTheLoadingFrameThenTwoFrontEndFrames)
{
    int out = -1;
    // Three numbers are in play: the request is 1, the state reported as left is 5, and the state
    // reached is 4.
    StateRender_SetState(1, &out);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(State(), 4);
    // The start screen is current: the loading frame and two front-end frames.
    EXPECT_EQ(g_presents, 3);
    EXPECT_EQ(g_order, (std::vector<std::string>{"StartScrn", "present", "StartScrn", "present", "StartScrn", "present"}));
    // The current screen was opened and stepped to the end of its transition.
    EXPECT_EQ(ScreenStack_GetCurrentScreen()->state, PANELITEM_OPEN);
    // The main menu's gadgets stay hidden while loading.
    EXPECT_EQ(TestScreen_GetMenuMode(), 1);
    // Per frame nothing is drawn in state 4.
    StateRender_Update();
    EXPECT_EQ(g_presents, 3);
}

TEST_F(StateRenderTest, LoadingWithoutACurrentScreenDrawsOnlyTheLoadingFrame)
{
    // TearDown calls FrontEnd_Shutdown again, so it has to bear a second call.
    FrontEnd_Shutdown();
    ASSERT_EQ(ScreenStack_GetCurrentScreen(), nullptr);
    for (int request : {0, 2}) {
        // Cleared before the return to state 5, so the single present expected below also shows
        // that leaving state 4 presents nothing.
        g_presents = 0;
        StateRender_SetState(5, nullptr);
        StateRender_SetState(request, nullptr);
        EXPECT_EQ(State(), 4) << request;
        EXPECT_EQ(g_presents, 1) << request;
    }
}

TEST_F(StateRenderTest, LeavingLoadingClearsTheVerticalBlankCallback)
{
    StateRender_SetState(1, nullptr);
    // Set while in state 4, because it is leaving that state that has to clear it.
    Graphics_SetVBlankCallback([] {});
    ASSERT_NE(Graphics_GetVBlankCallback(), nullptr);
    StateRender_SetState(10, nullptr);
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(Graphics_GetVBlankCallback(), nullptr);
}

TEST_F(StateRenderTest, PostMatchStepPushesTheScoreScreenOutsideFriendliesAndReopensTheCutscenes)
{
    struct Case {
        int kind;
        bool pushed;
    };
    // The archive is reopened from the data folder.
    ASSERT_NE(File_GetDataFolder(), nullptr);
    ASSERT_TRUE(TestCutscene_WriteArchive(File_GetDataFolder()));
    for (const Case &c : {Case{8, false}, Case{0, true}, Case{1, true}, Case{7, true}}) {
        StateRender_SetState(5, nullptr);
        // A case before may have left MatchScore current, which would make the next case look
        // pushed without a push.
        ScreenStack_GoBackOrPush("StartScrn");
        Competition_SetKind(c.kind);
        // A cutscene has to be playing, or the check that the step ended it would prove nothing.
        ASSERT_TRUE(TestCutscene_Play(1));
        ASSERT_EQ(Cutscene_IsPlaying(), 1);
        StateRender_SetState(3, nullptr);
        EXPECT_EQ(State(), 4) << c.kind;
        EXPECT_EQ(ScreenStack_IsCurrentScreenNamed("MatchScore") ? 1 : 0, c.pushed ? 1 : 0) << c.kind;
        // Freed (the playing cutscene ends) and allocated again.
        EXPECT_EQ(Cutscene_IsPlaying(), 0) << c.kind;
        EXPECT_EQ(Cutscene_IsArchiveLoaded(), 1) << c.kind;
    }
}

TEST_F(StateRenderTest, ReturnToTheMenusShowsTheMainMenuAgain)
{
    struct Case {
        int request, modeBefore, modeAfter;
    };
    // Only request 8 touches the menu mode, and only to turn 1 into 0: a mode of 2 stays, and
    // requests 9 to 11 leave even 1 alone.
    for (const Case &c : {Case{8, 1, 0}, Case{8, 0, 0}, Case{8, 2, 2}, Case{9, 1, 1}, Case{10, 1, 1}, Case{11, 1, 1}}) {
        // The requests end in state 5, so each case starts elsewhere; otherwise the state would
        // not change and no entry step would run. The menu mode is set after this step so that it
        // cannot disturb it.
        StateRender_SetState(7, nullptr);
        TestScreen_SetMenuMode(c.modeBefore);
        StateRender_SetState(c.request, nullptr);
        EXPECT_EQ(State(), 5) << c.request;
        EXPECT_EQ(TestScreen_GetMenuMode(), c.modeAfter) << c.request << " " << c.modeBefore;
    }
}

TEST_F(StateRenderTest, EachStateDrawsItsOwnFrame)
{
    struct Case {
        int state;
        float slowMotion;
        int presents, matches;
    };
    // States 5 and 6 present one frame plus the whole part of slowMotion, each with one match
    // drawing: 3.7 gives 3 + 1 = 4. The other states draw nothing per frame.
    const Case cases[] = {
        {5, 0.0f, 1, 1}, {5, 3.0f, 4, 4}, {5, 3.7f, 4, 4}, {6, 1.0f, 2, 2},
        {7, 0.0f, 0, 0}, {13, 0.0f, 0, 0}, {4, 0.0f, 0, 0},
    };
    for (const Case &c : cases) {
        StateRender_SetState(5, nullptr);
        // State 4 is reached through request 1.
        StateRender_SetState(c.state == 4 ? 1 : c.state, nullptr);
        ASSERT_EQ(State(), c.state);
        // Set after the state changes, and the counters cleared after it, so that only the one
        // Update below is measured.
        g_tweak.slowMotion = c.slowMotion;
        g_presents = g_matches = 0;
        g_order.clear();
        StateRender_Update();
        EXPECT_EQ(g_presents, c.presents) << c.state << " " << c.slowMotion;
        EXPECT_EQ(g_matches, c.matches) << c.state << " " << c.slowMotion;
        EXPECT_EQ(StateRender_IsPadLost(), c.state == 6 ? 1 : 0);
        // States that present nothing leave g_order empty, and it must not be indexed then.
        if (c.presents) {
            EXPECT_EQ(g_order[0], "StartScrn") << "the menus over the match";
        }
    }
}

TEST_F(StateRenderTest, LoadingFrameDrawsBlackThenTheFrontEndThenTheLoadingText)
{
    FrontEnd_Shutdown(); // no current screen: the text is drawn
    MakeLoadingFont();
    DrawLoadingFrameOverRed();
    EXPECT_EQ(g_presents, 1);
    Ink ink = InkBox();
    // Stops here when no text was drawn, since the box has no meaning without ink.
    ASSERT_GT(ink.count, 0);
    // Centred on x = 320, its top at y = 435 (layout units, two a pixel).
    const float width = Font_GetStringWidth(LoadingFont(), "Loading...", nullptr);
    // x1 is the last inked column, so the right edge is x1 + 1; the centre is 320 / 2 = 160
    // pixels.
    EXPECT_NEAR((ink.x0 + ink.x1 + 1) / 2.0, 160.0, 1.5);
    EXPECT_NEAR(ink.x1 + 1 - ink.x0, width / 2.0f, 2.0);
    EXPECT_NEAR(ink.y0, 435 / 2.0, 1.0);
    // Black, not the red of the frame before, away from the text.
    EXPECT_EQ(GlFixture_Pixel(10, 10), 0x000000u);
    EXPECT_EQ(GlFixture_Pixel(300, 240), 0x000000u);
}

TEST_F(StateRenderTest, LoadingTextFollowsTheLanguage)
{
    FrontEnd_Shutdown();
    MakeLoadingFont();
    struct Case {
        int language;
        const char *text;
    };
    // The texts have 10, 13, 23, 11 and 8 characters, and the glyphs are equally wide, so the
    // width alone tells them apart. Languages outside 0 to 4, here 5 and -1, fall back to the
    // first text.
    const Case cases[] = {{0, "Loading..."},  {1, "Chargement..."}, {2, "Caricamento In Corso..."},
                          {3, "Cargando..."}, {4, "Laden..."},      {5, "Loading..."}, {-1, "Loading..."}};
    for (const Case &c : cases) {
        GameSettings_SetLanguage(c.language);
        DrawLoadingFrameOverRed();
        Ink ink = InkBox();
        const float width = Font_GetStringWidth(LoadingFont(), c.text, nullptr);
        EXPECT_NEAR(ink.x1 + 1 - ink.x0, width / 2.0f, 2.0) << c.language;
    }
}

TEST_F(StateRenderTest, LoadingTextIsLeftOutForThePreMatchScreenAWaitingBackgroundOrNoFont)
{
    MakeLoadingFont();
    struct Case {
        const char *screen;
        bool backgroundLoaded;
        bool font;
        bool text;
    };
    // The text appears only when all hold: a screen other than PreMatchV, a named background whose
    // texture is ready, and a loaded font. Each later row breaks one of these.
    const Case cases[] = {
        {"Other", true, true, true},       {"PreMatchV", true, true, false}, {"Other", false, true, false},
        {"StartScrn", false, true, false}, {"Other", true, false, false},
    };
    for (const Case &c : cases) {
        // The fonts are not loaded again, so a row without a font has to come last.
        if (!c.font) FeFont_FreeAll();
        Screen *screen = ShowScreen(c.screen, c.backgroundLoaded);
        ASSERT_NE(screen, nullptr);
        // ShowScreen names a background for every screen, so this case takes the name away again.
        if (std::strcmp(c.screen, "StartScrn") == 0) screen->backgroundName = nullptr; // no background at all
        DrawLoadingFrameOverRed();
        // The front end is drawn and presented in every case.
        EXPECT_EQ(g_order.back(), "present") << c.screen;
        EXPECT_NE(std::find(g_order.begin(), g_order.end(), c.screen), g_order.end()) << c.screen;
        EXPECT_EQ(InkBox().count > 0, c.text) << c.screen << " " << c.backgroundLoaded << " " << c.font;
    }
}

} // namespace
