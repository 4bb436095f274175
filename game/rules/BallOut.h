// The ball leaving the pitch. (So far the least form.)
#pragma once

// The touchline side of the last throw-in (1 or other).
int BallOut_GetThrowInSide();
// Test hook: sets the side the next query answers.
void BallOut_SetThrowInSide(int side);
