// The keeper's penalty dive. Only the questions positioning asks are here
// until the dive itself is built: no dive is releasing and no keeper takes
// the penalty.
#pragma once

// 1 while the team's dive is between its release steps.
int GKPenaltyDive_IsReleasing(int team);
// 1 when the team's keeper is the penalty taker.
int GKPenaltyDive_IsKeeperPenaltyTaker(int team);
