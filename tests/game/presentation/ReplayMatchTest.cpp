// Replays in a custom-boot computer match over the GL match harness: in
// play one frame is stored per played frame (a full ring dropping its oldest
// blocks of ten) and none while a replay runs; a
// scripted goal's scene plays the highlight replay from the recorded frames,
// the men and the ball posed where they were recorded (within the packing's
// scale), and play goes on afterwards; a replay started in open play gives
// every man, the ball and the camera preset back exactly when it stops.
#include <gtest/gtest.h>

#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/camera/View.h"
#include "tests/game/presentation/ReplayLook.h"
#include "tests/support/BallScript.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {


// A goal's highlight replay: recorded frames played back, the men and ball
// posed where they were recorded, nothing recorded meanwhile, play on after.
TEST(ReplayMatchTest, AGoalsHighlightReplayPlaysTheRecordedFrames)
{
    // Frames by number since the start (a stored index plus the frames the
    // full ring dropped) -> what the frame showed.
    std::map<int, ReplaySeen> recorded;
    int dropped = 0, ringDrops = 0;
    int phase = 0, tries = 0, waited = 0, s0 = 1;
    int prevCount = 0, prevMode = REPLAY_NONE, prevRecording = 0;
    int inPlayFrames = 0, inPlayMisses = 0, replayFrames = 0, storedInReplay = 0, posedChecks = 0, posedMisses = 0;
    int highlightSeen = 0, playAfter = 0, ballChecks = 0, ballMisses = 0;
    int32_t clockAtEnd = -1, clockLater = -1;
    float startProgress = -1.0f;
    GlMatchRunOptions o;
    o.maxFrames = 1800;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        if (!after) {
            prevCount = ReplayStore_GetFrameCount();
            prevMode = Replay_GetMode();
            prevRecording = Replay_IsRecording();
            // Man 9 of team 0 puts the ball over the line once play has run a while.
            if (phase == 0 && MatchRun_IsOpenPlay() && recorded.size() > 300 && tries < 5) {
                s0 = MatchEntities_GetAttackSign(0);
                BallScript_TouchBy(0, 9);
                BallScript_PlaceStill(s0 * 52.0f, 1.0f, 1);
                phase = 1;
                tries++;
            } else if (phase == 1) {
                BallScript_PlaceStill(s0 * 53.0f, 1.0f, 1);
                phase = 2;
                waited = 0;
            }
            return;
        }
        const int count = ReplayStore_GetFrameCount(), mode = Replay_GetMode();
        if (count < prevCount + 1 && count != prevCount) {
            dropped += prevCount + 1 - count;
            ringDrops++;
        }
        if (prevMode == REPLAY_NONE && mode == REPLAY_NONE) {
            if (prevRecording && Replay_IsRecording() && MatchPhase_GetState() == MATCHSTATE_IN_PLAY) {
                inPlayFrames++;
                // One more frame; once the ring is full the oldest blocks of ten go.
                const int delta = count - prevCount;
                if (delta > 1 || (1 - delta) % 10 != 0) inPlayMisses++;
            }
            if (count != prevCount) recorded[dropped + count - 1] = ReplayLook_Take();
        }
        if (phase == 2 && mode == REPLAY_NONE && !highlightSeen && ++waited > 400) phase = 0;
        if (mode != REPLAY_NONE && prevMode != REPLAY_NONE) {
            replayFrames++;
            if (count != prevCount) storedInReplay++;
        }
        if (mode == REPLAY_HIGHLIGHT) {
            if (!highlightSeen) startProgress = Replay_GetStartProgress();
            highlightSeen = 1;
            const ReplayCursor *c = ReplayCursor_GetCursor();
            const int i = (int)c->position;
            auto it = recorded.find(dropped + i);
            // From its second frame on (its first shows where the director opened).
            if (prevMode == REPLAY_HIGHLIGHT && c->position == (float)i && it != recorded.end() && replayFrames % 5 == 0) {
                const ReplaySeen now = ReplayLook_Take();
                for (int m = 0; m < REPLAY_MEN; m++) {
                    if (!it->second.active[m]) continue;
                    posedChecks++;
                    if (std::fabs(now.x[m] - it->second.x[m]) > kReplayPackedMetre ||
                        std::fabs(now.z[m] - it->second.z[m]) > kReplayPackedMetre)
                        posedMisses++;
                }
                ballChecks++;
                if (std::fabs(now.ball.x - it->second.ball.x) > 1e-3f || std::fabs(now.ball.z - it->second.ball.z) > 1e-3f)
                    ballMisses++;
            }
        }
        if (highlightSeen && mode == REPLAY_NONE) {
            if (clockAtEnd < 0) clockAtEnd = MatchClock_GetSeconds();
            if (MatchRun_IsOpenPlay()) {
                playAfter++;
                clockLater = MatchClock_GetSeconds();
            }
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1) << error;
    EXPECT_GT(inPlayFrames, 200);
    EXPECT_EQ(inPlayMisses, 0) << "a played frame was not stored once";
    EXPECT_GT(ringDrops, 0) << "the ring never filled";
    ASSERT_TRUE(highlightSeen) << "no highlight replay after " << tries << " tries";
    EXPECT_GT(replayFrames, 20);
    EXPECT_EQ(storedInReplay, 0) << "frames were stored during a replay";
    EXPECT_GE(startProgress, 0.0f);
    EXPECT_LT(startProgress, 1.0f);
    EXPECT_GT(posedChecks, 50);
    EXPECT_EQ(posedMisses, 0) << "men not posed where they were recorded";
    EXPECT_GT(ballChecks, 2);
    EXPECT_EQ(ballMisses, 0);
    EXPECT_GT(playAfter, 50) << "play did not go on after the replay";
    EXPECT_GT(clockLater, clockAtEnd) << "the clock did not run on";
}

