// The match records, ball, clock and state (the lowest game floor) reach
// the animation, the squad records, the actions, control, AI, keepers and
// rules, the presentation and the world through one hook record per
// module; this installs the real calls. The game installs them at start-up
// with the other floors' hooks (FloorHooks); every test and benchmark
// program installs them in its main.
#pragma once

// Installs every hook of the match floor.
void MatchHooks_Install();
