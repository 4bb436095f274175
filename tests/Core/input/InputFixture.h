// Engine with the scripted input devices and a fake millisecond clock.
#pragma once
#include <gtest/gtest.h>

#include "Core/input/Controller.h"
#include "Core/input/ForceFeedback.h"
#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"
#include "platform/input/scripted/InputScripted.h"
#include "platform/os/OsClock.h"
#include "tests/support/TestEngine.h"

// After SetUp the engine runs on the scripted backend but no input module is initialised, so a
// test can add devices before it calls StartInput or a single Init.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        OsClock_SetFake(1, 100000, 1000); // counts are milliseconds
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        // Scripted devices are shared by all tests in the process, so pads and keys left by an
        // earlier test are cleared here.
        InputScripted_Reset();
    }
    void TearDown() override
    {
        // The engine stops while the scripted backend is still selected, so its modules close the
        // devices they opened.
        TestEngine_Stop();
        OsClock_SetFake(0);
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
    }
    // Keyboard, mouse, force feedback and controllers, in the engine's order.
    void StartInput()
    {
        Keyboard_Init(nullptr);
        Mouse_Init(nullptr);
        ForceFeedback_Init(nullptr);
        Controller_Init(nullptr);
    }
    // One frame: devices read, then the clock moves on by `ms`.
    void Frame(uint64_t ms = 20)
    {
        // The reads come before the clock moves, so input set before Frame is seen at the current
        // time.
        Keyboard_Update();
        Mouse_Update();
        Controller_Update();
        OsClock_AdvanceFake(ms);
    }
    static int32_t Value(ControllerRecord *c, int32_t e)
    {
        // A failed call is reported but does not end the test, and this unlikely value is then
        // returned.
        int32_t v = -99999;
        EXPECT_EQ(Controller_GetButtonValue(c, e, &v), CR_OK);
        return v;
    }
    static int32_t Flag(int (*fn)(ControllerRecord *, int32_t, int32_t *), ControllerRecord *c, int32_t e)
    {
        int32_t v = -1;
        EXPECT_EQ(fn(c, e, &v), CR_OK);
        return v;
    }
    static int32_t Pressed(ControllerRecord *c, int32_t e) { return Flag(Controller_IsButtonPressed, c, e); }
    static int32_t Released(ControllerRecord *c, int32_t e) { return Flag(Controller_IsButtonReleased, c, e); }
    static int32_t Held(ControllerRecord *c, int32_t e) { return Flag(Controller_IsButtonHeld, c, e); }
};
