// The effect clock in a custom-boot match run the way the game runs: the
// menus keep their own mode all match long while the match runs under them,
// yet every game frame moves the clock on by that frame's time, once (the
// test clock is put 20 ms on before each frame and creeps on while the frame
// reads it), and the camera-flash burst runs down by exactly that time.
#include <gtest/gtest.h>

#include "game/presentation/replay/Replay.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/menu/Menu.h"
#include "game/world/fx/FxMain.h"
#include "game/world/fx/FxManager.h"
#include "tests/support/GlMatchRun.h"

#include <string>

namespace {

constexpr int kFrameMs = 20; // put on before each frame

TEST(FxClockGlTest, EveryGameFrameMovesTheEffectClockOnByOneFrame)
{
    int frames = 0, menuFrames = 0, shortFrames = 0, longFrames = 0, firstWrong = -1, firstWrongMs = 0;
    int timerFrames = 0, timerWrong = 0;
    bool effectsBefore = false;
    int32_t flashBefore = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = 90;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        const bool effects = FxMain_IsInitialised() && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING;
        const FxSettings *fx = FxManager_GetSettings();
        if (!after) {
            effectsBefore = effects;
            flashBefore = fx ? fx->flashTimer : 0;
            return;
        }
        // The frame that builds the effects starts their clock; from the
        // next one on, each frame is measured.
        if (!effects || !effectsBefore) return;
        frames++;
        menuFrames += Menu_GetMode() == MENU_MODE_MENU;
        const int raw = FxManager_GetFrameMsRaw();
        // All of the frame's 20 ms, and not a second frame's.
        const bool isShort = raw < kFrameMs, isLong = raw >= 2 * kFrameMs;
        shortFrames += isShort;
        longFrames += isLong;
        if ((isShort || isLong) && firstWrong < 0) firstWrong = frame, firstWrongMs = raw;
        if (!Replay_IsActive()) {
            EXPECT_EQ(FxManager_GetFrameMs(), raw) << frame;
            // The burst runs down by the frame's time (one starting this
            // frame aside).
            if (flashBefore > 2 * kFrameMs && fx->flashTimer < flashBefore) {
                timerFrames++;
                timerWrong += fx->flashTimer != flashBefore - raw;
            }
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1) << error;
    ASSERT_GT(frames, 30);
    // The case in question: the menus never handed the frame to the game.
    EXPECT_EQ(menuFrames, frames);
    EXPECT_EQ(shortFrames, 0) << "first at frame " << firstWrong << ": " << firstWrongMs << " ms";
    EXPECT_EQ(longFrames, 0) << "first at frame " << firstWrong << ": " << firstWrongMs << " ms";
    EXPECT_GT(timerFrames, 0);
    EXPECT_EQ(timerWrong, 0);
}

} // namespace
