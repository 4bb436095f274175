// Sound-effect voices and banks on the null sound device.
#include "tests/game/presentation/audio/AudioTestSupport.h"

#include "game/data/EventQueue.h"

namespace {

// Plays sounds by key on the null sound device and checks the voice table, the engine's own state
// and the bank list against worked values. A key gets parameters from the sound table, a start
// takes a voice and an engine handle, and later changes wait on the voice until Audio_Update sends
// them. Time moves only when a test advances the fake clock, so fades, sound ends and start times
// are exact. A game mode has to be set before a key can play, because the mode decides which banks
// are loaded; the voice tests do this in SetUp, the bank tests in their own bodies.
class AudioVoices : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        // Loads the menu, effects and crowd banks (0, 1 and 2). Without a mode no bank is loaded
        // and Play would return -1.
        Audio_SetGameMode(AUDIO_MODE_MATCH, 3, 4);
    }

    // Starts from the table's parameters for the key and replaces just volume and pan, so rate and
    // the rest stay as recorded. It goes through Audio_PlayVoice, which takes a further voice even
    // when the key is already playing. Returns the voice index, or -1 when no voice was taken.
    int Play(int key, float volume = 1.0f, float pan = 0.0f)
    {
        SoundPlayParams p;
        Audio_GetSoundParams(key, &p);
        p.volume = volume;
        p.pan = pan;
        return Audio_PlayVoice(key, &p);
    }
};

TEST_F(AudioVoices, LevelsFollowTheVolumeClassAndCapAbove256)
{
    struct Case {
        int key, sfx, crowd, music;
        float volume;
        int level;
    } cases[] = {
        {0, 79, 79, 79, 1.0f, 85},     // menu: option / 237
        {9, 79, 79, 79, 1.0f, 256},    // effects: option / 79, 256 itself passes
        {9, 79, 79, 79, 1.01f, 255},   // 258 is sent as 255
        {9, 40, 79, 79, 0.5f, 64},     // 40/79 x 128
        {35, 79, 0, 79, 1.0f, 0},      // crowd follows the crowd option
        {35, 79, 40, 79, 1.0f, 129},
        {0, 0, 79, 79, 1.0f, 0},
    };
    for (const Case &c : cases) {
        GameSettings_SetSfxVolume(c.sfx);
        GameSettings_SetCrowdVolume(c.crowd);
        GameSettings_SetMusicVolume(c.music);
        // The sound-effect option is held as a copy, so without this message a row would play at
        // the previous row's option. The crowd option needs no message: a start picks up its
        // current value.
        EventQueue_Post(AUDIO_EVENT_QUEUE, AUDIO_MSG_SFX_VOLUME); // re-reads the sound-effect option
        Audio_Update();
        int v = Play(c.key, c.volume);
        ASSERT_GE(v, 0) << c.key;
        EXPECT_EQ(Level(v), c.level) << c.key << " " << c.volume;
        Audio_StopAllVoices();
    }
}

TEST_F(AudioVoices, TheSfxOptionIsReReadOnQueueMessage21Only)
{
    GameSettings_SetSfxVolume(0);
    // The setting is already 0, but the audio side still holds the 79 it read earlier.
    EXPECT_EQ(Audio_GetSfxVolume(), 79);
    EventQueue_Post(AUDIO_EVENT_QUEUE, 5);
    Audio_Update();
    EXPECT_EQ(Audio_GetSfxVolume(), 79);
    EventQueue_Post(AUDIO_EVENT_QUEUE, AUDIO_MSG_SFX_VOLUME);
    Audio_Update();
    EXPECT_EQ(Audio_GetSfxVolume(), 0);
    EXPECT_EQ(Level(Play(9)), 0);
}

TEST_F(AudioVoices, PanMapsToTheEnginesRange)
{
    // The values fit (pan + 1) x 63.5 cut to a whole number: 0.0 gives 63.5, so 63, and 0.5 gives
    // 95.25, so 95.
    struct Case {
        float pan;
        int value;
    } cases[] = {{-1.0f, 0}, {0.0f, 63}, {1.0f, 127}, {0.5f, 95}};
    for (const Case &c : cases) {
        int v = Play(9, 1.0f, c.pan);
        ASSERT_GE(v, 0);
        // The pan is read back from the device buffer under the voice, in millibels, so the
        // expected value goes through the engine's own conversion first.
        AudioBuffer *b = Sound_GetVoiceBuffer((SoundVoice *)Audio_GetVoiceHandle(v)->record);
        int32_t mb = 0;
        AudioBuffer_GetPan(b, &mb);
        EXPECT_EQ(mb, Sound_PanToMillibels(c.value)) << c.pan;
        Audio_StopVoice(v);
    }
}

