// Shots that pass close by a post, through the real game frame with the
// stadium's collision meshes, the goal frame, the nets and the men's bodies
// loaded: whatever the ball strikes on its way (post, side netting, the
// stadium beyond), its position and velocity stay finite.
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/BallScript.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct NearPostShot {
    float x, y, z;   // start, x toward the attacked goal's side
    float speed;     // metres per second
    float angle;     // degrees from straight at the goal line, toward +z
    float climb;     // metres per second upward
};

// About 4 m out, on either side of either post, level, rising, dipping and
// angled across the post.
constexpr NearPostShot kShots[] = {
    {48.3f, 0.5f, 4.2f, 18.0f, 0.0f, 0.0f},   {48.3f, 0.5f, 3.9f, 18.0f, 0.0f, 0.0f},
    {48.3f, 0.5f, -4.2f, 18.0f, 0.0f, 0.0f},  {48.3f, 0.5f, 3.55f, 18.0f, 0.0f, 0.0f},
    {48.3f, 1.2f, 4.0f, 25.0f, 0.0f, 2.0f},   {48.3f, 0.3f, 4.4f, 30.0f, -2.0f, 0.0f},
    {48.3f, 0.5f, 2.8f, 18.0f, 12.0f, 0.0f},  {48.3f, 2.3f, 4.1f, 20.0f, 0.0f, -1.0f},
    {48.3f, 0.5f, -3.9f, 22.0f, -3.0f, 1.0f}, {49.5f, 0.11f, 3.85f, 12.0f, 0.0f, 0.0f},
    // Far past any kick's speed (18 m and 1 m up per frame), as a scripted
    // or corrupted velocity can be: the air's drag must slow it, not throw
    // it back ever faster.
    {48.5f, 0.5f, 4.2f, 650.0f, 0.0f, 36.0f}, {48.3f, 1.0f, -4.2f, 400.0f, 3.0f, 0.0f},
};
constexpr int kShotCount = (int)(sizeof kShots / sizeof kShots[0]);
constexpr int kFramesPerShot = 60;

bool Finite(const Vector4 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

TEST(NearPostBallMatchTest, ShotsJustByThePostKeepTheBallFinite)
{
    int shot = 0, waited = 0, fired = 0;
    std::string firstBad, error;
    GlMatchRunOptions o;
    o.maxFrames = 4000;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        BallState *ball = MatchEntities_GetBall();
        if (!ball || shot >= kShotCount) return;
        if (!after) {
            if (waited > 0 || !MatchRun_IsOpenPlay()) return;
            const NearPostShot &k = kShots[shot];
            const float s = (float)MatchEntities_GetAttackSign(0);
            const float perFrame = 1.0f / FrameTiming_GetTicksPerSecond();
            const float a = k.angle * 3.14159265f / 180.0f;
            Possession_Reset();
            BallScript_PlaceStill(s * k.x, k.y, k.z);
            const Vector4 v = {s * k.speed * std::cos(a) * perFrame, k.climb * perFrame,
                               k.speed * std::sin(a) * perFrame, 0.0f};
            Ball_SetVelocity(ball, &v);
            waited = 1;
            fired++;
            return;
        }
        if (waited == 0) return;
        const Vector4 p = *Ball_GetPosition(ball), v = *Ball_GetVelocity(ball);
        if ((!Finite(p) || !Finite(v)) && firstBad.empty()) {
            char text[200];
            std::snprintf(text, sizeof text, "shot %d, frame %d after it: position (%g %g %g) velocity (%g %g %g)",
                          shot, waited, p.x, p.y, p.z, v.x, v.y, v.z);
            firstBad = text;
        }
        if (++waited > kFramesPerShot) {
            waited = 0;
            shot++;
        }
        (void)frame;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_TRUE(r.started);
    EXPECT_EQ(fired, kShotCount) << "only " << fired << " shots were played";
    EXPECT_TRUE(firstBad.empty()) << firstBad;
}
