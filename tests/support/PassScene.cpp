/*
 * Sets up an almost empty pitch for pass tests and puts it back afterwards. The match modules keep
 * their state outside the fixture, so SetUp resets them and TearDown undoes what would reach the
 * next test. A case adds men with Put, then calls Holder to give one of them the ball.
 */
#include "tests/support/PassScene.h"

#include "game/actions/KickExec.h"
#include "game/actions/PassChoice.h"
#include "game/ai/CallForBall.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/data/MatchInfo.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "game/shell/FloorHooks.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

void SetAllActive(int on)
{
    for (int t = 0; t < 2; t++)
        for (int i = 0; i < 11; i++) MatchEntities_SetManActive(ManRef{t, i}, on);
}

} // namespace

void PassScene::SetUp()
{
    FloorHooks_Install();
    MatchInfo_ResetPorts();
    PadSlot_Init();
    ActiveMan_Init();
    Attributes_Init();
    Attributes_SetDisabled(1);
    PassTarget_Init();
    PassChoice_Init();
    CallForBall_Init();
    KickExec_Init();
    MatchEntities_SetTouchMode(0);
    MatchEntities_SetAttackSign(0, 1);
    MatchEntities_SetAttackSign(1, -1);
    SetAllActive(0);
    std::ifstream in(TestPaths_BuildFile("bin/data/mech/distance.bin"), std::ios::binary);
    // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_TRUE(in.good()) << "the kick table was not built";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 0);
}

void PassScene::TearDown()
{
    Mechanics_FreeDistanceTable();
    Attributes_SetDisabled(0);
    MatchEntities_SetTouchMode(0);
    SetAllActive(1);
    MatchEntities_BuildActiveList();
    Tweak_ResetValues();
    MatchInfo_ResetPorts();
    PadSlot_Init();
    ActiveMan_Init();
}

// Does not rebuild the active list. Holder does, so put the other men down before calling it, or
// rebuild the list in the case.
Footballer *PassScene::Put(int team, int slot, float x, float z, float heading)
{
    MatchEntities_SetManActive(ManRef{team, slot}, 1);
    Footballer *f = ActionScene::Man(team, slot);
    ActionScene::Place(f, x, z, heading);
    Footballer_SetEndHeading(f, heading);
    return f;
}

Footballer *PassScene::Holder(int slot, float x, float z, float heading, bool human)
{
    Footballer *f = Put(0, slot, x, z, heading);
    MatchEntities_BuildActiveList();
    ActiveMan_SetSlots(0, 1, human ? 1 : 0);
    ActiveMan_Assign(0, 0, slot);
    // The ball lies along the heading: a holder at (10, 0) with heading 0 has it at x 10.5, z 0.
    // It has no speed, and its centre is one radius up.
    ActionScene::LaunchBall(Vector4{x + 0.5f * std::cos(heading), Ball_GetRadius(), z + 0.5f * std::sin(heading), 1},
                            Vector4{0, 0, 0, 0});
    // Control is requested first and must be granted (1) before it is gained.
    EXPECT_EQ(Possession_RequestControl(f, 1, 0, 1), 1);
    Possession_GainControl();
    return f;
}
