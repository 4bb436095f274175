// A custom-boot match started as the game starts it, with null sound: the
// match has its banks, chant index and crowd stream; leaving it brings the
// front end's banks back, and mode changes over and over leak nothing; the
// game's shutdown releases what the match's sound held.
#include "game/loop/Handler.h"
#include "game/presentation/Audio.h"
#include "tests/game/presentation/audio/AudioTestSupport.h"
#include "tests/support/GlMatchRun.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Loaded()
{
    std::vector<int> out;
    for (int b = 0; b < AUDIO_BANK_COUNT; b++)
        if (Audio_IsBankLoaded(b)) out.push_back(b);
    return out;
}

TEST(MatchSoundGl, TheMatchHasItsBanksIndexAndStreamAndLeavingBringsTheFrontEndBack)
{
    GlMatchRunOptions options;
    options.maxFrames = 8;
    int checked = 0;
    std::string error;
    GlMatchRunResult r = GlMatchRun_Play(
        options,
        [&](int frame, int after) {
            if (!after) return;
            if (frame == 0) {
                EXPECT_EQ(Loaded(), (std::vector<int>{AUDIO_BANK_MENU, AUDIO_BANK_EFFECTS, AUDIO_BANK_CROWD}));
                EXPECT_EQ(Audio_IsChantIndexOpen(), 1);
                EXPECT_GE(Audio_GetSegmentCount(AUDIO_CHANT_SLOT), 46);
                EXPECT_NE(Audio_GetStreamRecord(0), STREAM_NONE);
                EXPECT_GE(Audio_PlaySound(27), 0) << "a match effect plays";
                checked++;
            }
            if (frame == options.maxFrames - 1) {
                ASSERT_EQ(Handler_IsBuilt(), 1);
                Handler_DeInit();
                EXPECT_EQ(Loaded(), (std::vector<int>{AUDIO_BANK_MENU, AUDIO_BANK_SPLASH_A, AUDIO_BANK_SPLASH_B}));
                EXPECT_EQ(Audio_IsChantIndexOpen(), 0);
                EXPECT_EQ(Audio_GetStreamRecord(0), STREAM_NONE);
                const int blocks = AudioTest_LiveBlocks();
                for (int i = 0; i < 5; i++) {
                    Audio_SetGameMode(AUDIO_MODE_MATCH, 0, 0);
                    Audio_PlaySound(35);
                    Audio_SetGameMode(AUDIO_MODE_LEAVE_MATCH, -1, -1);
                    Audio_PlaySound(0);
                }
                EXPECT_EQ(AudioTest_LiveBlocks(), blocks);
                AudioCounters c;
                Audio_GetCounters(&c);
                EXPECT_EQ(c.active, 1);
                // The program ends with the match's sound still set up.
                Audio_SetGameMode(AUDIO_MODE_MATCH, 0, 0);
                Audio_PlaySound(35);
                ASSERT_EQ(Audio_IsChantIndexOpen(), 1);
                checked++;
            }
        },
        &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1) << error;
    EXPECT_EQ(checked, 2);
    // The game's shutdown released the banks, the chant index and the stream.
    EXPECT_EQ(Loaded(), std::vector<int>{});
    EXPECT_EQ(Audio_IsChantIndexOpen(), 0);
    for (int slot = 0; slot < AUDIO_CHANT_SLOTS; slot++) EXPECT_EQ(Audio_GetSegmentCount(slot), 0) << slot;
    EXPECT_EQ(Audio_GetStreamRecord(0), STREAM_NONE);
    EXPECT_EQ(Audio_IsInitialised(), 0);
}

} // namespace
