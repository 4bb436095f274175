// The crowd atmosphere on the null sound device: the twelve layer voices,
// the mood each trigger gives, the excitement per mood with its fall limit
// and floor, the in-play target, swells, the variant cross-fade, the layer
// volumes by excitement and swell, the crowd option at 0, and the crowd
// clips by priority, probability and the goal doubling.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "game/ai/Threat.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/replay/Replay.h"
#include "tests/support/BallScript.h"

#include <cmath>

namespace {

constexpr int kCalmSlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int kExcitedSlots[] = {9, 12, 15};

class CrowdAtmos : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        MatchEntities_Reset();
        Replay_Reset();
        FrameTiming_Init();
        Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
        CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_CALM);
        CrowdAtmosphere_Init();
    }
    void TearDown() override
    {
        CrowdAtmosphere_DeInit();
        CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_CALM);
        AudioFixture::TearDown();
    }
    void Frames(int mood, int n, int trigger = AUDIOTRIG_NONE)
    {
        CrowdAtmosphere_SetMood(mood);
        for (int i = 0; i < n; i++) CrowdAtmosphere_OnTrigger(trigger, -1);
    }
    float Volume(int slot)
    {
        Audio_Update();
        return Audio_GetVoiceVolume(CrowdAtmosphere_GetLayerVoice(slot));
    }
    static float Option() { return 79.0f; }
};

TEST_F(CrowdAtmos, InitStartsTheTwelveLayerVoicesAtTheirLevels)
{
    struct Case {
        int slot, key;
        float weight;
    } cases[] = {
        {0, 35, 0.25f}, {1, 36, 0.0f}, {2, 37, 0.0f}, {3, 38, 0.18f}, {4, 39, 0.0f}, {5, 40, 0.0f},
        {6, 41, 0.20f}, {7, 42, 0.0f}, {8, 43, 0.0f}, {9, 44, 0.28f}, {12, 45, 0.33f}, {15, 46, 0.38f},
    };
    for (const Case &c : cases) {
        const int voice = CrowdAtmosphere_GetLayerVoice(c.slot);
        ASSERT_NE(voice, CROWDATMOS_NO_VOICE) << c.slot;
        EXPECT_EQ(Audio_GetVoiceSound(voice)->key, c.key) << c.slot;
        EXPECT_EQ(Audio_GetVoiceParams(voice)->engineOption, 1) << c.slot;
        EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSlotWeight(c.slot), c.weight) << c.slot;
    }
    for (int slot : {10, 11, 13, 14, 16, 17}) {
        EXPECT_EQ(CrowdAtmosphere_GetLayerVoice(slot), CROWDATMOS_NO_VOICE) << slot;
        EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSlotWeight(slot), CROWDATMOS_NO_WEIGHT) << slot;
    }
    EXPECT_EQ(CrowdAtmosphere_AreLayersStarted(), 1);
    CrowdAtmosphere_StopLayers();
    EXPECT_EQ(CrowdAtmosphere_AreLayersStarted(), 0);
    for (int slot = 0; slot < CROWDATMOS_SLOTS; slot++) EXPECT_EQ(CrowdAtmosphere_GetLayerVoice(slot), CROWDATMOS_NO_VOICE);
}

TEST_F(CrowdAtmos, EachTriggerGivesItsMood)
{
    struct Case {
        int trigger, mood;
    } cases[] = {
        {AUDIOTRIG_REPLAY_WATCH_STARTS, CROWDATMOS_MOOD_REPLAY}, // not a goal replay, no competition
        {AUDIOTRIG_REPLAY_WATCH_ENDS, CROWDATMOS_MOOD_IN_PLAY},
        {AUDIOTRIG_KICKOFF_AFTER_GOAL, CROWDATMOS_MOOD_IN_PLAY},
        {AUDIOTRIG_PERIOD_END, CROWDATMOS_MOOD_HUSH},
        {AUDIOTRIG_SHOOTOUT_OVER_0, CROWDATMOS_MOOD_CUTSCENE},
        {2, CROWDATMOS_MOOD_CALM},
        {AUDIOTRIG_NONE, CROWDATMOS_MOOD_CALM},
    };
    for (const Case &c : cases) {
        CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_CALM);
        CrowdAtmosphere_OnTrigger(c.trigger, -1);
        EXPECT_EQ(CrowdAtmosphere_GetMood(), c.mood) << c.trigger;
    }
}

