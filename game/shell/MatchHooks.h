// The wiring of the match logic's lower floors up to the modules above
// them: the actions call the human controls, the player AI, the keeper, the
// referee's restarts and the presentation through a record of calls that
// this module fills.
#pragma once

// Installs the calls. Called at program start (with the other hooks); tests
// that run actions call it too.
void MatchHooks_Install();
