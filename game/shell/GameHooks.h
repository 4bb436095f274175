// The wiring from the lower game layers up to the modules above them: the
// common services, the world and the presentation offer hooks (a record of
// functions or a setter) instead of including the front end, the match or
// the shell, and the program's top installs the real functions here.
#pragma once

// Installs every hook: the tweak script runner and the tweak items' match
// and competition work, the version lines' fonts, the pointer-in-use call of
// the display helpers, the render dispatcher's scene and match drawing, and
// the replay's stopped notice. Called first at program start; tests that use
// one of these paths call it too.
void GameHooks_Install();