TEST_F(CrowdAtmos, ExcitementMovesByMoodWithItsFloor)
{
    struct Case {
        int mood, frames;
        float excitement;
    } cases[] = {
        {CROWDATMOS_MOOD_CALM, 1, 0.1f},     // toward 0.2 at half the gap
        {CROWDATMOS_MOOD_ROAR, 1, 0.8f},
        {CROWDATMOS_MOOD_ROAR, 2, 0.96f},
        {CROWDATMOS_MOOD_SETTLED, 1, 0.08f},
        {CROWDATMOS_MOOD_GOAL_REPLAY, 1, 0.06f},
        {CROWDATMOS_MOOD_HUSH, 1, 0.001f},   // toward 0: held at the floor
        {CROWDATMOS_MOOD_REPLAY, 3, 0.001f},
        {CROWDATMOS_MOOD_CUTSCENE, 1, 0.001f}, // no cutscene plays
        {CROWDATMOS_MOOD_FROZEN, 4, 0.0f},   // held as it is
    };
    for (const Case &c : cases) {
        CrowdAtmosphere_Init();
        Frames(c.mood, c.frames);
        EXPECT_NEAR(CrowdAtmosphere_GetExcitement(), c.excitement, 1e-5f) << c.mood << " x" << c.frames;
    }
}

TEST_F(CrowdAtmos, ExcitementFallsNoFasterThanItsLimit)
{
    Frames(CROWDATMOS_MOOD_ROAR, 2);
    const float high = CrowdAtmosphere_GetExcitement();
    const float limit = 0.025f / FrameTiming_GetTicksPerSecond();
    Frames(CROWDATMOS_MOOD_HUSH, 1);
    EXPECT_NEAR(CrowdAtmosphere_GetExcitement(), high - limit, 1e-6f);
    Frames(CROWDATMOS_MOOD_HUSH, 10);
    EXPECT_NEAR(CrowdAtmosphere_GetExcitement(), high - 11 * limit, 1e-4f);
    // Inactive: nothing to read.
    CrowdAtmosphere_DeInit();
    EXPECT_EQ(CrowdAtmosphere_GetExcitement(), 0.0f);
    EXPECT_EQ(CrowdAtmosphere_GetSwell(), 0.0f);
}

// In play the target is (threat + 7 x position + holder) / 9, x the
// set-piece factor (1 in open play); one frame moves a tenth of the way.
TEST_F(CrowdAtmos, InPlayTargetFollowsTheBallPosition)
{
    struct Case {
        float x, z, position;
    } cases[] = {
        {0.0f, 0.0f, 1.0f / 3.0f},                    // halfway: (0.5 - 0.25) / 0.75
        {-52.0f, 0.0f, 1.0f - (1.0f - 52.0f / 52.46f) / 2.0f / 0.25f}, // near the own goal line
        {26.23f, 0.0f, (0.75f - 0.25f) / 0.75f},
        {60.0f, 0.0f, 0.25f},                          // off the pitch: quartered (clamped to 1 first)
        {0.0f, 34.8025f * 0.5f, 1.0f / 3.0f * (1.0f - 0.075f)}, // wide: damped by z
    };
    for (const Case &c : cases) {
        CrowdAtmosphere_Init();
        BallScript_PlaceStill(c.x, 0.11f, c.z);
        const Vector4 b = {c.x, 0.11f, c.z, 1.0f};
        float threat = Threat_Rate(&b, c.x >= 0.0f ? 1 : -1) * 0.02f;
        threat = threat < 0.0f ? 0.0f : (threat > 1.0f ? 1.0f : threat);
        const float target = (threat + 7.0f * c.position + 0.25f) / 9.0f;
        Frames(CROWDATMOS_MOOD_IN_PLAY, 1);
        EXPECT_NEAR(CrowdAtmosphere_GetExcitement(), target * 0.1f, 1e-4f) << c.x << " " << c.z;
        EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSetPieceFactor(), 1.0f);
    }
}

