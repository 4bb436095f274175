/*
 * Checks the start screen in three parts: the splash pictures, the pulse that fades the prompt,
 * and the screen with its handlers. The picture and pulse tests call the functions directly, while
 * the fixture builds a screen with a logo panel and three texts. Pictures and pulse are kept
 * outside any screen, so these tests bring them to a known state first. On the screen, Bind sets
 * the handlers, OnEnter hides the texts, and repeated updates count the frames after which the
 * logo and then the prompt appear.
 */
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/screens/StartScrn.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

// Languages 0 to 4 have a picture of their own. The cases 5, -1 and 99 lie just past the end,
// below zero and far out, and fall back to the English one.
TEST(StartScrnSplash, PictureByLanguageEnglishForAnythingElse)
{
    const struct {
        int language;
        const char *name;
    } cases[] = {{0, "DemLegE"}, {1, "DemLegF"}, {2, "DemLegI"}, {3, "DemLegS"},
                 {4, "DemLegG"}, {5, "DemLegE"}, {-1, "DemLegE"}, {99, "DemLegE"}};
    for (const auto &c : cases) EXPECT_STREQ(StartScrn_GetSplashName(c.language), c.name) << c.language;
}

// Without picture files the records still exist (the loads answer 0); they
// cover the layout space at depth 1 and are freed together.
TEST(StartScrnSplash, RecordsWithoutFilesAndFreedTogether)
{
    TestEngine_Start();
    // Nothing is loaded yet, which the draw call that follows must bear.
    EXPECT_EQ(StartScrn_HasSplashPicture(), 0);
    StartScrn_DrawSplashPicture(1); // nothing to draw: nothing happens
    EXPECT_EQ(StartScrn_LoadSplashPicture(1), 0);
    ASSERT_EQ(StartScrn_HasSplashPicture(), 1);
    FeSpriteRecord *language = StartScrn_GetLanguagePicture();
    // The name is the English one although 1 was passed to the load, and language 1 would give
    // "DemLegF": the argument is not the language.
    EXPECT_STREQ(language->textureName, "DemLegE");
    EXPECT_STREQ(StartScrn_GetLogoPicture()->textureName, "TurfoMan");
    EXPECT_EQ(language->loadOnDemand, 1);
    EXPECT_EQ(language->draw.xRight - language->draw.xLeft, 640.0f);
    EXPECT_EQ(language->draw.yBottom - language->draw.yTop, 512.0f);
    EXPECT_EQ(language->draw.z, 1.0f);
    StartScrn_DrawSplashPicture(0);
    StartScrn_FreeSplashPictures();
    EXPECT_EQ(StartScrn_HasSplashPicture(), 0);
    // After the free the getter gives null, so a pointer fetched earlier must not be used any
    // more.
    EXPECT_EQ(StartScrn_GetLogoPicture(), nullptr);
    // Loaded again, then left to the engine's shutdown.
    StartScrn_LoadSplashPicture(0);
    EXPECT_EQ(StartScrn_HasSplashPicture(), 1);
    // No free call comes before this: the shutdown itself must drop the records.
    TestEngine_Stop();
    EXPECT_EQ(StartScrn_HasSplashPicture(), 0);
}

// The pulse keeps its value from one call to the next, so the test first drives it to a known
// point, 24 and rising, and then counts steps of 12 from there.
TEST(StartScrnPulse, StepsOnlyInTheUpperHalfOfEachPeriodAndTurnsAtTheEnds)
{
    // From wherever it is, run it down to the bottom turn first.
    for (int i = 0; i < 60; i++) StartScrn_StepPulse(49);
    // Stops at the bottom turn; the limit of 60 keeps a pulse that never gets there from looping
    // for ever.
    for (int i = 0; i < 60 && !(StartScrn_GetPulse() == 24 && StartScrn_GetPulseDirection() == 1); i++)
        StartScrn_StepPulse(49);
    ASSERT_EQ(StartScrn_GetPulse(), 24);
    ASSERT_EQ(StartScrn_GetPulseDirection(), 1);
    // A period is 50 ms and a step needs a remainder above 25. So 25 and 50 (remainder 0) change
    // nothing, while 26, 49 and 76 (remainder 26) add 12 each: 24, 36, 48, 60.
    const struct {
        uint32_t ms;
        int pulse;
    } steps[] = {{0, 24}, {25, 24}, {26, 36}, {49, 48}, {50, 48}, {76, 60}};
    for (const auto &s : steps) {
        StartScrn_StepPulse(s.ms);
        EXPECT_EQ(StartScrn_GetPulse(), s.pulse) << s.ms;
    }
    for (int i = 0; i < 16; i++) StartScrn_StepPulse(30); // 60 + 16 x 12 = 252: past the top
    EXPECT_EQ(StartScrn_GetPulse(), 252);
    StartScrn_StepPulse(30);
    // The turn is not a plain step of 12, which would give 240. The value lands on 231 with the
    // direction at 0, and from there it falls by 12 to 219.
    EXPECT_EQ(StartScrn_GetPulse(), 231);
    EXPECT_EQ(StartScrn_GetPulseDirection(), 0);
    StartScrn_StepPulse(30);
    EXPECT_EQ(StartScrn_GetPulse(), 219);
}

