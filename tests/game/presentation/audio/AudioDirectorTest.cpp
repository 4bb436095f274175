// The audio director on the null sound device over a reset match: the
// trigger ring and its skip rule, the snapshot's remembered event and the
// after-shot flags, conditions by event kind and team, the once-a-match
// clock triggers with their seeded offset, the lead and comeback flags, and
// the reactions with their keys, volume and mode 2.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/audio/MatchFacts.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/Shootout.h"
#include "tests/support/BallScript.h"

#include <algorithm>
#include <vector>

namespace {

class AudioDirectorTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
        MatchEntities_Reset();
        MatchPhase_Reset();
        MatchClock_InitQuiet();
        MatchStats_Reset();
        TeamStats_Reset();
        Replay_Reset();
        FrameTiming_Init();
        BallScript_PlaceStill(0.0f, 0.11f, 0.0f);
        AudioDirector_Init(AUDIODIR_MODE_FULL);
    }
    void TearDown() override
    {
        AudioDirector_DeInit();
        AudioFixture::TearDown();
    }
    // One frame whose top event is given (kind 0: none): the trigger handed
    // out, then whatever stayed in the ring, in table order.
    std::vector<int> Frame(int kind = MATCHEVENT_NONE, int team = 0, int player = 5)
    {
        if (kind != MATCHEVENT_NONE) MatchStats_AddEvent(MatchEvent{team, player, kind});
        MatchStats_Update();
        int id = 0, parameter = 0;
        AudioDirector_ScanTriggers(&id, &parameter);
        std::vector<int> out;
        if (id) out.push_back(id);
        for (int left = AudioDirector_CountTriggers(); left > 0; left--) {
            AudioDirector_PopTrigger(&parameter, &id);
            out.push_back(id);
        }
        return out;
    }
    // The match clock showing these seconds (the clock shows its own
    // milliseconds scaled to the game's length).
    static void SetClock(int32_t seconds)
    {
        int32_t ms = seconds * 1000 / 18;
        for (int i = 0; i < 400; i++) {
            MatchClock_SetElapsedMs(ms);
            MatchClock_Tick();
            const int32_t got = MatchClock_GetSeconds();
            if (got == seconds) return;
            const int32_t step = (seconds - got) * 50;
            ms += step != 0 ? step : (got < seconds ? 1 : -1);
            if (got > seconds && step == 0) ms -= 1;
        }
        FAIL() << "the clock never showed " << seconds;
    }
    int Handed(int kind = MATCHEVENT_NONE, int team = 0, int player = 5)
    {
        if (kind != MATCHEVENT_NONE) MatchStats_AddEvent(MatchEvent{team, player, kind});
        MatchStats_Update();
        int id = 0, parameter = 0;
        AudioDirector_ScanTriggers(&id, &parameter);
        return id;
    }
};

TEST_F(AudioDirectorTest, TheRingHoldsEightAndWraps)
{
    for (int i = 0; i < AUDIODIR_RING; i++) ASSERT_EQ(AudioDirector_PushTrigger(10 + i, i), 1);
    EXPECT_EQ(AudioDirector_PushTrigger(30, 0), 0);
    EXPECT_EQ(AudioDirector_CountTriggers(), AUDIODIR_RING);
    for (int i = 0; i < AUDIODIR_RING; i++) {
        int id = 0, parameter = 0;
        AudioDirector_PopTrigger(&parameter, &id);
        EXPECT_EQ(id, 10 + i);
        EXPECT_EQ(parameter, i);
    }
    int id = 5, parameter = 5;
    AudioDirector_PopTrigger(&parameter, &id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(parameter, -1);
    EXPECT_EQ(AudioDirector_NextIndex(7), 0);
    EXPECT_EQ(AudioDirector_NextIndex(3), 4);
    // A full ring drops what fires: the oldest entry is handed out.
    for (int i = 0; i < AUDIODIR_RING; i++) AudioDirector_PushTrigger(10 + i, i);
    const std::vector<int> got = Frame(MATCHEVENT_GOAL, 0);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], 10);
    for (int t : got) EXPECT_NE(t, AUDIOTRIG_GOAL_0);
}