struct Exact {
    std::vector<Vector4> positions;
    std::vector<float> facings, times;
    std::vector<int> anims;
    BallState ball;
    int preset;
};

Exact Snapshot()
{
    Exact e;
    for (int i = 0; i < REPLAY_MEN; i++) {
        Man *man = ReplayLook_ManAt(i / REPLAY_TEAM_MEN, i % REPLAY_TEAM_MEN);
        Footballer *f = MatchEntities_GetMan(i / REPLAY_TEAM_MEN, i % REPLAY_TEAM_MEN);
        e.positions.push_back(man ? man->position : Vector4{});
        e.positions.push_back(f ? f->position : Vector4{});
        e.facings.push_back(man ? man->rotation[1] : 0.0f);
        e.times.push_back(man ? ManAnim_GetFrame(man) : 0.0f);
        e.anims.push_back(man ? ManAnim_GetAnimId(man) : -1);
    }
    e.ball = *MatchEntities_GetBall();
    View_GetCameraIndex(&e.preset);
    return e;
}

// A replay started in open play and stopped gives the live match back
// exactly: every man's place, facing, animation and time, the ball, the
// camera preset; the clock runs again.
TEST(ReplayMatchTest, StoppingAReplayRestoresTheLiveMatchExactly)
{
    int phase = 0, replayFrames = 0, movedInReplay = 0;
    Exact before, after;
    int32_t clockStopped = -1, clockRunning = -1;
    GlMatchRunOptions o;
    o.maxFrames = 900;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int isAfter) {
        if (!isAfter) return;
        if (phase == 0 && MatchRun_IsOpenPlay() && ReplayStore_GetFrameCount() > 250) {
            before = Snapshot();
            Replay_StartHighlight();
            clockRunning = MatchClock_IsRunning();
            phase = 1;
            return;
        }
        if (phase == 1) {
            if (Replay_GetMode() == REPLAY_NONE) return;
            replayFrames++;
            const Exact now = Snapshot();
            if (std::memcmp(now.positions.data(), before.positions.data(), sizeof(Vector4) * now.positions.size()))
                movedInReplay++;
            clockStopped = MatchClock_IsRunning();
            if (replayFrames == 60) {
                Replay_Stop();
                after = Snapshot();
                clockRunning = MatchClock_IsRunning();
                phase = 2;
            }
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(phase, 2) << "no replay ran";
    EXPECT_GT(movedInReplay, 30) << "the replay posed nobody";
    EXPECT_EQ(clockStopped, 0);
    EXPECT_EQ(clockRunning, 1);
    ASSERT_EQ(after.positions.size(), before.positions.size());
    for (size_t i = 0; i < before.positions.size(); i++) {
        EXPECT_EQ(after.positions[i].x, before.positions[i].x) << i;
        EXPECT_EQ(after.positions[i].z, before.positions[i].z) << i;
    }
    EXPECT_EQ(after.facings, before.facings);
    EXPECT_EQ(after.times, before.times);
    EXPECT_EQ(after.anims, before.anims);
    EXPECT_EQ(std::memcmp(&after.ball, &before.ball, sizeof before.ball), 0);
    EXPECT_EQ(after.preset, before.preset);
}

} // namespace