TEST_F(CrowdAtmos, ASwellRisesAndFallsAndTheGoalSwellIsNotInterrupted)
{
    Frames(CROWDATMOS_MOOD_CALM, 1, AUDIOTRIG_GOAL_0);
    EXPECT_EQ(CrowdAtmosphere_GetSwellState(), CROWDATMOS_SWELL_RISING);
    Tick(5000);
    Frames(CROWDATMOS_MOOD_CALM, 1, 99); // interruptible rows cannot break in
    EXPECT_NEAR(CrowdAtmosphere_GetSwell(), 0.5f, 0.01f);
    EXPECT_EQ(CrowdAtmosphere_GetSwellTrigger(), AUDIOTRIG_GOAL_0);
    Tick(5000);
    Frames(CROWDATMOS_MOOD_CALM, 1);
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSwell(), 1.0f);
    EXPECT_EQ(CrowdAtmosphere_GetSwellState(), CROWDATMOS_SWELL_FALLING);
    Tick(40000); // the fall is timed from the start: 50 s of 100
    Frames(CROWDATMOS_MOOD_CALM, 1);
    EXPECT_NEAR(CrowdAtmosphere_GetSwell(), 0.5f, 0.01f);
    Tick(50000);
    Frames(CROWDATMOS_MOOD_CALM, 1);
    EXPECT_EQ(CrowdAtmosphere_GetSwell(), 0.0f);
    EXPECT_EQ(CrowdAtmosphere_GetSwellState(), CROWDATMOS_SWELL_IDLE);
    EXPECT_EQ(CrowdAtmosphere_GetSwellTrigger(), 0);

    // An interruptible swell gives way: above the new level it falls from it.
    Frames(CROWDATMOS_MOOD_CALM, 1, 99);
    Tick(3000);
    Frames(CROWDATMOS_MOOD_CALM, 1); // risen: the level, falling from the next frame
    EXPECT_NEAR(CrowdAtmosphere_GetSwell(), 0.9f, 1e-4f);
    Frames(CROWDATMOS_MOOD_CALM, 1);
    EXPECT_NEAR(CrowdAtmosphere_GetSwell(), 0.9f * (1.0f - 3000.0f / 30000.0f), 0.01f);
    Frames(CROWDATMOS_MOOD_CALM, 1, 100);
    EXPECT_EQ(CrowdAtmosphere_GetSwellState(), CROWDATMOS_SWELL_FALLING);
    EXPECT_NEAR(CrowdAtmosphere_GetSwell(), 0.7f, 0.01f);
    Frames(CROWDATMOS_MOOD_CALM, 1, 99); // below 0.9: rises again
    EXPECT_EQ(CrowdAtmosphere_GetSwellState(), CROWDATMOS_SWELL_RISING);
}

TEST_F(CrowdAtmos, TheCalmVariantsCrossFade)
{
    Tick(1600);
    Frames(CROWDATMOS_MOOD_CALM, 1);
    ASSERT_EQ(CrowdAtmosphere_GetFadeState(), CROWDATMOS_FADE_FADING);
    Tick(250); // halfway: w = 1 - 0.5^3
    Frames(CROWDATMOS_MOOD_CALM, 1);
    const float w = 1.0f - 0.125f;
    EXPECT_NEAR(CrowdAtmosphere_GetSlotWeight(0), std::fmin(1.0f, (1.0f - w) * 1.7f) * 0.25f, 1e-3f);
    Tick(300);
    Frames(CROWDATMOS_MOOD_CALM, 1);
    EXPECT_EQ(CrowdAtmosphere_GetFadeState(), CROWDATMOS_FADE_STEADY);
    const int variant = CrowdAtmosphere_GetCurrentVariant();
    ASSERT_NE(variant, 0);
    const float levels[3] = {0.25f, 0.18f, 0.20f};
    for (int layer = 0; layer < 3; layer++) {
        EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSlotWeight(layer * 3 + variant), levels[layer]) << layer;
        EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSlotWeight(layer * 3), 0.0f) << layer;
    }
}