TEST_F(AudioDirectorTest, ATriggerFiringThreeFramesRunningIsHandedOutFirstAndThird)
{
    EXPECT_EQ(Handed(MATCHEVENT_HIT_POST), 51);
    EXPECT_EQ(Handed(MATCHEVENT_HIT_POST), 0);
    EXPECT_EQ(AudioDirector_GetSkipFlag(), 1);
    EXPECT_EQ(Handed(MATCHEVENT_HIT_POST), 51);
    EXPECT_EQ(AudioDirector_GetSkipFlag(), 0);
    EXPECT_EQ(Handed(), 0);
}

TEST_F(AudioDirectorTest, EventsFireTheirTriggersByKindAndTeam)
{
    struct Case {
        int kind, team;
        std::vector<int> triggers; // in table order
    } cases[] = {
        {MATCHEVENT_GOAL, 0, {83}},
        {MATCHEVENT_GOAL, 1, {84}},
        {MATCHEVENT_OWN_GOAL, 0, {82}},
        {MATCHEVENT_OWN_GOAL, 1, {81}},
        {MATCHEVENT_CORNER, 0, {99, 101, 136}}, // 101: within 10 s of the team's last kind 1 (none: 0 s)
        {MATCHEVENT_CORNER, 1, {100, 102, 137}},
        {MATCHEVENT_OFFSIDE, 1, {72}},
        {MATCHEVENT_BOOKING, 0, {75}},
        {MATCHEVENT_SENDING_OFF, 1, {78}},
        {MATCHEVENT_KICKOFF_AFTER_GOAL, 0, {98}},
        {MATCHEVENT_FREE_KICK, 1, {104}},
        {MATCHEVENT_THROW_IN, 0, {107}},
        {MATCHEVENT_KICK_22, 0, {24, 105}},
        {MATCHEVENT_PENALTY, 1, {126}},
        {MATCHEVENT_PENALTY, 0, {127}},
        {MATCHEVENT_HIT_BAR, 1, {52}},
        {MATCHEVENT_CUTSCENE, 0, {68}},
        {MATCHEVENT_CONTROL_KEPT, 0, {2}},
    };
    for (const Case &c : cases) {
        MatchStats_Reset();
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        EXPECT_EQ(Frame(c.kind, c.team), c.triggers) << c.kind << " team " << c.team;
    }
}

TEST_F(AudioDirectorTest, TheRememberedEventAndTheAfterShotFlags)
{
    Frame(MATCHEVENT_CORNER, 1);
    EXPECT_EQ(AudioDirector_GetRememberedEventKind(), MATCHEVENT_CORNER);
    EXPECT_EQ(AudioDirector_GetRememberedEventTeam(), 1);
    Frame(MATCHEVENT_BALL_IN_PLAY, 0); // below kind 2: not remembered
    EXPECT_EQ(AudioDirector_GetRememberedEventKind(), MATCHEVENT_CORNER);
    // Corner within 10 s of team 0's ball-in-play event: 101 (the clock is
    // 20 s past it for team 1's corner a frame later: no 102).
    SetClock(5);
    std::vector<int> got = Frame(MATCHEVENT_CORNER, 0);
    EXPECT_NE(std::find(got.begin(), got.end(), 101), got.end());
    SetClock(20);
    got = Frame(MATCHEVENT_CORNER, 1);
    EXPECT_EQ(std::find(got.begin(), got.end(), 102), got.end());

    // A shot handed out sets the after-shot flag; a bounce keeps it; any
    // other trigger clears it.
    AudioDirector_PushTrigger(AUDIOTRIG_SHOT_HIGH, -1);
    Frame();
    EXPECT_EQ(AudioDirector_GetAfterShotFlag(), 1);
    AudioDirector_PushTrigger(AUDIOTRIG_BOUNCE_SOFT, -1);
    Frame();
    EXPECT_EQ(AudioDirector_GetAfterShotFlag(), 1);
    AudioDirector_PushTrigger(2, -1);
    Frame();
    EXPECT_EQ(AudioDirector_GetAfterShotFlag(), 0);
}

