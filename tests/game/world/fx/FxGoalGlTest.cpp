// The crowd effects of a custom-boot match drawn through the match's own
// render path. The first kick-off's period-start code, a goal (the ball put
// over a goal line between the posts; the referee gives it through its own
// decision path) and the final whistle start the confetti and camera-flash
// timers, the half-time whistle does not. After the goal the stands throw
// confetti and toilet rolls, and many more flashes go off than in the same
// stretch of play before it, each brightening its place in the picture
// against a frame from before. Starting the goal replay frees every flash
// and particle at once and freezes the timers.
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/RefDecision.h"
#include "game/world/camera/View.h"
#include "game/world/fx/FxCrowd.h"
#include "game/world/fx/FxManager.h"
#include "game/world/fx/FxParticles.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stadium camera, still, sees the stands; the timers the kick-off
// started are cleared there, so the stretch before the goal is a plain one.
constexpr int kStill = 15;
constexpr int kQuiet = kStill + 10;
// The ball is rolled over the goal line from here until the goal is given.
constexpr int kShot = kQuiet + 40;
constexpr int kShotTries = 40;
// Frames watched before the shot and after the goal, for the flash counts.
constexpr int kWatch = 40;
// The last frames of the watch, for the flashes' pixels.
constexpr int kFlashFrames = 6;
constexpr int kReplayAfterGoal = kWatch + 2;
constexpr int kFrames = kShot + kShotTries + kReplayAfterGoal + 4;

// Mean of red, green and blue over the 3 x 3 pixels around (x, y).
int Brightness(const std::vector<uint32_t> &p, int w, int x, int y)
{
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t c = p[(size_t)((y + dy) * w + x + dx)];
            sum += (int)((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF));
        }
    return sum / 27;
}

// The back-buffer pixels of the flashes going now (the last two frames'
// only: an older one has faded).
std::vector<std::pair<int, int>> FreshFlashesOnScreen()
{
    std::vector<std::pair<int, int>> at;
    const int w = (int)GlFixture_Width(), h = (int)GlFixture_Height();
    for (int i = 0; i < FXCROWD_FLASHES; ++i) {
        const FxFlashSlot *f = FxCrowd_GetFlash(i);
        if (f->age < 0 || f->age > 60) continue;
        Vector4 p = {f->x, f->y, f->z, 1.0f}, screen;
        Camera_ProjectToScreen(View_GetCamera(), &screen, &p);
        const int x = (int)(screen.x * (float)w / 640.0f), y = (int)(screen.y * (float)h / 480.0f);
        if (x >= 1 && y >= 1 && x < w - 1 && y < h - 1) at.push_back({x, y});
    }
    return at;
}

// Within a few metres of a stand's box: where the crowd throws from.
bool NearAStand(const Vector4 &p)
{
    constexpr float kMargin = 3.0f;
    for (int g = 0; g < FxCrowd_GetGroupCount(); ++g) {
        const FxCrowdGroup *group = FxCrowd_GetGroup(g);
        if (p.x >= group->boxMin.x - kMargin && p.x <= group->boxMax.x + kMargin && p.y >= group->boxMin.y - kMargin &&
            p.y <= group->boxMax.y + kMargin && p.z >= group->boxMin.z - kMargin && p.z <= group->boxMax.z + kMargin)
            return true;
    }
    return false;
}

// Living particles of a system, and how many of the young ones (under a
// tenth of a second old) are near a stand.
void CountThrown(const FxParticleSystem *system, int *young, int *youngNearStand)
{
    for (int i = 0; i < system->t.particleCount; ++i) {
        const FxParticle &p = system->particles[i];
        if (p.state != FXPARTICLE_ALIVE || p.age > 0.1f) continue;
        ++*young;
        *youngNearStand += NearAStand(p.position);
    }
}

// The ball in team 0's last touch lies on the goal line it attacks for one
// frame and behind it, low between the posts, the next: the referee's
// ball-out source finds the crossing and gives the goal.
void PlaceBall(float x)
{
    Footballer *f = MatchEntities_GetMan(0, 9);
    Footballer_SetTouchKind(f, 9);
    Possession_OnTouch(f);
    const Vector4 at = {(float)MatchEntities_GetAttackSign(0) * x, 1.0f, 1.0f, 1.0f};
    Ball_Place(MatchEntities_GetBall(), &at);
}