TEST_F(CrowdAtmos, ExcitedLayersFollowTheExcitementAndMood10SilencesThem)
{
    // Calm crowd: no excited layer, the calm bed at option^2 x its level.
    Frames(CROWDATMOS_MOOD_CALM, 1);
    for (int slot : kExcitedSlots) EXPECT_EQ(Volume(slot), 0.0f) << slot;
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetCalmFactor(), 1.0f);
    EXPECT_NEAR(Volume(0), 1.0f * 1.0f * 0.25f, 1e-3f);
    // A roar at 0.8: layers 4 and 5, the calm bed silent.
    CrowdAtmosphere_Init();
    Frames(CROWDATMOS_MOOD_ROAR, 1);
    const float d = 1.0f - (0.8f - 0.71f) * 6.6666665f;
    EXPECT_EQ(Volume(9), 0.0f);
    EXPECT_NEAR(Volume(12), Option() / 55.0f * (1.0f - (1.0f - d) * (1.0f - d) * (1.0f - d)) * 0.33f, 1e-3f);
    EXPECT_NEAR(Volume(15), Option() / 55.0f * (1.0f - d * d * d) * 0.38f, 1e-3f);
    EXPECT_EQ(CrowdAtmosphere_GetCalmFactor(), 0.0f);
    for (int slot : kCalmSlots) EXPECT_EQ(Volume(slot), 0.0f) << slot;
    // Mood 10: the excitement holds, every layer is silent.
    Frames(CROWDATMOS_MOOD_FROZEN, 3);
    EXPECT_NEAR(CrowdAtmosphere_GetExcitement(), 0.8f, 1e-6f);
    for (int slot : kExcitedSlots) EXPECT_EQ(Volume(slot), 0.0f) << slot;
    for (int slot : kCalmSlots) EXPECT_EQ(Volume(slot), 0.0f) << slot;
}

TEST_F(CrowdAtmos, TheSwellMovesTheCalmBedToTheLouderLayers)
{
    // Swell 0.9 (trigger 99 risen): band 0.5916667..1 gives layers 1 and 2.
    Frames(CROWDATMOS_MOOD_CALM, 1, 99);
    Tick(2000);
    Frames(CROWDATMOS_MOOD_CALM, 1);
    const float s = CrowdAtmosphere_GetSwell();
    ASSERT_NEAR(s, 0.9f, 1e-3f);
    const float dd = 1.0f - (s - 0.5916667f) * 6.6666665f;
    const float w1 = 1.0f - (1.0f - dd) * (1.0f - dd) * (1.0f - dd), w2 = 1.0f - dd * dd * dd;
    EXPECT_EQ(Volume(0), 0.0f);
    EXPECT_NEAR(Volume(3), std::fmin(1.0f, std::fmax(0.0f, w1)) * 0.18f, 1e-3f);
    EXPECT_NEAR(Volume(6), std::fmin(1.0f, std::fmax(0.0f, w2)) * 0.20f, 1e-3f);
}

TEST_F(CrowdAtmos, WithTheCrowdOptionAt0EveryLayerAndClipIsSilent)
{
    GameSettings_SetCrowdVolume(0);
    Frames(CROWDATMOS_MOOD_ROAR, 1);
    for (int slot = 0; slot < CROWDATMOS_SLOTS; slot++)
        if (CrowdAtmosphere_GetLayerVoice(slot) != CROWDATMOS_NO_VOICE) EXPECT_EQ(Volume(slot), 0.0f) << slot;
    ASSERT_EQ(CrowdAtmosphere_PlayClipByIndex(5), 1); // the goal clip, not doubled
    EXPECT_EQ(SndStream_GetVolume(Audio_GetChannelHandle(0)), 0);
}

