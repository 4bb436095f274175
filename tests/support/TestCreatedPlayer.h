// The created player's record on its own, for tests that play a match with
// him without the rest of the game data. The engine's heap is started when
// nothing has started it yet; a record that is already there (the game
// data's) is kept.
#pragma once

void TestCreatedPlayer_Start();
// Frees what TestCreatedPlayer_Start allocated, and stops the engine it
// started.
void TestCreatedPlayer_Stop();