// One run for the kick-off, the goal and the replay.
TEST(FxGoalGlTest, KickOffAndGoalStartTheCrowdEffectsAndAReplayFreesTheFlashes)
{
    std::vector<uint32_t> quiet;
    int flashes = 0, brighter = 0;
    int periodStartFrame = -1, periodStartFlashTimer = 0, periodStartConfettiTimer = 0;
    int goalFrame = -1, goalFlashTimer = 0, goalConfettiTimer = 0;
    int flashesBefore = 0, flashesAfter = 0, maxConfetti = 0, maxRolls = 0, quietThrown = 0;
    int young = 0, youngNearStand = 0;
    int liveBeforeReplay = 0, oldAfterReplay = -1, confettiInReplay = -1, replayTimerBefore = 0, replayTimerAfter = 0;
    int stillGroups = 0, groups = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kFrames;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        const int w = (int)GlFixture_Width();
        if (!after) {
            if (frame == kStill) {
                View_SetCamera(28);
                View_Lock();
                FxManager_ResetForMatch();
                FxParticles_KillAll(FxCrowd_GetConfetti());
                FxParticles_KillAll(FxCrowd_GetToiletRolls());
            }
            // On the line, then over it, until the goal is given.
            if (frame >= kShot && goalFrame < 0 && MatchPhase_GetState() == MATCHSTATE_IN_PLAY)
                PlaceBall((frame - kShot) % 2 == 0 ? 52.0f : 53.0f);
            if (goalFrame >= 0 && frame == goalFrame + kReplayAfterGoal) {
                liveBeforeReplay = FxCrowd_GetLiveFlashes();
                replayTimerBefore = FxManager_GetSettings()->flashTimer;
                Replay_StartGoal(0);
            }
            return;
        }
        const FxSettings *fx = FxManager_GetSettings();
        if (!fx) return;
        if (periodStartFrame < 0 && RefDecision_IsCode(REFCODE_PERIOD_START)) {
            periodStartFrame = frame;
            periodStartFlashTimer = fx->flashTimer;
            periodStartConfettiTimer = fx->confettiTimer;
        }
        if (frame == kQuiet) {
            quiet = GlFixture_ReadBackBuffer();
            stillGroups = FxCrowd_GetVisibleGroups();
            groups = FxCrowd_GetGroupCount();
        }
        if (goalFrame < 0 && frame >= kShot && RefDecision_IsCode(REFCODE_GOAL)) {
            goalFrame = frame;
            goalFlashTimer = fx->flashTimer;
            goalConfettiTimer = fx->confettiTimer;
        }
        if (goalFrame < 0) {
            if (frame > kStill) quietThrown += FxCrowd_GetConfetti()->living + FxCrowd_GetToiletRolls()->living;
            if (frame >= kShot - kWatch) flashesBefore += FxCrowd_GetLiveFlashes();
            return;
        }
        const int since = frame - goalFrame;
        if (since < kWatch) {
            flashesAfter += FxCrowd_GetLiveFlashes();
            maxConfetti = std::max(maxConfetti, FxCrowd_GetConfetti()->living);
            maxRolls = std::max(maxRolls, FxCrowd_GetToiletRolls()->living);
            CountThrown(FxCrowd_GetConfetti(), &young, &youngNearStand);
            CountThrown(FxCrowd_GetToiletRolls(), &young, &youngNearStand);
        }
        if (since >= kWatch - kFlashFrames && since < kWatch) {
            // Each fresh flash against the same place before the goal.
            const std::vector<uint32_t> now = GlFixture_ReadBackBuffer();
            for (const auto &p : FreshFlashesOnScreen()) {
                flashes++;
                brighter += Brightness(now, w, p.first, p.second) > Brightness(quiet, w, p.first, p.second) + 30;
            }
        }
        if (since == kReplayAfterGoal) {
            // Flashes may start again in the replay's first frame; none that
            // was going before it is left.
            oldAfterReplay = 0;
            for (int i = 0; i < FXCROWD_FLASHES; ++i) oldAfterReplay += FxCrowd_GetFlash(i)->age > FxManager_GetFrameMs();
            confettiInReplay = FxCrowd_GetConfetti()->living + FxCrowd_GetToiletRolls()->living;
            replayTimerAfter = fx->flashTimer;
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    EXPECT_GE(groups, 3);
    EXPECT_GT(stillGroups, 0) << "the stadium camera sees no stand";

    // The first kick-off's period start sets both timers (less that frame).
    ASSERT_GE(periodStartFrame, 0) << "no period start was given";
    EXPECT_GT(periodStartFlashTimer, 15000 - 200);
    EXPECT_LE(periodStartFlashTimer, 15000);
    EXPECT_GT(periodStartConfettiTimer, 22000 - 200);
    EXPECT_LE(periodStartConfettiTimer, 22000);

    // The goal, through the referee's decision.
    ASSERT_GE(goalFrame, 0) << "the ball over the line gave no goal";
    EXPECT_GT(goalFlashTimer, 15000 - 200);
    EXPECT_GT(goalConfettiTimer, 22000 - 200);
    // Nothing was thrown before it; after it, from the stands.
    EXPECT_EQ(quietThrown, 0);
    EXPECT_GT(maxConfetti, 20);
    EXPECT_GT(maxRolls, 0);
    EXPECT_GT(young, 0);
    EXPECT_EQ(youngNearStand, young);
    // 27 flashes a second against 1.1, over the same number of frames.
    EXPECT_GT(flashesAfter, flashesBefore * 4 + 40) << "before " << flashesBefore << ", after " << flashesAfter;

    // The fresh flashes brighten their places against the quiet picture
    // (most of them: a man or the near stand may stand in front of one).
    EXPECT_GE(flashes, 6);
    EXPECT_GT(brighter * 3, flashes * 2) << brighter << " of " << flashes;

    // The replay start frees every flash and every particle, and the timers
    // stop running down.
    EXPECT_GT(liveBeforeReplay, 0);
    EXPECT_EQ(oldAfterReplay, 0);
    EXPECT_EQ(confettiInReplay, 0);
    EXPECT_EQ(replayTimerAfter, replayTimerBefore);
}

// The ends of the halves, brought on by moving the match clock on to the end
// of each half's stoppage time with the ball in the centre circle: the
// half-time whistle leaves the timers as they were (cleared after the
// kick-off), the final whistle starts them.
TEST(FxGoalGlTest, TheFinalWhistleStartsTheCrowdEffectsAndHalfTimeDoesNot)
{
    int halfTimeFrame = -1, halfTimeFlashTimer = -1, halfTimeConfettiTimer = -1;
    int finalFrame = -1, finalFlashTimer = 0, finalConfettiTimer = 0;
    int movedToHalf = 0, movedToFull = 0, secondHalf = 0, inPlayFrames = 0;
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = 400;
    // The computer match's half-time interval (30 s) is skipped as a player
    // would, so the second half starts within the frames run.
    MatchRun_SetIntervalSkip(MATCHRUN_INTERVAL_SKIP_ALL);
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        // A few frames into play: the clock has started.
        const int inPlay = MatchPhase_GetState() == MATCHSTATE_IN_PLAY && inPlayFrames > 5;
        if (!after) {
            inPlayFrames = MatchPhase_GetState() == MATCHSTATE_IN_PLAY ? inPlayFrames + 1 : 0;
            if (frame == kStill) FxManager_ResetForMatch();
            // Once the end of the half has drawn its stoppage time, on to its
            // end with the ball in the centre circle.
            const int32_t end = (MatchClock_IsFirstHalf() ? MatchClock_GetClockLengthMs() / 2 : MatchClock_GetClockLengthMs()) +
                                MatchClock_GetStoppageMs();
            if (inPlay && !MatchClock_IsInStoppageTime() && (!movedToHalf || (secondHalf && !movedToFull))) {
                MatchClock_SetElapsedMs(end - 200);
                (secondHalf ? movedToFull : movedToHalf) = 1;
            } else if (inPlay && MatchClock_IsInStoppageTime() && MatchClock_GetElapsedMs() < end) {
                const Vector4 centre = {0.0f, 0.11f, 0.0f, 1.0f};
                MatchClock_SetElapsedMs(end);
                Ball_Place(MatchEntities_GetBall(), &centre);
            }
            return;
        }
        const FxSettings *fx = FxManager_GetSettings();
        if (!fx) return;
        if (halfTimeFrame < 0 && RefDecision_IsCode(REFCODE_HALF_TIME)) {
            halfTimeFrame = frame;
            halfTimeFlashTimer = fx->flashTimer;
            halfTimeConfettiTimer = fx->confettiTimer;
        }
        if (halfTimeFrame >= 0 && MatchPhase_GetPeriod() == MATCHPERIOD_SECOND_HALF) secondHalf = 1;
        if (finalFrame < 0 && RefDecision_IsCode(REFCODE_FINAL_WHISTLE)) {
            finalFrame = frame;
            finalFlashTimer = fx->flashTimer;
            finalConfettiTimer = fx->confettiTimer;
        }
    }, &error);
    MatchRun_SetIntervalSkip(MATCHRUN_INTERVAL_ANSWER);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_GE(halfTimeFrame, 0) << "no half-time whistle";
    EXPECT_EQ(halfTimeFlashTimer, 0);
    EXPECT_EQ(halfTimeConfettiTimer, 0);
    ASSERT_GE(finalFrame, 0) << "no final whistle";
    EXPECT_GT(finalFlashTimer, 15000 - 200);
    EXPECT_LE(finalFlashTimer, 15000);
    EXPECT_GT(finalConfettiTimer, 22000 - 200);
}

} // namespace
