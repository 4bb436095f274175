// The computer manager's step for a computer team at a stoppage.
#pragma once

// One automatic substitution for the team's side through its squad pick;
// nothing for a team other than 0 or 1.
void CpuTeam_AutoSubstitute(int team);
