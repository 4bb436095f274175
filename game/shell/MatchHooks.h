// The match records, ball, clock and state (the lowest game floor) reach
// the animation, the squad records, the actions, control, AI, keepers and
// rules through hook records; this installs the real calls. The game
// installs them at start-up with the other hooks; tests that run match code
// install them in their scene set-up.
#pragma once

// Installs every hook of the match floor.
void MatchHooks_Install();