TEST_F(AudioVoices, StartOffsetMovesThePlayPosition)
{
    SoundPlayParams p;
    Audio_GetSoundParams(35, &p);
    p.startOffset = 100;
    int v = Audio_PlayVoice(35, &p);
    ASSERT_GE(v, 0);
    uint32_t play = 0;
    AudioBuffer_GetCurrentPosition(Sound_GetVoiceBuffer((SoundVoice *)Audio_GetVoiceHandle(v)->record), &play, nullptr);
    // 100 ms at 22050 Hz is 2205 frames, and x 0.57178795 that is 1260.79, cut to 1260. The sample
    // is 8-bit mono, so a byte position and a frame count are the same number.
    EXPECT_EQ(play, (uint32_t)(100 * 0.001f * 22050 * 0.57178795f));
}

TEST_F(AudioVoices, PitchVariationStaysWithinItsSpreadAndIsSeeded)
{
    // Each spread is a share of the rate: 4, 15, 30 and 100 percent, cut to whole Hz. Variation 1
    // therefore allows 21169 to 22932 Hz.
    struct Case {
        int variation;
        int spread; // of 22050 Hz
    } cases[] = {{0, 0}, {1, 882}, {2, 3307}, {3, 6615}, {4, 22050}};
    for (const Case &c : cases) {
        CRand_Seed(7);
        int lo = 1 << 30, hi = -1;
        std::vector<uint32_t> first;
        for (int i = 0; i < 300; i++) {
            SoundPlayParams p;
            Audio_GetSoundParams(9, &p);
            p.pitchVariation = c.variation;
            int v = Audio_PlayVoice(9, &p);
            ASSERT_GE(v, 0);
            const int f = (int)Audio_GetVoiceParams(v)->frequency;
            // The voice's stored parameters hold the rate that was drawn, not the table's, and the
            // engine must have been given the same one.
            EXPECT_EQ(SndStream_GetFrequency(Audio_GetVoiceHandle(v)), f);
            lo = std::min(lo, f);
            hi = std::max(hi, f);
            first.push_back((uint32_t)f);
            // Frees the voice at once, so the 300 draws use one voice at a time.
            Audio_StopVoice(v);
        }
        // The lower end is exclusive when there is a spread: 22050 - 882 itself is not allowed,
        // 21169 is. With no spread both bounds close on exactly 22050.
        EXPECT_GE(lo, 22050 - c.spread + (c.spread ? 1 : 0)) << c.variation;
        EXPECT_LE(hi, 22050 + c.spread) << c.variation;
        if (c.spread) {
            // The full range is twice the spread wide, so 300 draws must cover more than half of
            // it.
            EXPECT_GT(hi - lo, c.spread) << "the spread is used";
        }
        // The same seed gives the same rates.
        CRand_Seed(7);
        SoundPlayParams p;
        Audio_GetSoundParams(9, &p);
        p.pitchVariation = c.variation;
        int v = Audio_PlayVoice(9, &p);
        EXPECT_EQ(Audio_GetVoiceParams(v)->frequency, first[0]);
        Audio_StopVoice(v);
    }
}

TEST_F(AudioVoices, PlaySoundRestartsAPlayingKeyOnOneVoiceAndPlayVoiceDoesNot)
{
    int a = Audio_PlaySound(9);
    int b = Audio_PlaySound(9);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0) << "the first voice was freed and taken again";
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 1);
    EXPECT_EQ(c.free, AUDIO_VOICE_COUNT - 1);
    EXPECT_EQ(Audio_IsSoundPlaying(9), 1);
    // Voice 0 is still playing this key, and Audio_PlayVoice leaves it alone and takes voice 1.
    EXPECT_EQ(Play(9), 1);
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 2);
    // Stops by key, not by voice: both voices playing key 9 go, and the active count falls from 2
    // to 0.
    Audio_StopSound(9);
    EXPECT_EQ(Audio_IsSoundPlaying(9), 0);
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 0);
    EXPECT_EQ(c.free, AUDIO_VOICE_COUNT);
}

