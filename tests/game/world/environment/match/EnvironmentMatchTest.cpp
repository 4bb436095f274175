// In a program of its own (a whole game run leaves global state behind).
// A custom-boot match over the build's default data set builds the match
// environment from the generated stadium, draws it every frame and frees it
// at the end.
#include <gtest/gtest.h>

#include "Core/scene/Material.h"
#include "Core/scene/TSshape.h"
#include "game/common/MemCheck.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"
#include "tests/support/MatchRun.h"

namespace {

TEST(EnvironmentMatchTest, CustomBootMatchBuildsDrawsAndFreesTheEnvironment)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the build makes bin/data";
    int builtFrames = 0, status = -1, loaded = 0, lit = 0, models = 0;
    MatchRunResult r = MatchRun_Play(3, 0, 150, [&](int frame, int after) {
        if (frame == 0 && !after) MemCheck_SetEnabled(1);
        if (!after || !Environment_IsBuilt()) return;
        builtFrames++;
        status = Environment_GetConditionStatus();
        loaded = Stadium_IsLoaded();
        models = TSshape_IsInitialised() && Material_IsInitialised();
        lit = LightingSetup_IsLit();
    });
    MemCheck_SetEnabled(0);
    ASSERT_EQ(r.started, 1);
    EXPECT_GT(builtFrames, 0);
    EXPECT_EQ(status, 0); // the generated stadium's condition packs were read whole
    // This harness starts the game without the engine's mesh and material
    // modules, so no model can be made: the stadium's is refused and the
    // stadium is left out whole (never half-built); with them it loads.
    EXPECT_EQ(loaded, models);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(Environment_IsBuilt(), 0);
}

} // namespace
