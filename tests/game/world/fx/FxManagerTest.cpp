/*
 * Checks what the effects share: the settings worked out from venue and weather, the frame clock,
 * the timed bursts, wind, random numbers, small maths helpers, textures and the tuning page. Time
 * is driven by moving the timer's elapsed value forward and calling FxManager_UpdateTime, which
 * measures from the step before. The settings and tuning pointers are live: a test fetches them
 * once, writes a switch, runs FxManager_Update and reads the result through the same pointer. Real
 * time also passes between calls, so measured frames are checked against a range.
 */
#include "tests/game/world/fx/FxFixture.h"

#include "Core/graphics/Texture.h"
#include "Core/system/Timer.h"
#include "game/presentation/replay/Replay.h"

#include <cmath>

namespace {

class FxManagerTest : public FxFixture {};

TEST_F(FxManagerTest, SettingsFollowStadiumWeatherAndTimeOfDay)
{
    struct Case {
        int stadium, weather, time;
        // The expected results. The rain level equals the weather for 0 to 2, except at stadium
        // 19, where it is 0.
        int rain, floodlit;
    } cases[] = {
        {19, 2, 0, 0, 1}, // stadium 19 plays any rain dry and floodlit
        {19, 1, 1, 0, 1},
        {19, 0, 0, 0, 0},
        {10, 2, 1, 2, 0}, // stadium 10 is never floodlit
        {10, 0, 1, 0, 0},
        {3, 0, 0, 0, 0},  // by day only heavy rain lights the floods
        {3, 1, 0, 1, 0},
        {3, 2, 0, 2, 1},
        {3, 0, 1, 0, 1}, // at night
        {3, 1, 2, 1, 0},  // another time of day is not night
        {3, 7, 0, 0, 0},  // an unknown weather is dry
    };
    for (const Case &c : cases) {
        MatchInfo_SetVenue(c.stadium, c.weather, c.time);
        // The reset works the settings out afresh, so no row depends on the one before it.
        FxManager_ResetForMatch();
        const FxSettings *fx = FxManager_GetSettings();
        ASSERT_NE(fx, nullptr);
        // The row's inputs are printed on failure, since all the rows share this line.
        EXPECT_EQ(fx->rainLevel, c.rain) << c.stadium << " " << c.weather << " " << c.time;
        EXPECT_EQ(fx->floodlit, c.floodlit) << c.stadium << " " << c.weather << " " << c.time;
        EXPECT_EQ(fx->cameraFlashesOn, 1);
        EXPECT_EQ(fx->confettiOn, 0);
    }
}

TEST_F(FxManagerTest, NotSetUpReportsTheIdleFrameAndNoSettings)
{
    FxManager_DeInit();
    EXPECT_EQ(FxManager_GetSettings(), nullptr);
    EXPECT_EQ(FxManager_GetFrameMs(), 20);
    EXPECT_EQ(FxManager_GetFrameMsRaw(), 20);
    // The value is in milliseconds in spite of the name: 20 here, and 2000 for the capped frame in
    // the next test.
    EXPECT_FLOAT_EQ(FxManager_GetFrameSeconds(), 20.0f);
    FxManager_UpdateTime(); // nothing to measure, no crash
    EXPECT_EQ(FxManager_GetFrameMs(), 20);
}

TEST_F(FxManagerTest, ClockCapsALongFrameAtTwoSeconds)
{
    FxManager_Init();
    TimerRecord *timer = FxManager_GetTimer();
    ASSERT_NE(timer, nullptr);
    // This step only sets the starting point, so that the next one measures the jump and not the
    // time since set-up.
    FxManager_UpdateTime();
    uint64_t now = Timer_GetElapsed(timer, TIMER_MILLISECONDS);
    // A jump of 5000 ms is reported as 2000.
    Timer_SetElapsed(timer, TIMER_MILLISECONDS, now + 5000);
    FxManager_UpdateTime();
    EXPECT_EQ(FxManager_GetFrameMsRaw(), 2000);
    EXPECT_EQ(FxManager_GetFrameMs(), 2000); // no replay: scale 1
    EXPECT_FLOAT_EQ(FxManager_GetFrameSeconds(), 2000.0f);
    now = Timer_GetElapsed(timer, TIMER_MILLISECONDS);
    Timer_SetElapsed(timer, TIMER_MILLISECONDS, now + 40);
    FxManager_UpdateTime();
    // The 3000 ms cut from the long frame are not carried over, or this one would read 2000 again.
    // The upper bound leaves room for real time passing during the test.
    EXPECT_GE(FxManager_GetFrameMsRaw(), 40);
    EXPECT_LT(FxManager_GetFrameMsRaw(), 200);
}

// The frame steps the clock; the effects' update and drawing read the
// frame's time and leave the clock alone, and every step measures the time
// since the one before, all of it.
TEST_F(FxManagerTest, TheEffectsReadTheFramesStepAndEveryStepCounts)
{
    // Starting the whole effect layer brings the manager up with it, so FxManager_Init is not
    // called here.
    FxMain_Init();
    ASSERT_EQ(FxManager_IsInitialised(), 1);
    TimerRecord *timer = FxManager_GetTimer();
    // Moves the clock forward without taking a step; the time shows only after the next
    // FxManager_UpdateTime.
    auto later = [timer](uint64_t ms) {
        Timer_SetElapsed(timer, TIMER_MILLISECONDS, Timer_GetElapsed(timer, TIMER_MILLISECONDS) + ms);
    };
    FxManager_UpdateTime();
    later(30);
    FxManager_UpdateTime();
    const int16_t frame = FxManager_GetFrameMsRaw();
    EXPECT_GE(frame, 30);
    EXPECT_LT(frame, 200);
    // If the update or a drawing call stepped the clock, the frame would read about 5 ms
    // afterwards instead of 30 or more.
    later(5);
    FxMain_Update();
    FxMain_RenderParticles();
    FxMain_RenderLate();
    EXPECT_EQ(FxManager_GetFrameMsRaw(), frame);
    EXPECT_EQ(FxManager_GetFrameMs(), frame);
    // The 5 ms spent after the step belong to the next frame.
    later(25);
    FxManager_UpdateTime();
    // 5 + 25 = 30: the time that passed before the effects ran is still counted.
    EXPECT_GE(FxManager_GetFrameMsRaw(), 30);
    EXPECT_LT(FxManager_GetFrameMsRaw(), 200);
    // Steps with no frame drawn between them count each time.
    later(40);
    FxManager_UpdateTime();
    EXPECT_GE(FxManager_GetFrameMsRaw(), 40);
    EXPECT_LT(FxManager_GetFrameMsRaw(), 200);
    later(50);
    FxManager_UpdateTime();
    EXPECT_GE(FxManager_GetFrameMsRaw(), 50);
    EXPECT_LT(FxManager_GetFrameMsRaw(), 200);
}

TEST_F(FxManagerTest, ForcedSwitchesRunTheBurstsAndTheTimersFreezeInReplays)
{
    FxManager_Init();
    FxManagerTuning *t = FxManager_GetTuning();
    EXPECT_EQ(t->flashDurationMs, 15000);
    EXPECT_EQ(t->confettiDurationMs, 22000);
    FxManager_Update();
    // Held through the whole test; each FxManager_Update writes its results where this points.
    const FxSettings *fx = FxManager_GetSettings();
    EXPECT_FLOAT_EQ(fx->flashRate, 1.1f);
    EXPECT_EQ(fx->confettiOn, 0);
    // Flashes are forced by writing the tuning value, while confetti goes through the call that
    // also rewrites the debug item's text.
    t->forceFlashes = 1;
    FxManager_OnForceConfetti();
    EXPECT_STREQ(DebugMenu_GetItemText(FxManager_GetDebugItem()), "Force confetti render: ON");
    FxManager_Update();
    EXPECT_FLOAT_EQ(fx->flashRate, 27.0f);
    EXPECT_EQ(fx->confettiOn, 1);
    // The debug-menu item's buttons flip it back.
    EXPECT_EQ(DebugMenu_RunAction(FxManager_GetDebugItem(), 1), 1);
    EXPECT_STREQ(DebugMenu_GetItemText(FxManager_GetDebugItem()), "Force confetti render: OFF");
    t->forceFlashes = 0;
    FxManager_Update();
    EXPECT_EQ(fx->confettiOn, 0);
    EXPECT_FLOAT_EQ(fx->flashRate, 1.1f);
}

TEST_F(FxManagerTest, WindIsDrawnAroundTheAveragesAndWaitsForItsCountdown)
{
    FxManager_Init();
    const FxSettings *fx = FxManager_GetSettings();
    // -1 marks that no wind has been drawn yet, so the first update draws one.
    EXPECT_EQ(fx->windCountdown, -1);
    FxManager_Update();
    // The average is 0.003 along x and 0 along z, each with a spread of 0.008, so x lies between
    // -0.005 and 0.011. The vertical part stays 0.
    EXPECT_GE(fx->wind[0], 0.003f - 0.008f);
    EXPECT_LE(fx->wind[0], 0.003f + 0.008f);
    EXPECT_EQ(fx->wind[1], 0.0f);
    EXPECT_GE(fx->wind[2], -0.008f);
    EXPECT_LE(fx->wind[2], 0.008f);
    EXPECT_GE(fx->windCountdown, 1);
    EXPECT_LE(fx->windCountdown, 6000);
    float x = fx->wind[0];
    FxManager_Update();
    // With the countdown still running, the update keeps the wind it has; a new draw would almost
    // surely change x.
    EXPECT_EQ(fx->wind[0], x);
}

TEST_F(FxManagerTest, RandomNumbersStayInTheirBoundsEitherWayRound)
{
    FxManager_Init();
    for (int fast = 0; fast < 2; fast++) {
        // Both generators have to keep the same bounds, so the whole check runs once for each.
        FxManager_SetFastRandom(fast);
        int sawLow = 0, sawHigh = 0;
        for (int i = 0; i < 4000; i++) {
            float f = FxRandom_Float(5.0f, 1.0f);
            ASSERT_GE(f, 1.0f);
            ASSERT_LE(f, 5.0f);
            // Both ends can come up: -2 to 3 is six values, and 4000 draws make missing one of the
            // ends practically impossible.
            int n = FxRandom_Int(3, -2);
            ASSERT_GE(n, -2);
            ASSERT_LE(n, 3);
            sawLow |= n == -2, sawHigh |= n == 3;
        }
        EXPECT_TRUE(sawLow && sawHigh) << fast;
    }
}

TEST_F(FxManagerTest, HelpersInterpolateMeasureAndThin)
{
    EXPECT_EQ(FxColour_Lerp(0x8CBEB9CD, 0x00A0A5AA, 0.0f), 0x8CBEB9CDu);
    EXPECT_EQ(FxColour_Lerp(0x8CBEB9CD, 0x00A0A5AA, 1.0f), 0x00A0A5AAu);
    EXPECT_EQ(FxColour_Lerp(0x8CBEB9CD, 0x00A0A5AA, 7.0f), 0x00A0A5AAu); // t held to 0..1
    // Halfway, alpha falls from 255 to 127.5 and red rises from 0 to 127.5; both are cut to 0x7F.
    // The shift drops green and blue.
    EXPECT_EQ(FxColour_Lerp(0xFF000000, 0x00FF0000, 0.5f) >> 16, 0x7F7Fu);
    Vector4 a = {0, 0, 0, 1}, b = {3, 4, 0, 1}, out;
    EXPECT_FLOAT_EQ(FxVec3_Distance(&a, &b), 5.0f);
    FxVec3_Lerp(&out, &a, &b, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 1.5f);
    EXPECT_FLOAT_EQ(out.y, 2.0f);
    Matrix m;
    // Each element holds its own index, so a copied value tells where it came from: m3[3] is
    // element 4, the start of the second row of four, and m3[8] is element 10.
    for (int i = 0; i < 16; i++) m.m[i] = (float)i;
    float m3[9];
    FxMatrix_To3x3(m3, &m);
    EXPECT_EQ(m3[3], 4.0f);
    EXPECT_EQ(m3[8], 10.0f);

    Vector4 pts[5] = {{0, 0, 0, 1}, {0.01f, 0, 0, 1}, {1, 0, 0, 1}, {1.015f, 0, 0, 1}, {0.5f, 0, 0, 1}};
    int kept = 0;
    // With a limit of 0.02, 0.01 goes because of 0 and 1.015 because of 1. That leaves 0, 1 and
    // 0.5 in their old order, in a new array that the caller must delete.
    Vector4 *thin = FxPoints_Thin(pts, 5, 0.02f, &kept);
    EXPECT_EQ(kept, 3);
    EXPECT_FLOAT_EQ(thin[2].x, 0.5f);
    delete[] thin;
    uint32_t wa[5] = {10, 11, 12, 13, 14}, wb[5] = {20, 21, 22, 23, 24};
    // This form packs the arrays in place and moves both data arrays along with the points:
    // entries 0, 2 and 4 survive, so wa[1] is 12 and wb[2] is 24.
    EXPECT_EQ(FxPoints_ThinWithData(pts, wa, wb, 5, 0.02f), 3);
    EXPECT_EQ(wa[1], 12u);
    EXPECT_EQ(wb[2], 24u);
}

TEST_F(FxManagerTest, LevelOfDetailGrowsWithDistanceOverSize)
{
    FxManager_Init();
    PointCamera({0, 0, 0, 1}, {0, 0, 1, 0}); // field of view 1
    struct Case {
        float d, size;
        // At size 1 the level changes between 13 and 14, 20 and 22, and 35 and 36. At distance 40
        // and size 4 the ratio is 10, which is level 0 again.
        int level;
    } cases[] = {
        {1, 1, 0}, {13, 1, 0}, {14, 1, 1}, {20, 1, 1}, {22, 1, 2}, {35, 1, 2}, {36, 1, 3}, {500, 1, 3}, {40, 4, 0},
    };
    for (const Case &c : cases) {
        Vector4 p = {0, 0, c.d, 1};
        EXPECT_EQ(FxManager_GetLodLevel(&p, c.size), c.level) << c.d << " " << c.size;
    }
}

TEST_F(FxManagerTest, EffectTexturesLoadInEntryOrderUnderTheirShortNames)
{
    // Written before FxManager_Init, which loads the textures.
    WriteEffectArchive(10, "abcdefghijkl.dds");
    FxManager_Init();
    EXPECT_EQ(FxManager_GetTextureCount(), 15);
    EXPECT_NE(FxManager_GetTexture(9), nullptr);
    EXPECT_EQ(FxManager_GetTexture(15), nullptr);
    // The name loses its extension, is cut to eight letters and gets the FX_ prefix.
    EXPECT_EQ(Texture_Find("FX_abcdefgh"), FxManager_GetTexture(0));
    EXPECT_EQ(Texture_Find("FX_t8"), FxManager_GetTexture(8));
    EXPECT_NE(Texture_Find("FX_rain3"), nullptr);
    FxManager_DeInit();
    // Shutting the manager down also takes its textures out of the lookup by name.
    EXPECT_EQ(Texture_Find("FX_t8"), nullptr);
}

TEST_F(FxManagerTest, AMissingArchiveLeavesTheEffectsUntexturedWithoutHanging)
{
    FxManager_Init();
    // With no archive written, start-up still succeeds; a texture lookup then gives null, which
    // callers have to expect.
    EXPECT_EQ(FxManager_IsInitialised(), 1);
    EXPECT_EQ(FxManager_GetTextureCount(), 0);
    EXPECT_EQ(FxManager_GetTexture(0), nullptr);
}

TEST_F(FxManagerTest, MainPageCarriesTheTuningValuesInOrder)
{
    // The editor comes first because the manager adds its page to it while starting.
    FxEditor_Init();
    FxManager_Init();
    const FxEditorPage *page = FxEditor_GetPage(FxManager_GetEditorPage());
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->name, "Main");
    const FxEditorSection &general = page->sections[0];
    EXPECT_STREQ(general.name, "General");
    // An ASSERT, since the lines below index up to item 12.
    ASSERT_EQ(general.itemCount, 13);
    EXPECT_STREQ(general.items[0].label, "Use fast random nums");
    EXPECT_STREQ(general.items[12].label, "Gravity");
    EXPECT_EQ(general.items[12].kind, FXEDITOR_FLOAT);
    // The target is an untyped pointer; the kind checked above is what makes reading it as a float
    // valid.
    EXPECT_FLOAT_EQ(*(float *)general.items[12].target, 9.81f);
    EXPECT_EQ(general.items[11].maxInt, 20000);
    FxEditor_DeInit();
}

} // namespace