TEST_F(AudioVoices, TheFirstFreeVoiceIsTakenAndLoopingSoundsAreCounted)
{
    EXPECT_EQ(Play(9), 0);
    EXPECT_EQ(Play(35), 1);
    EXPECT_EQ(Play(10), 2);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.looping, 1);
    Audio_StopVoice(1);
    Audio_GetCounters(&c);
    EXPECT_EQ(c.looping, 0);
    EXPECT_EQ(c.active, 2);
    EXPECT_EQ(Audio_IsVoiceFree(1), 1);
    EXPECT_EQ(Audio_GetVoiceHandle(1), nullptr);
    // The gap left at voice 1 is filled before the unused voice 3.
    EXPECT_EQ(Play(11), 1);
}

TEST_F(AudioVoices, WithEveryVoiceBusyASoundPlaysOnWithoutAVoice)
{
    for (int i = 0; i < AUDIO_VOICE_COUNT; i++) ASSERT_EQ(Play(35), i);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.free, 0);
    // Here -1 means that no voice was taken, not that nothing was started.
    EXPECT_EQ(Play(9), -1);
    SoundBank *bank = nullptr;
    int32_t sample = -1;
    // With no voice there is no voice handle to ask, so the sound is found through its bank and
    // sample number.
    ASSERT_EQ(Audio_GetBankSound(9, &bank, &sample), 1);
    EXPECT_EQ(SndStream_IsPlaying(Sound_GetSampleHandle(bank, sample)), 1) << "it still sounds";
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, AUDIO_VOICE_COUNT);
    EXPECT_EQ(c.free, 0);
}

TEST_F(AudioVoices, KeysWithoutARecordOrALoadedBankPlayNothing)
{
    // The list mixes keys that have no record with keys whose bank the match mode does not load;
    // callers get -1 for both.
    for (int key : {47, 48, 49, 90, -1, 1000, 88, 89}) EXPECT_EQ(Audio_PlaySound(key), -1) << key;
    SoundPlayParams p;
    // Key 47 cannot play, yet its parameters come back with a rate of 22050 Hz. The failure shows
    // in the result of the play call, not in the parameters.
    Audio_GetSoundParams(47, &p);
    EXPECT_EQ(p.frequency, 22050u);
    EXPECT_EQ(Audio_PlayVoice(9, nullptr), -1);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 0);
}

TEST_F(AudioVoices, ChangeRequestsAreCheckedThenAppliedAtTheUpdate)
{
    int v = Play(9, 1.0f);
    ASSERT_GE(v, 0);
    // The pan range is -1 to 1, and values just outside it are refused rather than clamped. The
    // voice must also be in the table and in use: v + 1 is a valid index but a free voice.
    struct Case {
        int voice;
        float pan;
        int accepted;
    } cases[] = {{v, 0.5f, 1}, {v, 1.5f, 0}, {v, -1.01f, 0}, {-1, 0.0f, 0}, {256, 0.0f, 0}, {v + 1, 0.0f, 0}};
    for (const Case &c : cases) EXPECT_EQ(Audio_SetVoicePan(c.voice, c.pan), c.accepted) << c.voice << " " << c.pan;
    // The two refused pans that followed have left the accepted 0.5 in place.
    EXPECT_FLOAT_EQ(Audio_GetVoicePan(v), 0.5f);
    EXPECT_EQ(Audio_SetVoiceWord4(v, 42), 1);
    EXPECT_EQ(Audio_GetVoiceWord4(v), 42);
    // Volumes are clamped, not refused.
    EXPECT_EQ(Audio_SetVoiceVolume(v, 3.0f), 1);
    EXPECT_FLOAT_EQ(Audio_GetVoiceVolume(v), 1.0f);
    EXPECT_EQ(Audio_SetVoiceVolume(v, 0.25f), 1);
    // The voice has one pending state, which now names the volume although a pan change was asked
    // for before it.
    EXPECT_EQ(Audio_GetVoicePending(v), AUDIO_PENDING_VOLUME);
    EXPECT_EQ(Level(v), 256) << "nothing changes before the update";
    Audio_Update();
    EXPECT_EQ(Audio_GetVoicePending(v), AUDIO_PENDING_NONE);
    EXPECT_EQ(Level(v), 64);
    // 10 is not an accepted fade kind, even on a playing voice; the next line refuses for the
    // voice index instead.
    EXPECT_EQ(Audio_SetVoiceFade(v, 10), 0);
    EXPECT_EQ(Audio_SetVoiceFade(300, 1), 0);
}

