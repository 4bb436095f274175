// The match camera at kick-off, in a computer match through the real game
// frame: from where the camera system's current view stands, looking at its
// focal point with its horizontal field of view on the 4:3 match picture,
// the ball and the men of both teams about it lie inside the picture, and
// the camera stands back from the ball and above it rather than showing a
// close patch of grass.
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Shot {
    Vector4 position{}, focal{};
    float fov = 0.0f;
};

// Whether a world point falls inside the picture of a camera at `s`
// looking at its focal point with y up.
bool InPicture(const Shot &s, const Vector4 &p)
{
    float f[3] = {s.focal.x - s.position.x, s.focal.y - s.position.y, s.focal.z - s.position.z};
    const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (float &c : f) c /= fl;
    float r[3] = {f[2], 0.0f, -f[0]};
    const float rl = std::hypot(r[0], r[2]);
    r[0] /= rl, r[2] /= rl;
    const float u[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    const float v[3] = {p.x - s.position.x, p.y - s.position.y, p.z - s.position.z};
    const float depth = v[0] * f[0] + v[1] * f[1] + v[2] * f[2];
    if (depth <= 0.5f) return false;
    const float t = std::tan(s.fov * 0.5f);
    const float x = (v[0] * r[0] + v[1] * r[1] + v[2] * r[2]) / depth / t;
    const float y = (v[0] * u[0] + v[1] * u[1] + v[2] * u[2]) / depth / (t * 0.75f);
    return std::fabs(x) <= 1.0f && std::fabs(y) <= 1.0f;
}

TEST(MatchKickOffCameraTest, TheMatchCameraShowsTheBallAndBothTeamsAtKickOff)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set was not built";
    // Kick-off: the last frame before the ball leaves the centre spot, within
    // 1500 frames; the men walk from the line-up to their places first, as
    // in the game, and the camera has settled by then.
    MatchRun_SetKickOffWalk(1);
    Shot shot;
    Vector4 ball{};
    Vector4 men[2][11];
    bool taken = false;
    int frames = 0;
    MatchRun_Play(3, 0, 1500, [&](int, int after) {
        if (!after || taken || MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) return;
        const Vector4 b = *Ball_GetPosition(MatchEntities_GetBall());
        if (std::hypot(b.x, b.z) > 0.5f) {
            taken = true;
            return;
        }
        const CameraView *view = View_GetView();
        if (!view) return;
        frames++;
        CameraView_GetPosition(view, &shot.position);
        CameraView_GetFocalPoint(view, &shot.focal);
        shot.fov = CameraView_GetFov(view);
        ball = b;
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) MatchEntities_GetManPosition(&men[t][m], t, m);
    });
    MatchRun_SetKickOffWalk(0);
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(InPicture(shot, ball));
    // The men about the ball: the end camera stands over the defending
    // side's back line as the kick-off positions place it, so men far from
    // the ball may stand below or behind it.
    constexpr float kAboutTheBall = 15.0f;
    int about[2] = {0, 0}, seen[2] = {0, 0};
    for (int t = 0; t < 2; t++)
        for (const Vector4 &m : men[t]) {
            if (std::hypot(m.x - ball.x, m.z - ball.z) > kAboutTheBall) continue;
            about[t]++;
            seen[t] += InPicture(shot, Vector4{m.x, m.y + 1.0f, m.z, 1.0f});
        }
    EXPECT_EQ(seen[0], about[0]);
    EXPECT_EQ(seen[1], about[1]);
    EXPECT_GE(about[0] + about[1], 4);
    EXPECT_GE(about[0], 1);
    EXPECT_GE(about[1], 1);
    const float away = std::hypot(shot.position.x - ball.x, shot.position.y - ball.y, shot.position.z - ball.z);
    EXPECT_GT(away, 20.0f);
    EXPECT_GT(shot.position.y, 8.0f);
}

} // namespace
