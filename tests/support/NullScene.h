// The generated match world in a temporary data folder, with the engine, the
// null drawing device and the scene and file modules started on it: what a
// benchmark of the world's objects stands on.
#pragma once
#include "tests/support/TestEngine.h"

// Writes every generated world file into `data` and starts the engine on it.
void NullScene_Start(const TestTempDir &data);
