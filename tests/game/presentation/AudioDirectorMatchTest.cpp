// The crowd in a custom-boot computer match over the GL match harness, with
// null sound: the twelve crowd layers play looped from the first frame; a
// spell of attack near a goal raises the excitement and gives the excited
// layers volume; pausing stops the audio clock and fades the layers; a
// scripted goal hands out its triggers one a frame, plays its reactions on
// effect voices, raises the goal swell and starts a crowd clip on stream
// channel 0 that ends through the channel; the match facts are filled at the
// start; after the half-time whistle the excitement falls and the excited
// layers go quiet; the end-of-match facts are computed once at the end.
#include <gtest/gtest.h>

#include "Core/sound/Sound.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Audio.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/audio/MatchFacts.h"
#include "tests/support/BallScript.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"
#include "tests/support/TestEngine.h"
#include "platform/audio/AudioDevice.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kExcitedSlots[] = {9, 12, 15};

float ExcitedVolume()
{
    float v = 0.0f;
    for (int slot : kExcitedSlots) v += Audio_GetVoiceVolume(CrowdAtmosphere_GetLayerVoice(slot));
    return v;
}

int EffectVoicesPlaying()
{
    int n = 0;
    for (int v = 0; v < AUDIO_VOICE_COUNT; v++) {
        const SoundRecord *r = Audio_GetVoiceSound(v);
        if (!Audio_IsVoiceFree(v) && r && r->bank == AUDIO_BANK_EFFECTS) n++;
    }
    return n;
}

