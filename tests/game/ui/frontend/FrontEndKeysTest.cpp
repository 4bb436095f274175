#include "Core/input/Keyboard.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/menu/MenuInput.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/support/FrontEndFixture.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(MenuInput_GetCursor(), 4); // editing shows the keyboard cursor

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
        EXPECT_EQ(MenuInput_GetCursor(), 4);
        FrontEnd_Shutdown();
    }
    TestEngine_Stop();
    InputDevice_SelectBackend(INPUT_BACKEND_SDL);
}
