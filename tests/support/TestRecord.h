// The tournament record on its own, for tests that play competition
// operations without the rest of the game data. The engine's heap is
// started when nothing has started it yet; a record that is already there
// (the game data's) is only reset.
#pragma once

void TestRecord_Start();
// Frees what TestRecord_Start allocated, and stops the engine it started.
void TestRecord_Stop();