TEST(AudioDirectorMatchTest, TheCrowdFollowsTheMatch)
{
    int phase = 0, layersChecked = 0, attackFrames = 0, s0 = 1, tries = 0, waited = 0;
    float excitementBefore = -1.0f, excitementAfter = -1.0f, excitedVolume = 0.0f;
    int pausedChecked = 0, factsChecked = 0;
    std::vector<int> handed;
    int goalHanded = 0, reactionVoices = 0, clipStarted = 0, clipEnded = 0, clipFrames = 0;
    float swellPeak = 0.0f, swellLater = -1.0f;
    GlMatchRunOptions o;
    o.maxFrames = 2000;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (after && frame == 0) {
            // The twelve layer voices of bank 2, keys 35..46, looping.
            ASSERT_EQ(AudioDirector_IsActive(), 1);
            int key = 35;
            for (int slot = 0; slot < CROWDATMOS_SLOTS; slot++) {
                const int voice = CrowdAtmosphere_GetLayerVoice(slot);
                if (voice == CROWDATMOS_NO_VOICE) continue;
                const SoundRecord *rec = Audio_GetVoiceSound(voice);
                ASSERT_NE(rec, nullptr) << slot;
                EXPECT_EQ(rec->key, key++) << slot;
                EXPECT_EQ(rec->bank, AUDIO_BANK_CROWD);
                EXPECT_NE(rec->looping, 0) << slot;
                layersChecked++;
            }
            EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSlotWeight(0), 0.25f);
            EXPECT_FLOAT_EQ(CrowdAtmosphere_GetSlotWeight(15), 0.38f);
            // The facts of the match start.
            const int32_t *f = MatchFacts_Get();
            EXPECT_EQ(f[MATCHFACTS_HOME_CLUB], MatchInfo_GetHomeClub());
            EXPECT_EQ(f[MATCHFACTS_AWAY_CLUB], MatchInfo_GetAwayClub());
            EXPECT_EQ(f[MATCHFACTS_HUMAN_0], 0);
            EXPECT_EQ(f[MATCHFACTS_HUMAN_1], 0);
            EXPECT_EQ(f[MATCHFACTS_SCORE_WINNER], MATCHFACTS_UNDECIDED);
            EXPECT_EQ(f[MATCHFACTS_COMPUTED], 0);
            factsChecked = 1;
        }
        // Phase 0: wait for open play; 1: a spell of attack by team 0 near
        // the goal it attacks (the ball kept at its man 9's feet).
        if (phase == 0 && !after && MatchRun_IsOpenPlay()) {
            s0 = MatchEntities_GetAttackSign(0);
            excitementBefore = CrowdAtmosphere_GetExcitement();
            phase = 1;
        }
        if (phase == 1 && !after) {
            BallScript_TouchBy(0, 9);
            BallScript_PlaceStill(s0 * 44.0f, 0.11f, 3.0f);
            if (++attackFrames == 150) {
                excitementAfter = CrowdAtmosphere_GetExcitement();
                Audio_Update();
                excitedVolume = ExcitedVolume();
                phase = 2;
            }
            return;
        }
        if (phase == 2 && after) {
            // Pausing stops the audio clock and fades the layers.
            AudioDirector_Pause();
            EXPECT_EQ(Audio_IsClockRunning(), 0);
            const uint64_t t = Audio_GetTimeMs();
            EXPECT_EQ(Audio_GetVoiceFade(CrowdAtmosphere_GetLayerVoice(0)), AUDIO_FADE_OUT_4);
            EXPECT_EQ(Audio_GetTimeMs(), t);
            AudioDirector_Resume();
            EXPECT_EQ(Audio_IsClockRunning(), 1);
            // The options screen starts the layers again as it closes.
            CrowdAtmosphere_StopLayers();
            CrowdAtmosphere_StartLayers();
            pausedChecked = 1;
            phase = 3;
            return;
        }
        // Phase 3: a goal by team 0's man 9 (tried again while none follows).
        if (phase == 3 && !after && MatchRun_IsOpenPlay() && tries < 5) {
            s0 = MatchEntities_GetAttackSign(0);
            BallScript_TouchBy(0, 9);
            BallScript_PlaceStill(s0 * 52.0f, 1.0f, 1);
            phase = 4;
            tries++;
            return;
        }
        if (phase == 4 && !after) {
            BallScript_PlaceStill(s0 * 53.0f, 1.0f, 1);
            phase = 5;
            waited = 0;
            return;
        }
        if (phase == 5 && after) {
            const int t = AudioDirector_GetLastTrigger();
            if (t) handed.push_back(t);
            if (t == AUDIOTRIG_GOAL_0) {
                goalHanded = 1;
                reactionVoices = EffectVoicesPlaying();
            }
            if (!goalHanded && ++waited > 100 && MatchRun_IsOpenPlay()) {
                phase = 3;
                return;
            }
            if (!goalHanded) return;
            swellPeak = std::max(swellPeak, CrowdAtmosphere_GetSwell());
            if (CrowdAtmosphere_IsClipPlaying() && Audio_IsChannelBusy(0)) clipStarted = 1;
            if (clipStarted) {
                clipFrames++;
                if (!CrowdAtmosphere_IsClipPlaying()) clipEnded = 1;
            }
            if (clipEnded && swellPeak > 0.0f && swellLater < 0.0f && clipFrames > 50) {
                swellLater = CrowdAtmosphere_GetSwell();
                phase = 6;
            }
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1) << error;
    EXPECT_EQ(layersChecked, 12);
    EXPECT_EQ(factsChecked, 1);
    ASSERT_GE(phase, 2) << "play never ran";
    EXPECT_GT(excitementAfter, excitementBefore);
    EXPECT_GT(excitementAfter, 0.3f);
    EXPECT_GT(excitedVolume, 0.0f);
    EXPECT_EQ(pausedChecked, 1);
    ASSERT_EQ(goalHanded, 1) << "no goal";
    EXPECT_GT(reactionVoices, 0);
    EXPECT_GT(swellPeak, 0.0f);
    EXPECT_EQ(clipStarted, 1);
    EXPECT_EQ(clipEnded, 1) << clipFrames << " frames";
    EXPECT_NE(std::find(handed.begin(), handed.end(), AUDIOTRIG_GOAL_0), handed.end());
}

// The clock moved to a moment before the end of the half (its added time
// skipped too), the ball still at the centre spot.
void ToEndOfHalf(int32_t endMs)
{
    const int32_t stoppage = MatchClock_IsInStoppageTime() ? MatchClock_GetStoppageMs() : 0;
    MatchClock_SetElapsedMs(endMs + stoppage - 200);
    BallScript_PlaceStill(0.0f, 0.11f, 0.0f);
}

