/*
 * Runs the controller and force feedback modules against scripted pads and checks what the pads
 * are told to do. Each fixture test adds its pads, calls StartInput, and then reads back the
 * scripted effect records, which stand for the device side. The first pad is controller 3, the
 * next one 4, and so on. StartInput itself already creates one rumble effect for a pad that has
 * effects, so effect counts and pool limits in these tests include it. The last test is a plain
 * table and needs no engine.
 */
#include "tests/Core/input/InputFixture.h"

namespace {

// Picks the newest record by count, so at least one effect must exist or the index becomes -1. A
// released effect keeps its record and its place in the count, which is why DurationsAndPhase can
// still read live through it after a release.
const InputScriptedEffect *LastEffect()
{
    return InputScripted_GetEffect(InputScripted_GetEffectCount() - 1);
}

TEST_F(InputTest, ForceFeedbackAxesAreCountedOneOrTwo)
{
    // Whether force feedback is present depends on the effect count, not on the axes: the first
    // two rows both have 0 axes and differ only in effects. With an effect the axis count is held
    // between 1 and 2, so 0 becomes 1 and 6 becomes 2.
    const struct {
        int32_t deviceAxes;
        int32_t effects;
        int32_t present, counted;
    } rows[] = {{0, 0, 0, 0}, {0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 2}, {6, 4, 1, 2}};
    for (const auto &r : rows) {
        InputPadInfo info = {};
        snprintf(info.name, sizeof info.name, "FF %d", r.deviceAxes);
        info.buttonCount = 4;
        info.effectCount = r.effects;
        info.forceAxes = r.deviceAxes;
        InputScripted_AddPad(&info);
    }
    StartInput();
    for (int i = 0; i < 6; i++) {
        ControllerRecord *c = Controller_Get(3 + i);
        // Starting from -1, which is not an expected answer, exposes a call that returns CR_OK
        // without writing its output.
        int32_t present = -1, axes = -1;
        EXPECT_EQ(Controller_HasForceFeedback(c, &present), CR_OK);
        EXPECT_EQ(Controller_GetForceFeedbackAxes(c, &axes), CR_OK);
        EXPECT_EQ(present, rows[i].present) << i;
        EXPECT_EQ(axes, rows[i].counted) << i;
    }
    // One rumble effect per pad with force feedback.
    EXPECT_EQ(InputScripted_GetEffectCount(), 5);
    // The pad without effects has no rumble at all. The three calls must then answer 1, their
    // failure value, and not touch the null pointer.
    EXPECT_EQ(Controller_Get(3)->rumble, nullptr);
    EXPECT_EQ(Controller_StartRumble(Controller_Get(3)), 1);
    EXPECT_EQ(Controller_SetRumbleDuration(Controller_Get(3), 100), 1);
    EXPECT_EQ(Controller_SetRumbleMagnitude(Controller_Get(3), 100), 1);
}

TEST_F(InputTest, DefaultRumbleOnTwoAxesAndOneAxis)
{
    int two = InputScripted_AddSimplePad("Two", 10, 1, 4, 2, 1);
    int one = InputScripted_AddSimplePad("One", 10, 1, 4, 1, 2);
    StartInput();
    ASSERT_EQ(InputScripted_GetEffectCount(), 2);
    // Effects are created in the order the pads were added, so record 0 belongs to "Two" and
    // record 1 to "One".
    const InputScriptedEffect *e2 = InputScripted_GetEffect(0);
    const InputScriptedEffect *e1 = InputScripted_GetEffect(1);
    EXPECT_EQ(e2->slot, two);
    EXPECT_EQ(e1->slot, one);
    const InputEffectParams &p = e2->params;
    EXPECT_EQ(p.type, INPUT_EFFECT_CONSTANT);
    EXPECT_EQ(p.magnitude, 10000);
    EXPECT_EQ(p.axisCount, 2);
    // The direction pair carries the magnitude itself, not a unit vector. Here all 10000 lies on
    // the second axis.
    EXPECT_EQ(p.direction[0], 0);
    EXPECT_EQ(p.direction[1], 10000);
    // The device takes times in microseconds, so this is a default of 300 ms, with a fade of 200
    // ms below.
    EXPECT_EQ(p.durationUs, 300000u);
    EXPECT_EQ(p.startDelayUs, 0u);
    EXPECT_EQ(p.gain, 10000u);
    EXPECT_EQ(p.triggerButton, -1);
    EXPECT_EQ(p.triggerRepeatUs, INPUT_INFINITE);
    EXPECT_EQ(p.hasEnvelope, 1);
    EXPECT_EQ(p.fadeTimeUs, 200000u);
    EXPECT_EQ(p.fadeLevel, 0u);
    EXPECT_EQ(p.attackTimeUs, 0u);
    EXPECT_EQ(e1->params.axisCount, 1);
    // With a single axis the default magnitude reaches the pad as 0, not 10000, so the axis count
    // decides more than the length of the direction list.
    EXPECT_EQ(e1->params.magnitude, 0);
}

TEST_F(InputTest, RumbleReachesThePad)
{
    int s = InputScripted_AddSimplePad("Rumbler", 10, 1, 4, 2, 1);
    StartInput();
    ControllerRecord *c = Controller_Get(3);
    // Rumble calls answer 0 on success. The duration is given in milliseconds and arrives
    // multiplied by 1000: 500 becomes 500000.
    EXPECT_EQ(Controller_SetRumbleDuration(c, 500), 0);
    EXPECT_EQ(Controller_SetRumbleMagnitude(c, 4000), 0);
    EXPECT_EQ(Controller_StartRumble(c), 0);
    const InputScriptedEffect *e = InputScripted_GetEffect(0);
    EXPECT_EQ(e->slot, s);
    EXPECT_EQ(e->playing, 1);
    EXPECT_EQ(e->starts, 1);
    // One update comes from each of the two setters. Creating the effect and starting it are not
    // counted here; the start has its own counter.
    EXPECT_EQ(e->updates, 2);
    EXPECT_EQ(e->params.durationUs, 500000u);
    EXPECT_EQ(e->params.magnitude, 4000);
    // Changing the magnitude must also rescale the direction, as the pair holds the magnitude.
    EXPECT_EQ(e->params.direction[1], 4000);

    // Unplugged, the rumble fails; back again, it plays.
    InputScripted_UnplugPad(s);
    // The frame lets the controller module notice the change of plug state before the next rumble
    // call.
    Frame();
    EXPECT_EQ(Controller_StartRumble(c), 1);
    InputScripted_ReplugPad(s);
    Frame();
    EXPECT_EQ(Controller_StartRumble(c), 0);
    // The start refused while unplugged is not counted, so the total goes from 1 to 2. The same
    // controller and the same effect record serve before and after the replug.
    EXPECT_EQ(e->starts, 2);
}

TEST_F(InputTest, DurationsAndPhase)
{
    InputScripted_AddSimplePad("FF", 10, 1, 4, 2, 1);
    StartInput();
    ControllerRecord *c = Controller_Get(3);
    const struct {
        int32_t duration;
        // Milliseconds become microseconds, so 1 gives 1000 and 0 stays 0. The value -1 is special
        // and must become INPUT_INFINITE, not be multiplied.
        uint32_t us;
    } rows[] = {{-1, INPUT_INFINITE}, {300, 300000u}, {0, 0u}, {1, 1000u}};
    for (const auto &r : rows) {
        ForceFeedbackDesc d = {};
        d.type = FF_TYPE_CONSTANT;
        d.duration = r.duration;
        d.startDelay = 20;
        d.w[5] = 5000;
        ForceFeedbackEffect *e = nullptr;
        ASSERT_EQ(ForceFeedback_CreateEffect(&e, c, &d), FF_OK);
        EXPECT_EQ(LastEffect()->params.durationUs, r.us) << r.duration;
        EXPECT_EQ(LastEffect()->params.startDelayUs, 20000u);
        EXPECT_EQ(ForceFeedback_ReleaseEffect(e), FF_OK);
        EXPECT_EQ(LastEffect()->live, 0);
    }

    ForceFeedbackDesc d = {};
    d.type = FF_TYPE_SINE;
    d.duration = 1000;
    // A 32-bit period is split over two 16-bit words, low half first: 0x0001 * 65536 + 0x86A0 =
    // 65536 + 34464 = 100000.
    d.w[4] = 0x86A0; // period 100000 ms, low half
    d.w[5] = 0x0001;
    d.w[6] = 450;    // phase 450 degrees
    d.w[8] = 90;     // direction
    d.w[9] = 6000;
    // Signed values travel in unsigned words. -100 is stored as 65436 and must be read back as a
    // signed 16-bit number.
    d.w[10] = (uint16_t)-100;
    ForceFeedbackEffect *e = nullptr;
    ASSERT_EQ(ForceFeedback_CreateEffect(&e, c, &d), FF_OK);
    const InputEffectParams &p = LastEffect()->params;
    EXPECT_EQ(p.type, INPUT_EFFECT_SINE);
    // The phase wraps at a full turn and is sent in hundredths of a degree: 450 - 360 = 90, then
    // 90 * 100 = 9000.
    EXPECT_EQ(p.phase, 9000u);
    EXPECT_EQ(p.periodUs, 100000u * 1000u);
    EXPECT_EQ(p.magnitude, 6000);
    EXPECT_EQ(p.offset, -100);
    // At 90 degrees the whole magnitude falls on the first axis and nothing on the second.
    EXPECT_EQ(p.direction[0], 6000);
    EXPECT_EQ(p.direction[1], 0);
    EXPECT_EQ(p.hasEnvelope, 1);

    ForceFeedbackDesc ramp = {};
    ramp.type = FF_TYPE_RAMP;
    ramp.w[1] = (uint16_t)-2000;
    ramp.w[2] = 3000;
    // The sine effect is not released first: e is simply overwritten, and the effect stays in the
    // pool until TearDown stops the engine. LastEffect is called afresh because p still refers to
    // the sine record.
    ASSERT_EQ(ForceFeedback_CreateEffect(&e, c, &ramp), FF_OK);
    EXPECT_EQ(LastEffect()->params.rampStart, -2000);
    EXPECT_EQ(LastEffect()->params.rampEnd, 3000);
    EXPECT_EQ(LastEffect()->params.hasEnvelope, 0);
    EXPECT_EQ(LastEffect()->params.direction[0], 0);

    ForceFeedbackDesc spring = {};
    spring.type = FF_TYPE_SPRING;
    // The twelve words are two conditions of six, one after the other. Each holds dead band,
    // negative and positive saturation, offset, then negative and positive coefficient, so word
    // 11, the value 6, is the positive coefficient of conditions[1].
    const uint16_t words[12] = {10, 20, 30, (uint16_t)-40, (uint16_t)-50, 60, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 12; i++) spring.w[i] = words[i];
    ASSERT_EQ(ForceFeedback_CreateEffect(&e, c, &spring), FF_OK);
    const InputCondition &k = LastEffect()->params.conditions[0];
    EXPECT_EQ(k.deadBand, 10);
    EXPECT_EQ(k.negativeSaturation, 20u);
    EXPECT_EQ(k.positiveSaturation, 30u);
    EXPECT_EQ(k.offset, -40);
    EXPECT_EQ(k.negativeCoefficient, -50);
    EXPECT_EQ(k.positiveCoefficient, 60);
    EXPECT_EQ(LastEffect()->params.conditions[1].positiveCoefficient, 6);
    EXPECT_EQ(LastEffect()->params.direction[0], 1);
    EXPECT_EQ(LastEffect()->params.hasEnvelope, 0);
}

TEST_F(InputTest, EffectCreationFailures)
{
    InputScripted_AddSimplePad("FF", 10, 1, 4, 2, 1);
    StartInput();
    ControllerRecord *pad = Controller_Get(3);
    ForceFeedbackDesc d = {};
    // A pointer that is neither null nor valid shows that a failed create really writes null to
    // its output.
    ForceFeedbackEffect *e = reinterpret_cast<ForceFeedbackEffect *>(1);
    EXPECT_EQ(ForceFeedback_CreateEffect(&e, Controller_Get(0), &d), FF_NO_FORCE_FEEDBACK);
    EXPECT_EQ(e, nullptr);
    // With one pad, index 9 has no controller to offer. It must fail in the same way as the
    // keyboard and a null controller.
    EXPECT_EQ(ForceFeedback_CreateEffect(&e, Controller_Get(9), &d), FF_NO_FORCE_FEEDBACK);
    EXPECT_EQ(ForceFeedback_CreateEffect(&e, nullptr, &d), FF_NO_FORCE_FEEDBACK);

    InputScripted_SetEffectCreateResult(INPUT_ERR_DEVICE_FULL);
    // A refusal by the device must not use up a place in the pool, or the fifteen creations below
    // would no longer fit.
    EXPECT_EQ(ForceFeedback_CreateEffect(&e, pad, &d), FF_DEVICE_FULL);
    EXPECT_EQ(e, nullptr);
    InputScripted_SetEffectCreateResult(INPUT_OK);

    // The pool holds 16 effects; the rumble took one.
    for (int i = 0; i < 15; i++) ASSERT_EQ(ForceFeedback_CreateEffect(&e, pad, &d), FF_OK) << i;
    // This would be the seventeenth effect. Before the call e points to the last good one, so the
    // null check proves it was cleared.
    EXPECT_EQ(ForceFeedback_CreateEffect(&e, pad, &d), FF_DEVICE_FULL);
    EXPECT_EQ(e, nullptr);
}

TEST_F(InputTest, DeviceSettingsReachThePad)
{
    int s = InputScripted_AddSimplePad("FF", 10, 1, 4, 2, 1);
    StartInput();
    ControllerRecord *pad = Controller_Get(3);
    int32_t v = -1;
    EXPECT_EQ(ForceFeedback_SetGain(pad, 2500), FF_OK);
    EXPECT_EQ(InputScripted_GetPadGain(s), 2500);
    EXPECT_EQ(ForceFeedback_GetGain(pad, &v), FF_OK);
    EXPECT_EQ(v, 2500);
    EXPECT_EQ(ForceFeedback_SetGain(pad, 20000), FF_INVALID_PARAM);
    EXPECT_EQ(ForceFeedback_SetAutoCenter(pad, 0), FF_OK);
    EXPECT_EQ(ForceFeedback_GetAutoCenter(pad, &v), FF_OK);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(ForceFeedback_SetAutoCenter(pad, 1), FF_OK);
    EXPECT_EQ(ForceFeedback_GetAutoCenter(pad, &v), FF_OK);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(ForceFeedback_Pause(pad, 1), FF_OK);
    EXPECT_EQ(InputScripted_GetPadCommand(s), INPUT_COMMAND_PAUSE);
    EXPECT_EQ(ForceFeedback_Pause(pad, 0), FF_OK);
    EXPECT_EQ(InputScripted_GetPadCommand(s), INPUT_COMMAND_CONTINUE);
    EXPECT_EQ(ForceFeedback_Reset(pad), FF_OK);
    EXPECT_EQ(InputScripted_GetPadCommand(s), INPUT_COMMAND_RESET);

    ControllerRecord *kb = Controller_Get(0);
    EXPECT_EQ(ForceFeedback_SetGain(kb, 100), FF_NO_FORCE_FEEDBACK);
    EXPECT_EQ(ForceFeedback_GetGain(kb, &v), FF_NO_FORCE_FEEDBACK);
    // v was 1 from the auto-centre check, so 0 shows that a failing getter clears its output.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(ForceFeedback_Pause(kb, 1), FF_NO_FORCE_FEEDBACK);
    EXPECT_EQ(ForceFeedback_Reset(kb), FF_NO_FORCE_FEEDBACK);
}

TEST_F(InputTest, ShutdownReleasesEveryEffect)
{
    InputScripted_AddSimplePad("FF", 10, 1, 4, 2, 1);
    StartInput();
    ForceFeedbackDesc d = {};
    ForceFeedbackEffect *e = nullptr;
    ASSERT_EQ(ForceFeedback_CreateEffect(&e, Controller_Get(3), &d), FF_OK);
    // One effect is the rumble made by StartInput, the other is the one created above and never
    // released by the test.
    ASSERT_EQ(InputScripted_GetEffectCount(), 2);
    // TearDown stops the engine a second time, so stopping must be harmless when repeated. The
    // scripted records must stay readable after it.
    TestEngine_Stop();
    EXPECT_EQ(InputScripted_GetEffect(0)->live, 0);
    EXPECT_EQ(InputScripted_GetEffect(1)->live, 0);
    EXPECT_EQ(ForceFeedback_IsInitialised(), 0);
    EXPECT_EQ(Controller_IsInitialised(), 0);
}

TEST(ForceFeedbackResults, DeviceResultsTranslate)
{
    // Many device results fold into few. Restarted, truncated and skipped downloads still count as
    // success, the lost, unacquired and uninitialised cases all become FF_NOT_ACQUIRED, and a full
    // report or lack of memory reads as a full device.
    const struct {
        int input, ff;
    } rows[] = {
        {INPUT_OK, FF_OK}, {INPUT_DOWNLOAD_SKIPPED, FF_OK}, {INPUT_EFFECT_RESTARTED, FF_OK},
        {INPUT_TRUNCATED, FF_OK}, {INPUT_TRUNCATED_AND_RESTARTED, FF_OK}, {INPUT_NO_EFFECT, FF_FAILED},
        {INPUT_ERR_INVALID_PARAM, FF_INVALID_PARAM}, {INPUT_ERR_INPUT_LOST, FF_NOT_ACQUIRED},
        {INPUT_ERR_NOT_EXCLUSIVE_ACQUIRED, FF_NOT_ACQUIRED}, {INPUT_ERR_NOT_INITIALISED, FF_NOT_ACQUIRED},
        {INPUT_ERR_DEVICE_FULL, FF_DEVICE_FULL}, {INPUT_ERR_REPORT_FULL, FF_DEVICE_FULL},
        {INPUT_ERR_OUT_OF_MEMORY, FF_DEVICE_FULL}, {INPUT_ERR_UNSUPPORTED, FF_NOT_SUPPORTED},
        {INPUT_ERR_INCOMPLETE_EFFECT, FF_INCOMPLETE_EFFECT}, {INPUT_ERR_GENERIC, FF_FAILED},
        {INPUT_ERR_UNPLUGGED, FF_FAILED},
    };
    for (const auto &r : rows) EXPECT_EQ(ForceFeedback_TranslateResult(r.input), r.ff) << r.input;
}

} // namespace