TEST_F(CrowdAtmos, GoalClipsPlayDoubledAndEndThroughTheChannel)
{
    struct Case {
        int crowd, clip, level;
    } cases[] = {
        {79, 5, 256},                                        // 140 doubled, capped
        {40, 5, 2 * (int)(40.0f / 79.0f * 1.0f * 0.55f * 256.0f)},
        {79, 25, 256},
        {79, 10, (int)(1.0f * 0.55f * 256.0f)},              // a save clip: not doubled
    };
    ASSERT_FLOAT_EQ(Audio_GetMixLevel(0), 0.55f);
    for (const Case &c : cases) {
        GameSettings_SetCrowdVolume(c.crowd);
        ASSERT_EQ(CrowdAtmosphere_PlayClipByIndex(c.clip), 1) << c.clip;
        EXPECT_EQ(CrowdAtmosphere_IsClipPlaying(), 1);
        EXPECT_EQ(Audio_IsChannelBusy(0), 1);
        EXPECT_EQ(SndStream_GetVolume(Audio_GetChannelHandle(0)), c.level) << c.crowd << " " << c.clip;
        Audio_StopChannel(0); // the channel's end callback clears the player
        EXPECT_EQ(CrowdAtmosphere_IsClipPlaying(), 0);
        EXPECT_EQ(CrowdAtmosphere_GetClipPriority(), 0.0f);
    }
    // A clip that has played out ends through the channel's callback.
    ASSERT_EQ(CrowdAtmosphere_PlayClipByIndex(10), 1);
    for (int i = 0; i < 300 && CrowdAtmosphere_IsClipPlaying(); i++) {
        Tick(20);
        Frames(CROWDATMOS_MOOD_CALM, 1);
    }
    EXPECT_EQ(CrowdAtmosphere_IsClipPlaying(), 0);
    EXPECT_EQ(Audio_IsChannelBusy(0), 0);
    EXPECT_EQ(CrowdAtmosphere_PlayClipByIndex(46), 0);
    EXPECT_EQ(CrowdAtmosphere_PlayClipByIndex(1), 0); // no row starts at clip 1
}

TEST_F(CrowdAtmos, ClipsGoByPriorityAndProbability)
{
    // Full priority interrupts full priority; 0.95 does not interrupt 0.95.
    Frames(CROWDATMOS_MOOD_IN_PLAY, 1, AUDIOTRIG_GOAL_0);
    ASSERT_EQ(CrowdAtmosphere_IsClipPlaying(), 1);
    Frames(CROWDATMOS_MOOD_IN_PLAY, 1, 92);
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetClipPriority(), 1.0f);
    Frames(CROWDATMOS_MOOD_IN_PLAY, 1, AUDIOTRIG_GOAL_1);
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetClipPriority(), 1.0f);
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetClipVolume(), 1.0f);
    Audio_StopChannel(0);
    Frames(CROWDATMOS_MOOD_IN_PLAY, 1, 92);
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetClipPriority(), 0.95f);
    Frames(CROWDATMOS_MOOD_IN_PLAY, 1, 94);
    EXPECT_FLOAT_EQ(CrowdAtmosphere_GetClipVolume(), 0.8f);
    Audio_StopChannel(0);
    // Outside moods 3..5 no clip is offered.
    Frames(CROWDATMOS_MOOD_CALM, 1, AUDIOTRIG_GOAL_0);
    EXPECT_EQ(CrowdAtmosphere_IsClipPlaying(), 0);

    // Probability 0 never plays; 0.25 plays about a quarter of the time.
    CRand_Seed(7);
    int played[4] = {0, 0, 0, 0};
    const int triggers[4] = {75, 76, 77, 55};
    for (int i = 0; i < 4; i++)
        for (int n = 0; n < 200; n++) {
            Frames(CROWDATMOS_MOOD_IN_PLAY, 1, triggers[i]);
            played[i] += CrowdAtmosphere_IsClipPlaying();
            Audio_StopChannel(0);
        }
    EXPECT_EQ(played[0] + played[1] + played[2], 0);
    EXPECT_GT(played[3], 25);
    EXPECT_LT(played[3], 80);
}

} // namespace
