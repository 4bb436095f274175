// The ball leaving the pitch. A stand-in until the laws of the game are
// built: it keeps the side of the last throw-in it was given.
#pragma once

// The touchline side of the last throw-in (1 or other).
int BallOut_GetThrowInSide();
// Sets the side of the last throw-in.
void BallOut_SetThrowInSide(int side);