TEST_F(AudioDirectorTest, KickPowerBandsPickTheShotTrigger)
{
    struct Case {
        int kind;
        float power;
        int trigger;
    } cases[] = {
        {MATCHEVENT_KICK_1_20, 10.0f, 7},  {MATCHEVENT_KICK_1_20, 18.0f, 8}, {MATCHEVENT_KICK_1_20, 27.9f, 8},
        {MATCHEVENT_KICK_1_20, 28.0f, 9},  {MATCHEVENT_KICK_1_20, 100.0f, 0}, {MATCHEVENT_KICK_4, 24.0f, 11},
        {MATCHEVENT_KICK_4, 25.0f, 12},    {MATCHEVENT_KICK_12, 19.0f, 27},  {MATCHEVENT_KICK_12, 20.0f, 28},
        {MATCHEVENT_KICK_12, 35.0f, 29},
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        KickParams kick = {};
        kick.power = c.power;
        kick.elevation = 0.1f;
        // The ball's own flag as a kick leaves it (a kick proper needs the
        // math library).
        MatchEntities_GetBall()->justKicked = 1;
        MatchStats_SetLastKick(&kick);
        ASSERT_EQ(Ball_WasJustKicked(MatchEntities_GetBall()), 1);
        MatchStats_AddEvent(MatchEvent{0, 5, c.kind});
        MatchStats_Update();
        int id = 0, parameter = 0;
        AudioDirector_ScanTriggers(&id, &parameter);
        if (c.trigger)
            EXPECT_EQ(id, c.trigger) << c.kind << " at " << c.power;
        else
            EXPECT_TRUE(id != 7 && id != 8 && id != 9) << c.kind << " at " << c.power << ": " << id;
        if (c.trigger) EXPECT_EQ(parameter, 5);
    }
}

TEST_F(AudioDirectorTest, BouncesFireByTheirUpwardSpeed)
{
    struct Case {
        float up;
        int trigger;
    } cases[] = {
        {0.05f, 0}, {0.1f, AUDIOTRIG_BOUNCE_SOFT}, {0.249f, AUDIOTRIG_BOUNCE_SOFT}, {0.25f, AUDIOTRIG_BOUNCE_HARD},
        {99.0f, AUDIOTRIG_BOUNCE_HARD}, {100.0f, 0},
    };
    for (const Case &c : cases) {
        AudioDirector_Init(AUDIODIR_MODE_FULL);
        BallState *ball = MatchEntities_GetBall();
        const Vector4 v = {0.0f, c.up, 0.0f, 0.0f};
        Ball_SetVelocity(ball, &v);
        ball->bouncedThisStep = 1; // the ball's own flag as a bounce leaves it
        EXPECT_EQ(Handed(), c.trigger) << c.up;
        ball->bouncedThisStep = 0;
    }
}

TEST_F(AudioDirectorTest, ShootoutKicksFireOnceEachByTheirResult)
{
    auto has = [](const std::vector<int> &v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    MatchPhase_SetPeriod(MATCHPERIOD_SHOOTOUT);
    Shootout_SetUp(); // team 1 kicks first
    ASSERT_EQ(Shootout_GetKickingTeam(), 1);
    std::vector<int> got = Frame();
    EXPECT_FALSE(has(got, 133) || has(got, 135));
    Shootout_RecordKick(1);
    got = Frame();
    EXPECT_TRUE(has(got, 133));
    EXPECT_FALSE(has(got, 135));
    got = Frame(); // the count did not change
    EXPECT_FALSE(has(got, 133) || has(got, 135));
    Shootout_RecordKick(0);
    got = Frame();
    EXPECT_TRUE(has(got, 135));
    EXPECT_FALSE(has(got, 133));
    Shootout_Reset();
    MatchPhase_Reset();
}

TEST_F(AudioDirectorTest, KeeperSavesAfterAnOpponentsShotAreSpacedBy10Seconds)
{
    auto has = [](const std::vector<int> &v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    KickParams kick = {};
    kick.power = 20.0f;
    MatchEntities_GetBall()->justKicked = 1;
    MatchStats_SetLastKick(&kick);
    SetClock(30);
    Frame(MATCHEVENT_KICK_4, 1); // team 1's volley is remembered
    MatchEntities_GetBall()->justKicked = 0;
    EXPECT_TRUE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60)); // team 0's keeper keeps it
    Frame(MATCHEVENT_KICK_4, 1);
    EXPECT_FALSE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60)) << "within 10 s of the last save";
    SetClock(45);
    Frame(MATCHEVENT_KICK_4, 1);
    EXPECT_TRUE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60));
    // Not after a kind of event that does not open the check.
    SetClock(80);
    Frame(MATCHEVENT_CORNER, 1);
    EXPECT_FALSE(has(Frame(MATCHEVENT_CONTROL_KEPT, 0, 0), 60));
    // Nor for a keeper of the shooting side.
    Frame(MATCHEVENT_KICK_4, 1);
    EXPECT_FALSE(has(Frame(MATCHEVENT_CONTROL_KEPT, 1, 0), 61));
}