// A pending start plays the voice's sound again from its stored parameters
// at the next update; the voice is kept though its engine sound has ended,
// takes changes without losing the start, and stopping it cancels the start.
TEST_F(AudioVoices, APendingStartPlaysAtTheUpdateAndCanBeCancelled)
{
    const int v = Play(35, 0.5f, 0.5f);
    ASSERT_GE(v, 0);
    SoundHandle *h = Audio_GetVoiceHandle(v);
    // The stop is given the address of a local copy, so the voice's own handle pointer is not
    // written through it. That leaves an occupied voice over an ended sound, which an update would
    // reclaim if no start were pending.
    SndStream_Stop(&h);
    AudioTest_SetPending(v, AUDIO_PENDING_START);
    EXPECT_EQ(Audio_SetVoiceVolume(v, 0.25f), 1);
    EXPECT_EQ(Audio_GetVoicePending(v), AUDIO_PENDING_START) << "a change does not replace the start";
    Audio_Update();
    EXPECT_EQ(Audio_IsVoiceFree(v), 0);
    EXPECT_EQ(Audio_GetVoicePending(v), AUDIO_PENDING_NONE);
    ASSERT_NE(Audio_GetVoiceHandle(v), nullptr);
    EXPECT_EQ(SndStream_IsPlaying(Audio_GetVoiceHandle(v)), 1);
    // 0.25 x 79/79 x 256 = 64. The start uses the volume changed while it was pending, not the 0.5
    // the voice was first played with.
    EXPECT_EQ(Level(v), 64) << "the crowd option at 79, volume 0.25";
    int32_t mb = 0;
    AudioBuffer_GetPan(Sound_GetVoiceBuffer((SoundVoice *)Audio_GetVoiceHandle(v)->record), &mb);
    // The update maps pan differently from a first start: 0.5 becomes 96 here but 95 when
    // Audio_PlayVoice sends it.
    EXPECT_EQ(mb, Sound_PanToMillibels(96)) << "pan 0.5 x 64 + 64";

    // Stopping a voice whose start is still pending frees it and leaves the
    // engine alone (the sound it would start is not its own yet).
    const int w = Play(36);
    ASSERT_GE(w, 0);
    SoundHandle *playing = Audio_GetVoiceHandle(w);
    // The sound already playing on this voice is left running on purpose, to show below that the
    // stop does not reach it.
    AudioTest_SetPending(w, AUDIO_PENDING_START);
    AudioCounters before;
    Audio_GetCounters(&before);
    Audio_StopVoice(w);
    EXPECT_EQ(Audio_IsVoiceFree(w), 1);
    EXPECT_EQ(SndStream_IsPlaying(playing), 1);
    AudioCounters after;
    Audio_GetCounters(&after);
    EXPECT_EQ(after.active, before.active - 1);
    EXPECT_EQ(after.looping, before.looping - 1);
    EXPECT_EQ(after.free, before.free + 1);
}

// A pending stop refuses changes, then frees the voice and stops its sound
// at the next update.
TEST_F(AudioVoices, APendingStopFreesTheVoiceAtTheUpdate)
{
    const int v = Play(35);
    const int other = Play(36);
    ASSERT_GE(v, 0);
    SoundHandle *h = Audio_GetVoiceHandle(v);
    AudioTest_SetPending(v, AUDIO_PENDING_STOP);
    // A change accepted here would overwrite the single pending state and lose the stop.
    EXPECT_EQ(Audio_SetVoiceVolume(v, 0.5f), 0);
    EXPECT_EQ(Audio_SetVoicePan(v, 0.5f), 0);
    EXPECT_EQ(Audio_GetVoicePending(v), AUDIO_PENDING_STOP);
    EXPECT_EQ(SndStream_IsPlaying(h), 1) << "nothing stops before the update";
    Audio_Update();
    EXPECT_EQ(Audio_IsVoiceFree(v), 1);
    EXPECT_EQ(SndStream_IsPlaying(h), 0);
    EXPECT_EQ(Audio_IsVoiceFree(other), 0);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 1);
    EXPECT_EQ(c.looping, 1);
    EXPECT_EQ(c.free, AUDIO_VOICE_COUNT - 1);
    // The freed voice is the first free one again.
    EXPECT_EQ(Play(37), v);
}

