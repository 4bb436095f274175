// Scripted ball play for match tests: the ball put down still at a point,
// a man made its last toucher.
#pragma once

// The match ball at (x, y, z), not moving.
void BallScript_PlaceStill(float x, float y, float z);
// The man plays the ball: he is its last toucher and in contact with it.
void BallScript_TouchBy(int team, int slot);
// The man passes from (x, y, z) along x at `speedX` a frame, nobody holding
// the ball: possession cleared, the ball put down moving, the man its last
// toucher and his pass counted.
void BallScript_PassFrom(int team, int slot, float x, float y, float z, float speedX);
