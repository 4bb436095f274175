// The ball, the crowd in the stands, the sky and the goal nets in a
// custom-boot match drawn through the match's own render path.
#include <gtest/gtest.h>

#include "Core/scene/Camera.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/View.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Crowd.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/environment/Sky.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kUncovered = 15;

TEST(MatchSceneGlTest, Explore)
{
    std::string error;
    GlMatchRunOptions o;
    o.maxFrames = kUncovered + 4;
    const GlMatchRunResult r = GlMatchRun_Play(o, [&](int frame, int after) {
        if (!after) {
            if (frame == kUncovered) {
                View_SetCamera(28);
                View_Lock();
            }
            return;
        }
        if (frame == kUncovered - 2) GlFixture_SaveBitmap("/tmp/env_gl_29.bmp");
        if (frame == kUncovered + 2) GlFixture_SaveBitmap("/tmp/env_gl_28.bmp");
        if (frame == kUncovered + 3) {
            printf("crowd %d sky %d ball %d nets %d verts %d textures %d\n", Crowd_IsBuilt(), Sky_IsLoaded(),
                   BallModel_IsLoaded(), GoalNets_IsEnabled(), GoalNets_GetVertexCount(0), Crowd_GetTextureCount());
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
}

} // namespace