// The class's option scales a voice's level when it starts; a later change
// is sent as asked (the crowd layers scale their volumes by the option
// themselves), so the option is not applied twice.
TEST_F(AudioVoices, ChangedVolumesAreSentAsAskedAndTheOptionAppliesAtTheStart)
{
    GameSettings_SetCrowdVolume(40);
    const int v = Play(35, 1.0f);
    ASSERT_GE(v, 0);
    // 40/79 x 256 = 129.6, cut to 129. The changed volume below gives 0.5 x 256 = 128; with the
    // option applied again it would be 64.
    EXPECT_EQ(Level(v), (int)(40.0f / 79.0f * 256.0f));
    ASSERT_EQ(Audio_SetVoiceVolume(v, 0.5f), 1);
    Audio_Update();
    EXPECT_EQ(Level(v), 128);
    ASSERT_EQ(Audio_SetVoiceFade(v, AUDIO_FADE_OUT_8), 1);
    Tick(20);
    Tick(20); // a fade step is a change request, sent at the next update
    // One step is 8 x 20/6380 = 0.0251, so the level is 0.4749 x 256 = 121.6, cut to 121. Two
    // ticks have passed but the engine shows one step, since it trails the voice's own volume by
    // an update.
    EXPECT_EQ(Level(v), (int)((0.5f - 8.0f * 20.0f / 6380.0f) * 256.0f));
}

TEST_F(AudioVoices, FadesStepByTheSoundsLengthAndEnd)
{
    // A falling fade of kind 6 on a 5480 ms crowd loop: 20/5480 a frame.
    int v = Play(87, 1.0f);
    ASSERT_EQ(Audio_SetVoiceFade(v, AUDIO_FADE_OUT_1), 1);
    Tick(20);
    // The step divides by the recorded length of 5480 ms, although the sample built for this key
    // lasts 250 ms. One frame leaves 0.99635 and two leave 0.99270.
    EXPECT_NEAR(Audio_GetVoiceVolume(v), 1.0f - 20.0f / 5480.0f, 1e-6);
    Tick(20);
    EXPECT_NEAR(Audio_GetVoiceVolume(v), 1.0f - 40.0f / 5480.0f, 1e-6);

    // The last step would pass the end and must be clamped. The fall from 0.1 moves 0.0251 a
    // frame, so the fourth step would reach -0.0003 and has to stop at exactly 0.
    struct Case {
        int fade;
        float from, to;
    } ends[] = {{AUDIO_FADE_IN_4, 0.9f, 1.0f}, {AUDIO_FADE_OUT_8, 0.1f, 0.0f}, {AUDIO_FADE_IN_HALF, 0.999f, 1.0f}};
    for (const Case &c : ends) {
        int w = Play(35, c.from);
        Audio_SetVoiceFade(w, c.fade);
        // The limit of 400 frames keeps a fade that does not end from hanging the test; the check
        // after the loop then fails instead.
        for (int i = 0; i < 400 && Audio_GetVoiceFade(w) != AUDIO_FADE_NONE; i++) Tick(20);
        EXPECT_EQ(Audio_GetVoiceFade(w), AUDIO_FADE_NONE) << c.fade;
        EXPECT_FLOAT_EQ(Audio_GetVoiceVolume(w), c.to) << c.fade;
        // The final volume is still a waiting request when the fade ends, so one more update is
        // needed before the engine level can be compared.
        Tick(20);
        EXPECT_EQ(Level(w), (int)(c.to * 256)) << c.fade;
    }
}

