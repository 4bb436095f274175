// The keeper's restart with the ball in his hands. A stand-in until the
// set-piece taking is built: the human keeper's controls do nothing yet.
#pragma once

struct Footballer;
struct Vector4;

// Button 5 pressed: the drop kick; button 6 pressed: the throw to a near man.
void BallInHands_OnKickPress(Footballer *keeper);
void BallInHands_OnPassPress(Footballer *keeper);
// The main stick walks him with the ball.
void BallInHands_OnStick(Footballer *keeper, const Vector4 *stick);
