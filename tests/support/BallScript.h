// Scripted ball play for match tests: the ball put down still at a point,
// a man made its last toucher.
#pragma once

// The match ball at (x, y, z), not moving.
void BallScript_PlaceStill(float x, float y, float z);
// The man plays the ball: he is its last toucher and in contact with it.
void BallScript_TouchBy(int team, int slot);
