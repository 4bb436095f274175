// The match picture as a player first sees it, in a custom-boot match drawn
// through the real GL path: the engine camera the frame is drawn with
// stands back from the ball on the centre spot and above it, and the ball
// and the men on their kick-off places project inside the picture (not a
// close view of a patch of grass).
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/View.h"
#include "game/match/MatchPhase.h"
#include "game/rules/SetPieceSeq.h"
#include "tests/support/GlMatchRun.h"

#include <cmath>
#include <string>

namespace {

// The screen point of a world point, and whether it lies in front of the
// camera inside the 640 x 480 picture.
bool OnScreen(CameraRecord *camera, const Vector4 &p, Vector4 *screen)
{
    Camera_ProjectToScreen(camera, screen, &p);
    return screen->z > 0.0f && screen->x >= 0.0f && screen->x < 640.0f && screen->y >= 0.0f && screen->y < 480.0f;
}

TEST(MatchKickOffCameraGlTest, TheFirstMatchPictureShowsTheBallAndTheMenFromAfar)
{
    std::string error;
    GlMatchRunOptions o;
    // The picture once the kick-off is staged (the harness puts the men on
    // their places then, where the game walks them on from the line-up).
    o.maxFrames = 60;
    bool shot = false;
    int checked = 0, ballIn = 0, menIn = 0;
    Vector4 camera{}, ball{}, ballOnScreen{};
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int, int after) {
        // With no opening scene the kick-off is staged (and, the men put on
        // their places, taken) before the cover lifts: the camera is looked
        // at, not the picture.
        if (!after || shot || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        // The men stand in the line-up until the sequence moves on from
        // play stopped; the harness then puts them on their places.
        if (MatchPhase_GetState() != MATCHSTATE_RESTART_PENDING) return;
        if (SetPieceSeq_GetStage() == SETPIECESEQ_STOPPED) return;
        shot = true;
        CameraRecord *engineCamera = View_GetCamera();
        if (!engineCamera) return;
        checked = 1;
        Camera_GetPosition(engineCamera, &camera);
        ball = *Ball_GetPosition(MatchEntities_GetBall());
        ballIn = OnScreen(engineCamera, ball, &ballOnScreen);
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                Vector4 p, s;
                MatchEntities_GetManPosition(&p, t, m);
                p.y += 1.0f; // his chest, not his feet
                menIn += OnScreen(engineCamera, p, &s);
            }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1);
    ASSERT_EQ(checked, 1);
    ASSERT_EQ(r.width, 640u);
    EXPECT_TRUE(ballIn);
    // The dead ball sits in the middle part of the picture.
    EXPECT_GT(ballOnScreen.x, 160.0f);
    EXPECT_LT(ballOnScreen.x, 480.0f);
    EXPECT_GT(ballOnScreen.y, 120.0f);
    EXPECT_LT(ballOnScreen.y, 400.0f);
    EXPECT_GE(menIn, 10);
    EXPECT_GT(std::hypot(camera.x - ball.x, camera.y - ball.y, camera.z - ball.z), 20.0f);
    EXPECT_GT(camera.y, 8.0f);
}

} // namespace
