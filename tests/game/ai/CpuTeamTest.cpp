// The computer manager's substitution step asks the squad pick of the
// team's side, and nothing for a team that does not exist.
#include "game/ai/CpuTeam.h"
#include "game/data/SquadPick.h"

#include <gtest/gtest.h>

namespace {

int s_asked[3];
SquadPick s_pick;

// A pick no substitution can be made from: the step leaves it.
SquadPick *Source(int side)
{
    if (side >= 0 && side <= 1) s_asked[side]++;
    else s_asked[2]++;
    SquadPick_Reset(&s_pick, side);
    s_pick.side = -1;
    return &s_pick;
}

} // namespace

TEST(CpuTeamTest, AutoSubstituteAsksTheSideOfTheTeam)
{
    SquadPick_SetSource(Source);
    CpuTeam_AutoSubstitute(1);
    CpuTeam_AutoSubstitute(0);
    CpuTeam_AutoSubstitute(2);
    CpuTeam_AutoSubstitute(-1);
    SquadPick_SetSource(nullptr);
    EXPECT_EQ(s_asked[0], 1);
    EXPECT_EQ(s_asked[1], 1);
    EXPECT_EQ(s_asked[2], 0);
}
