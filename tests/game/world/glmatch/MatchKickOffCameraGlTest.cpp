// The match camera at kick-off, in a custom-boot match drawn through the
// real GL path: the ball and most men of both teams project inside the view
// from a camera beside the pitch, not a close view of a patch of grass.
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/View.h"
#include "tests/support/GlMatchRun.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kUncovered = 15;

struct Seen {
    int inView = 0;
    int inFront = 0;
};

// Whether a world point lands inside the 640 x 480 view, in front of the camera.
bool OnScreen(CameraRecord *camera, const Vector4 &p)
{
    Vector4 s;
    Camera_ProjectToScreen(camera, &s, &p);
    return s.z > 0.0f && s.x >= 0.0f && s.x < 640.0f && s.y >= 0.0f && s.y < 480.0f;
}

TEST(MatchKickOffCameraGlTest, TheMatchCameraShowsTheBallAndBothTeamsAtKickOff)
{
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + 5;
    int checked = 0;
    int ballIn = 0, men[2] = {0, 0};
    Vector4 cam{}, ball{};
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING || frame != o.maxFrames - 1) return;
        CameraRecord *camera = View_GetCamera();
        if (!camera) return;
        checked = 1;
        Camera_GetPosition(camera, &cam);
        ball = *Ball_GetPosition(MatchEntities_GetBall());
        ballIn = OnScreen(camera, ball);
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                Vector4 p;
                MatchEntities_GetManPosition(&p, t, m);
                p.y += 1.0f; // the chest, not the feet
                p.w = 1.0f;
                men[t] += OnScreen(camera, p);
                std::printf("team %d man %d at %.1f %.1f %.1f\n", t, m, p.x, p.y, p.z);
            }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_EQ(checked, 1);
    std::printf("camera %.1f %.1f %.1f ball %.1f %.1f %.1f in %d men %d %d\n", cam.x, cam.y, cam.z, ball.x, ball.y,
                ball.z, ballIn, men[0], men[1]);
    EXPECT_TRUE(ballIn);
    EXPECT_GE(men[0], 5);
    EXPECT_GE(men[1], 5);
}

} // namespace