// A spell of attack, then half time: the whistle's period-end trigger turns
// the crowd to a hush, its excitement falls and the excited layers go quiet
// during the interval. Then a goal by team 0 in the last minute and full
// time: the end-of-match facts are computed once (winner, goals, shares,
// late goals) and stay as they were when more is recorded afterwards.
TEST(AudioDirectorMatchTest, HalfTimeQuietsTheCrowdAndTheFactsAreComputedOnceAtTheEnd)
{
    int phase = 0, attackFrames = 0, s0 = 1, jumps = 0;
    float excitementAtWhistle = -1.0f, excitedAtWhistle = -1.0f, lowestExcitement = 2.0f, lowestExcited = 100.0f;
    int32_t computed[MATCHFACTS_FIELDS] = {};
    int g0 = -1, g1 = -1, in0 = -1, in1 = -1, winner = -1, computedSeen = 0, afterComputed = 0, changed = -1;
    GlMatchRunOptions o;
    o.maxFrames = 4000;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (phase == 0 && !after && MatchRun_IsOpenPlay()) {
            s0 = MatchEntities_GetAttackSign(0);
            phase = 1;
        }
        if (phase == 1 && !after) {
            BallScript_TouchBy(0, 9);
            BallScript_PlaceStill(s0 * 44.0f, 0.11f, 3.0f);
            if (++attackFrames == 150) {
                ToEndOfHalf(MatchClock_GetClockLengthMs() / 2);
                phase = 2;
            }
            return;
        }
        if (phase == 2 && !after && MatchClock_IsInStoppageTime() && jumps++ < 3) ToEndOfHalf(MatchClock_GetClockLengthMs() / 2);
        if (phase == 2 && after && AudioDirector_GetLastTrigger() == AUDIOTRIG_PERIOD_END) {
            excitementAtWhistle = CrowdAtmosphere_GetExcitement();
            excitedAtWhistle = ExcitedVolume();
            phase = 3;
            return;
        }
        if (phase == 3 && after) {
            lowestExcitement = std::min(lowestExcitement, CrowdAtmosphere_GetExcitement());
            lowestExcited = std::min(lowestExcited, ExcitedVolume());
            if (MatchPhase_GetPeriod() == 2 && MatchRun_IsOpenPlay()) phase = 4;
            return;
        }
        if (phase == 4 && !after) {
            jumps = 0;
            ToEndOfHalf(MatchClock_GetClockLengthMs());
            phase = 5;
            return;
        }
        if (phase == 5 && !after) {
            TeamStats_AddGoal(0, 0, 1, 0); // in the last minute
            phase = 6;
            return;
        }
        if (phase == 6 && !after && MatchClock_IsInStoppageTime() && jumps++ < 3) ToEndOfHalf(MatchClock_GetClockLengthMs());
        if (phase == 6 && after && MatchFacts_Get()[MATCHFACTS_COMPUTED]) {
            for (int f = 0; f < MATCHFACTS_FIELDS; f++) computed[f] = MatchFacts_Get()[f];
            g0 = TeamStats_GetGoals(0);
            g1 = TeamStats_GetGoals(1);
            in0 = MatchStats_GetTeamCount(0, MATCHEVENT_BALL_IN_PLAY);
            in1 = MatchStats_GetTeamCount(1, MATCHEVENT_BALL_IN_PLAY);
            winner = TeamStats_GetWinner();
            computedSeen = 1;
            // More recorded after the facts were computed changes nothing.
            TeamStats_AddGoal(1, 0, 1, 0);
            TeamStats_AddGoal(1, 0, 1, 0);
            phase = 7;
            return;
        }
        if (phase == 7 && after) {
            // The frames to the run's end (the end-of-match scenes refresh
            // the facts again).
            afterComputed++;
            for (int f = 0; f < MATCHFACTS_FIELDS; f++)
                if (MatchFacts_Get()[f] != computed[f]) changed = f;
        }
    }, &error);
    ASSERT_EQ(r.started, 1) << error;
    ASSERT_GE(phase, 3) << "no half-time whistle handed out (phase " << phase << ")";
    EXPECT_GT(excitedAtWhistle, 0.0f) << "the excited layers were quiet before the whistle";
    EXPECT_LT(lowestExcitement, excitementAtWhistle);
    EXPECT_LT(lowestExcitement, 0.15f);
    EXPECT_FLOAT_EQ(lowestExcited, 0.0f);
    ASSERT_GE(phase, 4) << "the second half never started";
    ASSERT_EQ(computedSeen, 1) << "the end-of-match facts were not computed (phase " << phase << ")";
    EXPECT_EQ(computed[MATCHFACTS_GOALS_0], g0);
    EXPECT_EQ(computed[MATCHFACTS_GOALS_1], g1);
    EXPECT_GE(g0, 1);
    EXPECT_EQ(computed[MATCHFACTS_SCORE_WINNER], g1 > g0 ? 1 : 0);
    EXPECT_EQ(computed[MATCHFACTS_SCORE_LOSER], g1 > g0 ? 0 : 1);
    EXPECT_EQ(computed[MATCHFACTS_WINNER], winner == 1 ? 1 : 0);
    ASSERT_GT(in0 + in1, 0);
    EXPECT_EQ(computed[MATCHFACTS_SHARE_0], in0 * 100 / (in0 + in1));
    EXPECT_EQ(computed[MATCHFACTS_SHARE_1], in1 * 100 / (in0 + in1));
    // The last goal, team 0's, came in the last minute.
    EXPECT_EQ(computed[MATCHFACTS_LATE_EQUALISER], g0 == g1 ? 1 : 0) << g0 << "-" << g1;
    EXPECT_EQ(computed[MATCHFACTS_LATE_DECIDER], g0 - g1 == 1 ? 1 : 0) << g0 << "-" << g1;
    EXPECT_GT(afterComputed, 0);
    EXPECT_EQ(changed, -1) << "field " << changed << " changed after the facts were computed";
}

