// The calls that lower folders make up into the presentation, the world, the
// team AI and the front end: each lower module offers a hook, and the game
// installs them all here at start-up (tests that run those paths do too).
#pragma once

// Installs every such hook; calling it again installs the same ones.
void FloorHooks_Install();