TEST_F(AudioDirectorTest, ClockTriggersFireOnceWithTheSeededOffset)
{
    CRand_Seed(11);
    AudioDirector_Init(AUDIODIR_MODE_FULL);
    const int offset = AudioDirector_GetClockOffset();
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, 300);
    const int32_t half = MatchClock_GetHalfTimeSeconds(), full = MatchClock_GetFullTimeSeconds();
    struct Case {
        int32_t seconds;
        int trigger; // handed out, 0 none
    } cases[] = {
        {half - offset - 1, 0},
        {half - offset + 1, 123},
        {half - offset + 2, 0}, // once only
        {full - (300 - offset) - 1, 0},
        {full - (300 - offset) + 1, 124},
        {full - (300 - offset) + 2, 0},
    };
    for (const Case &c : cases) {
        SetClock(c.seconds);
        ASSERT_EQ(MatchClock_GetSeconds(), c.seconds);
        EXPECT_EQ(Handed(), c.trigger) << c.seconds;
    }
}

TEST_F(AudioDirectorTest, LeadAndComebackFlags)
{
    // Team 0 three up after its own shot: the comeback starts; team 1 answers.
    for (int i = 0; i < 3; i++) TeamStats_AddGoal(0, 0, 0, 0);
    Frame(MATCHEVENT_KICK_1_20, 0);
    std::vector<int> got = Frame(MATCHEVENT_CONTROL_KEPT, 0, 3);
    EXPECT_NE(std::find(got.begin(), got.end(), 117), got.end());
    EXPECT_EQ(AudioDirector_GetComebackState(), 1);
    got = Frame(MATCHEVENT_CONTROL_KEPT, 1, 3);
    EXPECT_NE(std::find(got.begin(), got.end(), 118), got.end());
    EXPECT_EQ(AudioDirector_GetComebackState(), 2);

    // A one-goal lead late on fires once; the equaliser clears it.
    TeamStats_Reset();
    TeamStats_AddGoal(1, 0, 0, 0);
    SetClock(MatchClock_GetFullTimeSeconds() - 200);
    got = Frame();
    EXPECT_NE(std::find(got.begin(), got.end(), 120), got.end());
    got = Frame();
    EXPECT_EQ(std::find(got.begin(), got.end(), 120), got.end());
    TeamStats_AddGoal(0, 0, 0, 0);
    got = Frame();
    EXPECT_NE(std::find(got.begin(), got.end(), 122), got.end());
}

TEST_F(AudioDirectorTest, ReactionRowsQueueTheirKeys)
{
    struct Case {
        int trigger;
        std::vector<int> allowed; // every queued key is one of these
        int count;
    } cases[] = {
        {3, {14}, 1},       {57, {9, 10}, 2}, {7, {21, 22}, 1}, {46, {28}, 1},
        {91, {25}, 1},      {2, {}, 0},       {141, {}, 0},     {0, {}, 0},
    };
    for (const Case &c : cases) {
        AudioDirector_ClearQueue();
        AudioDirector_PlayReactions(c.trigger);
        int n = 0;
        for (; n < AUDIODIR_QUEUE && AudioDirector_GetQueuedSound(n) != AUDIODIR_QUEUE_EMPTY; n++)
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), AudioDirector_GetQueuedSound(n)), c.allowed.end())
                << c.trigger;
        EXPECT_EQ(n, c.count) << c.trigger;
    }
    AudioDirector_ClearQueue();
    AudioDirector_QueueSound(-1);
    AudioDirector_QueueSound(90);
    EXPECT_EQ(AudioDirector_GetQueuedSound(0), AUDIODIR_QUEUE_EMPTY);
    AudioDirector_QueueSound(89);
    EXPECT_EQ(AudioDirector_GetQueuedSound(0), 89);
}