class StartScrnTest : public ::testing::Test {
protected:
    ScreenSet screens;
    Screen *start = nullptr;
    Panel *logo = nullptr;
    TextBox *parts[3] = {};
    void SetUp() override
    {
        TestEngine_Start();
        // A global that StartScrn_Bind looks at, so it is cleared before and after each test.
        QuickLaunchSwitch = 0;
        screens.Make({"StartScrn", "TestScreen"});
        logo = screens.AddPanel("StartScrn", "StartLogo");
        const char *names[3] = {"PartOne", "PartTwo", "PartThree"};
        for (int i = 0; i < 3; i++) parts[i] = screens.Add<TextBox>(logo, names[i]);
        start = Screen_FindByName("StartScrn");
    }
    void TearDown() override
    {
        QuickLaunchSwitch = 0;
        screens.Free();
        TestEngine_Stop();
    }
};

TEST_F(StartScrnTest, TheQuickLaunchSwitchLeavesTheScreenWithoutHandlers)
{
    QuickLaunchSwitch = 1;
    // With the switch set, Bind leaves the handlers null. Binding the same screen again with the
    // switch cleared puts them in.
    StartScrn_Bind(start);
    EXPECT_EQ(start->enterHandler, nullptr);
    EXPECT_EQ(start->inputFilter, nullptr);
    EXPECT_EQ(start->tickHandler, nullptr);
    QuickLaunchSwitch = 0;
    StartScrn_Bind(start);
    EXPECT_NE(start->inputFilter, nullptr);
    EXPECT_NE(start->tickHandler, nullptr);
}

// Every code is swallowed; only select goes on (no save anywhere: straight
// to the main menu), and it does so before the prompt shows.
TEST_F(StartScrnTest, OnlySelectActsAndAtOnce)
{
    StartScrn_Bind(start);
    StartScrn_OnEnter(start);
    // Walks the codes from SCREENINPUT_LEFT to SCREENINPUT_DELETE and leaves out select, which
    // would change the screen and spoil the checks after it.
    for (int code = SCREENINPUT_LEFT; code <= SCREENINPUT_DELETE; code++) {
        if (code == SCREENINPUT_SELECT) continue;
        EXPECT_EQ(StartScrn_FilterInput(start, 0, code), 0) << code;
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn")) << code;
    }
    // Select is answered with 0 like the others; what differs is the screen that is current
    // afterwards.
    EXPECT_EQ(StartScrn_FilterInput(start, 0, SCREENINPUT_SELECT), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
}

TEST_F(StartScrnTest, PromptAndLogoAppearAfterTheirFrames)
{
    StartScrn_Bind(start);
    StartScrn_OnEnter(start);
    EXPECT_TRUE(parts[0]->IsHidden());
    EXPECT_TRUE(parts[2]->IsHidden());
    EXPECT_EQ(logo->skipNextOpen, 1);
    // Exactly STARTSCRN_LOGO_FRAMES updates are not enough: the logo opens on the one after. The
    // prompt follows the same rule with its own limit.
    for (int f = 1; f <= STARTSCRN_LOGO_FRAMES; f++) StartScrn_OnUpdate(start);
    EXPECT_EQ(StartScrn_GetLogoShown(), 0);
    StartScrn_OnUpdate(start);
    EXPECT_EQ(StartScrn_GetLogoShown(), 1);
    EXPECT_EQ(logo->state, PANELITEM_TIMED_OPENING);
    while (StartScrn_GetFrameCount() < STARTSCRN_TEXT_FRAMES) StartScrn_OnUpdate(start);
    EXPECT_TRUE(parts[0]->IsHidden());
    StartScrn_OnUpdate(start);
    for (TextBox *t : parts) {
        EXPECT_FALSE(t->IsHidden());
        // The colour is white, with the opacity in the top byte at half the pulse: a pulse of 60
        // gives 30.
        EXPECT_EQ(t->textColour & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ((int)(t->textColour >> 24), StartScrn_GetPulse() / 2);
    }
    // An open popup hides the texts and stops the frame count.
    start->popupCount = 1;
    const int frames = StartScrn_GetFrameCount();
    StartScrn_OnUpdate(start);
    start->popupCount = 0;
    EXPECT_EQ(StartScrn_GetFrameCount(), frames);
    for (TextBox *t : parts) EXPECT_TRUE(t->IsHidden());
}
} // namespace
