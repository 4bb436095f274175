// The game started as the program starts, on the default data, with SDL's
// "disk" audio driver writing the mixed output to a file: the front end loads
// its banks, moving the focus plays the move sound, and a menu sound and the
// front-end music reach the output at the options' levels until the music is
// stopped.
#include "game/screens/StartScrn.h"
#include "game/presentation/Audio.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/menu/FeMusic.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Region {
    size_t first, last; // 10 ms windows
    int peak;
};

// Runs of 10 ms windows louder than the noise floor.
std::vector<Region> Regions(const std::string &raw, uint32_t rate)
{
    const int16_t *s = (const int16_t *)raw.data();
    const size_t frames = raw.size() / 4, window = rate / 100;
    std::vector<Region> out;
    bool open = false;
    for (size_t w = 0; w * window < frames; w++) {
        int peak = 0;
        for (size_t i = w * window; i < (w + 1) * window && i < frames; i++)
            peak = std::max(peak, std::max(std::abs((int)s[2 * i]), std::abs((int)s[2 * i + 1])));
        if (peak > 300) {
            if (!open) out.push_back({w, w, 0});
            open = true;
            out.back().last = w;
            out.back().peak = std::max(out.back().peak, peak);
        } else {
            open = false;
        }
    }
    return out;
}

TEST(FrontEndSoundGl, MenuSoundsAndMusicReachTheOutputAtTheirLevels)
{
    TestTempDir tmp;
    const std::string out = tmp.File("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_SDL), AUDIO_OK); // over the runner's null choice
    enum Step { WAIT_START, TO_MENU, MOVE, PLAY, DONE };
    int step = WAIT_START, settled = 0, wait = 0, moveHeard = 0;
    uint32_t rate = 0;
    std::vector<int> banks;
    std::string error;
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) GlFrontEndRun_Hold({}), wait = 0;
            return true;
        }
        if (step == MOVE && Audio_IsSoundPlaying(AUDIO_SOUND_MOVE)) moveHeard = 1;
        Screen *s = ScreenStack_GetCurrentScreen();
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < 15) return true;
        settled = 0;
        switch (step) {
        case WAIT_START:
            // A pad is read once the start screen shows its prompt.
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            for (int b = 0; b < AUDIO_BANK_COUNT; b++)
                if (Audio_IsBankLoaded(b)) banks.push_back(b);
            GlFrontEndRun_Hold({6});
            wait = 1;
            step = TO_MENU;
            return true;
        case TO_MENU:
            GlFrontEndRun_Hold({3});
            wait = 1;
            step = MOVE;
            return true;
        case MOVE: {
            // Quiet, then a menu click alone, then the music until it is stopped.
            FeMusic_Stop();
            Audio_StopAllVoices();
            rate = Sound_GetCaps() ? Sound_GetCaps()->outputRate : 0;
            Sleep(400);
            EXPECT_GE(Audio_PlaySound(AUDIO_SOUND_MOVE), 0);
            Sleep(500);
            FeMusic_Play(0);
            EXPECT_EQ(FeMusic_IsPlaying(), 1);
            Sleep(800);
            EXPECT_EQ(FeMusic_Stop(), -1);
            Sleep(400);
            step = DONE;
            return false;
        }
        default: return false;
        }
    }, &error);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice_SetBackend(AUDIO_BACKEND_NULL);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
    EXPECT_EQ(banks, (std::vector<int>{AUDIO_BANK_MENU, AUDIO_BANK_SPLASH_A, AUDIO_BANK_SPLASH_B}));
    EXPECT_EQ(moveHeard, 1) << "moving the focus plays the move sound";

    ASSERT_GT(rate, 0u);
    const std::vector<Region> regions = Regions(TestReadFile(out), rate);
    ASSERT_GE(regions.size(), 2u) << "the click and the music";
    const Region &click = regions[regions.size() - 2], &music = regions.back();
    // The click: 180 ms at the sound-effect option's menu level (79/237).
    EXPECT_LE(click.last - click.first + 1, 30u);
    EXPECT_GT(click.peak, 1500);
    EXPECT_LT(click.peak, 6000);
    // The music: full level at option 79, playing until stopped (800 ms).
    EXPECT_GE(music.last - music.first + 1, 60u);
    EXPECT_LE(music.last - music.first + 1, 110u) << "the stop ends it";
    EXPECT_GT(music.peak, 10000);
    // Quiet between the two.
    EXPECT_GE(music.first - click.last, 20u);
}

} // namespace