TEST_F(AudioDirectorTest, TheQueuePlaysAtTheEffectsOptionTriplesSomeKeysAndMode2LeavesOut25To29)
{
    struct Case {
        int mode, key, voices;
    } cases[] = {
        {AUDIODIR_MODE_FULL, 9, 3},  {AUDIODIR_MODE_FULL, 24, 3}, {AUDIODIR_MODE_FULL, 13, 1},
        {AUDIODIR_MODE_FULL, 27, 1}, {AUDIODIR_MODE_REACTIONS_ONLY, 27, 0}, {AUDIODIR_MODE_REACTIONS_ONLY, 25, 0},
        {AUDIODIR_MODE_REACTIONS_ONLY, 9, 3},
    };
    GameSettings_SetSfxVolume(40);
    for (const Case &c : cases) {
        Audio_StopAllVoices();
        Audio_Update();
        AudioDirector_ClearQueue();
        AudioDirector_QueueSound(c.key);
        AudioDirector_PlayQueue(c.mode);
        int voices = 0;
        for (int v = 0; v < AUDIO_VOICE_COUNT; v++) {
            const SoundRecord *r = Audio_GetVoiceSound(v);
            if (Audio_IsVoiceFree(v) || !r || r->key != c.key) continue;
            voices++;
            EXPECT_FLOAT_EQ(Audio_GetVoiceParams(v)->volume, 40 * 0.0125f);
            EXPECT_EQ(Audio_GetVoiceParams(v)->pitchVariation, 1);
        }
        EXPECT_EQ(voices, c.voices) << c.mode << " " << c.key;
        EXPECT_EQ(AudioDirector_GetQueuedSound(0), AUDIODIR_QUEUE_EMPTY);
    }
}

TEST_F(AudioDirectorTest, Mode2RunsNoCrowdAndPauseStopsTheClock)
{
    AudioDirector_DeInit();
    EXPECT_EQ(AudioDirector_IsActive(), 0);
    EXPECT_EQ(CrowdAtmosphere_IsActive(), 0);
    AudioDirector_Init(AUDIODIR_MODE_REACTIONS_ONLY);
    EXPECT_EQ(CrowdAtmosphere_IsActive(), 0);
    EXPECT_EQ(MatchFacts_IsActive(), 1);
    AudioDirector_DeInit();
    AudioDirector_Init(AUDIODIR_MODE_FULL);
    EXPECT_EQ(CrowdAtmosphere_AreLayersStarted(), 1);
    AudioDirector_Pause();
    EXPECT_EQ(AudioDirector_IsPaused(), 1);
    EXPECT_EQ(Audio_IsClockRunning(), 0);
    EXPECT_EQ(Audio_GetVoiceFade(CrowdAtmosphere_GetLayerVoice(0)), AUDIO_FADE_OUT_4);
    AudioDirector_Resume();
    EXPECT_EQ(Audio_IsClockRunning(), 1);
    AudioDirector_SetMode(AUDIODIR_MODE_CROWD_FROZEN);
    EXPECT_EQ(CrowdAtmosphere_GetMood(), CROWDATMOS_MOOD_FROZEN);
    CrowdAtmosphere_SetMood(CROWDATMOS_MOOD_CALM);
    AudioDirector_SetPresentationValue(2);
    EXPECT_EQ(AudioDirector_IsPresentationBusy(), 1);
    AudioDirector_Init(AUDIODIR_MODE_FULL); // the facts clear it
    EXPECT_EQ(AudioDirector_IsPresentationBusy(), 0);
}

} // namespace
