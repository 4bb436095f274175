// The flow's modal popups on the front end's own popup layouts: the loop
// runs until the popup is answered (the player here is the frame step the
// loop calls), a plain popup answers by itself, a yes/no popup opens on
// "No", and a popup asked for while one waits answers at once.
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "tests/support/FrontEndFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_inputs; // screen input codes, one per frame
int g_frames;
int g_nested = -1;

void PlayerFrame()
{
    g_frames++;
    Screen *s = ScreenStack_GetCurrentScreen();
    if (!g_inputs.empty() && s && s->popupCount > 0) {
        const int code = g_inputs.front();
        g_inputs.erase(g_inputs.begin());
        // A question asked while this one waits never opens.
        if (g_nested == -2) g_nested = SaveFlow_ShowPopup(SAVEFLOW_POPUP_YES_NO, "inner", nullptr, nullptr, 0);
        s->Input(0, code);
    }
    Screen_UpdateAll(FRONTEND_STEP);
}

class SaveFlowPopupTest : public ::testing::Test {
protected:
    FrontEndFixture *fixture = nullptr;
    Screen *start = nullptr;
    void SetUp() override
    {
        TestEngine_Start();
        TestRecord_Start();
        // The shipped popup layouts, with their buttons.
        std::vector<std::pair<std::string, std::string>> panels;
        for (const char *n : {"Popup_YN", "Popup_YNsm", "Popup_OK", "Popup_OKsm", "Popup_OYN", "Popup_MYN", "Popup_LOK",
                              "Popup_LYN", "Popup_LSP", "Popup_LS", "Tooltip"})
            panels.push_back({n, TestReadFile(TestPaths_SourceFile(std::string("data/frontend/panels/") + n + ".lua"))});
        fixture = new FrontEndFixture({{"StartScrn", FrontEndFixture::ScreenScript("StartScrn")},
                                       {"TestScreen", FrontEndFixture::ScreenScript("TestScreen")}},
                                      panels, "MENUCOLOUR_FRIENDLY = {1, 0, 0, 1}");
        FrontEnd_Init();
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
        start = ScreenStack_GetCurrentScreen();
        SaveFlowHooks hooks{};
        hooks.frameStep = PlayerFrame;
        SaveFlow_SetHooks(&hooks);
        SaveFlow_InitPopup();
        g_inputs.clear();
        g_frames = 0;
        g_nested = -1;
    }
    void TearDown() override
    {
        SaveFlow_SetHooks(nullptr);
        FrontEnd_Shutdown();
        delete fixture;
        TestRecord_Stop();
        TestEngine_Stop();
    }
};

TEST_F(SaveFlowPopupTest, APlainPopupAnswersOneAfterAHundredPasses)
{
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_PLAIN, "Loaded", nullptr, nullptr, 0), 1);
    EXPECT_EQ(g_frames, SAVEFLOW_PLAIN_PASSES - 1);
    EXPECT_STREQ(SaveFlow_GetPopupLine(0), "Loaded");
    EXPECT_EQ(SaveFlow_GetPopupState(), SAVEFLOW_POPUPSTATE_CLOSED);
}

TEST_F(SaveFlowPopupTest, YesNoOpensOnNoAndAnswersByTheButtonChosen)
{
    ScreenPopupClosedHandler own = start->popupClosedHandler;
    g_inputs = {SCREENINPUT_SELECT};
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_YES_NO, "Overwrite?", nullptr, nullptr, 0), SAVEFLOW_ANSWER_NO);
    EXPECT_EQ(start->popupClosedHandler, own) << "the screen's own handler is back";
    g_inputs = {SCREENINPUT_LEFT, SCREENINPUT_SELECT};
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_YES_NO, "Overwrite?", nullptr, nullptr, 0), SAVEFLOW_ANSWER_YES);
    // Asked while the first waits: the inner question answers "No" at once.
    g_nested = -2;
    g_inputs = {SCREENINPUT_LEFT, SCREENINPUT_SELECT};
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_YES_NO, "Outer?", nullptr, nullptr, 0), SAVEFLOW_ANSWER_YES);
    EXPECT_EQ(g_nested, SAVEFLOW_ANSWER_NO);
}

TEST_F(SaveFlowPopupTest, AProgressPopupStaysOpenUntilClosedAndStepsToItsTotal)
{
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_PROGRESS, "Saving", nullptr, nullptr, 4), 0);
    EXPECT_EQ(SaveFlow_GetPopupState(), SAVEFLOW_POPUPSTATE_OPEN);
    SaveFlow_StepProgress();
    EXPECT_EQ(SaveFlow_GetProgress(), 1);
    // No save storage here: the device counts as gone, the progress ends
    // where it is and the close reports the loss.
    EXPECT_EQ(SaveFlow_ClosePopup(), 1);
    EXPECT_EQ(SaveFlow_GetProgress(), 1);
    EXPECT_EQ(SaveFlow_GetPopupState(), SAVEFLOW_POPUPSTATE_CLOSED);
    EXPECT_EQ(SaveFlow_ClosePopup(), 0); // closed already
}

TEST(SaveFlowPopupAlone, WithoutAScreenAQuestionAnswersNo)
{
    SaveFlow_SetHooks(nullptr);
    SaveFlow_InitPopup();
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_YES_NO, "q", nullptr, nullptr, 0), SAVEFLOW_ANSWER_NO);
    EXPECT_EQ(SaveFlow_ShowPopup(SAVEFLOW_POPUP_OK, "m", nullptr, nullptr, 0), 1);
}
} // namespace
