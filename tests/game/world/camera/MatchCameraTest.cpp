// A computer match through the real game frame is watched through the match
// camera the saved camera option chooses, and the camera's track follows
// the ball smoothly.
#include "game/presentation/replay/Replay.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Sample {
    int preset;
    Vector4 camera;
    Vector4 ball;
    bool current; // the active view is preset 29's
};

TEST(MatchCameraTest, TheClassicCameraFollowsTheBallThroughAMatch)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set was not built";
    std::vector<Sample> track;
    const MatchRunResult r = MatchRun_Play(7, 0, 600, [&](int, int after) {
        if (!after || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        Sample s;
        View_GetCameraIndex(&s.preset);
        // The match run has no engine cameras (no drawing device started):
        // the camera system's own view of the current preset is the track.
        const CameraView *view = View_GetView();
        if (!view) return;
        CameraView_GetPosition(view, &s.camera);
        s.current = view == CameraPreset_GetView(View_GetPreset(29));
        s.ball = *Ball_GetPosition(MatchEntities_GetBall());
        track.push_back(s);
    });
    ASSERT_EQ(r.started, 1);
    ASSERT_GT(track.size(), 100u);
    float largest = 0.0f, travel = 0.0f;
    for (size_t i = 0; i < track.size(); i++) {
        const Sample &s = track[i];
        // The default camera option picks the classic match camera.
        EXPECT_EQ(s.preset, 29) << i;
        EXPECT_TRUE(s.current) << i;
        // Beside the pitch, above it, near the ball.
        EXPECT_GT(s.camera.y, 2.0f) << i;
        EXPECT_LT(std::hypot(s.camera.x - s.ball.x, s.camera.z - s.ball.z), 80.0f) << i;
        if (i > 0) {
            const Sample &p = track[i - 1];
            const float step = std::sqrt((s.camera.x - p.camera.x) * (s.camera.x - p.camera.x) +
                                         (s.camera.y - p.camera.y) * (s.camera.y - p.camera.y) +
                                         (s.camera.z - p.camera.z) * (s.camera.z - p.camera.z));
            largest = std::fmax(largest, step);
            travel += step;
        }
    }
    // No cut in the match: the track never jumps.
    EXPECT_LT(largest, 4.0f);
    EXPECT_GT(travel, 1.0f);
}

// The end stands' inner faces stand 9 m beyond the goal lines: the classic
// camera, which looks down the pitch from behind the ball, stops short of
// them when play nears the goal behind it, and the restarts do not turn it
// round (the set pieces turn only their own cameras).
TEST(MatchCameraTest, TheClassicCameraStaysInFrontOfTheEndStands)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set was not built";
    constexpr float kEndStandFace = 61.46f;
    float farthest = 0.0f, ballNearest = 0.0f;
    MatchRun_Play(7, 0, 30000, [&](int, int after) {
        // The match camera's: a replay films with its own shots.
        if (!after || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING || Replay_IsActive()) return;
        const CameraView *view = View_GetView();
        if (!view) return;
        Vector4 c;
        CameraView_GetPosition(view, &c);
        farthest = std::fmax(farthest, std::fabs(c.x));
        ballNearest = std::fmax(ballNearest, std::fabs(Ball_GetPosition(MatchEntities_GetBall())->x));
    });
    EXPECT_GT(ballNearest, 40.0f) << "play reached a goal";
    EXPECT_LT(farthest, kEndStandFace);
}

} // namespace