TEST_F(AudioVoices, AFadeOnAOneShotStopsWhenItsLengthHasPassed)
{
    // Key 29 lasts 130 ms; a slow fade would not end by itself by then.
    int v = Play(29, 1.0f);
    ASSERT_GE(v, 0);
    Audio_SetVoiceFade(v, AUDIO_FADE_OUT_HALF);
    Tick(20);
    EXPECT_EQ(Audio_GetVoiceFade(v), AUDIO_FADE_OUT_HALF);
    // Brings the total to 160 ms, past the 130 ms length. Only Audio_Update runs here, not the
    // stream update that Tick adds, so the fade has to end by the audio clock.
    OsClock_AdvanceFake(140 * 1000);
    Audio_Update();
    EXPECT_EQ(Audio_GetVoiceFade(v), AUDIO_FADE_NONE);
}

TEST_F(AudioVoices, FinishedVoicesAreReclaimedAndLoopsAreNot)
{
    int shot = Play(9);
    int loop = Play(35);
    Tick(20);
    EXPECT_EQ(Audio_IsVoiceFree(shot), 0);
    // 220 ms have now passed since the start; at the earlier check it was 20 ms, inside the 60 ms
    // sample.
    Tick(200); // the 60 ms one-shot has ended
    EXPECT_EQ(Audio_IsVoiceFree(shot), 1);
    EXPECT_EQ(Audio_IsVoiceFree(loop), 0);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 1);
    EXPECT_EQ(c.free, AUDIO_VOICE_COUNT - 1);
    EXPECT_EQ(c.looping, 1);
}

TEST_F(AudioVoices, TheClockStopsWhilePaused)
{
    Tick(100);
    const uint64_t t = Audio_GetTimeMs();
    Audio_PauseClock();
    EXPECT_EQ(Audio_IsClockRunning(), 0);
    Tick(500);
    EXPECT_EQ(Audio_GetTimeMs(), t);
    Audio_ResumeClock();
    Tick(250);
    // The 500 ms that passed during the pause are dropped, not made up on resuming.
    EXPECT_EQ(Audio_GetTimeMs(), t + 250);
    int v = Play(9);
    // Start times are taken from this pausable clock, so they do not count paused time either.
    EXPECT_EQ(Audio_GetVoiceStartTime(v), t + 250);
}

TEST_F(AudioVoices, MixLevelsAndMasterVolume)
{
    EXPECT_FLOAT_EQ(Audio_GetMixLevel(0), 0.55f);
    EXPECT_FLOAT_EQ(Audio_GetMixLevel(1), 1.0f);
    EXPECT_FLOAT_EQ(Audio_GetMixLevel(7), 1.0f);
    const int before = Audio_GetMasterVolume();
    // Returns the level it replaced, which lets a caller put it back, as the end of this test
    // does.
    EXPECT_EQ(Audio_SetMasterVolume(100), before);
    EXPECT_EQ(Audio_GetMasterVolume(), 100);
    Audio_SetMasterVolume(before);
}

// ---- banks --------------------------------------------------------------------

class AudioBanks : public AudioFixture {
protected:
    // Collects bank numbers in rising order, so the expected lists must be written in that order
    // too.
    std::vector<int> Loaded()
    {
        std::vector<int> out;
        for (int b = 0; b < AUDIO_BANK_COUNT; b++)
            if (Audio_IsBankLoaded(b)) out.push_back(b);
        return out;
    }
};

TEST_F(AudioBanks, EachBankIsTheArchiveMemberOfItsFileId)
{
    // The bank number is not the position in the archive. Bank 0, the menu, is member 3 because
    // the archive runs crowd, splash A, effects, menu, splash B. Numbers outside 0 to 4 give -1.
    struct Case {
        int bank, member;
    } cases[] = {{0, 3}, {1, 2}, {2, 0}, {3, 1}, {4, 4}, {5, -1}, {-1, -1}};
    for (const Case &c : cases) EXPECT_EQ(Audio_GetBankMember(c.bank), c.member) << c.bank;
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    // Every bank holds its own records' samples: count them back.
    for (int b : {0, 1, 2}) {
        int records = 0;
        for (const SoundTableRow &r : AUDIO_SOUND_TABLE) records += r.bank == b;
        // The archive holds one sample per table record, so a bank filled from the wrong member
        // shows up wherever the record counts differ.
        EXPECT_EQ(Sound_GetSampleCount(Audio_GetBankObject(b)), records) << b;
    }
}

