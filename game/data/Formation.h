// Stands in for the formation position table until the game data builds
// it: nothing is loaded.
#pragma once

// Loaded by the match build and freed by its teardown.
void Formation_LoadPositions();
void Formation_FreePositions();
