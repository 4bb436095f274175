/*
 * Tests action maps, which tie numbered actions to the elements of one controller so that a value
 * can be read by action. A map is taken from a pool, attached to a controller and only then
 * filled, because mapping needs an owner. The tests set scripted keys, buttons, hats and axes, run
 * Frame() to have them read, and compare the action's value or its pressed, held and released
 * state. The fixture supplies a started engine with one pad and the keyboard.
 */
#include "tests/Core/input/InputFixture.h"

#include <cstring>
#include <vector>

namespace {

class ActionMapTest : public InputTest {
protected:
    int slot = -1;
    ControllerRecord *pad = nullptr;
    ControllerRecord *kb = nullptr;
    void SetUp() override
    {
        InputTest::SetUp();
        // 10 buttons, one hat (elements 10..15), sticks on 16..19.
        slot = InputScripted_AddSimplePad("Pad", 10, 1, 4, 0, 1);
        StartInput();
        // Records 0 to 2 are the keyboard, the mouse and the standard emulated pad, so the first
        // pad is record 3. It is added before StartInput() so that it is there when the
        // controllers are set up.
        pad = Controller_Get(3);
        kb = Controller_Get(0);
    }
    // Gives a map that is ready for mapping. It uses EXPECT, so a failure is reported but the test
    // runs on with whatever pointer it got.
    ControllerActionMap *Attached(ControllerRecord *c)
    {
        ControllerActionMap *m = nullptr;
        EXPECT_EQ(Controller_CreateActionMap(&m), CR_OK);
        EXPECT_EQ(Controller_AttachActionMap(c, m), CR_OK);
        return m;
    }
    int32_t ActionValue(ControllerRecord *c, int32_t action)
    {
        // Starts outside the -32767 to 32767 range of converted values, so a call that writes
        // nothing is noticed.
        int32_t v = -99999;
        EXPECT_EQ(Controller_GetActionValue(c, action, &v), CR_OK);
        return v;
    }
};

TEST_F(ActionMapTest, PoolHoldsEightMaps)
{
    ControllerActionMap *maps[8];
    for (auto &m : maps) ASSERT_EQ(Controller_CreateActionMap(&m), CR_OK);
    // A non-null start value shows that the failed call itself writes null.
    ControllerActionMap *ninth = reinterpret_cast<ControllerActionMap *>(1);
    EXPECT_EQ(Controller_CreateActionMap(&ninth), CR_CANT_CREATE_ACTION_MAP);
    EXPECT_EQ(ninth, nullptr);
    EXPECT_EQ(Controller_DestroyActionMap(maps[3]), CR_OK);
    EXPECT_EQ(Controller_CreateActionMap(&ninth), CR_OK);
    // The slot freed by maps[3] is handed out again, and must come back with no action mapped (-1)
    // and no owner.
    for (int a = 0; a < CONTROLLER_ACTIONS; a++) ASSERT_EQ(ninth->element[a], -1);
    EXPECT_EQ(ninth->owner, nullptr);
}

TEST_F(InputTest, NoMapsBeforeInit)
{
    // StartInput() has not run here, so there is no pool to take a map from.
    ControllerActionMap *m = nullptr;
    EXPECT_EQ(Controller_CreateActionMap(&m), CR_CANT_CREATE_ACTION_MAP);
}

TEST_F(ActionMapTest, AttachDetachAndDestroyRules)
{
    // Ownership is kept on both sides, m->owner and pad->actionMap. Each refused call below must
    // leave both as they were, and only a detach makes the map free to be destroyed.
    ControllerActionMap *m = Attached(pad);
    ControllerActionMap *got = nullptr;
    EXPECT_EQ(Controller_GetActionMap(pad, &got), CR_OK);
    EXPECT_EQ(got, m);
    EXPECT_EQ(Controller_DestroyActionMap(m), CR_ACTION_MAP_STILL_USED);
    EXPECT_EQ(m->owner, pad);
    EXPECT_EQ(pad->actionMap, m);

    // A map another controller owns cannot be attached; neither side changes.
    EXPECT_EQ(Controller_AttachActionMap(kb, m), CR_ACTION_MAP_ALREADY_USED);
    EXPECT_EQ(kb->actionMap, nullptr);
    EXPECT_EQ(m->owner, pad);
    ControllerActionMap *other = nullptr;
    ASSERT_EQ(Controller_CreateActionMap(&other), CR_OK);
    EXPECT_EQ(Controller_AttachActionMap(pad, other), CR_ACTION_MAP_ALREADY_USED);
    EXPECT_EQ(other->owner, nullptr);

    EXPECT_EQ(Controller_DetachActionMap(pad, m), CR_OK);
    EXPECT_EQ(Controller_DetachActionMap(pad, m), CR_NO_ACTION_MAP);
    EXPECT_EQ(Controller_GetActionMap(pad, &got), CR_NO_ACTION_MAP);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(Controller_DestroyActionMap(m), CR_OK);
    EXPECT_EQ(Controller_GetActionMap(Controller_Get(8), &got), CR_CONTROLLER_NOT_PRESENT);
}

TEST_F(ActionMapTest, MappingLimitsAndErrors)
{
    ControllerActionMap *free = nullptr;
    ASSERT_EQ(Controller_CreateActionMap(&free), CR_OK);
    EXPECT_EQ(Controller_MapAction(free, 0, 0), CR_ERROR); // no owner
    EXPECT_EQ(Controller_MapAction(nullptr, 0, 0), CR_ERROR);
    ControllerActionMap *m = Attached(pad);
    // The second argument is the element and the third the action; both must lie in 0 to 255, and
    // either one out of range gives the same result.
    EXPECT_EQ(Controller_MapAction(m, 256, 0), CR_INVALID_AXIS);
    EXPECT_EQ(Controller_MapAction(m, 0, 256), CR_INVALID_AXIS);
    // Element 255 is accepted although this pad has only 20 elements: the limit is the size of the
    // table, not the element count of the owner.
    EXPECT_EQ(Controller_MapAction(m, 255, 255), CR_OK);
    EXPECT_EQ(Controller_MapActionHalfAxis(m, 9, 1, 0), CR_INVALID_AXIS); // a button
    // The refused half-axis call must not leave action 1 half mapped.
    EXPECT_EQ(m->element[1], -1);
    ControllerCalibration cal;
    EXPECT_EQ(Controller_SetActionCalibration(m, 256, &cal), CR_INVALID_AXIS);
    EXPECT_EQ(Controller_GetActionCalibration(m, 256, &cal), CR_INVALID_AXIS);

    // The 7 must be overwritten: the failing calls still set the output to 0.
    int32_t v = 7;
    EXPECT_EQ(Controller_GetActionValue(kb, 0, &v), CR_NO_ACTION_MAP);
    EXPECT_EQ(Controller_IsActionHeld(kb, 0, &v), CR_NO_ACTION_MAP);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(Controller_GetActionValue(pad, 256, &v), CR_ERROR);
    EXPECT_EQ(Controller_GetActionValue(pad, 5, &v), CR_CANT_FIND_ACTION);
    EXPECT_EQ(Controller_IsActionPressed(pad, 5, &v), CR_CANT_FIND_ACTION);
}

TEST_F(ActionMapTest, FindActionGivesTheLowest)
{
    ControllerActionMap *m = Attached(pad);
    ASSERT_EQ(Controller_MapAction(m, 4, 9), CR_OK);
    // One element may drive several actions. Action 3 is mapped after action 9 but is still the
    // one found, so the action number decides and not the order of mapping.
    ASSERT_EQ(Controller_MapAction(m, 4, 3), CR_OK);
    int32_t a = 0;
    EXPECT_EQ(Controller_FindAction(m, 4, &a), CR_OK);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(Controller_FindAction(m, 5, &a), CR_CANT_FIND_ACTION);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(Controller_FindAction(m, 256, &a), CR_INVALID_AXIS);
    EXPECT_EQ(a, -1);
}

TEST_F(ActionMapTest, CalibrationByOwnerKind)
{
    ControllerActionMap *m = Attached(pad);
    ASSERT_EQ(Controller_MapAction(m, 2, 0), CR_OK);  // button
    ASSERT_EQ(Controller_MapAction(m, 12, 1), CR_OK); // hat direction: read like a button
    ASSERT_EQ(Controller_MapAction(m, 17, 2), CR_OK); // stick
    // Mapping on a pad also picks the calibration: offset 0 for what reads as a button, 32767 for
    // a stick.
    EXPECT_EQ(m->calibration[0].offset, 0);
    EXPECT_EQ(m->calibration[1].offset, 0);
    EXPECT_EQ(m->calibration[2].offset, 32767);

    // The mouse keeps whatever calibration the action had.
    ControllerActionMap *mm = Attached(Controller_Get(1));
    ControllerCalibration mine = {1, 2, 3, 4, 5, 6, 7, 0};
    ASSERT_EQ(Controller_SetActionCalibration(mm, 4, &mine), CR_OK);
    // Both kinds of mapping are tried, as neither may replace the calibration set above.
    ASSERT_EQ(Controller_MapAction(mm, 0, 4), CR_OK);
    ASSERT_EQ(Controller_MapActionHalfAxis(mm, 0, 4, 1), CR_OK);
    ControllerCalibration got;
    ASSERT_EQ(Controller_GetActionCalibration(mm, 4, &got), CR_OK);
    EXPECT_EQ(memcmp(&got, &mine, sizeof got), 0);
}

TEST_F(ActionMapTest, ActionsFollowTheirElementsEveryFrame)
{
    ControllerActionMap *m = Attached(pad);
    ASSERT_EQ(Controller_MapAction(m, 3, 40), CR_OK);
    ASSERT_EQ(Controller_MapAction(m, 12, 41), CR_OK); // hat up
    std::vector<int> pressed;
    InputScripted_SetPadButton(slot, 3, 1);
    InputScripted_SetPadHat(slot, 0, 0);
    for (int f = 0; f < 3; f++) {
        Frame();
        int32_t p = 0;
        EXPECT_EQ(Controller_IsActionPressed(pad, 40, &p), CR_OK);
        pressed.push_back(p);
    }
    // The button stays down for all three frames, but the press is reported in the first only.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(ActionValue(pad, 40), 32767);
    EXPECT_EQ(ActionValue(pad, 41), 32767);
    InputScripted_SetPadButton(slot, 3, 0);
    InputScripted_SetPadHat(slot, 0, -1);
    Frame();
    int32_t r = 0;
    EXPECT_EQ(Controller_IsActionReleased(pad, 40, &r), CR_OK);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(ActionValue(pad, 41), 0); // a centred hat reads 0
}

TEST_F(ActionMapTest, HalfAxisMaps)
{
    ControllerActionMap *m = Attached(pad);
    // The last argument picks the half: 1 for the low one, 0 for the high one. Either half reads
    // as a positive value from 0 to 32767.
    ASSERT_EQ(Controller_MapActionHalfAxis(m, 16, 0, 1), CR_OK); // low half of stick X
    ASSERT_EQ(Controller_MapActionHalfAxis(m, 16, 1, 0), CR_OK); // high half
    // Raw 64 works out as 64 * 257 = 16448, less the offset 32767 is -16319, and 16319 * 32767 /
    // 32000 = 16710. Raw 127 reads as exact rest even with Y deflected.
    const struct {
        int32_t raw, low, high;
    } rows[] = {
        {127, 0, 0}, {0, 32767, 0}, {255, 0, 32767}, {64, 16710, 0},
    };
    for (const auto &r : rows) {
        InputScripted_SetPadAxis(slot, INPUT_AXIS_X, r.raw);
        InputScripted_SetPadAxis(slot, INPUT_AXIS_Y, 255); // keeps X out of the radial dead zone
        Frame();
        EXPECT_EQ(ActionValue(pad, 0), r.low) << r.raw;
        EXPECT_EQ(ActionValue(pad, 1), r.high) << r.raw;
    }
    // At rest inside the radial dead zone both halves read 0.
    InputScripted_SetPadAxis(slot, INPUT_AXIS_X, 128);
    InputScripted_SetPadAxis(slot, INPUT_AXIS_Y, 128);
    Frame();
    EXPECT_EQ(ActionValue(pad, 0), 0);
    EXPECT_EQ(ActionValue(pad, 1), 0);
    int32_t held = 1;
    Controller_IsActionHeld(pad, 0, &held);
    EXPECT_EQ(held, 0);
}

TEST_F(ActionMapTest, HalfAxisOnAnOrdinaryAxis)
{
    // Two hats push the axes to elements 22..25, outside the stick pairs.
    TestEngine_Stop();
    // The fixture's pad has one hat, so the engine is restarted with another pad. From here on
    // slot, pad and kb belong to the stopped run; use s and c instead.
    TestEngine_Start();
    InputScripted_Reset();
    int s = InputScripted_AddSimplePad("Pad", 10, 2, 4, 0, 1);
    StartInput();
    ControllerRecord *c = Controller_Get(3);
    ControllerActionMap *m = Attached(c);
    ASSERT_EQ(Controller_MapActionHalfAxis(m, 22, 0, 1), CR_OK);
    const struct {
        int32_t raw, value;
    } rows[] = {{128, 0}, {127, 0}, {0, 32767}, {255, 0}};
    for (const auto &r : rows) {
        InputScripted_SetPadAxis(s, INPUT_AXIS_X, r.raw);
        Frame();
        EXPECT_EQ(ActionValue(c, 0), r.value) << r.raw;
    }
}

TEST_F(ActionMapTest, KeyboardActions)
{
    ControllerActionMap *m = Attached(kb);
    ASSERT_EQ(Controller_MapAction(m, KEY_SPACE, 7), CR_OK);
    // Unlike a pad's button, a key is accepted for a half axis and reads like a plain mapping.
    ASSERT_EQ(Controller_MapActionHalfAxis(m, KEY_Z, 8, 1), CR_OK);
    InputScripted_SetKey(KEY_SPACE, 1);
    InputScripted_SetKey(KEY_Z, 1);
    Frame();
    EXPECT_EQ(ActionValue(kb, 7), 32767);
    EXPECT_EQ(ActionValue(kb, 8), 32767);
    int32_t p = 0;
    Controller_IsActionPressed(kb, 7, &p);
    EXPECT_EQ(p, 1);
}

TEST_F(ActionMapTest, DeInitReturnsEveryMap)
{
    for (int i = 0; i < 8; i++) {
        ControllerActionMap *m = nullptr;
        ASSERT_EQ(Controller_CreateActionMap(&m), CR_OK);
        // One map is still attached when the engine stops, so the restart has to recover attached
        // and free maps alike.
        if (i == 0) {
            ASSERT_EQ(Controller_AttachActionMap(pad, m), CR_OK);
        }
    }
    TestEngine_Stop();
    TestEngine_Start();
    InputScripted_Reset();
    StartInput();
    ControllerActionMap *m = nullptr;
    for (int i = 0; i < 8; i++) EXPECT_EQ(Controller_CreateActionMap(&m), CR_OK);
    EXPECT_EQ(Controller_Get(0)->actionMap, nullptr);
}

} // namespace