TEST_F(AudioBanks, EachModeLoadsItsBanks)
{
    EXPECT_EQ(Loaded(), (std::vector<int>{}));
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(Audio_GetChantBank(), AUDIO_BANK_SPLASH_A);
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 1, 2}));
    Audio_SetGameMode(AUDIO_MODE_LEAVE_MATCH, -1, -1);
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 3, 4}));
    Audio_SetGameMode(7, 5, 6); // other modes only keep the clubs
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 3, 4}));
    Audio_ReleaseBanks();
    EXPECT_EQ(Loaded(), (std::vector<int>{}));
    EXPECT_EQ(Audio_PlaySound(0), -1);
}

TEST_F(AudioBanks, AModeChangeStopsEveryVoice)
{
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    int v = Audio_PlaySound(AUDIO_SOUND_MUSIC_A);
    ASSERT_GE(v, 0);
    SoundHandle *h = Audio_GetVoiceHandle(v);
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    // No update has run since the mode change, so the change itself must have freed the voice.
    EXPECT_EQ(Audio_IsVoiceFree(v), 1);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 0);
    (void)h;
}

TEST_F(AudioBanks, RepeatedModeChangesLeakNoBankOrVoice)
{
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    Audio_PlaySound(0);
    // The baseline includes the front-end banks and one playing sound. Each round has to end in
    // that same state, or the block counts could not be compared.
    const int blocks = AudioTest_LiveBlocks();
    for (int i = 0; i < 4; i++) {
        Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
        Audio_PlaySound(27);
        Audio_SetGameMode(AUDIO_MODE_LEAVE_MATCH, -1, -1);
        Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
        Audio_PlaySound(0);
    }
    EXPECT_EQ(AudioTest_LiveBlocks(), blocks);
    AudioCounters c;
    Audio_GetCounters(&c);
    EXPECT_EQ(c.active, 1);
}

TEST_F(AudioBanks, AMissingMemberLeavesItsBankUnloaded)
{
    // Replaces the archive the fixture wrote. The mode change below is what reads it, so the new
    // file counts without starting the audio again.
    WriteData("audio/snd_res.big", AudioTest_SoundArchive(4)); // no member 4 (bank 4)
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    EXPECT_EQ(Loaded(), (std::vector<int>{0, 3}));
    EXPECT_EQ(Audio_PlaySound(AUDIO_SOUND_MUSIC_B), -1);
    EXPECT_GE(Audio_PlaySound(AUDIO_SOUND_MUSIC_A), 0);
}

TEST_F(AudioBanks, ABrokenOrMissingArchiveLeavesTheGameSilent)
{
    std::string bad = AudioTest_SoundArchive();
    std::string cut = bad.substr(0, bad.size() / 2);
    // Five members, so each bank's member is found, but none of them holds a sound bank. The cut
    // archive fails differently, by ending halfway.
    std::string notBank = AudioTest_Image({{"a", "RIFFjunk"}, {"b", "x"}, {"c", "y"}, {"d", "z"}, {"e", "w"}});
    for (const std::string *data : {&cut, &notBank}) {
        WriteData("audio/snd_res.big", *data);
        Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
        EXPECT_EQ(Loaded(), (std::vector<int>{}));
        EXPECT_EQ(Audio_PlaySound(0), -1);
        // The archive has to be closed after a failed load too, not just after a good one.
        EXPECT_EQ(BigFile_IsOpen(), 0);
    }
    std::remove(tmp.File("audio/snd_res.big").c_str());
    Audio_SetGameMode(AUDIO_MODE_MATCH, 1, 2);
    EXPECT_EQ(Loaded(), (std::vector<int>{}));
}

TEST_F(AudioBanks, NothingHappensWithoutEngineSound)
{
    // Takes the engine's sound down while the audio modules stay started; the calls below must
    // then fail quietly, and the update has only to return.
    Sound_DeInit();
    Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    EXPECT_EQ(Loaded(), (std::vector<int>{}));
    EXPECT_EQ(Audio_PlaySound(0), -1);
    Audio_Update();
}

} // namespace