// Mean absolute level of the 16-bit stereo output between two byte offsets.
double Level(const std::string &raw, size_t from, size_t to)
{
    from &= ~size_t(3);
    to = std::min(to, raw.size()) & ~size_t(3);
    if (to <= from) return 0.0;
    const int16_t *s = (const int16_t *)(raw.data() + from);
    const size_t n = (to - from) / 2;
    double sum = 0.0;
    for (size_t i = 0; i < n; i++) sum += std::abs((int)s[i]);
    return sum / (double)n;
}

size_t FileSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (size_t)st.st_size : 0;
}

// The written sound through SDL's disk driver, the match paced in real
// time: the crowd is heard from kick-off, and louder in the 3 s after a goal
// than in the 3 s before it.
TEST(AudioDirectorMatchTest, TheWrittenCrowdIsHeardAndRisesAfterAGoal)
{
    TestTempDir tmp;
    const std::string out = tmp.File("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_SDL), AUDIO_OK);
    size_t atStart = 0, atGoal = 0;
    uint32_t rate = 0;
    int phase = 0, s0 = 1, tries = 0, waited = 0, after = 0, playFrames = 0;
    GlMatchRunOptions o;
    o.audioBackend = "sdl";
    o.maxFrames = 2000;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int isAfter) {
        if (!isAfter) {
            if (phase < 5) std::this_thread::sleep_for(std::chrono::milliseconds(20)); // real time for the mixer
            if (phase == 1 && MatchRun_IsOpenPlay() && ++playFrames > 200 && tries < 5) {
                s0 = MatchEntities_GetAttackSign(0);
                BallScript_TouchBy(0, 9);
                BallScript_PlaceStill(s0 * 52.0f, 1.0f, 1);
                phase = 2;
                tries++;
            } else if (phase == 2) {
                BallScript_PlaceStill(s0 * 53.0f, 1.0f, 1);
                phase = 3;
                waited = 0;
            }
            return;
        }
        if (frame == 0) {
            atStart = FileSize(out);
            rate = Sound_GetCaps() ? Sound_GetCaps()->outputRate : 0;
            phase = 1;
        }
        if (phase == 3) {
            if (AudioDirector_GetLastTrigger() == AUDIOTRIG_GOAL_0) {
                atGoal = FileSize(out);
                phase = 4;
            } else if (++waited > 100) {
                phase = 1;
                playFrames = 0;
            }
        }
        if (phase == 4 && ++after > 200) phase = 5;
    }, &error);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice_SetBackend(AUDIO_BACKEND_NULL);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_GT(rate, 0u);
    ASSERT_GE(phase, 4) << "no goal";
    const std::string raw = TestReadFile(out);
    const size_t second = (size_t)rate * 4;
    EXPECT_GT(Level(raw, atStart, atStart + second), 20.0) << "the crowd from kick-off";
    const double before = Level(raw, atGoal - 3 * second, atGoal);
    const double later = Level(raw, atGoal, atGoal + 3 * second);
    EXPECT_GT(later, before) << before << " then " << later;
}

} // namespace
