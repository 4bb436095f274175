#include "Core/graphics/Blitter2D.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/menu/MenuInput.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/support/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Escape, found as the navigation key, ends a text edit and shows the
// keyboard cursor; other navigation keys leave the edit alone.
TEST(FrontEndKeys, EscapeClearsTheEditFlagAndShowsTheKeyboardCursor)
{
    TestEngine_Start();
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    Keyboard_Init(nullptr);
    {
        FrontEndFixture fixture;
        FrontEnd_Init();
        MenuInput_SetCursor(0);
        FrontEnd_SetTextEditing(1);
        FrontEnd_ReadInput();
        EXPECT_EQ(MenuInput_GetCursorImage(), 4); // editing shows the keyboard cursor

        InputScripted_SetKey(0xCB, 1); // Left
        Keyboard_Update();
        EXPECT_TRUE(FrontEnd_IsNavigationKeyActive());
        EXPECT_EQ(FrontEnd_IsTextEditing(), 1);
        InputScripted_SetKey(0xCB, 0);
        InputScripted_SetKey(0x01, 1); // Escape
        Keyboard_Update();
        FrontEnd_ReadInput();
        EXPECT_EQ(FrontEnd_IsTextEditing(), 0);
        EXPECT_EQ(FrontEnd_IsKeyboardNavigation(), 1);
        EXPECT_EQ(MenuInput_GetCursorImage(), 4);
        FrontEnd_Shutdown();
    }
    TestEngine_Stop();
    InputDevice_SelectBackend(INPUT_BACKEND_SDL);
}

namespace {
std::vector<std::pair<int, int>> g_inputs;
int RecordInput(Screen *, int port, int code)
{
    g_inputs.push_back({port, code});
    return 1; // default handling as well
}
} // namespace

// Clicks reach the screen as port 1: the left button as mouse select (6),
// the right one as back (5), which pops the screen.
TEST(FrontEndKeys, ClicksArriveAsPort1Codes)
{
    TestEngine_Start();
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    Mouse_Init(nullptr);
    {
        FrontEndFixture fixture;
        FrontEnd_Init();
        Screen *second = ScreenStack_Push("Second");
        ASSERT_NE(second, nullptr);
        second->inputFilter = RecordInput;
        // Moving the mouse leaves keyboard navigation; the front end's
        // read is the only mouse read of the frame.
        FrontEnd_ReadInput();
        InputScripted_SetCursor(100, 120);
        FrontEnd_ReadInput();
        EXPECT_EQ(FrontEnd_IsKeyboardNavigation(), 0);
        EXPECT_EQ(MenuInput_GetCursorImage(), 0);
        g_inputs.clear();
        InputScripted_SetMouseButton(0, 1);
        FrontEnd_ReadInput();
        EXPECT_EQ(MenuInput_WasLeftClicked(), 1);
        InputScripted_SetMouseButton(0, 0);
        InputScripted_SetMouseButton(1, 1);
        FrontEnd_ReadInput();
        EXPECT_EQ(MenuInput_WasRightClicked(), 1);
        EXPECT_EQ(g_inputs, (std::vector<std::pair<int, int>>{{1, 6}, {1, 5}}));
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn"));
        second->inputFilter = nullptr;
        FrontEnd_Shutdown();
    }
    TestEngine_Stop();
    InputDevice_SelectBackend(INPUT_BACKEND_SDL);
}

// The front end hands the pointer's screen position to the hit test, which
// scales it into the 640 x 512 layout: at scale 2 a button at layout
// (100, 100) lies under pixel (240, 220), not under (120, 110).
TEST(FrontEndKeys, ThePointerIsScaledIntoTheLayoutSpace)
{
    TestEngine_Start();
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    Mouse_Init(nullptr);
    Panel panel;
    panel.Clear();
    panel.SetName("Pointer");
    SelectableButton button;
    button.SetName("button");
    button.x = 100, button.y = 100, button.width = 50, button.height = 20;
    panel.AddGadget(&button);
    {
        FrontEndFixture fixture;
        FrontEnd_Init();
        Screen *second = ScreenStack_Push("Second");
        ASSERT_NE(second, nullptr);
        for (int i = 0; i < 60; i++) Screen_UpdateAll(FRONTEND_STEP); // let the transition end
        ASSERT_EQ(second->AddPanel(&panel), 0);
        Blitter2D_SetScale(2.0f, 2.0f);
        ASSERT_EQ(Blitter2D_GetXScale(), 2.0f);
        FrontEnd_ReadInput();
        // The menu pointer reads 5 pixels left of the device's x.
        InputScripted_SetCursor(120 + 5, 110);
        FrontEnd_ReadInput();
        EXPECT_EQ(FrontEnd_IsKeyboardNavigation(), 0);
        EXPECT_EQ(MenuInput_GetCursorImage(), 0);
        InputScripted_SetCursor(240 + 5, 220);
        FrontEnd_ReadInput();
        EXPECT_EQ(MenuInput_GetCursorImage(), 1);
        EXPECT_EQ(second->GetPortPanelRecord(0), &panel);
        second->selectPressed = 0;
        InputScripted_SetMouseButton(0, 1);
        FrontEnd_ReadInput();
        EXPECT_EQ(second->selectPressed, 1);
        InputScripted_SetMouseButton(0, 0);
        Blitter2D_SetScale(1.0f, 1.0f);
        FrontEnd_Shutdown();
    }
    TestEngine_Stop();
    InputDevice_SelectBackend(INPUT_BACKEND_SDL);
}
